/*
 * Wraps a TLumenTimer behind IClockTimer, so the price run drives a real millisecond timer through
 * the same calls that tests fake. MakeLumenClockTimer is the only way out of this file and hands
 * back an owned timer for one clock.
 */
#include "clocktimer.h"

#include "lumentimer.h"

namespace {

class TLumenClockTimer final : public IClockTimer
{
public:
    explicit TLumenClockTimer(int aClockNr)
    {
        // Resolution and tag are fixed here; no interface method changes them later.
        mTimer.SetResolution(1);
        mTimer.SetTag(aClockNr);
    }

    bool Enabled() const override { return mTimer.Enabled(); }
    void SetEnabled(bool aEnabled) override { mTimer.SetEnabled(aEnabled); }
    std::uint32_t Delay() const override { return mTimer.Delay(); }
    void SetDelay(std::uint32_t aMilliseconds) override { mTimer.SetDelay(aMilliseconds); }
    void SetFirstTickIn(std::chrono::nanoseconds aFirst) override { mTimer.SetFirstDelay(aFirst); }
    void SetOnTimer(std::function<void()> aHandler) override
    {
        // An empty function becomes a null handler, which DeliverTicks skips, instead of a wrapper
        // whose call would throw.
        if (aHandler)
            mTimer.SetOnTimer([handler = std::move(aHandler)](TLumenTimer&) { handler(); });
        else
            mTimer.SetOnTimer(nullptr);
    }

private:
    TLumenTimer mTimer;
};

} // namespace

std::unique_ptr<IClockTimer> MakeLumenClockTimer(int aClockNr)
{
    return std::make_unique<TLumenClockTimer>(aClockNr);
}
