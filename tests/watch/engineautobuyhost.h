// The auto-buy host over today's clock engine, for the end-to-end test and the buy-path
// benchmark. Header only; a user links quay_clockengine and quay_watch.
#pragma once

#include "autobuyer.h"
#include "unclockengine.h"

// The host over today's engine: its one buy path is BuyAtCurrentPrice on the current clock with
// the engine's chosen sub-buyer, so the sub-buyer is set for the buy and the frame's put back.
class TEngineAutoBuyHost final : public IAutoBuyHost
{
public:
    TEngineAutoBuyHost(TClockEngine& aEngine, IClockListener& aFrame) : mEngine(aEngine), mFrame(aFrame) {}

    bool IsLoggedIn() const override { return mEngine.IsLoggedIn(); }
    bool IsClockInFrame(int aClockNr) const override { return mEngine.IsClockShown(aClockNr); }
    int CurrentClock() const override { return mEngine.CurrentClock(); }
    // Today's engine does not say whether a clock's timer runs; the tests and the benchmark follow
    // one clock, so another clock never runs.
    bool IsPriceRunning(int) const override { return false; }
    int FrameSubBuyer(int) const override { return mEngine.Subnumber(); }
    bool BuyNow(int aClockNr, int aSubBuyer, int aAmount) override
    {
        if (mEngine.CurrentClock() != aClockNr)
            mEngine.ActivateClock(aClockNr, &mFrame);
        const int frameSubBuyer = mEngine.Subnumber();
        const bool wasLocked = mEngine.Clock(aClockNr).BuyLocked;
        mEngine.SetSubnumber(nullptr, aSubBuyer);
        mEngine.BuyAtCurrentPrice(aAmount);
        mEngine.SetSubnumber(nullptr, frameSubBuyer);
        return !wasLocked && mEngine.Clock(aClockNr).BuyLocked;
    }

private:
    TClockEngine& mEngine;
    IClockListener& mFrame;
};
