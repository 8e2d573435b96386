// Team sinks for tests and benchmarks: a server in memory that can be told to fail, to store only
// some keys, or to hang until it is cancelled. Thread-safe: the sender calls it on its worker.
#pragma once

#include "teamsink.h"

#include <QHash>
#include <QList>

#include <condition_variable>
#include <functional>
#include <mutex>

class TFakeTeamSink : public ITeamSink
{
public:
    TTeamSendResult Send(const QList<TTeamEntry>& aBatch) override
    {
        std::unique_lock lock(mMutex);
        ++mCalls;
        if (mHang) {
            ++mHanging;
            mChanged.notify_all();
            mChanged.wait(lock, [this] { return !mHang; });
            --mHanging;
            return {{}, QStringLiteral("cancelled")};
        }
        if (mFailuresLeft > 0) {
            --mFailuresLeft;
            return {{}, QStringLiteral("connection refused")};
        }
        TTeamSendResult result;
        for (const TTeamEntry& entry : aBatch) {
            if (mAccepts && !mAccepts(entry))
                continue;
            // A key it holds already is stored all the same: that is what makes a resend harmless.
            if (mStored.contains(entry.Key))
                ++mRepeats;
            else
                mStored.insert(entry.Key, entry);
            result.StoredKeys.insert(entry.Key);
        }
        mChanged.notify_all();
        return result;
    }
    void Cancel() override { SetHang(false); }

    void FailNext(int aCalls)
    {
        std::lock_guard lock(mMutex);
        mFailuresLeft = aCalls;
    }
    void SetHang(bool aHang)
    {
        std::lock_guard lock(mMutex);
        mHang = aHang;
        mChanged.notify_all();
    }
    void AcceptOnly(std::function<bool(const TTeamEntry&)> aAccepts)
    {
        std::lock_guard lock(mMutex);
        mAccepts = std::move(aAccepts);
    }
    // Blocks until a Send is hanging.
    void WaitUntilHanging()
    {
        std::unique_lock lock(mMutex);
        mChanged.wait(lock, [this] { return mHanging > 0; });
    }
    QHash<QString, TTeamEntry> Stored() const
    {
        std::lock_guard lock(mMutex);
        return mStored;
    }
    int Repeats() const
    {
        std::lock_guard lock(mMutex);
        return mRepeats;
    }
    int Calls() const
    {
        std::lock_guard lock(mMutex);
        return mCalls;
    }

private:
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    QHash<QString, TTeamEntry> mStored;
    std::function<bool(const TTeamEntry&)> mAccepts;
    int mFailuresLeft = 0;
    int mRepeats = 0;
    int mCalls = 0;
    int mHanging = 0;
    bool mHang = false;
};
