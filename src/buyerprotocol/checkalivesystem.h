// The heartbeat client: measures the quality of one line by numbered requests that its owner
// sends and whose answers the owner feeds back. It sends nothing itself.
#pragma once

#include <QObject>
#include "windowtimer.h"

#include <QTimer>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

// A reading of a monotonic clock with sub-millisecond resolution; only differences mean anything.
using TCheckAliveTime = std::chrono::nanoseconds;
using TCheckAliveClock = std::function<TCheckAliveTime()>;

// The default clock: std::chrono::steady_clock, which never jumps when the wall clock is set.
TCheckAliveClock SteadyCheckAliveClock();

enum class TCheckAliveMode
{
    cmNormal = 0,
    cmBad = 1
};

// What a timer of the client is set to; read by tests and diagnostics.
struct TCheckAliveTimerState
{
    bool Enabled = false;
    int Interval = 0; // ms

    bool operator==(const TCheckAliveTimerState&) const = default;
};

class TOrvo_CheckAliveClient_V300 : public QObject
{
    Q_OBJECT

public:
    static constexpr int HistorySize = 10;

    using TNewAverageTimeEvent = std::function<void(TOrvo_CheckAliveClient_V300& Sender)>;
    using TRequestMissedEvent =
        std::function<void(TOrvo_CheckAliveClient_V300& Sender, int MissedRequestId,
                           int ReceivedRequestId, int Missed)>;
    using TSendCheckAliveEvent =
        std::function<void(TOrvo_CheckAliveClient_V300& Sender, int RequestID, int LastTime,
                           int AverageTime, int LastStatus, int AverageStatus)>;
    using TRequestMissedMaximumEvent =
        std::function<void(TOrvo_CheckAliveClient_V300& Sender, int TotalMissed)>;
    // The answer to the newest request came: its round trip to the nanosecond.
    using TAnswerTimedEvent = std::function<void(TOrvo_CheckAliveClient_V300& Sender, TCheckAliveTime RoundTrip)>;

    explicit TOrvo_CheckAliveClient_V300(QObject* aOwner = nullptr,
                                         TCheckAliveClock aClock = SteadyCheckAliveClock());
    // The time the timers' ticks and the answers read; tests set their own.
    void SetClock(TCheckAliveClock aClock) { mClock = std::move(aClock); }
    // The clock's reading now, for an owner that times other answers of the same line.
    TCheckAliveTime Now() const { return mClock(); }

    // Settings. Times in milliseconds, intervals in seconds.
    bool Active() const { return mActive; }
    void SetActive(bool aActive);
    int CheckAliveInterval() const { return mCheckAliveInterval; }
    void SetCheckAliveInterval(int aSeconds);
    // 0 or less: bad mode uses CheckAliveInterval.
    int CheckAliveIntervalBadQuality() const { return mCheckAliveIntervalBadQuality; }
    void SetCheckAliveIntervalBadQuality(int aSeconds);
    // Upper bound of class 3; the answer time-out is 100 ms longer.
    int BadQualityTime() const { return mBadQualityTime; }
    void SetBadQualityTime(int aMilliseconds);
    int GoodQualityTime() const { return mGoodQualityTime; }
    void SetGoodQualityTime(int aMilliseconds) { mGoodQualityTime = aMilliseconds; }
    int AverageQualityTime() const { return mAverageQualityTime; }
    void SetAverageQualityTime(int aMilliseconds) { mAverageQualityTime = aMilliseconds; }
    // Length in ms of one second of the intervals; tests shorten it to run heartbeats quickly.
    int SecondLength() const { return mSecondLength; }
    void SetSecondLength(int aMilliseconds);
    int MaximumMissed() const { return mMaximumMissed; }
    void SetMaximumMissed(int aCount) { mMaximumMissed = aCount; }

    // Events; an empty function is an unassigned event.
    TNewAverageTimeEvent OnNewAverageTime;
    TRequestMissedEvent OnRequestMissed;
    TSendCheckAliveEvent OnSendCheckAlive;
    TRequestMissedMaximumEvent OnRequestMissedMaximum;
    TAnswerTimedEvent OnAnswerTimed;

    // The owner received the answer to request RequestID; ResetMissed clears the missed count.
    void AnswerReceived(int RequestID, bool ResetMissed);
    void AnswerReceived(int RequestID, bool ResetMissed, TCheckAliveTime aNow);

    // What the two timers run on each tick; public so that the timing rules can be driven with
    // any `now` without waiting for the timers.
    void IntervalTick(TCheckAliveTime aNow);
    void AnswerTimeoutTick(TCheckAliveTime aNow);

    // Statistics: times in ms, classes 1 (best) to 4, all 0 after a reset.
    int LastTime() const { return mLastTime; }
    int AverageTime() const { return mAverageTime; }
    int LastStatus() const { return mLastStatus; }
    int AverageStatus() const { return mAverageStatus; }
    int ValidCount() const { return mValidCount; }
    int MissedCount() const { return mMissedCount; }
    int LastRequestID() const { return mLastRequestID; }
    TCheckAliveMode Mode() const { return mMode; }

    // Quality class of a time: a time equal to a bound belongs to the better class.
    int QualityClass(int aMilliseconds) const;

    TCheckAliveTimerState IntervalTimerState() const { return {mIntervalTimer.Enabled(), mIntervalTimer.Interval()}; }
    TCheckAliveTimerState AnswerTimeoutTimerState() const
    {
        return {mAnswerTimeoutTimer.Enabled(), mAnswerTimeoutTimer.Interval()};
    }

private:
    struct THistoryEntry
    {
        int RequestID = 0; // 0: empty entry
        TCheckAliveTime SendTime{0};
        int RoundTrip = -1; // ms; -1: no answer yet, or empty entry
    };

    void Reset();
    void Recompute();
    void ChangeMode(TCheckAliveMode aMode);
    int ModeInterval(TCheckAliveMode aMode) const;
    int SecondsToMilliseconds(int aSeconds) const;
    // The newest request has no answer yet: count it as missed and record the time it has taken.
    void CloseUnansweredRequest(TCheckAliveTime aNow);
    bool NewestRequestUnanswered() const;
    THistoryEntry* FindRequest(int aRequestID);

    TCheckAliveClock mClock;

    bool mActive = false;
    int mCheckAliveInterval = 0;
    int mCheckAliveIntervalBadQuality = 0;
    int mBadQualityTime = 0;
    int mGoodQualityTime = 0;
    int mAverageQualityTime = 0;
    int mMaximumMissed = 0;
    int mSecondLength = 1000;

    TCheckAliveMode mMode = TCheckAliveMode::cmNormal;
    std::array<THistoryEntry, HistorySize> mHistory{}; // oldest first, the current request last
    int mLastRequestID = 0;
    TCheckAliveTime mLastRequestSendTime{0};
    int mLastTime = 0;
    int mAverageTime = 0;
    int mLastStatus = 0;
    int mAverageStatus = 0;
    int mValidCount = 0;
    int mMissedCount = 0;

    // Declared after the state their ticks use.
    TWindowTimer mIntervalTimer;
    TWindowTimer mAnswerTimeoutTimer;
};
