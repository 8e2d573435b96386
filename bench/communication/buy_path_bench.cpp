// The buy path, end to end: from the clock engine's function-key handler (logged in, a clock
// running, a sub-buyer chosen) through the communication module, the buyer component and the
// engine library to the "bi" frame read by a gateway peer on loopback. The peer reads with a
// blocking wait, so the event loop's own scheduling is not part of the figure. Reports the
// median and the 99th percentile over the iterations as counters (microseconds).
// Argument 1 runs the same path with the market recorder registered and another buyer's sale
// arriving before every clock start, so its write on the worker overlaps the key press; argument
// 0 is the path without it. Both run in one process, one after the other, for a fair comparison.
#include "loopbackpeers.h"
#include "marketrecorder.h"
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

void BM_FunctionKeyToBuyIntentionAtThePeer(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    commtest::TLoopbackPeers peers(0);
    TdmCommunication comm{QStringList{QStringLiteral(QUAY_COMMENGINE_PATH)}};
    comm.SetCommandLine({});
    if (!home.isValid() || !peers.Listen() || !comm.Zentar().EngineLoaded()) {
        state.SkipWithError("no loopback peers or no engine library");
        return;
    }
    TClockEngineEnvironment environment;
    environment.CommandLine = QStringList();
    environment.Pause = [](std::chrono::milliseconds) {};
    environment.StartProgram = [](const QString&, const QStringList&) { return true; };
    TClockEngine engine(std::move(environment));
    engine.AddCommLink(&comm);
    engine.SetLoginID("buyer1");
    engine.Login(peers.ServerIP, "buyer1", "secret");
    if (!TScriptedPeer::WaitFor([&] { return engine.IsLoggedIn() && comm.CheckAliveGateway().Active(); })) {
        state.SkipWithError("login failed");
        return;
    }
    engine.ActivateClock(kClock, nullptr);
    engine.SetSubnumber(nullptr, 7);
    // One step a minute: the price stays on screen for the whole run.
    engine.StepTableReceived(kClock, "60000|0|10;1000000|10");
    engine.LotDataReceived(&comm, kClock, "A17|42|1500|12|T3|E|INTEIRO|SARDINHA|MAR AZUL|500|250|3120", {}, {}, {},
                           {});
    const bool recording = state.range(0) != 0;
    TMarketRecorder recorder(home.filePath("market.db"));
    if (recording) {
        recorder.Start();
        engine.AddEventListener(&recorder);
    }

    std::vector<double> micros;
    micros.reserve(std::size_t(state.max_iterations));
    for (auto _ : state) {
        // Each start allows one buy; its arrival is not part of the buy path. Another buyer's
        // sale comes first, as it does on a busy clock.
        if (recording)
            engine.TransactionReceived(kClock, "T9|517|1480|0|2|OTHER|240");
        engine.ClockStarted(kClock, 30, "A17");
        QCoreApplication::processEvents();
        peers.Gateway.ClearReceived();

        const auto start = std::chrono::steady_clock::now();
        engine.HandleShortcutKey(Qt::Key_F1, Qt::NoModifier);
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
    if (recording) {
        engine.RemoveEventListener(&recorder);
        recorder.Flush();
        if (!recorder.IsRecording())
            state.SkipWithError("the recorder failed");
    }
    engine.Logout();
    engine.RemoveCommLink(&comm);
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_FunctionKeyToBuyIntentionAtThePeer)
    ->ArgName("market")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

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
