// The firm's orders live on a desk: the feed reads them and the firm's purchases on its own
// thread, and another desk's purchase reaches this desk's remainder through NOTIFY alone (the slow
// look is set to an hour, so nothing else could bring it).
#include "teamcluster.h"
#include "teamorderfeed.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace {

// Runs the event loop until aDone or a generous deadline (a loaded machine, sanitizers).
template <typename TDone> bool Within(int aMilliseconds, TDone aDone)
{
    QDeadlineTimer deadline(aMilliseconds);
    while (!aDone() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return aDone();
}

// A desk's order book fed by its feed as the main window feeds the watch list, and what the feed
// said of its connection (empty: connected). The receiver lives on this thread, so what the reader
// says arrives queued, as in the window.
struct TFedBook
{
    TFedBook(const TTeamOrderFeed& aFeed, const QDate& aToday)
    {
        Book.SetToday(aToday);
        QObject::connect(aFeed.Reader(), &TTeamOrderReader::OrdersRead, &Receiver,
                         [this](const QList<TWatchRule>& aOrders) {
                             Book.SetRules(aOrders);
                             OrdersRead = true;
                         });
        QObject::connect(aFeed.Reader(), &TTeamOrderReader::PurchasesRead, &Receiver,
                         [this](const QList<TOrderPurchase>& aPurchases, bool aAll) {
                             aAll ? Book.SetFirmPurchases(aPurchases) : Book.AddFirmPurchases(aPurchases);
                             PurchasesRead = true;
                         });
        QObject::connect(aFeed.Reader(), &TTeamOrderReader::StateChanged, &Receiver,
                         [this](const QString& aProblem) { States.append(aProblem); });
    }
    QString LastState() const { return States.isEmpty() ? QStringLiteral("not yet connected") : States.last(); }

    TOrderBook Book;
    bool OrdersRead = false;
    bool PurchasesRead = false;
    QStringList States;
    QObject Receiver;
};

TEST_F(TeamFirm, ASecondDesksRemainderFollowsTheFirstDesksPurchaseThroughNotify)
{
    const QDate today = QDate::currentDate();
    TTeamOrder order = PescadaOrderForToday(6);
    order.Id = OpenAs(mOffice)->WriteOrder(order);

    // Desk B's order book.
    TTeamFeedTiming timing;
    timing.Look = std::chrono::hours(1);
    TTeamOrderFeed feed(Setting(mDeskB), timing);
    TFedBook fedB(feed, today);
    TOrderBook& bookB = fedB.Book;
    feed.Start();
    ASSERT_TRUE(Within(10000, [&] { return fedB.OrdersRead && fedB.PurchasesRead; }))
        << fedB.LastState().toStdString();
    EXPECT_TRUE(fedB.LastState().isEmpty()) << fedB.LastState().toStdString();
    ASSERT_EQ(bookB.Rules().size(), 1);
    EXPECT_TRUE(bookB.Rules()[0].Shared);
    EXPECT_EQ(bookB.Rules()[0].Id, SharedRuleId(order.Id));
    const QByteArray lot = OrderLotKey("MARIA", 150, today);
    EXPECT_EQ(bookB.Room(0, lot).Remaining, 6);

    // Desk A buys 2 boxes for the order and 2 by key.
    auto deskA = OpenAs(mDeskA);
    const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz");
    deskA->SendPurchase({0, {}, MakeLine("A-1", 2, now.toLatin1().constData()), order.Id});
    EXPECT_TRUE(Within(5000, [&] { return bookB.Room(0, lot).Remaining == 4; }))
        << bookB.Room(0, lot).Remaining;
    deskA->SendPurchase({0, {}, MakeLine("A-2", 2, now.toLatin1().constData()), std::nullopt});
    EXPECT_TRUE(Within(5000, [&] { return bookB.Room(0, lot).Remaining == 2; }))
        << bookB.Room(0, lot).Remaining;

    // The office widens the order: desk B has it at once, its purchases still counted.
    order.Rule.Order->Total = 10;
    OpenAs(mOffice)->WriteOrder(order);
    EXPECT_TRUE(Within(5000, [&] { return bookB.Room(0, lot).Remaining == 6; }))
        << bookB.Room(0, lot).Remaining;
}

TEST_F(TeamFirm, AFeedWithoutItsServerSaysWhyAndKeepsTrying)
{
    QStringList problems;
    TTeamFeedTiming timing;
    timing.Retry = std::chrono::milliseconds(50);
    QObject receiver;
    TTeamOrderFeed feed(Setting(mDeskB, "dbname=no_such_firm"), timing);
    QObject::connect(feed.Reader(), &TTeamOrderReader::StateChanged, &receiver,
                     [&](const QString& aProblem) { problems.append(aProblem); });
    feed.Start();
    ASSERT_TRUE(
        Within(10000, [&] { return problems.size() >= 2; })); // a first failure, and a second try
    EXPECT_FALSE(problems[0].isEmpty());
}

// A cluster of the case's own, since it is crashed and started again under the feed.
using TeamFeedServerCrash = TOnOwnCluster<TeamFirm>;

TEST_F(TeamFeedServerCrash, ACrashedServerIsNoticedWithoutTrafficAndEverythingIsReadAgainAfterIt)
{
    const QDate today = QDate::currentDate();
    TTeamOrder order = PescadaOrderForToday(6);
    order.Id = OpenAs(mOffice)->WriteOrder(order);

    TTeamFeedTiming timing;
    timing.Look = std::chrono::hours(1); // only the line watch can notice the crash
    timing.Retry = std::chrono::milliseconds(100);
    timing.LineWatch = std::chrono::milliseconds(20);
    TTeamOrderFeed feed(Setting(mDeskB), timing);
    TFedBook fed(feed, today);
    const QStringList& states = fed.States;
    feed.Start();
    ASSERT_TRUE(Within(10000, [&] { return states.size() == 1; }));
    ASSERT_TRUE(states[0].isEmpty()) << states[0].toStdString();

    // The test cluster commits without waiting for its disk: the firm's set-up is made to last.
    Admin().Exec("CHECKPOINT");
    ASSERT_TRUE(Cluster("kill"));
    EXPECT_TRUE(Within(10000, [&] { return states.size() >= 2; }));
    ASSERT_GE(states.size(), 2);
    EXPECT_FALSE(states[1].isEmpty());

    // Back: a purchase made while the feed was away counts, read with all the others.
    ASSERT_TRUE(Cluster("restart"));
    ReconnectAdmin();
    const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz");
    OpenAs(mDeskA)->SendPurchase({0, {}, MakeLine("A-1", 2, now.toLatin1().constData()), order.Id});
    EXPECT_TRUE(Within(20000, [&] { return !states.isEmpty() && states.last().isEmpty(); }))
        << states.last().toStdString();
    const QByteArray lot = OrderLotKey("MARIA", 150, today);
    EXPECT_TRUE(Within(5000, [&] { return fed.Book.Room(0, lot).Remaining == 4; })) << fed.Book.Room(0, lot).Remaining;
}

} // namespace
