// The auto-buy path beside the function-key path, in one run: from the price step that reaches
// an armed rule's limit (a hand-fired clock timer: the step, the engine's event, the auto-buyer's
// decision and the key's buy) to the "bi" frame read by a gateway peer on loopback, and from the
// function key to the same frame. The peer reads with a blocking wait, so the event loop's own
// scheduling is not part of either figure. Median, 99th percentile and maximum in microseconds.
#include "autobuyarming.h"
#include "autobuyer.h"
#include "buypathharness.h"
#include "engineautobuyhost.h"
#include "recordingclock.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kClock = TBuyPathHarness::kClock;

enum class TPath { FunctionKey, AutoBuy };

void RunBuyPath(benchmark::State& state, TPath aPath)
{
    TManualClockTimers timers;
    TBuyPathHarness harness(state, aPath == TPath::FunctionKey ? 1 : 2, timers.Factory());
    if (!harness.Listen())
        return;
    TClockEngine& engine = harness.Engine();
    TRecordingClockListener frame{kClock};
    engine.AddListener(&frame);
    TAutoBuyArming arming;
    TEngineAutoBuyHost host(engine);
    TAutoBuyer buyer(host, arming);
    TWatchRule rule;
    rule.Name = "sardinha";
    rule.Species = "sardinha";
    rule.LimitPrice = 1490; // the first step from 15.00 reaches it
    rule.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, 1};
    // An order that no round fills, so that every round decides the whole way down to the buy.
    rule.Order = TWatchOrder{TWatchOrder::TUnit::Boxes, MaxOrderTotal, false, {}, {}, {}};
    rule.AutoBuy = true;
    buyer.SetRules({rule});
    arming.Arm();
    if (aPath == TPath::AutoBuy)
        engine.AddEventListener(&buyer);

    if (!harness.LogIn())
        return;
    // Auto-buy waits for the auction's credit: a balance far beyond any round's buys.
    engine.FinishPurchaseFileWork();
    engine.BalanceInfoReceived("0000100000000000000100000000", false);
    harness.OpenClock(&frame, "10|0|10;1000000|10");
    engine.ClockBuyerDataReceived(&harness.Comm(), kClock, "7", 1);

    int serial = 0;
    for (auto _ : state) {
        // A new lot and start each round: one buy per start, one match per lot.
        const QByteArray checkID = "A" + QByteArray::number(++serial);
        engine.LotDataReceived(&harness.Comm(), kClock,
                               checkID + "|42|1500|12|T3|E|INTEIRO|SARDINHA|MAR AZUL|500|250|3120", {}, {}, {}, {});
        engine.ClockStarted(kClock, 30, checkID);
        if (aPath == TPath::FunctionKey)
            timers[kClock].Fire(); // the same price on screen as the auto-buy's
        const bool arrived = harness.TimeBuyIntention([&] {
            if (aPath == TPath::FunctionKey)
                engine.HandleShortcutKey(Qt::Key_F1, Qt::NoModifier);
            else
                timers[kClock].Fire();
        });
        if (!arrived)
            break;
    }
    engine.RemoveEventListener(&buyer);
    harness.LogOut();
    engine.RemoveListener(&frame);
    harness.ReportLatencies();
}

void BM_FunctionKeyToBuyIntention(benchmark::State& state)
{
    RunBuyPath(state, TPath::FunctionKey);
}
void BM_LimitStepToAutoBuyIntention(benchmark::State& state)
{
    RunBuyPath(state, TPath::AutoBuy);
}
BENCHMARK(BM_FunctionKeyToBuyIntention)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LimitStepToAutoBuyIntention)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace
