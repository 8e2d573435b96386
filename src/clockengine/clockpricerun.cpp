#include "clockpricerun.h"

#include "orvohelper.h"
#include "orvoutil.h"

#include "wirefields.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace {

constexpr int DefaultTickDelayMs = 200;
// The most steps a price run catches up with at once after an unanswered buy.
constexpr std::int64_t MaxCatchUpSteps = 1'000'000;

// The delay switches of the command line, tested in this order and added up. "DELAY2000" also
// contains "DELAY200", so it pauses 2200 ms.
struct TDelaySwitch
{
    const char* Name;
    int Milliseconds;
};
constexpr std::array<TDelaySwitch, 4> DelaySwitches = {{
    {"DELAY200", 200}, {"DELAY500", 500}, {"DELAY1000", 1000}, {"DELAY2000", 2000},
}};

} // namespace

TClockPriceRun::TClockPriceRun(TClockStates& aClocks, TClockListeners& aListeners, IPriceRunEnd& aRunEnd,
                               const ISteadyClock& aSteadyClock, const TClockTimerFactory& aTimerFactory,
                               std::optional<QStringList> aCommandLine,
                               std::function<void(std::chrono::milliseconds)> aPause)
    : mClocks(aClocks)
    , mListeners(aListeners)
    , mRunEnd(aRunEnd)
    , mSteadyClock(aSteadyClock)
    , mCommandLine(std::move(aCommandLine))
    , mPause(std::move(aPause))
{
    for (int nr = 0; nr <= MaxClockNr; ++nr) {
        mTimers[nr] = aTimerFactory(nr);
        mTimers[nr]->SetOnTimer([this, nr] { Tick(nr); });
    }
}

void TClockPriceRun::ReleaseTimers()
{
    for (std::unique_ptr<IClockTimer>& timer : mTimers) {
        timer->SetOnTimer(nullptr);
        timer->SetEnabled(false);
        timer.reset();
    }
}

void TClockPriceRun::ReadStepTable(int aClockNr, const QByteArray& aData)
{
    QByteArray rest = aData;
    QByteArray delayText;
    Getitem(rest, "|", delayText);
    const int delay = DecimalValue(delayText).value_or(DefaultTickDelayMs);
    if (!rest.contains('|'))
        rest.prepend("0|");
    if (!TClockStates::IsClockNr(aClockNr))
        return;
    TClockInfo& clock = mClocks[aClockNr];
    // A delay of 0 or less would freeze the price on screen: it counts as the default.
    clock.TickDelayMs = delay > 0 ? delay : DefaultTickDelayMs;
    for (int row = 0; row < StepTableRows && !rest.isEmpty(); ++row) {
        QByteArray item;
        Getitem(rest, ";", item);
        const QList<QByteArray> values = Fields(item, 2);
        clock.StepTable[row].Threshold = DecimalValue(values[0]).value_or(-1);
        // A step of 0 would freeze the price and a negative one make it climb: at least 1.
        clock.StepTable[row].Step = std::max(1, DecimalValue(values[1]).value_or(1));
    }
}

int TClockPriceRun::StepSize(const TClockInfo& aClock) const
{
    // Row k's step applies above row k's threshold up to row k+1's.
    for (int row = 1; row < StepTableRows; ++row) {
        if (aClock.CurrentPrice <= aClock.StepTable[row].Threshold)
            return std::max(1, aClock.StepTable[row - 1].Step);
    }
    return 1;
}

bool TClockPriceRun::Step(TClockInfo& aClock)
{
    const std::int64_t step = StepSize(aClock);
    if (aClock.CurrentPrice <= aClock.IntentionPrice)
        return false;
    const std::int64_t lowered = std::int64_t(aClock.CurrentPrice) - step;
    const bool clamped = lowered < aClock.IntentionPrice;
    aClock.CurrentPrice = clamped ? aClock.IntentionPrice : ClampedInt32(lowered);
    if (aClock.CurrentPrice <= aClock.MinimumPrice)
        return false;
    if (!clamped && std::int64_t(aClock.CurrentPrice) - step < aClock.MinimumPrice)
        aClock.CurrentPrice = aClock.MinimumPrice;
    return true;
}

std::int64_t TClockPriceRun::DueSteps(int aClockNr, std::int64_t aNow) const
{
    const TRunTime& run = mRuns[aClockNr];
    return std::max<std::int64_t>(0, (aNow - run.Origin) / run.Interval);
}

bool TClockPriceRun::StepTo(int aClockNr, std::int64_t aTarget)
{
    TClockInfo& clock = mClocks[aClockNr];
    TRunTime& run = mRuns[aClockNr];
    while (run.Taken < aTarget) {
        ++run.Taken;
        if (!Step(clock)) {
            clock.LastTick = SteadyNanoseconds(mSteadyClock);
            End(aClockNr);
            return false;
        }
    }
    return true;
}

