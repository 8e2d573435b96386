/*
 * Answers the auto-buyer's questions from the clock engine's own state and sends each buy through
 * the engine's buy call. When the buy's clock is not current, it activates that clock first and
 * remembers, per clock, the clock it replaced. AutoBuySettled later gives that clock back.
 */
#include "engineautobuyhost.h"

#include "clockengine.h"

#include <utility>

bool TEngineAutoBuyHost::IsLoggedIn() const
{
    return mEngine.IsLoggedIn();
}

bool TEngineAutoBuyHost::IsClockInFrame(int aClockNr) const
{
    return mEngine.IsClockShown(aClockNr);
}

int TEngineAutoBuyHost::CurrentClock() const
{
    return mEngine.CurrentClock();
}

bool TEngineAutoBuyHost::IsPriceRunning(int aClockNr) const
{
    return mEngine.IsPriceRunning(aClockNr);
}

int TEngineAutoBuyHost::FrameSubBuyer(int aClockNr) const
{
    return mEngine.ChosenSubnumber(aClockNr);
}

bool TEngineAutoBuyHost::BuyNow(int aClockNr, int aSubBuyer, int aAmount)
{
    const int current = mEngine.CurrentClock();
    if (current != aClockNr) {
        // Another clock's price run is going, so it is not taken from the buyer. The caller gets
        // false, and no clock is activated.
        if (current > 0 && mEngine.IsPriceRunning(current))
            return false;
        mEngine.ActivateClock(aClockNr, nullptr);
        // Kept per bought clock so AutoBuySettled can restore it. It is 0 when no clock was
        // current, and it is stored only for clock numbers the array holds.
        if (IsClockNr(aClockNr))
            mTakenFrom[static_cast<std::size_t>(aClockNr)] = current;
    }
    const TBuyRefusal refusal = mEngine.Buy(aClockNr, aAmount, aSubBuyer);
    if (refusal != TBuyRefusal::None)
        qCInfo(lcAutoBuy) << "the engine sent no buy on clock" << aClockNr << "reason" << static_cast<int>(refusal);
    return refusal == TBuyRefusal::None;
}

std::optional<double> TEngineAutoBuyHost::AvailableCredit() const
{
    return mEngine.AvailableCredit();
}

std::optional<std::int64_t> TEngineAutoBuyHost::DailyAutoBuyBudget() const
{
    return mEngine.DailyAutoBuyBudget();
}

QDateTime TEngineAutoBuyHost::Now() const
{
    return mEngine.WallTime();
}

void TEngineAutoBuyHost::AutoBuySettled(int aClockNr)
{
    if (!IsClockNr(aClockNr))
        return;
    // The slot is cleared before any check, so a taken clock is given back at most once per buy,
    // and only while the bought clock is still current and the login stands.
    const int back = std::exchange(mTakenFrom[static_cast<std::size_t>(aClockNr)], 0);
    // The buyer chose another clock since: his choice stands.
    if (back <= 0 || back == aClockNr || mEngine.CurrentClock() != aClockNr || !mEngine.IsLoggedIn())
        return;
    qCInfo(lcAutoBuy) << "automatic buy on clock" << aClockNr << "settled: clock" << back << "is current again";
    mEngine.ActivateClock(back, nullptr);
}
