// The buy path, end to end: from the clock engine's function-key handler (logged in, a clock
// running, a sub-buyer chosen) through the communication module, the buyer component and the
// engine library to the "bi" frame read by a gateway peer on loopback. The peer reads with a
// blocking wait, so the event loop's own scheduling is not part of the figure. Reports the
// median and the 99th percentile over the iterations as counters (microseconds).
// Argument 1 runs the same path with the market recorder registered and another buyer's sale
// arriving before every clock start, so its write on the worker overlaps the key press; argument
// 0 is the path without it. Both run in one process, one after the other, for a fair comparison.
#include "buypathharness.h"
#include "marketrecorder.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kClock = TBuyPathHarness::kClock;

void BM_FunctionKeyToBuyIntentionAtThePeer(benchmark::State& state)
{
    TBuyPathHarness harness(state, 0);
    if (!harness.OpenSteadyLot())
        return;
    TClockEngine& engine = harness.Engine();
    const bool recording = state.range(0) != 0;
    TMarketRecorder recorder(harness.DataFilePath("market.db"));
    if (recording) {
        recorder.Start();
        engine.AddEventListener(&recorder);
    }

    for (auto _ : state) {
        // Each start allows one buy; its arrival is not part of the buy path. Another buyer's
        // sale comes first, as it does on a busy clock.
        if (recording)
            engine.TransactionReceived(kClock, "T9|517|1480|0|2|OTHER|240");
        engine.ClockStarted(kClock, 30, "A17");
        if (!harness.TimeBuyIntention([&] { engine.HandleShortcutKey(Qt::Key_F1, Qt::NoModifier); }))
            break;
    }
    if (recording) {
        engine.RemoveEventListener(&recorder);
        recorder.Flush();
        if (!recorder.IsRecording())
            state.SkipWithError("the recorder failed");
    }
    harness.LogOut();
    harness.ReportLatencies();
}
BENCHMARK(BM_FunctionKeyToBuyIntentionAtThePeer)
    ->ArgName("market")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
