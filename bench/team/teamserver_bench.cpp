// The team sender against the real server (the throw-away cluster named in QUAYDESK_TEST_PG, as
// scripts/test starts it; without it these say so and run nothing).
// ServerCatchUp10000: 10,000 entries left pending (an hour offline and more; one purchase to nine
// sales), then the desk's sender started against the server; the time until the outbox is empty.
// PurchaseToServer: one own purchase put into desk A's outbox at a random moment, until its row
// is on the server and the server's notice of it reaches desk B's connection (the way desk B
// learns of it); p50 and p99 over the run, with the sender's poll at its default (100 ms), at
// 250 ms (its first default) and at 50 ms.
#include "benchadmin.h"
#include "purchaserig.h"
#include "teamdatabase.h"
#include "teamoutbox.h"
#include "teamrecorder.h"
#include "teamschema.h"
#include "teamsinkfactory.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A firm's database of the benchmark's own on the cluster, with desks A and B; dropped at the end.
class TBenchFirm
{
public:
    TBenchFirm() : mCluster(QString::fromUtf8(qgetenv("QUAYDESK_TEST_PG")))
    {
        if (mCluster.isEmpty())
            return;
        mName = "bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        Run(mCluster, "CREATE DATABASE " + mName);
        TTeamDatabase(TTeamSetting::Parse((mCluster + " dbname=" + mName).toUtf8())).Migrate();
        for (const char* desk : {"desk_a", "desk_b"})
            Run(mCluster + " dbname=" + mName, QStringLiteral("SELECT quaydesk.add_desk('%1_%2', 'Bench')").arg(mName, desk));
    }
    ~TBenchFirm()
    {
        if (!mName.isEmpty())
            Run(mCluster, "DROP DATABASE " + mName + " WITH (FORCE)");
    }

    bool IsThere() const { return !mName.isEmpty(); }
    // Desk aDesk's setting text, as farbid.ini would hold it.
    QString Desk(const char* aDesk) const { return QStringLiteral("%1 dbname=%2 user=%2_%3").arg(mCluster, mName, aDesk); }
    qint64 Count(const char* aTable) const
    {
        return Run(mCluster + " dbname=" + mName, QStringLiteral("SELECT count(*) FROM quaydesk.%1").arg(aTable)).toLongLong();
    }

private:
    static QVariant Run(const QString& aConnection, const QString& aStatement) { return RunBenchAdmin(aConnection, aStatement); }

    QString mCluster;
    QString mName;
};

bool Skipped(benchmark::State& aState, const TBenchFirm& aFirm)
{
    if (aFirm.IsThere())
        return false;
    aState.SkipWithError("QUAYDESK_TEST_PG is not set: start a cluster with tests/support/pgcluster start DIR");
    return true;
}

// Runs the event loop until aDone holds.
template <typename TDone>
void Await(TDone aDone)
{
    while (!aDone())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void BM_ServerCatchUp10000(benchmark::State& state)
{
    TBenchFirm firm;
    if (Skipped(state, firm))
        return;
    int round = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString data = folder.path() + "/";
        {
            TTeamOutbox outbox(data + TeamOutboxFileName);
            outbox.Open();
            for (int n = 0; n < 10'000; ++n) {
                const int number = round * 10'000 + n;
                const bool own = n % 10 == 0;
                outbox.Add(MakeTeamEntry(own ? TTeamEntryKind::Purchase : TTeamEntryKind::Sale, "BUYER7", MakeTeamSale(number, own)),
                           TTeamOutbox::TSync::Relaxed);
            }
        }
        ++round;
        const TClock::time_point start = TClock::now();
        TTeamRecorder recorder(data, MakeTeamSink(firm.Desk("desk_a")));
        bool empty = false;
        QObject::connect(&recorder, &TTeamRecorder::StatusChanged, [&empty](const TTeamStatus& aStatus) {
            if (aStatus.State == TTeamStatus::TState::Offline)
                qFatal("bench: %s", qPrintable(aStatus.Reason));
            empty = aStatus.State == TTeamStatus::TState::Connected && aStatus.Pending == 0;
        });
        recorder.Start();
        Await([&empty] { return empty; });
        state.SetIterationTime(std::chrono::duration<double>(TClock::now() - start).count());
    }
    if (firm.Count("purchase") + firm.Count("sale") != qint64(round) * 10'000)
        state.SkipWithError("not every entry reached the server once");
}
BENCHMARK(BM_ServerCatchUp10000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// poll: the sender's poll interval in milliseconds.
void BM_PurchaseToServer(benchmark::State& state)
{
    TBenchFirm firm;
    if (Skipped(state, firm))
        return;
    const auto poll = std::chrono::milliseconds(state.range(0));
    QTemporaryDir folder;
    TTeamRecorder deskA(folder.path() + "/", MakeTeamSink(firm.Desk("desk_a")));
    TTeamTiming timing;
    timing.Poll = poll;
    deskA.SetTiming(timing);
    deskA.Start();

    TTeamDatabase deskB(TTeamSetting::Parse(firm.Desk("desk_b").toUtf8()));
    deskB.Open();
    deskB.Listen();
    int notices = 0;
    QObject::connect(deskB.Driver(), &QSqlDriver::notification, [&notices](const QString& aName) {
        if (aName == QLatin1String(TeamSchema::PurchaseChannel))
            ++notices;
    });

    std::vector<double> latencies;
    int number = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Purchases come when the clocks say, not in step with the sender's poll.
        const TClock::time_point at = TClock::now() + std::chrono::milliseconds(QRandomGenerator::global()->bounded(int(poll.count()) + 1));
        Await([at] { return TClock::now() >= at; });
        state.ResumeTiming();
        const TClock::time_point start = TClock::now();
        const int before = notices;
        const TSaleRecord purchase = MakeTeamSale(++number, true);
        deskA.PurchaseRecorded(purchase, "BUYER7", "purchase " + purchase.Reference);
        Await([&notices, before] { return notices > before; });
        const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
        latencies.push_back(seconds * 1000);
        state.SetIterationTime(seconds);
    }
    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&latencies](double aShare) { return latencies[size_t(aShare * double(latencies.size() - 1))]; };
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
}
BENCHMARK(BM_PurchaseToServer)->ArgName("poll")->Arg(100)->Arg(250)->Arg(50)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
