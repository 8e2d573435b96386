// The desk's sender against the real server: what the outbox holds reaches the firm's tables once,
// survives the server crashing and coming back, and waits, said in one line, while the password
// is wrong.
#include "teamcluster.h"
#include "teamfixture.h"
#include "teamrecorder.h"
#include "teamsinkfactory.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <future>
#include <thread>

namespace {

constexpr char DeskPassword[] = "right-Secret-3";
constexpr char StalePassword[] = "wrong-Secret-4";

// Short pauses: a test waits for the sender's rounds, never for a protocol time-out.
TTeamTiming QuickTiming()
{
    TTeamTiming timing;
    timing.Poll = std::chrono::milliseconds(10);
    timing.RetryFirst = std::chrono::milliseconds(20);
    timing.RetryMost = std::chrono::milliseconds(100);
    return timing;
}

// Rows the desk's login holds on the server, per table.
struct TRowCounts
{
    qint64 Purchases = 0;
    qint64 Sales = 0;
    qint64 Presence = 0;
    friend bool operator==(const TRowCounts&, const TRowCounts&) = default;
};

std::ostream& operator<<(std::ostream& aOut, const TRowCounts& aCounts)
{
    return aOut << "{purchases " << aCounts.Purchases << ", sales " << aCounts.Sales << ", presence " << aCounts.Presence << "}";
}

class TeamServerSink : public TeamFirm
{
protected:
    void TearDown() override
    {
        mRecorder.reset();
        TeamFirm::TearDown();
    }

    // A desk of login aLogin recording into its outbox and sending to the server as aMore says.
    TTeamRecorder& StartDesk(const QString& aLogin, const QString& aMore = {})
    {
        mRecorder = std::make_unique<TTeamRecorder>(mData.path() + "/", MakeTeamSink(Setting(aLogin, aMore).ConnectOptions()));
        mRecorder->SetTiming(QuickTiming());
        QObject::connect(mRecorder.get(), &TTeamRecorder::StatusChanged, [this](const TTeamStatus& aStatus) { mStatus = aStatus; });
        mRecorder->Start();
        return *mRecorder;
    }

    // A buying session: a login, aPurchases own purchases (each also seen as a sale, as the wire
    // shows them), aSales sales of others from aFirst on, and the first of them seen twice.
    void Trade(int aFirst, int aPurchases, int aSales)
    {
        mRecorder->LoggedIn("BUYER7", QDateTime(QDate(2026, 12, 13), QTime(6, 0)).addSecs(aFirst));
        for (int n = aFirst; n < aFirst + aPurchases; ++n) {
            const TSaleRecord purchase = MakeTeamSale(n, true);
            const QByteArray line = "purchase " + purchase.Reference;
            mRecorder->PurchaseRecorded(purchase, "BUYER7", line);
            mRecorder->PurchaseFiled("BUYER7", line);
            mRecorder->SaleSeen(purchase);
        }
        for (int n = aFirst + aPurchases; n < aFirst + aPurchases + aSales; ++n)
            mRecorder->SaleSeen(MakeTeamSale(n));
        if (aSales > 0)
            mRecorder->SaleSeen(MakeTeamSale(aFirst + aPurchases));
    }

    bool AllSent() const { return mStatus.State == TTeamStatus::TState::Connected && mStatus.Pending == 0; }

    TRowCounts Rows(const QString& aLogin)
    {
        const auto count = [this, &aLogin](const char* aTable, const char* aColumn) {
            return Admin().Value(QStringLiteral("SELECT count(*) FROM quaydesk.%1 WHERE %2 = ?").arg(aTable, aColumn), {aLogin}).toLongLong();
        };
        return {count("purchase", "desk_login"), count("sale", "sent_by"), count("presence", "desk_login")};
    }
    // Every key of the server's tables at most once (the unique keys say so too; this says the
    // desk never needed them to be bypassed).
    qint64 Doubles()
    {
        return Admin().Value("SELECT (SELECT count(*) - count(DISTINCT (auction, day, reference)) FROM quaydesk.purchase)"
                             " + (SELECT count(*) - count(DISTINCT (auction, day, reference)) FROM quaydesk.sale)")
            .toLongLong();
    }

    QTemporaryDir mData;
    std::unique_ptr<TTeamRecorder> mRecorder;
    TTeamStatus mStatus;
};

TEST_F(TeamServerSink, OutboxReachesTheServerOnceWithItsTextsAsText)
{
    StartDesk(mDeskA);
    Trade(1, 3, 5);
    mRecorder->LoggedOut(QDateTime(QDate(2026, 12, 13), QTime(7, 0)));
    ASSERT_TRUE(WaitFor([this] { return AllSent(); })) << mStatus.Reason.toStdString();

    EXPECT_EQ(Rows(mDeskA), (TRowCounts{3, 8, 2}));
    EXPECT_EQ(Doubles(), 0);
    EXPECT_EQ(Admin().Value("SELECT count(*) FROM quaydesk.sale WHERE species = ?", {QString::fromUtf8("Carapau Açores")}).toInt(), 8);
    EXPECT_EQ(Admin().Value("SELECT bool_and(online) FROM quaydesk.presence WHERE since < '2026-12-13 06:30'").toBool(), true);
}

// An automatic buy for a shared order names that order on the server, through the outbox, so the
// other desks count it against it; a buy by key names none.
TEST_F(TeamServerSink, AutoBuyOfASharedOrderReachesTheServerWithItsOrder)
{
    TTeamOrder order = PescadaOrderForToday(6);
    order.Id = OpenAs(mOffice)->WriteOrder(order);
    TTeamRecorder& desk = StartDesk(mDeskA);
    desk.SetOrderOf([&order](const TSaleRecord& aPurchase) -> std::optional<qint64> {
        return aPurchase.ClockNr == 1 ? std::optional<qint64>(order.Id) : std::nullopt;
    });
    TSaleRecord automatic = MakeTeamSale(1, true);
    automatic.ClockNr = 1;
    TSaleRecord byKey = MakeTeamSale(2, true);
    byKey.ClockNr = 2;
    for (const TSaleRecord& purchase : {automatic, byKey}) {
        const QByteArray line = "purchase " + purchase.Reference;
        desk.PurchaseRecorded(purchase, "BUYER7", line);
        desk.PurchaseFiled("BUYER7", line);
    }
    ASSERT_TRUE(WaitFor([this] { return AllSent(); })) << mStatus.Reason.toStdString();

    const auto orderOf = [this](const QByteArray& aReference) {
        return Admin().Value("SELECT order_id FROM quaydesk.purchase WHERE reference = ?", {QString::fromLatin1(aReference)});
    };
    EXPECT_EQ(orderOf(automatic.Reference).toLongLong(), order.Id);
    EXPECT_TRUE(orderOf(byKey.Reference).isNull());
    // And another desk reads it as that order's purchase.
    const QList<TTeamPurchase> read = OpenAs(mDeskB)->Purchases(QDate::currentDate().addDays(-400), 0);
    ASSERT_EQ(read.size(), 2);
    for (const TTeamPurchase& purchase : read)
        EXPECT_EQ(purchase.OrderId, purchase.Line.Reference == automatic.Reference ? std::optional<qint64>(order.Id) : std::nullopt);
}

// A resend (an answer lost, the desk killed before it marked the batch) stores nothing twice and
// names every key stored; an entry the server will never take is named stored too, so the outbox
// forgets it, and costs the rest of its batch nothing.
TEST_F(TeamServerSink, ResentBatchStoresNothingTwiceAndBadEntriesAreDropped)
{
    QList<TTeamEntry> batch;
    for (int n = 1; n <= 4; ++n)
        batch.append(MakeTeamEntry(n % 2 ? TTeamEntryKind::Purchase : TTeamEntryKind::Sale, "BUYER7", MakeTeamSale(n, n % 2)));
    TSaleRecord noReference = MakeTeamSale(5);
    noReference.Reference.clear();
    batch.insert(1, MakeTeamEntry(TTeamEntryKind::Sale, "BUYER7", noReference)); // refused by the desk
    TSaleRecord negative = MakeTeamSale(6, true);
    negative.Boxes = -1;
    batch.insert(3, MakeTeamEntry(TTeamEntryKind::Purchase, "BUYER7", negative)); // refused by the server
    batch.append(MakePresenceEntry(TTeamEntryKind::Login, "BUYER7", QDateTime(QDate(2026, 12, 13), QTime(6, 0))));
    QSet<QString> keys;
    for (const TTeamEntry& entry : batch)
        keys.insert(entry.Key);

    const std::shared_ptr<ITeamSink> sink = MakeTeamSink(Setting(mDeskA).ConnectOptions());
    for (int round = 1; round <= 2; ++round) {
        const TTeamSendResult result = sink->Send(batch);
        EXPECT_EQ(result.StoredKeys, keys) << "round " << round;
        EXPECT_TRUE(result.Failure.isEmpty()) << result.Failure.toStdString();
        EXPECT_EQ(Rows(mDeskA), (TRowCounts{2, 2, 1})) << "round " << round;
    }
    // Another sink, as after a restart of the desk.
    EXPECT_EQ(MakeTeamSink(Setting(mDeskA).ConnectOptions())->Send(batch).StoredKeys, keys);
    EXPECT_EQ(Rows(mDeskA), (TRowCounts{2, 2, 1}));
}

// The desk closing while the sink waits on the server (here for a row another transaction holds):
// Cancel ends the wait, and the sink stores nothing more.
TEST_F(TeamServerSink, CancelEndsASendThatWaitsForTheServer)
{
    const std::shared_ptr<ITeamSink> sink = MakeTeamSink(Setting(mDeskA).ConnectOptions());
    ASSERT_TRUE(sink->Send({}).Failure.isEmpty());
    Admin().Exec("BEGIN");
    Admin().Exec("INSERT INTO quaydesk.sale (sold_at, auction, clock_nr, reference, boxes, price)"
                 " VALUES ('2026-12-13 06:00:01', 'Matosinhos', 2, 'R1', 3, 420)");

    std::promise<TTeamSendResult> sent;
    std::thread sender([&] { sent.set_value(sink->Send({MakeTeamEntry(TTeamEntryKind::Sale, "BUYER7", MakeTeamSale(1))})); });
    std::future<TTeamSendResult> result = sent.get_future();
    const bool waited = WaitFor([this] {
        return Admin().Value("SELECT count(*) FROM pg_stat_activity WHERE usename = ? AND wait_event_type = 'Lock'", {mDeskA}).toInt() == 1;
    });
    sink->Cancel();
    const bool ended = result.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    Admin().Exec("ROLLBACK");
    sender.join();
    ASSERT_TRUE(waited);
    ASSERT_TRUE(ended);
    const TTeamSendResult got = result.get();
    EXPECT_TRUE(got.StoredKeys.isEmpty());
    EXPECT_FALSE(got.Failure.isEmpty());
    EXPECT_FALSE(sink->Send({MakeTeamEntry(TTeamEntryKind::Sale, "BUYER7", MakeTeamSale(2))}).Failure.isEmpty());
    EXPECT_EQ(Rows(mDeskA), TRowCounts{});
}

TEST_F(TeamServerSink, WrongPasswordSaysSoInOneLineAndTheRowsWait)
{
    QTemporaryDir passFolder;
    const QString passFile = passFolder.filePath("pgpass");
    const auto writePass = [&](const char* aPassword) {
        QFile file(passFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("127.0.0.1:%1:*:%2:%3\n").arg(ClusterPort()).arg(mDeskA, QLatin1String(aPassword)).toUtf8());
        file.close();
        // libpq ignores a pgpass file that others may read.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    Admin().Exec(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(mDeskA, QLatin1String(DeskPassword)));
    writePass(StalePassword);
    const QByteArray oldPassFile = qgetenv("PGPASSFILE");
    qputenv("PGPASSFILE", passFile.toUtf8());

    StartDesk(mDeskA, "host=127.0.0.1 port=" + QString::number(ClusterPort()));
    Trade(1, 2, 2);
    EXPECT_TRUE(WaitFor([this] { return mStatus.State == TTeamStatus::TState::Offline && mStatus.Pending == 8; }))
        << int(mStatus.State) << " " << mStatus.Pending;
    EXPECT_TRUE(mStatus.Reason.contains("~/.pgpass")) << mStatus.Reason.toStdString();
    EXPECT_FALSE(mStatus.Reason.contains('\n'));
    EXPECT_FALSE(mStatus.Reason.contains(DeskPassword) || mStatus.Reason.contains(StalePassword));
    EXPECT_EQ(Rows(mDeskA), TRowCounts{});

    writePass(DeskPassword);
    EXPECT_TRUE(WaitFor([this] { return AllSent(); })) << mStatus.Reason.toStdString();
    EXPECT_EQ(Rows(mDeskA), (TRowCounts{2, 4, 1}));

    mRecorder.reset();
    if (oldPassFile.isEmpty())
        qunsetenv("PGPASSFILE");
    else
        qputenv("PGPASSFILE", oldPassFile);
}

// A cluster of the case's own, since it is crashed and started again under the case.
using TeamServerCrash = TOnOwnCluster<TeamServerSink>;

TEST_F(TeamServerCrash, ServerKilledWhileBuyingGetsEveryRowOnceAfterItsRestart)
{
    StartDesk(mDeskA);
    Trade(1, 3, 3);
    ASSERT_TRUE(WaitFor([this] { return AllSent(); })) << mStatus.Reason.toStdString();

    // The desk writes on while the server goes: before, during and after the crash.
    Trade(100, 2, 2);
    ASSERT_TRUE(Cluster("kill"));
    Trade(200, 3, 3);
    EXPECT_TRUE(WaitFor([this] { return mStatus.State == TTeamStatus::TState::Offline && mStatus.Pending >= 11; }))
        << int(mStatus.State) << " " << mStatus.Pending;
    EXPECT_FALSE(mStatus.Reason.isEmpty());
    EXPECT_FALSE(mStatus.Reason.contains('\n')) << mStatus.Reason.toStdString();

    ASSERT_TRUE(Cluster("restart"));
    ASSERT_TRUE(WaitFor([this] { return AllSent(); })) << mStatus.Reason.toStdString();
    ReconnectAdmin();
    EXPECT_EQ(Rows(mDeskA), (TRowCounts{8, 16, 3}));
    EXPECT_EQ(Doubles(), 0);
}

} // namespace
