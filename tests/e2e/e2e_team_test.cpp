// Two desks of one firm, each a process of its own (e2e_team_desk), logged in to quaysim as DEMO
// and BUYER2 and sending to one PostgreSQL server, a throw-away cluster of the case's own since it
// is crashed under them. A key buy on one desk reaches the server once and the other desk's firm
// purchases; the server killed while both desks buy and started again: every purchase of both is
// on the server exactly once.
#include "simendtoend.h"
#include "teamcluster.h"
#include "teamboardfigures.h"
#include "teamboardreader.h"
#include "teamstatus.h"

#include <QProcess>
#include <QSet>
#include <QProcessEnvironment>

#include <algorithm>
#include <iostream>

namespace {

using simdesk::WaitFor;

// One desk process and what it has said.
class TDesk
{
public:
    // aAutoOrder: the shared order this desk's buyer lets auto-buy (0: none, key buys only).
    TDesk(const QByteArray& aServer, const char* aLogin, const char* aPassword, int aClock, int aBuyer,
          const QString& aDatabase, qint64 aAutoOrder = 0)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), mHome.path());
        mProcess.setProcessEnvironment(environment);
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&mProcess, &QProcess::readyReadStandardOutput, [this] {
            while (mProcess.canReadLine())
                Heard(mProcess.readLine().trimmed());
        });
        QStringList arguments{QString::fromLatin1(aServer), QLatin1String(aLogin), QLatin1String(aPassword),
                              QString::number(aClock), QString::number(aBuyer), aDatabase};
        if (aAutoOrder > 0)
            arguments << QString::number(aAutoOrder);
        mProcess.start(QStringLiteral(QUAY_TEAM_DESK), arguments);
    }
    ~TDesk()
    {
        mProcess.write("quit\n");
        if (!mProcess.waitForFinished(10000))
            mProcess.kill();
        mProcess.waitForFinished();
    }
    TDesk(const TDesk&) = delete;
    TDesk& operator=(const TDesk&) = delete;

    void Buy() { mProcess.write("buy\n"); }
    bool Ready() const { return mReady; }
    const QList<QByteArray>& Bought() const { return mBought; }
    const QSet<QByteArray>& Firm() const { return mFirm; }
    bool AllSent() const { return mState == int(TTeamStatus::TState::Connected) && mPending == 0; }
    bool Offline() const { return mState == int(TTeamStatus::TState::Offline); }
    qint64 Pending() const { return mPending; }
    bool Running() const { return mProcess.state() == QProcess::Running; }
    // The shared order as this desk counts it last: the firm's boxes, and the remainder's text.
    qint64 OrderBoxes() const { return mOrderBoxes; }
    const QByteArray& OrderText() const { return mOrderText; }

private:
    void Heard(const QByteArray& aLine)
    {
        const QList<QByteArray> words = aLine.split(' ');
        if (words[0] == "ready")
            mReady = true;
        else if (words[0] == "bought" && words.size() == 2)
            mBought.append(words[1]);
        else if (words[0] == "firm" && words.size() == 2)
            mFirm.insert(words[1]);
        else if (words[0] == "order" && words.size() >= 2) {
            mOrderBoxes = words[1].toLongLong();
            mOrderText = aLine.mid(words[0].size() + words[1].size() + 2);
        } else if (words[0] == "team" && words.size() == 3) {
            mState = words[1].toInt();
            mPending = words[2].toLongLong();
        }
    }

    QTemporaryDir mHome;
    QProcess mProcess;
    bool mReady = false;
    QList<QByteArray> mBought;
    QSet<QByteArray> mFirm;
    int mState = 0;
    qint64 mPending = 0;
    qint64 mOrderBoxes = 0;
    QByteArray mOrderText;
};

