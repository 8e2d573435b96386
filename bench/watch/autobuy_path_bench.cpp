// The auto-buy path beside the function-key path, in one run: from the price step that reaches
// an armed rule's limit (a hand-fired clock timer: the step, the engine's event, the auto-buyer's
// decision and the key's buy) to the "bi" frame read by a gateway peer on loopback, and from the
// function key to the same frame. The peer reads with a blocking wait, so the event loop's own
// scheduling is not part of either figure. Median, 99th percentile and maximum in microseconds.
#include "autobuyarming.h"
#include "autobuyer.h"
#include "engineautobuyhost.h"
#include "loopbackpeers.h"
#include "recordingclock.h"
#include "communicationmodule.h"
#include "clockengine.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kClock = 3;

enum class TPath { FunctionKey, AutoBuy };

void RunBuyPath(benchmark::State& state, TPath aPath)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    commtest::TLoopbackPeers peers(aPath == TPath::FunctionKey ? 1 : 2);
    TdmCommunication comm{QStringList{QStringLiteral(QUAY_COMMENGINE_PATH)}};
    comm.SetCommandLine({});
    if (!home.isValid() || !peers.Listen() || !comm.Zentar().EngineLoaded()) {
        state.SkipWithError("no loopback peers or no engine library");
        return;
    }
    TManualClockTimers timers;
    TClockEngineEnvironment environment;
    environment.CommandLine = QStringList();
    environment.Pause = [](std::chrono::milliseconds) {};
    environment.StartProgram = [](const QString&, const QStringList&) { return true; };
    environment.TimerFactory = timers.Factory();
    TClockEngine engine(std::move(environment));
    TRecordingClockListener frame{kClock};
    engine.AddCommLink(&comm);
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

    engine.SetLoginID("buyer1");
    engine.Login(peers.ServerIP, "buyer1", "secret");
    if (!TScriptedPeer::WaitFor([&] { return engine.IsLoggedIn() && comm.CheckAliveGateway().Active(); })) {
        state.SkipWithError("login failed");
        return;
    }
    // Auto-buy waits for the auction's credit: a balance far beyond any round's buys.
    engine.FinishPurchaseFileWork();
    engine.BalanceInfoReceived("0000100000000000000100000000", false);
    engine.ActivateClock(kClock, &frame);
    engine.SetSubnumber(nullptr, 7);
    engine.ClockBuyerDataReceived(&comm, kClock, "7", 1);
    engine.StepTableReceived(kClock, "10|0|10;1000000|10");

    std::vector<double> micros;
    micros.reserve(std::size_t(state.max_iterations));
    int serial = 0;
    for (auto _ : state) {
        // A new lot and start each round: one buy per start, one match per lot.
        const QByteArray checkID = "A" + QByteArray::number(++serial);
        engine.LotDataReceived(&comm, kClock, checkID + "|42|1500|12|T3|E|INTEIRO|SARDINHA|MAR AZUL|500|250|3120", {},
                               {}, {}, {});
        engine.ClockStarted(kClock, 30, checkID);
        if (aPath == TPath::FunctionKey)
            timers[kClock].Fire(); // the same price on screen as the auto-buy's
        QCoreApplication::processEvents();
        peers.Gateway.ClearReceived();

        const auto start = std::chrono::steady_clock::now();
        if (aPath == TPath::FunctionKey)
            engine.HandleShortcutKey(Qt::Key_F1, Qt::NoModifier);
        else
            timers[kClock].Fire();
        while (peers.Gateway.ReceivedOf("bi").isEmpty())
            if (!peers.Gateway.WaitForMessageBlocking(1000))
                break;
        const QList<TScriptedPeer::TReceived> buys = peers.Gateway.ReceivedOf("bi");
        if (buys.isEmpty()) {
            state.SkipWithError("no buy intention arrived");
            break;
        }
        const std::chrono::duration<double> elapsed = buys[0].Arrived - start;
        state.SetIterationTime(elapsed.count());
        micros.push_back(elapsed.count() * 1e6);
    }
    engine.RemoveEventListener(&buyer);
    engine.Logout();
    engine.RemoveListener(&frame);
    engine.RemoveCommLink(&comm);
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["max_us"] = micros.back();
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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
