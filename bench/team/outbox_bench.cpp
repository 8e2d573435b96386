// The team outbox. PurchaseLine: one own purchase recorded by the purchase book as the engine
// records it (the purchase line appended and flushed), without the team (0) and with the outbox
// as its journal, in the same run: the sender beside it against an in-memory server (1) or one
// that never answers (2, the server down).
// SaleSeen: one sale seen, into the outbox on the GUI thread.
// CatchUp: 10,000 entries left pending (an hour offline and more), then a sender started against
// an in-memory server; the time until the outbox is empty.
#include "fakesink.h"
#include "purchaserig.h"
#include "teamoutbox.h"
#include "teamrecorder.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// team: 0 without the team, 1 with a server that takes everything, 2 with one that never answers.
void BM_PurchaseLine(benchmark::State& state)
{
    const bool team = state.range(0) != 0;
    QTemporaryDir folder;
    const QString data = folder.path() + "/";
    TPurchaseRig rig(data);
    std::unique_ptr<TTeamRecorder> recorder;
    if (team) {
        auto server = std::make_shared<TFakeTeamSink>();
        server->SetHang(state.range(0) == 2);
        recorder = std::make_unique<TTeamRecorder>(data, server);
        recorder->Start();
        rig.Book().SetJournal(recorder.get());
    }
    int n = 0;
    for (auto _ : state) {
        rig.Buy(++n);
        // The sender's status reaches this thread as it would reach the window.
        QCoreApplication::processEvents();
    }
    rig.Book().SetJournal(nullptr);
    rig.Book().Close();
}
BENCHMARK(BM_PurchaseLine)->ArgName("team")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A sale seen on a clock, put into the outbox on the GUI thread (no flush: the other desks see
// the same sales) while the sender marks what the in-memory server took.
void BM_SaleSeen(benchmark::State& state)
{
    QTemporaryDir folder;
    TTeamRecorder recorder(folder.path() + "/", std::make_shared<TFakeTeamSink>());
    recorder.Start();
    int n = 0;
    for (auto _ : state) {
        recorder.SaleSeen(MakeTeamSale(++n));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SaleSeen)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_CatchUp10000(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString data = folder.path() + "/";
        {
            TTeamOutbox outbox(data + TeamOutboxFileName);
            outbox.Open();
            for (int n = 0; n < 10'000; ++n)
                outbox.Add(MakeTeamEntry(n % 10 ? TTeamEntryKind::Sale : TTeamEntryKind::Purchase, "BUYER7", MakeTeamSale(n)),
                           TTeamOutbox::TSync::Relaxed);
        }
        const TClock::time_point start = TClock::now();
        TTeamRecorder recorder(data, std::make_shared<TFakeTeamSink>());
        bool empty = false;
        QObject::connect(&recorder, &TTeamRecorder::StatusChanged, [&empty](const TTeamStatus& aStatus) {
            empty = aStatus.State == TTeamStatus::TState::Connected && aStatus.Pending == 0;
        });
        recorder.Start();
        while (!empty)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        state.SetIterationTime(std::chrono::duration<double>(TClock::now() - start).count());
    }
}
BENCHMARK(BM_CatchUp10000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