class TeamTwoDesks : public simdesk::SimEndToEnd, protected TClusterFixture
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QUAYDESK_TEST_PG"))
            GTEST_SKIP() << NoClusterReason;
        SimEndToEnd::SetUp();
        addressBase = "127.0.93.";
        const std::optional<QByteArray> connection = mCluster.Start();
        ASSERT_TRUE(connection);
        mOwnCluster = *connection;
        ASSERT_TRUE(StartDatabase());
        Migrate();
        mDemo = AddDesk("demo");
        mBuyer2 = AddDesk("buyer2");
    }
    void TearDown() override
    {
        mDeskA.reset();
        mDeskB.reset();
        QSqlDatabase::removeDatabase(mServerView);
        if (!mOwnCluster.isEmpty()) {
            DropDatabase();
            Cluster("stop");
        }
        if (comm)
            SimEndToEnd::TearDown();
    }

    std::optional<QByteArray> Cluster(const char* aVerb) { return mCluster.Run(aVerb); }

    // The references the server holds of aLogin's purchases, each as often as it is there.
    QList<QByteArray> ServerPurchases(const QString& aLogin)
    {
        QList<QByteArray> references;
        QSqlQuery query(QSqlDatabase::database(mServerView, false));
        query.prepare("SELECT reference FROM quaydesk.purchase WHERE desk_login = ? ORDER BY reference");
        query.addBindValue(aLogin);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        while (query.next())
            references.append(query.value(0).toString().toUtf8());
        return references;
    }
    void OpenServerView()
    {
        QSqlDatabase::removeDatabase(mServerView);
        QSqlDatabase database = QSqlDatabase::addDatabase("QPSQL", mServerView);
        database.setConnectOptions(Setting().ConnectOptions());
        ASSERT_TRUE(database.open()) << database.lastError().text().toStdString();
    }

    // Both desks started and at their clocks; with aAutoOrder both buyers let it auto-buy.
    void StartDesks(qint64 aAutoOrder = 0)
    {
        mDeskA = std::make_unique<TDesk>(serverIP, "DEMO", "demo1234", 2, 412, Setting(mDemo).ConnectOptions(), aAutoOrder);
        mDeskB = std::make_unique<TDesk>(serverIP, "BUYER2", "buyer2pass", 3, 517, Setting(mBuyer2).ConnectOptions(),
                                         aAutoOrder);
        ASSERT_TRUE(WaitFor([&] { return mDeskA->Ready() && mDeskB->Ready(); }, 30000)) << SimLog().constData();
    }

    TOwnCluster mCluster;
    QString mDemo;
    QString mBuyer2;
    const QString mServerView = QStringLiteral("two-desks-view");
    std::unique_ptr<TDesk> mDeskA;
    std::unique_ptr<TDesk> mDeskB;
};

// A sorted copy, to compare what the server holds with what a desk bought.
QList<QByteArray> Sorted(QList<QByteArray> aList)
{
    std::sort(aList.begin(), aList.end());
    return aList;
}

TEST_F(TeamTwoDesks, KeyBuysReachTheServerAndTheOtherDeskOnceAlsoAcrossAServerCrash)
{
    StartSim(5);
    StartDesks();
    // Both logins are on the server: the desks are connected.
    ASSERT_TRUE(WaitFor([&] { return mDeskA->AllSent() && mDeskB->AllSent(); }, 30000));
    OpenServerView();

    // Desk A buys one box with F1: once on the server, and among desk B's firm purchases.
    mDeskA->Buy();
    ASSERT_TRUE(WaitFor([&] { return mDeskA->Bought().size() == 1; }, 60000)) << SimLog().constData();
    const QByteArray first = mDeskA->Bought().first();
    EXPECT_TRUE(WaitFor([&] { return mDeskB->Firm().contains(first); })) << first.constData();
    ASSERT_TRUE(WaitFor([&] { return mDeskA->AllSent(); }));
    EXPECT_EQ(ServerPurchases(mDemo), QList<QByteArray>{first});

    // The server crashes (as pg_ctl stop -m immediate) while both desks buy on.
    QSqlDatabase::database(mServerView, false).close();
    ASSERT_TRUE(Cluster("kill"));
    mDeskA->Buy();
    mDeskA->Buy();
    mDeskB->Buy();
    ASSERT_TRUE(WaitFor([&] { return mDeskA->Bought().size() == 3 && mDeskB->Bought().size() == 1; }, 90000))
        << mDeskA->Bought().size() << " " << mDeskB->Bought().size();
    EXPECT_TRUE(WaitFor([&] { return mDeskA->Offline() && mDeskB->Offline(); }))
        << mDeskA->Pending() << " " << mDeskB->Pending();
    EXPECT_GT(mDeskA->Pending(), 0);
    EXPECT_GT(mDeskB->Pending(), 0);

    // Back: every purchase of both desks is there exactly once, and each desk has the other's.
    ASSERT_TRUE(Cluster("restart"));
    ASSERT_TRUE(WaitFor([&] { return mDeskA->AllSent() && mDeskB->AllSent(); }, 30000));
    ReconnectAdmin();
    OpenServerView();
    EXPECT_EQ(ServerPurchases(mDemo), Sorted(mDeskA->Bought()));
    EXPECT_EQ(ServerPurchases(mBuyer2), Sorted(mDeskB->Bought()));
    EXPECT_TRUE(WaitFor([&] {
        return mDeskB->Firm().contains(QSet<QByteArray>(mDeskA->Bought().begin(), mDeskA->Bought().end()))
               && mDeskA->Firm().contains(QSet<QByteArray>(mDeskB->Bought().begin(), mDeskB->Bought().end()));
    }));
    // And quaysim sold each desk exactly what it recorded.
    const auto sold = [&](int aClock, const char* aLogin) {
        qsizetype count = 0;
        for (const TSimSale& sale : sim->Gateway().Clock(aClock)->Sales())
            count += sale.Login == aLogin;
        return count;
    };
    EXPECT_EQ(sold(2, "DEMO"), 3);
    EXPECT_EQ(sold(3, "BUYER2"), 1);
}

