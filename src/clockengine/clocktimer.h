// The periodic timer behind each clock's local price run, as an interface so that tests fire
// ticks by hand instead of waiting for them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class IClockTimer
{
public:
    virtual ~IClockTimer() = default;

    virtual bool Enabled() const = 0;
    // Enabling an enabled timer does nothing; a tick that arrives after disabling is dropped.
    virtual void SetEnabled(bool aEnabled) = 0;
    virtual std::uint32_t Delay() const = 0;
    // Takes effect at the next enable; 0 gives an enabled timer that never ticks.
    virtual void SetDelay(std::uint32_t aMilliseconds) = 0;
    virtual void SetOnTimer(std::function<void()> aHandler) = 0;
    // The next enable's first tick comes after aFirst instead of one Delay, so that ticks fall on
    // times the owner chose; the later ones follow every Delay. A timer ticked by hand ignores it.
    virtual void SetFirstTickIn(std::chrono::nanoseconds /*aFirst*/) {}
};

// Makes the timer of one clock number (0..20).
using TClockTimerFactory = std::function<std::unique_ptr<IClockTimer>(int aClockNr)>;

// The millisecond timer of the price run: a TLumenTimer with resolution 1 and the clock number
// as its tag.
std::unique_ptr<IClockTimer> MakeLumenClockTimer(int aClockNr);
