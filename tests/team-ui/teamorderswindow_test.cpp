// The firm's orders in the main window over the real engine and the throw-away cluster: with
// [TEAM] DATABASE set, the watch list holds the firm's order and its remainder follows another
// desk's purchase. Skips without QUAYDESK_TEST_PG.
#include "mainwindow.h"
#include "teamcluster.h"
#include "teamfixture.h"
#include "uitestsupport.h"
#include "watchlink.h"
#include "watchlist.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Adds nothing to TeamFirm, so each case gets a database of its own with two desks and an office
// already made.
class TeamOrdersInMainWindow : public TeamFirm
{};

TEST_F(TeamOrdersInMainWindow, TheFirmsOrderReachesTheWatchListAndFollowsAnotherDesksPurchase)
{
    TTeamOrder order = PescadaOrderForToday(6);
    // The office writes the order before the window starts, and the id it returns is the one both
    // purchases below name.
    order.Id = OpenAs(mOffice)->WriteOrder(order);

    QTemporaryDir folder;
    const QString data = folder.path() + '/';
    QFile settings(data + "farbid.ini");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // Desk B's setting becomes [TEAM] DATABASE, so the window joins the team as desk B while desk
    // A buys.
    settings.write("[TEAM]\r\nDATABASE=" + Setting(mDeskB).Display().toUtf8() + "\r\n");
    settings.close();
    TMainWindowOptions options;
    options.ShowNewsletter = false;
    options.JoinTeam = true;
    // Pause returns at once and StartProgram starts nothing and returns false, so the engine only
    // reads the case's temporary folder.
    options.CreateEngine = [data] {
        TClockEngineEnvironment environment;
        environment.CommandLine = QStringList();
        environment.DataFolder = data;
        environment.Pause = [](std::chrono::milliseconds) {};
        environment.StartProgram = [](const QString&, const QStringList&) { return false; };
        return std::make_unique<TMainEngineOf<TClockEngine>>(std::make_unique<TClockEngine>(std::move(environment)));
    };
    auto window = std::make_unique<TfrmMain>(std::move(options));
    ASSERT_NE(window->Watch(), nullptr);
    const TAutoBuyer& buyer = window->Watch()->List().AutoBuyer();
    // The shared rule reaches the watch list from the server some time after the window opens,
    // hence the wait.
    ASSERT_TRUE(WaitFor([&] { return buyer.Book().Rules().size() == 1; }));
    const TWatchRule shared = buyer.Book().Rules()[0];
    EXPECT_TRUE(shared.Shared);
    EXPECT_EQ(shared.Name, "Pescada for Silva");
    EXPECT_FALSE(shared.AutoBuy); // the desk's own consent, never the server's

    const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz");
    // The purchase is stamped with the current time because the order runs from today's date.
    OpenAs(mDeskA)->SendPurchase({0, {}, MakeLine("A-1", 4, now.toLatin1().constData()), order.Id});
    EXPECT_TRUE(WaitFor([&] { return buyer.Book().Progress(shared.Id).Boxes == 4; }));
    OpenAs(mDeskA)->SendPurchase({0, {}, MakeLine("A-2", 4, now.toLatin1().constData()), order.Id});
    ASSERT_TRUE(WaitFor([&] { return buyer.Book().Progress(shared.Id).Boxes == 8; }));
    // 6 boxes were ordered and 4 + 4 = 8 were bought, so the order is 2 boxes over. The settings
    // name no language, which gives this text.
    EXPECT_EQ(window->Watch()->List().RemainingText(0), QString::fromUtf8("encomenda excedida em 2 cx"));
}

} // namespace