// The office's order of Pescada boxes, one a lot, and every lot on the desks' clocks Pescada: both
// desks' auto-buys fill it together, each counting the other's purchases from the server.
class TeamSharedOrder : public TeamTwoDesks
{
protected:
    // With aSameMoment both clocks offer their lots at the same moments, so both desks may take
    // the last box at once (as they mostly do): the order is then overfilled by that one buy, and
    // both desks and the office say so.
    void FillSharedOrder(int aPair, int aBoxes, bool aSameMoment)
    {
        StartSim(aPair, [aSameMoment](TSimScenario& aScenario) {
            for (TSimClockSetup& clock : aScenario.Clocks) {
                if (clock.Number == 2 || clock.Number == 3) {
                    for (TSimLot& lot : clock.Lots)
                        lot.Species = "Pescada";
                }
            }
            if (aSameMoment) {
                // Clock 3 runs as clock 2 does, tick for tick, on lots of its own numbers: both desks
                // see the order's last room at the same moment.
                const TSimClockSetup* clock2 = nullptr;
                for (const TSimClockSetup& clock : aScenario.Clocks)
                    clock2 = clock.Number == 2 ? &clock : clock2;
                const TSimClockSetup pattern = *clock2;
                for (TSimClockSetup& clock : aScenario.Clocks) {
                    if (clock.Number != 3)
                        continue;
                    clock.StartAfterMs = pattern.StartAfterMs;
                    clock.StepTable = pattern.StepTable;
                    clock.Lots = pattern.Lots;
                    for (TSimLot& lot : clock.Lots)
                        lot.Number += 100;
                }
            }
            // BUYER2's demo credit covers a few boxes only: here it may buy as DEMO does.
            for (TSimUser& user : aScenario.Users) {
                if (user.Login == "BUYER2") {
                    user.CreditLimit = 5000000;
                    user.Balance = 4200000;
                }
            }
        });
        TTeamOrder order;
        order.Rule.Name = "Pescada for Silva";
        order.Rule.Species = "Pescada";
        order.Rule.LimitPrice = 3000; // above every start price: each lot is bought at its first fall
        order.Rule.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, 1};
        order.Rule.Order = TWatchOrder{TWatchOrder::TUnit::Boxes, aBoxes, false, std::nullopt, QDate::currentDate(), std::nullopt};
        const QString office = AddOffice("boss");
        order.Id = OpenAs(office)->WriteOrder(order);

        // The office's view as quayboard reads it.
        TTeamBoardFigures board;
        board.SetToday(QDate::currentDate());
        QObject receiver;
        TTeamBoardFeed feed(Setting(office), TTeamBoardTiming{300, 200}, [] { return QDate::currentDate(); });
        QObject::connect(&feed, &TTeamBoardFeed::Read, &receiver, [&](const TTeamBoardRead& aRead) { board.Apply(aRead); });

