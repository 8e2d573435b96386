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

TEST_F(TeamFirm, ASecondDesksRemainderFollowsTheFirstDesksPurchaseThroughNotify)
{
    const QDate today = QDate::currentDate();
    TTeamOrder order = PescadaOrderForToday(6);
    order.Id = OpenAs(mOffice)->WriteOrder(order);

    // Desk B's order book, fed as the main window feeds the watch list.
    TOrderBook bookB;
    bookB.SetToday(today);
    bool ordersRead = false;
    bool purchasesRead = false;
    QString problem = "not yet connected";
    TTeamFeedTiming timing;
    timing.Look = std::chrono::hours(1);
    QObject receiver; // on this thread: what the reader says arrives queued, as in the window
    TTeamOrderFeed feed(Setting(mDeskB), timing);
    QObject::connect(feed.Reader(), &TTeamOrderReader::OrdersRead, &receiver,
                     [&](const QList<TWatchRule>& aOrders) {
                         bookB.SetRules(aOrders);
                         ordersRead = true;
                     });
    QObject::connect(feed.Reader(), &TTeamOrderReader::PurchasesRead, &receiver,
                     [&](const QList<TOrderPurchase>& aPurchases, bool aAll) {
                         aAll ? bookB.SetFirmPurchases(aPurchases)
                              : bookB.AddFirmPurchases(aPurchases);
                         purchasesRead = true;
                     });
    QObject::connect(feed.Reader(), &TTeamOrderReader::StateChanged, &receiver,
                     [&](const QString& aProblem) { problem = aProblem; });
    feed.Start();
    ASSERT_TRUE(Within(10000, [&] { return ordersRead && purchasesRead; }))
        << problem.toStdString();
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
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

} // namespace
