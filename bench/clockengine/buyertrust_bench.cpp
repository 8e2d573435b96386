// The price run catching up with the auction's clock after a buy the auction never answered: a
// usual case (30 steps after 1.5 s at 50 ms) and the worst one the engine allows (a million steps
// of 1 after an hour), plus a refused key, the path a buyer hammering F-keys takes.
#include "clockengine.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

namespace {

// A timer the engine drives through IClockTimer that never ticks by itself. Fire calls the handler
// the engine installed with SetOnTimer, so the benchmark alone decides when a tick happens.
// Enabled and Delay only store what the engine sets.
class TBenchTimer final : public IClockTimer
{
public:
    bool Enabled() const override { return mEnabled; }
    void SetEnabled(bool aEnabled) override { mEnabled = aEnabled; }
    std::uint32_t Delay() const override { return mDelay; }
    void SetDelay(std::uint32_t aMilliseconds) override { mDelay = aMilliseconds; }
    void SetOnTimer(std::function<void()> aHandler) override { mHandler = std::move(aHandler); }
    void Fire() { mHandler(); }

private:
    bool mEnabled = false;
    std::uint32_t mDelay = 0;
    std::function<void()> mHandler;
};

// Now returns whatever Time holds, so time moves only when the benchmark adds to Time. It starts
// one hour past the clock's epoch.
class TBenchClock final : public ISteadyClock
{
public:
    TTimePoint Time = TTimePoint(std::chrono::hours(1));
    TTimePoint Now() const override { return Time; }
};

class TSilentLink final : public ICommLink
{
public:
    void AttachEngine(TCallbackInterfaceObject*) override {}
    void DetachEngine() override {}
    void Initialise(const QByteArray&, const QByteArray&, int) override {}
    void CloseConnections() override {}
    void Login(const QByteArray&, const QByteArray&, const QByteArray&, bool, int) override {}
    void Logout(bool) override {}
    void SelectClock(int) override {}
    void SendBuyIntention(const QByteArray&, int, int, int, int, int, int) override {}
    void SendFloorReached() override {}
    void SendAmount(int, int, const QByteArray&, int, const QByteArray&) override {}
};

// One engine wired to counterfeit timers, the fixed clock and a link whose sends do nothing. Runs
// and Confirms map the number each factory was called with to the timer it made. The engine owns
// those timers through the returned unique_ptr, so the stored pointers are only borrowed.
struct TBenchDesk
{
    QTemporaryDir Folder;
    std::map<int, TBenchTimer*> Runs;
    std::map<int, TBenchTimer*> Confirms;
    std::shared_ptr<TBenchClock> Clock = std::make_shared<TBenchClock>();
    TSilentLink Link;
    std::unique_ptr<TClockEngine> Engine;

    TBenchDesk()
    {
        TClockEngineEnvironment environment;
        environment.DataFolder = Folder.path();
        environment.CommandLine = QStringList();
        environment.SteadyClock = Clock;
        // The raw pointer is recorded before ownership passes to the engine, so the benchmark can
        // fire that timer later.
        environment.TimerFactory = [this](int aNr) {
            auto timer = std::make_unique<TBenchTimer>();
            Runs[aNr] = timer.get();
            return timer;
        };
        environment.ConfirmTimerFactory = [this](int aNr) {
            auto timer = std::make_unique<TBenchTimer>();
            Confirms[aNr] = timer.get();
            return timer;
        };
        Engine = std::make_unique<TClockEngine>(std::move(environment));
        Engine->AddCommLink(&Link);
        Engine->SetLoginID("bench");
        // The link just added is reported logged in before clock 1 is activated and subnumber 7 is
        // set.
        Engine->ConnectionStateChanged(&Link, ConnectionState::ServerLoggedIn, QByteArray());
        Engine->ActivateClock(1, nullptr);
        Engine->SetSubnumber(nullptr, 7);
    }
    // The destructor body runs before any member is destroyed, so the engine still exists when the
    // link is detached from it.
    ~TBenchDesk() { Engine->RemoveCommLink(&Link); }

    // Sends the step table, then the lot with the given start price, then the start of clock 1,
    // all for clock 1, in that order.
    void Start(const QByteArray& aStepTable, int aStartPrice)
    {
        Engine->StepTableReceived(1, aStepTable);
        Engine->LotDataReceived(&Link, 1, "A|1|" + QByteArray::number(aStartPrice) + "|12||||||0||", {}, {}, {}, {});
        Engine->ClockStarted(1, 0, "A");
    }
};

// Each iteration restarts the clock, buys, and moves the clock forward by aSilence with timing
// paused. Only the firing of confirm timer 1 is measured. The desk is reused, so Time keeps
// growing: after n iterations it is one hour plus n times aSilence.
void CatchUp(benchmark::State& aState, const QByteArray& aStepTable, std::chrono::milliseconds aSilence)
{
    TBenchDesk desk;
    for (auto _ : aState) {
        aState.PauseTiming();
        desk.Start(aStepTable, 2'000'000'000);
        desk.Engine->BuyAtCurrentPrice(3);
        // No run timer fires during this jump, so the price is left behind the elapsed time until
        // the confirm handler runs.
        desk.Clock->Time += aSilence;
        aState.ResumeTiming();
        desk.Confirms[1]->Fire();
    }
}

void BM_CatchUp30Steps(benchmark::State& aState)
{
    CatchUp(aState, "50|0|10;2100000000|10", std::chrono::milliseconds(1520));
}

void BM_CatchUpAMillionSteps(benchmark::State& aState)
{
    CatchUp(aState, "1|0|1;2100000000|1", std::chrono::hours(1));
}

void BM_RefusedKey(benchmark::State& aState)
{
    TBenchDesk desk;
    // Subnumber 0 replaces the 7 the desk chose, before the clock is started.
    desk.Engine->SetSubnumber(nullptr, 0);
    desk.Start("50|0|10;2100000000|10", 100000);
    for (auto _ : aState)
        benchmark::DoNotOptimize(desk.Engine->HandleShortcutKey(Qt::Key_F3, Qt::NoModifier));
}

} // namespace

BENCHMARK(BM_CatchUp30Steps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CatchUpAMillionSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefusedKey)->Unit(benchmark::kMicrosecond);
