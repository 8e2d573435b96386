#include "checkalivesystem.h"

#include <algorithm>
#include <climits>

namespace {

// Timer creation intervals, before the owner's settings reach the timers.
constexpr int kIntervalTimerDefault = 1000;
constexpr int kAnswerTimeoutDefault = 5000;
// The answer time-out runs this much past BadQualityTime, so that a missed answer is timed above
// the class 3 bound and lands in class 4.
constexpr int kAnswerTimeoutMargin = 100;

int ClampToInt(std::int64_t aValue)
{
    return static_cast<int>(std::clamp<std::int64_t>(aValue, INT_MIN, INT_MAX));
}

// Truncated to whole milliseconds; a clock that went back counts as no time.
int ElapsedMilliseconds(TCheckAliveTime aSince, TCheckAliveTime aNow)
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(aNow - aSince);
    return ClampToInt(std::max<std::int64_t>(elapsed.count(), 0));
}

} // namespace

TCheckAliveClock SteadyCheckAliveClock()
{
    return [] {
        return std::chrono::duration_cast<TCheckAliveTime>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
}

// A coarse timer may fire up to 5 % early, which would time a missed answer below its bound.
TOrvo_CheckAliveClient_V300::TOrvo_CheckAliveClient_V300(QObject* aOwner, TCheckAliveClock aClock)
    : QObject(aOwner), mClock(std::move(aClock)),
      mIntervalTimer(this, "IntervalTimer", kIntervalTimerDefault,
                     [this] { IntervalTick(mClock()); }, Qt::PreciseTimer),
      mAnswerTimeoutTimer(this, "AnswerTimeoutTimer", kAnswerTimeoutDefault,
                          [this] { AnswerTimeoutTick(mClock()); }, Qt::PreciseTimer)
{
}

void TOrvo_CheckAliveClient_V300::SetActive(bool aActive)
{
    mActive = aActive;
    Reset();
    mIntervalTimer.SetEnabled(aActive);
}

void TOrvo_CheckAliveClient_V300::SetCheckAliveInterval(int aSeconds)
{
    mCheckAliveInterval = aSeconds;
    if (mMode == TCheckAliveMode::cmNormal)
        mIntervalTimer.SetInterval(std::max(ModeInterval(TCheckAliveMode::cmNormal), 0));
}

void TOrvo_CheckAliveClient_V300::SetCheckAliveIntervalBadQuality(int aSeconds)
{
    mCheckAliveIntervalBadQuality = aSeconds;
    // Through ModeInterval, so that clearing the bad interval in bad mode falls back to the normal
    // one instead of stopping the requests (and with them any way back to normal mode).
    if (mMode == TCheckAliveMode::cmBad)
        mIntervalTimer.SetInterval(std::max(ModeInterval(TCheckAliveMode::cmBad), 0));
}

void TOrvo_CheckAliveClient_V300::SetSecondLength(int aMilliseconds)
{
    mSecondLength = aMilliseconds;
    mIntervalTimer.SetInterval(std::max(ModeInterval(mMode), 0));
}

int TOrvo_CheckAliveClient_V300::SecondsToMilliseconds(int aSeconds) const
{
    return ClampToInt(std::int64_t{aSeconds} * mSecondLength);
}

void TOrvo_CheckAliveClient_V300::SetBadQualityTime(int aMilliseconds)
{
    mBadQualityTime = aMilliseconds;
    mAnswerTimeoutTimer.SetInterval(std::max(ClampToInt(std::int64_t{aMilliseconds} + kAnswerTimeoutMargin), 0));
}

int TOrvo_CheckAliveClient_V300::QualityClass(int aMilliseconds) const
{
    if (aMilliseconds <= mGoodQualityTime)
        return 1;
    if (aMilliseconds <= mAverageQualityTime)
        return 2;
    if (aMilliseconds <= mBadQualityTime)
        return 3;
    return 4;
}

void TOrvo_CheckAliveClient_V300::AnswerReceived(int RequestID, bool ResetMissed)
{
    AnswerReceived(RequestID, ResetMissed, mClock());
}

void TOrvo_CheckAliveClient_V300::AnswerReceived(int RequestID, bool ResetMissed,
                                                 TCheckAliveTime aNow)
{
    mAnswerTimeoutTimer.SetEnabled(false);
    if (ResetMissed)
        mMissedCount = 0;

    // ID 0 marks an empty entry: with no request out (after a reset) an answer with ID 0 must not
    // be timed against a send time of 0.
    if (mLastRequestID > 0 && RequestID == mLastRequestID) {
        THistoryEntry* request = FindRequest(RequestID);
        if (request && request->RoundTrip < 0) {
            request->RoundTrip = ElapsedMilliseconds(mLastRequestSendTime, aNow);
            mLastTime = request->RoundTrip;
            Recompute();
            if (OnAnswerTimed)
                OnAnswerTimed(*this, aNow - mLastRequestSendTime);
        }
        return; // a late answer after the time-out only resets the missed count
    }

    // An answer for an older request: it enters the statistics with the full interval as its time.
    ChangeMode(TCheckAliveMode::cmBad);
    ++mMissedCount;
    if (THistoryEntry* older = FindRequest(RequestID)) {
        older->RoundTrip = SecondsToMilliseconds(mCheckAliveInterval);
        mLastTime = older->RoundTrip;
        Recompute();
    }
    if (OnRequestMissed)
        OnRequestMissed(*this, mLastRequestID, RequestID, mMissedCount);
}

void TOrvo_CheckAliveClient_V300::IntervalTick(TCheckAliveTime aNow)
{
    if (NewestRequestUnanswered())
        CloseUnansweredRequest(aNow);

    const int newestID = mHistory.back().RequestID;
    // Wraps instead of overflowing; the ID must stay above 0, which marks an empty entry.
    const int requestID = newestID < INT_MAX ? newestID + 1 : 1;
    std::shift_left(mHistory.begin(), mHistory.end(), 1);
    mHistory.back() = THistoryEntry{requestID, aNow, -1};
    mLastRequestID = requestID;
    mLastRequestSendTime = aNow;
    // Every request gets its full time-out, also when an earlier one is still running.
    mAnswerTimeoutTimer.Restart();

    if (OnSendCheckAlive)
        OnSendCheckAlive(*this, requestID, mLastTime, mAverageTime, mLastStatus, mAverageStatus);
}

void TOrvo_CheckAliveClient_V300::AnswerTimeoutTick(TCheckAliveTime aNow)
{
    mAnswerTimeoutTimer.SetEnabled(false);
    if (!NewestRequestUnanswered())
        return;
    ChangeMode(TCheckAliveMode::cmBad);
    CloseUnansweredRequest(aNow);
}

void TOrvo_CheckAliveClient_V300::CloseUnansweredRequest(TCheckAliveTime aNow)
{
    ++mMissedCount;
    const int missedID = mHistory.back().RequestID;
    AnswerReceived(missedID, false, aNow);
    if (OnRequestMissed)
        OnRequestMissed(*this, missedID, 0, mMissedCount);
    if (mMissedCount >= mMaximumMissed && OnRequestMissedMaximum) {
        OnRequestMissedMaximum(*this, mMissedCount);
        Reset();
    }
}

bool TOrvo_CheckAliveClient_V300::NewestRequestUnanswered() const
{
    return mHistory.back().RequestID > 0 && mHistory.back().RoundTrip < 0;
}

TOrvo_CheckAliveClient_V300::THistoryEntry* TOrvo_CheckAliveClient_V300::FindRequest(int aRequestID)
{
    if (aRequestID <= 0)
        return nullptr;
    auto entry = std::find_if(mHistory.begin(), mHistory.end(),
                              [aRequestID](const auto& e) { return e.RequestID == aRequestID; });
    return entry == mHistory.end() ? nullptr : &*entry;
}

void TOrvo_CheckAliveClient_V300::Reset()
{
    mHistory.fill(THistoryEntry{});
    mLastRequestID = 0;
    mLastRequestSendTime = TCheckAliveTime{0};
    mLastTime = 0;
    mAverageTime = 0;
    mLastStatus = 0;
    mAverageStatus = 0;
    mValidCount = 0;
    mMissedCount = 0;
}

void TOrvo_CheckAliveClient_V300::Recompute()
{
    std::int64_t sum = 0;
    int count = 0;
    for (const THistoryEntry& entry : mHistory) {
        if (entry.RoundTrip >= 0) {
            sum += entry.RoundTrip;
            ++count;
        }
    }
    mValidCount = count;
    mAverageTime = count > 0 ? static_cast<int>(sum / count) : 0;
    mLastStatus = QualityClass(mLastTime);
    mAverageStatus = QualityClass(mAverageTime);
    ChangeMode(mLastStatus == 4 ? TCheckAliveMode::cmBad : TCheckAliveMode::cmNormal);
    if (OnNewAverageTime)
        OnNewAverageTime(*this);
}

int TOrvo_CheckAliveClient_V300::ModeInterval(TCheckAliveMode aMode) const
{
    if (aMode == TCheckAliveMode::cmBad && mCheckAliveIntervalBadQuality > 0)
        return SecondsToMilliseconds(mCheckAliveIntervalBadQuality);
    return SecondsToMilliseconds(mCheckAliveInterval);
}

void TOrvo_CheckAliveClient_V300::ChangeMode(TCheckAliveMode aMode)
{
    if (aMode != mMode) {
        mIntervalTimer.SetEnabled(false);
        mIntervalTimer.SetInterval(std::max(ModeInterval(aMode), 0));
        // Only a running heartbeat restarts: a stray answer after deactivation must not start
        // requests again.
        mIntervalTimer.SetEnabled(mActive);
    }
    mMode = aMode;
}
