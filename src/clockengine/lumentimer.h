// A periodic timer with millisecond resolution whose ticks run on its owner's thread.
#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// Rules the price run relies on:
// - ticks run on the thread the timer lives in, in tick order;
// - ticks that pile up while that thread is busy are delivered one after another, not merged
//   (a QTimer would merge them and runs slow at short periods, hence a kernel timer of our own);
// - a tick that arrives after disabling is dropped, also when the timer was enabled again since;
// - Delay and Resolution take effect at the next enable; enabling an enabled timer does nothing;
// - Delay 0 delivers no ticks while Enabled reads true (the system refuses such a timer, and the
//   engine relies on a run without a step table showing no steps);
// - TimerPriority is stored only.
class TLumenTimer : public QObject
{
    Q_OBJECT

public:
    using TTimerEvent = std::function<void(TLumenTimer& aSender)>;

    explicit TLumenTimer(QObject* aOwner = nullptr);
    ~TLumenTimer() override;

    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool aEnabled);

    std::uint32_t Delay() const { return mDelay; }
    void SetDelay(std::uint32_t aMilliseconds) { mDelay = aMilliseconds; }

    // The first tick of the next enable after aFirst rather than one Delay (used once; zero or
    // less: at once); the ticks after it keep to Delay from there.
    void SetFirstDelay(std::chrono::nanoseconds aFirst) { mFirstDelay = aFirst; }

    // Ticks are always exact to well below a millisecond; the value is kept for the owner.
    std::uint32_t Resolution() const { return mResolution; }
    void SetResolution(std::uint32_t aMilliseconds) { mResolution = aMilliseconds; }

    TThreadPriority TimerPriority() const { return mPriority; }
    void SetTimerPriority(TThreadPriority aPriority) { mPriority = aPriority; }

    // A number for the owner, such as the clock number of a price-run timer.
    int Tag() const { return mTag; }
    void SetTag(int aTag) { mTag = aTag; }

    const TTimerEvent& OnTimer() const { return mOnTimer; }
    void SetOnTimer(TTimerEvent aHandler) { mOnTimer = std::move(aHandler); }

private:
    class TSystemTimer;

    void Start();
    void Stop();
    void DeliverTicks(std::uint64_t aCount);

    bool mEnabled = false;
    std::uint32_t mDelay = 100;
    std::optional<std::chrono::nanoseconds> mFirstDelay;
    std::uint32_t mResolution = 10;
    TThreadPriority mPriority = TThreadPriority::tpNormal;
    int mTag = 0;
    TTimerEvent mOnTimer;
    // Counts enables, so that ticks of a run that ended are never delivered to a later one.
    std::uint64_t mGeneration = 0;
    std::unique_ptr<TSystemTimer> mSystemTimer;
};
