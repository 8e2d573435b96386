// The auto-buyer's host over the clock engine: the engine's state answers its questions, and a
// buy goes through the engine's one buy path, exactly as a function key would send it.
#pragma once

#include "autobuyer.h"

#include <array>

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
    // its selected clock, and the buyer's own run must never be taken from under his hand. The
    // clock it took is given back when the buy is settled.
    bool BuyNow(int aClockNr, int aSubBuyer, int aAmount) override;
    std::optional<double> AvailableCredit() const override;
    std::optional<std::int64_t> DailyAutoBuyBudget() const override;
    QDateTime Now() const override;
    // Gives the buyer back the clock that was current before the automatic buy on aClockNr, when
    // the current clock is still the one the buy took.
    void AutoBuySettled(int aClockNr) override;

private:
    TClockEngine& mEngine;
    // Per clock an automatic buy took: the buyer's current clock before it, 0 for none.
    std::array<int, MaxClockNr + 1> mTakenFrom{};
};
