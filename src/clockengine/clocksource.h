// The engine's two time sources, behind interfaces so that tests set the time exactly.
#pragma once

#include <QDateTime>

#include <chrono>
#include <cstdint>

// Local wall-clock time: the time written into a purchase line and the 90-day clean-up.
class IWallClock
{
public:
    virtual ~IWallClock() = default;
    virtual QDateTime Now() const = 0;
};

class TSystemWallClock final : public IWallClock
{
public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

// Monotonic time in nanoseconds: the milliseconds between a local price step and a buy key press,
// which must not jump when the wall clock is set.
class ISteadyClock
{
public:
    using TTimePoint = std::chrono::steady_clock::time_point;
    virtual ~ISteadyClock() = default;
    virtual TTimePoint Now() const = 0;
};

class TSystemSteadyClock final : public ISteadyClock
{
public:
    TTimePoint Now() const override { return std::chrono::steady_clock::now(); }
};

// aClock's time as a count of nanoseconds, the unit of TClockInfo::LastTick and of the marks of
// the price run and the buy desk.
inline std::int64_t SteadyNanoseconds(const ISteadyClock& aClock)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(aClock.Now().time_since_epoch()).count();
}
