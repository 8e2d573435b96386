#include "engineautobuyhost.h"

#include "unclockengine.h"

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
        if (current > 0 && mEngine.IsPriceRunning(current))
            return false;
        mEngine.ActivateClock(aClockNr, nullptr);
    }
    const TBuyRefusal refusal = mEngine.Buy(aClockNr, aAmount, aSubBuyer);
    if (refusal != TBuyRefusal::None)
        qCInfo(lcAutoBuy) << "the engine sent no buy on clock" << aClockNr << "reason" << static_cast<int>(refusal);
    return refusal == TBuyRefusal::None;
}
