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

void TClockPriceRun::Tick(int aClockNr)
{
    TClockInfo& clock = mClocks[aClockNr];
    clock.LastTick = SteadyNanoseconds(mSteadyClock);
    mRunMarks[aClockNr] = clock.LastTick;
    if (Step(clock)) {
        mListeners.NotifyClock(aClockNr, NotifyCode::Price, clock.CurrentPrice);
        mListeners.ForEachEventListener([&](IClockEventListener& aListener) { aListener.PriceTicked(clock); });
        return;
    }
    End(aClockNr);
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
    timer.SetDelay(static_cast<std::uint32_t>(clock.TickDelayMs > 0 ? clock.TickDelayMs : DefaultTickDelayMs));
    if (aCheckID == clock.LotCheckID) {
        timer.SetEnabled(false);
        timer.SetOnTimer([this, aClockNr] { Tick(aClockNr); });
        if (const std::chrono::milliseconds delay = StartDelay(); delay.count() > 0)
            mPause(delay);
        mRunMarks[aClockNr] = SteadyNanoseconds(mSteadyClock);
        timer.SetEnabled(true);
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
    TClockInfo& clock = mClocks[aClockNr];
    const std::int64_t interval = std::int64_t(clock.TickDelayMs > 0 ? clock.TickDelayMs : DefaultTickDelayMs) * 1'000'000;
    const std::int64_t now = SteadyNanoseconds(mSteadyClock);
    const std::int64_t missed = std::clamp<std::int64_t>((now - mRunMarks[aClockNr]) / interval, 0, MaxCatchUpSteps);
    for (std::int64_t step = 0; step < missed; ++step) {
        if (!Step(clock)) {
            clock.LastTick = now;
            End(aClockNr);
            return;
        }
    }
    clock.LastTick = now;
    mRunMarks[aClockNr] += missed * interval;
    mListeners.NotifyClock(aClockNr, NotifyCode::Price, clock.CurrentPrice);
    mListeners.ForEachEventListener([&](IClockEventListener& aListener) { aListener.PriceTicked(clock); });
    mTimers[aClockNr]->SetEnabled(true);
}