void TClockPriceRun::ShowStep(int aClockNr)
{
    TClockInfo& clock = mClocks[aClockNr];
    clock.LastTick = SteadyNanoseconds(mSteadyClock);
    mListeners.NotifyClock(aClockNr, NotifyCode::Price, clock.CurrentPrice);
    mListeners.ForEachEventListener([&](IClockEventListener& aListener) { aListener.PriceTicked(clock); });
}

void TClockPriceRun::Tick(int aClockNr)
{
    TRunTime& run = mRuns[aClockNr];
    ++run.Ticks;
    // A tick stands for its own step even when the clock reads a little early; a tick handled
    // late brings every step due meanwhile, and the ticks queued behind it then find them taken.
    const std::int64_t target = std::max(run.TickBase + run.Ticks, DueSteps(aClockNr, SteadyNanoseconds(mSteadyClock)));
    if (target > run.Taken && StepTo(aClockNr, target))
        ShowStep(aClockNr);
}

void TClockPriceRun::TakeDueSteps(int aClockNr)
{
    if (!IsRunning(aClockNr))
        return;
    const std::int64_t target = DueSteps(aClockNr, SteadyNanoseconds(mSteadyClock));
    if (target > mRuns[aClockNr].Taken && StepTo(aClockNr, target))
        ShowStep(aClockNr);
}

void TClockPriceRun::RunTimerFromHere(int aClockNr, std::int64_t aNow)
{
    TRunTime& run = mRuns[aClockNr];
    IClockTimer& timer = *mTimers[aClockNr];
    run.TickBase = run.Taken;
    run.Ticks = 0;
    const std::int64_t nextStepAt = run.Origin + (run.Taken + 1) * run.Interval;
    timer.SetEnabled(false);
    timer.SetFirstTickIn(std::chrono::nanoseconds(std::max<std::int64_t>(1, nextStepAt - aNow)));
    timer.SetEnabled(true);
}

void TClockPriceRun::End(int aClockNr)
{
    TClockInfo& clock = mClocks[aClockNr];
    mTimers[aClockNr]->SetEnabled(false);
    mRunEnd.PriceRunEnded(aClockNr);
    mListeners.NotifyClock(aClockNr, NotifyCode::Price, std::max(clock.IntentionPrice, clock.MinimumPrice));
}

std::chrono::milliseconds TClockPriceRun::StartDelay() const
{
    const QStringList parameters = mCommandLine.value_or([] {
        QStringList arguments = QCoreApplication::arguments();
        if (!arguments.isEmpty())
            arguments.removeFirst();
        return arguments;
    }());
    std::chrono::milliseconds delay{0};
    for (const TDelaySwitch& delaySwitch : DelaySwitches) {
        if (ParamCheck(QLatin1String(delaySwitch.Name), parameters) > 0)
            delay += std::chrono::milliseconds(delaySwitch.Milliseconds);
    }
    return delay;
}

void TClockPriceRun::Start(int aClockNr, const QByteArray& aCheckID)
{
    TClockInfo& clock = mClocks[aClockNr];
    IClockTimer& timer = *mTimers[aClockNr];
    clock.IntentionPrice = 0;
    // Without a usable interval the price would never move: the default interval then.
    const int intervalMs = clock.TickDelayMs > 0 ? clock.TickDelayMs : DefaultTickDelayMs;
    timer.SetDelay(static_cast<std::uint32_t>(intervalMs));
    if (aCheckID == clock.LotCheckID) {
        timer.SetEnabled(false);
        timer.SetOnTimer([this, aClockNr] { Tick(aClockNr); });
        if (const std::chrono::milliseconds delay = StartDelay(); delay.count() > 0)
            mPause(delay);
        const std::int64_t now = SteadyNanoseconds(mSteadyClock);
        TRunTime& run = mRuns[aClockNr];
        run = {};
        run.Interval = std::int64_t(intervalMs) * 1'000'000;
        const std::int64_t lead = mLead ? std::chrono::nanoseconds(mLead()).count() : 0;
        run.Origin = now - std::clamp<std::int64_t>(lead, 0, run.Interval);
        // A step already due (a lead of a whole interval) comes with the first tick, at once, so
        // that everyone hears of the start before its first step.
        RunTimerFromHere(aClockNr, now);
    }
    clock.LotCheckID = aCheckID;
}

void TClockPriceRun::RaiseIntention(int aClockNr, int aPrice)
{
    TClockInfo& clock = mClocks[aClockNr];
    if (aPrice <= clock.IntentionPrice)
        return;
    // A running price run now ends at this price at the latest.
    clock.IntentionPrice = aPrice;
    if (!mTimers[aClockNr]->Enabled())
        mListeners.NotifyClock(aClockNr, NotifyCode::Price, aPrice);
}

void TClockPriceRun::CatchUp(int aClockNr)
{
    // Still one buy per start: the buy stays sent, and the run's end answers nothing.
    const std::int64_t now = SteadyNanoseconds(mSteadyClock);
    const std::int64_t target = std::min(DueSteps(aClockNr, now), mRuns[aClockNr].Taken + MaxCatchUpSteps);
    if (!StepTo(aClockNr, target))
        return;
    ShowStep(aClockNr);
    RunTimerFromHere(aClockNr, now);
}
