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

// A cluster of the case's own, since it is crashed and started again under the feed.
class TeamFeedServerCrash : public TeamFirm
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QUAYDESK_TEST_PG"))
            GTEST_SKIP() << NoClusterReason;
        const std::optional<QByteArray> connection = mCluster.Start();
        ASSERT_TRUE(connection);
        mOwnCluster = *connection;
        TeamFirm::SetUp();
    }
    void TearDown() override
    {
        TeamFirm::TearDown();
        mCluster.Run("stop");
    }

    TOwnCluster mCluster;
};

TEST_F(TeamFeedServerCrash, ACrashedServerIsNoticedWithoutTrafficAndEverythingIsReadAgainAfterIt)
{
    const QDate today = QDate::currentDate();
    TTeamOrder order = PescadaOrderForToday(6);
    order.Id = OpenAs(mOffice)->WriteOrder(order);

    TOrderBook book;
    book.SetToday(today);
    QStringList states;
    TTeamFeedTiming timing;
    timing.Look = std::chrono::hours(1); // only the line watch can notice the crash
    timing.Retry = std::chrono::milliseconds(100);
    timing.LineWatch = std::chrono::milliseconds(20);
    QObject receiver;
    TTeamOrderFeed feed(Setting(mDeskB), timing);
    QObject::connect(feed.Reader(), &TTeamOrderReader::OrdersRead, &receiver,
                     [&](const QList<TWatchRule>& aOrders) { book.SetRules(aOrders); });
    QObject::connect(feed.Reader(), &TTeamOrderReader::PurchasesRead, &receiver,
                     [&](const QList<TOrderPurchase>& aPurchases, bool aAll) {
                         aAll ? book.SetFirmPurchases(aPurchases) : book.AddFirmPurchases(aPurchases);
                     });
    QObject::connect(feed.Reader(), &TTeamOrderReader::StateChanged, &receiver,
                     [&](const QString& aProblem) { states.append(aProblem); });
    feed.Start();
    ASSERT_TRUE(Within(10000, [&] { return states.size() == 1; }));
    ASSERT_TRUE(states[0].isEmpty()) << states[0].toStdString();

    // The test cluster commits without waiting for its disk: the firm's set-up is made to last.
    Admin().Exec("CHECKPOINT");
    ASSERT_TRUE(mCluster.Run("kill"));
    EXPECT_TRUE(Within(10000, [&] { return states.size() >= 2; }));
    ASSERT_GE(states.size(), 2);
    EXPECT_FALSE(states[1].isEmpty());

    // Back: a purchase made while the feed was away counts, read with all the others.
    ASSERT_TRUE(mCluster.Run("restart"));
    ReconnectAdmin();
    const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz");
    OpenAs(mDeskA)->SendPurchase({0, {}, MakeLine("A-1", 2, now.toLatin1().constData()), order.Id});
    EXPECT_TRUE(Within(20000, [&] { return !states.isEmpty() && states.last().isEmpty(); }))
        << states.last().toStdString();
    const QByteArray lot = OrderLotKey("MARIA", 150, today);
    EXPECT_TRUE(Within(5000, [&] { return book.Room(0, lot).Remaining == 4; })) << book.Room(0, lot).Remaining;
}

} // namespace
