/*
 * Builds the buy-path rig and drives it. The constructor prepares a data home, the peers, the
 * communication module and an engine with a quiet environment. Listen, LogIn and OpenClock must
 * run in that order before any round is timed. Each round's time to the gateway's first "bi" goes
 * to the benchmark in seconds and to ReportLatencies in microseconds.
 */
#include "buypathharness.h"

#include "scriptedpeer.h"

#include <algorithm>

namespace {

TClockEngineEnvironment Environment(TClockTimerFactory aTimers)
{
    TClockEngineEnvironment environment;
    environment.CommandLine = QStringList();
    // Pauses return at once, and starting a program reports success without starting one.
    environment.Pause = [](std::chrono::milliseconds) {};
    environment.StartProgram = [](const QString&, const QStringList&) { return true; };
    // An empty factory leaves the environment's own timers in place.
    if (aTimers)
        environment.TimerFactory = std::move(aTimers);
    return environment;
}

} // namespace

TBuyPathHarness::TDataHome::TDataHome()
{
    // This runs before the module and the engine are built, because mHome is declared ahead of
    // them.
    qputenv("XDG_DATA_HOME", Dir.path().toLocal8Bit());
}

TBuyPathHarness::TBuyPathHarness(benchmark::State& aState, int aPair, TClockTimerFactory aTimers)
    : mState(aState), mPeers(aPair), mComm{QStringList{QStringLiteral(QUAY_COMMENGINE_PATH)}},
      mEngine(Environment(std::move(aTimers)))
{
    mComm.SetCommandLine({});
    // As the real peers do: unanswered, the heartbeats mark the line unusable after some seconds
    // and the buy keys stop, so a slow run would end without its buys.
    mPeers.Server.AnswerHeartbeats = true;
    mPeers.Gateway.AnswerHeartbeats = true;
    mMicros.reserve(std::size_t(aState.max_iterations));
}

TBuyPathHarness::~TBuyPathHarness()
{
    // This runs in the body, before any member is destroyed, so the engine drops the link while
    // the module still exists.
    mEngine.RemoveCommLink(&mComm);
}

bool TBuyPathHarness::Listen()
{
    if (!mHome.Dir.isValid() || !mPeers.Listen() || !mComm.Zentar().EngineLoaded()) {
        mState.SkipWithError("no loopback peers or no engine library");
        return false;
    }
    mEngine.AddCommLink(&mComm);
    return true;
}

bool TBuyPathHarness::LogIn()
{
    mEngine.SetLoginID("buyer1");
    mEngine.Login(mPeers.ServerIP, "buyer1", "secret");
    if (!TScriptedPeer::WaitFor([&] { return mEngine.IsLoggedIn() && mComm.CheckAliveGateway().Active(); })) {
        mState.SkipWithError("login failed");
        return false;
    }
    return true;
}

bool TBuyPathHarness::OpenSteadyLot()
{
    if (!Listen() || !LogIn())
        return false;
    OpenClock(nullptr, "60000|0|10;1000000|10");
    mEngine.LotDataReceived(&mComm, kClock, "A17|42|1500|12|T3|E|INTEIRO|SARDINHA|MAR AZUL|500|250|3120", {}, {}, {}, {});
    return true;
}

void TBuyPathHarness::OpenClock(IClockListener* aFrame, const QByteArray& aStepTable)
{
    mEngine.ActivateClock(kClock, aFrame);
    mEngine.SetSubnumber(nullptr, kSubBuyer);
    mEngine.StepTableReceived(kClock, aStepTable);
}

bool TBuyPathHarness::AwaitBuyIntention(std::chrono::steady_clock::time_point aStart)
{
    // Waits up to one second at a time until a "bi" frame is there; a wait that returns false ends
    // the loop.
    while (mPeers.Gateway.ReceivedOf("bi").isEmpty())
        if (!mPeers.Gateway.WaitForMessageBlocking(1000))
            break;
    const QList<TScriptedPeer::TReceived> buys = mPeers.Gateway.ReceivedOf("bi");
    if (buys.isEmpty()) {
        mState.SkipWithError("no buy intention arrived");
        return false;
    }
    // Only the first buy intention counts, measured from the round's start.
    const std::chrono::duration<double> elapsed = buys[0].Arrived - aStart;
    mState.SetIterationTime(elapsed.count());
    mMicros.push_back(elapsed.count() * 1e6);
    return true;
}

void TBuyPathHarness::LogOut()
{
    mEngine.Logout();
}

void TBuyPathHarness::ReportLatencies()
{
    if (mMicros.empty())
        return;
    std::sort(mMicros.begin(), mMicros.end());
    // For an even count this takes the upper middle: 1000 rounds give index 500.
    mState.counters["median_us"] = mMicros[mMicros.size() / 2];
    // With 1000 rounds, min(999, 990) picks index 990; a single round picks index 0.
    mState.counters["p99_us"] = mMicros[std::min(mMicros.size() - 1, mMicros.size() * 99 / 100)];
    mState.counters["max_us"] = mMicros.back();
}
