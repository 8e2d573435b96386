// The function-key buy path (key in the real clock engine to the "bi" frame at a loopback gateway
// peer, the rig of bench/communication) without the team (team 0) and with it (1), in one run for
// a fair comparison; 2 is the team with a server that never answers (the outbox grows, the sender
// waits). With the team, the desk is wired as the main window wires it: the team recorder is the
// engine's purchase journal and an event listener. Before every clock start another buyer's sale
// arrives, and with purchase 1 also the desk's own purchase of the previous round, so its synced
// writes (purchase file, and the outbox with the team) come just before the key press, as after a
// buy on a fast clock. With idle_ms 0 the key follows at once, on caches still warm from the
// round; with idle_ms 5 the event loop first waits that long, as it does on a desk before every
// key a person presses. The server is the tests' in-memory one: the desk's side, not the network.
#include "buypathharness.h"
#include "datafolder.h"
#include "fakesink.h"
#include "teamrecorder.h"

#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kClock = TBuyPathHarness::kClock;

// The event loop runs (heartbeats are answered) and otherwise sleeps, as while a buyer watches.
void IdleEventLoop(std::chrono::milliseconds aTime)
{
    QEventLoop loop;
    QTimer::singleShot(aTime, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_FunctionKeyToBuyIntentionWithTheTeam(benchmark::State& state)
{
    TBuyPathHarness harness(state, 0);
    if (!harness.OpenSteadyLot())
        return;
    TClockEngine& engine = harness.Engine();
    const bool team = state.range(0) != 0;
    const bool ownPurchase = state.range(1) != 0;
    const std::chrono::milliseconds idle(state.range(2));
    auto server = std::make_shared<TFakeTeamSink>();
    server->SetHang(state.range(0) == 2);
    std::unique_ptr<TTeamRecorder> recorder;
    if (team) {
        // The engine's own data folder, in the harness's fresh XDG_DATA_HOME, as on the desk.
        recorder = std::make_unique<TTeamRecorder>(DataFolderPath(), server);
        recorder->Start();
        engine.SetPurchaseJournal(recorder.get());
        engine.AddEventListener(recorder.get());
    }

    int round = 0;
    for (auto _ : state) {
        // Each start allows one buy; what arrives before it is not part of the buy path, the
        // same in both runs.
        ++round;
        engine.TransactionReceived(kClock, "T9" + QByteArray::number(round) + "|517|1480|0|2|OTHER|240");
        if (ownPurchase && round > 1)
            engine.TransactionReceived(kClock, "T1" + QByteArray::number(round) + "|" +
                                                   QByteArray::number(TBuyPathHarness::kSubBuyer) +
                                                   "|1480|0|1|BUYER1|120");
        engine.ClockStarted(kClock, 30, "A17");
        if (idle.count() > 0)
            IdleEventLoop(idle);
        if (!harness.TimeBuyIntention([&] { engine.HandleShortcutKey(Qt::Key_F1, Qt::NoModifier); }))
            break;
    }
    if (team) {
        engine.RemoveEventListener(recorder.get());
        engine.SetPurchaseJournal(nullptr);
        recorder.reset();
        // Taken by the server: sales seen, purchases and the presence (none while it hangs).
        state.counters["sent"] = server->Stored().size();
    }
    harness.LogOut();
    harness.ReportLatencies();
}
BENCHMARK(BM_FunctionKeyToBuyIntentionWithTheTeam)
    ->ArgNames({"team", "purchase", "idle_ms"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 5}})
    ->UseManualTime()
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
