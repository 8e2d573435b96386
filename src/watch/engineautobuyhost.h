// The auto-buyer's host over the clock engine: the engine's state answers its questions, and a
// buy goes through the engine's one buy path, exactly as a function key would send it.
#pragma once

#include "autobuyer.h"

class TClockEngine;

class TEngineAutoBuyHost final : public IAutoBuyHost
{
public:
    // aEngine outlives the host.
    explicit TEngineAutoBuyHost(TClockEngine& aEngine) : mEngine(aEngine) {}

    bool IsLoggedIn() const override;
    bool IsClockInFrame(int aClockNr) const override;
    int CurrentClock() const override;
    bool IsPriceRunning(int aClockNr) const override;
    int FrameSubBuyer(int aClockNr) const override;
    // Makes aClockNr current only while the current clock's price stands still: the link buys on
    // its selected clock, and the buyer's own run must never be taken from under his hand.
    bool BuyNow(int aClockNr, int aSubBuyer, int aAmount) override;

private:
    TClockEngine& mEngine;
};