        StartDesks(order.Id);
        const auto sold = [&](int aClock, const char* aLogin) {
            qint64 boxes = 0;
            for (const TSimSale& sale : sim->Gateway().Clock(aClock)->Sales())
                boxes += sale.Login == aLogin ? sale.Boxes : 0;
            return boxes;
        };
        const auto total = [&] { return sold(2, "DEMO") + sold(3, "BUYER2"); };
        ASSERT_TRUE(WaitFor([&] { return total() >= aBoxes; }, 120000)) << total() << "\n" << SimLog().constData();
        // A buy of the other desk may be under way when the order fills: what it comes to once two
        // more lots have opened on each clock, and then two more lots on which neither desk buys.
        const auto lotsOpened = [&](int aClock) {
            return sim->Gateway().Clock(aClock)->Sales().size() + sim->Gateway().Clock(aClock)->UnsoldLots().size();
        };
        const auto twoMoreLots = [&] {
            const qsizetype opened2 = lotsOpened(2);
            const qsizetype opened3 = lotsOpened(3);
            return WaitFor([&] { return lotsOpened(2) >= opened2 + 2 && lotsOpened(3) >= opened3 + 2; }, 60000);
        };
        ASSERT_TRUE(twoMoreLots());
        const qint64 filled = total();
        ASSERT_TRUE(twoMoreLots());
        EXPECT_EQ(total(), filled);

        // The order's boxes, or one more when both desks bought the last box at once: shown, never silently.
        const qint64 boughtA = sold(2, "DEMO");
        const qint64 boughtB = sold(3, "BUYER2");
        std::cout << "order of " << aBoxes << " box(es) filled with " << filled << " (DEMO " << boughtA << ", BUYER2 " << boughtB
                  << "), overfilled by " << filled - aBoxes << std::endl;
        EXPECT_GE(filled, aBoxes);
        EXPECT_LE(filled, aBoxes + 1);
        if (aBoxes > 1) {
            EXPECT_GT(boughtA, 0);
            EXPECT_GT(boughtB, 0);
        }
        EXPECT_EQ(mDeskA->Bought().size(), boughtA);
        EXPECT_EQ(mDeskB->Bought().size(), boughtB);
        const QByteArray shown = filled == aBoxes ? QByteArray("order filled") : QByteArray("order overfilled by 1 bx");
        EXPECT_TRUE(WaitFor([&] {
            return mDeskA->OrderBoxes() == filled && mDeskB->OrderBoxes() == filled && mDeskA->OrderText() == shown
                   && mDeskB->OrderText() == shown;
        })) << mDeskA->OrderBoxes() << " " << mDeskA->OrderText().constData() << " / " << mDeskB->OrderBoxes() << " "
            << mDeskB->OrderText().constData();

        // Every purchase once on the server, and in the office's figures: desk A's among today's,
        // the order's row bought, remaining and overfilled as the desks count it.
        ASSERT_TRUE(WaitFor([&] { return mDeskA->AllSent() && mDeskB->AllSent(); }, 30000));
        OpenServerView();
        EXPECT_EQ(ServerPurchases(mDemo), Sorted(mDeskA->Bought()));
        EXPECT_EQ(ServerPurchases(mBuyer2), Sorted(mDeskB->Bought()));
        const auto boardHas = [&](const QByteArray& aReference) {
            for (const TTeamPurchase& purchase : board.TodayPurchases()) {
                if (purchase.Line.Reference == aReference)
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(WaitFor([&] { return board.TodayPurchases().size() == filled; }, 30000))
            << board.TodayPurchases().size();
        EXPECT_TRUE(boardHas(mDeskA->Bought().first()));
        for (const TTeamPurchase& purchase : board.TodayPurchases())
            EXPECT_EQ(purchase.OrderId, std::optional<qint64>(order.Id)) << purchase.Line.Reference.constData();
        const QList<TTeamBoardOrderRow> rows = board.OrderRows();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].Id, order.Id);
        EXPECT_EQ(rows[0].Ordered, aBoxes);
        EXPECT_EQ(rows[0].Bought, filled);
        EXPECT_EQ(rows[0].Remaining, 0);
        EXPECT_EQ(rows[0].Overfilled, filled - aBoxes);
        bool deskAShown = false;
        for (const TTeamBoardDeskRow& desk : board.DeskRows())
            deskAShown |= desk.Login == mDemo && desk.LastPurchase.has_value();
        EXPECT_TRUE(deskAShown);
    }
};

TEST_F(TeamSharedOrder, AnOrderOfSixBoxesIsFilledByBothDesksAutoBuysAndTheOfficeSeesIt)
{
    FillSharedOrder(6, 6, false);
}

TEST_F(TeamSharedOrder, BothDesksAtTheLastBoxAtOnceOverfillByOneBuyAtMostAndShowIt)
{
    FillSharedOrder(7, 1, true);
}

} // namespace
