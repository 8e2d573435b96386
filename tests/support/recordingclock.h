// Test doubles around the clock engine: a listener and a link that record every call, and clock
// timers that tick only when a test fires them. Header only; a test using them links
// quay_clockengine.
#pragma once

#include "clocktimer.h"
#include "clockcommon.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

// One call of IClockListener::Notify.
struct TRecordedNotify
{
    int Code = 0;
    QVariant Value;
};

class TRecordingClockListener : public IClockListener
{
public:
    explicit TRecordingClockListener(int aClockNr = 0) : ClockNr(aClockNr) {}

    int ClockNr = 0;
    TCallbackInterfaceObject* Engine = nullptr;
    int Attached = 0;
    int Detached = 0;
    QList<TRecordedNotify> Notifications;
    QList<TClockInfo> Shown;
    struct TStateChange
    {
        int ClockNr = 0;
        QByteArray AuctionName;
        bool Active = false;
    };
    QList<TStateChange> StateChanges;
    struct TAmountRequest
    {
        int TimeoutMs = 0;
        int MaxAmount = 0;
    };
    QList<TAmountRequest> AmountRequests;

    void ClearDisplay() override {}
    void AttachEngine(TCallbackInterfaceObject* aEngine) override
    {
        Engine = aEngine;
        ++Attached;
    }
    void DetachEngine() override
    {
        Engine = nullptr;
        ++Detached;
    }
    void Notify(int aCode, const QVariant& aValue) override { Notifications.append({aCode, aValue}); }
    void ShowClockInfo(const TClockInfo& aInfo) override { Shown.append(aInfo); }
    void ClockStateChanged(int aClockNr, const QByteArray& aAuctionName, bool aActive) override
    {
        StateChanges.append({aClockNr, aAuctionName, aActive});
    }
    int GetClockNr() const override { return ClockNr; }
    void RequestAmount(int aTimeoutMs, int aMaxAmount) override { AmountRequests.append({aTimeoutMs, aMaxAmount}); }

    // The values of one code as text, in order ("115", "true", ...).
    QList<QByteArray> Values(int aCode) const
    {
        QList<QByteArray> values;
        for (const TRecordedNotify& n : Notifications)
            if (n.Code == aCode)
                values.append(n.Value.toByteArray());
        return values;
    }
    QList<int> Codes() const
    {
        QList<int> codes;
        for (const TRecordedNotify& n : Notifications)
            codes.append(n.Code);
        return codes;
    }
    void Clear()
    {
        Notifications.clear();
        Shown.clear();
        StateChanges.clear();
        AmountRequests.clear();
    }
};

// One outward call of the engine, with its arguments as text: "SendBuyIntention 7 115 0 0 12 3 42".
class TRecordingCommLink : public ICommLink
{
public:
    TCallbackInterfaceObject* Engine = nullptr;
    QList<QByteArray> Calls;

    void AttachEngine(TCallbackInterfaceObject* aEngine) override
    {
        Engine = aEngine;
        Calls.append("AttachEngine");
    }
    void DetachEngine() override { Calls.append("DetachEngine"); }
    void Initialise(const QByteArray& aNetworkID, const QByteArray& aNetworkInterface, int aVersion) override
    {
        Calls.append(Join({"Initialise", aNetworkID, aNetworkInterface, QByteArray::number(aVersion)}));
    }
    void CloseConnections() override { Calls.append("CloseConnections"); }
    void Login(const QByteArray& aServerID, const QByteArray& aServerIP, const QByteArray& aPassword,
               bool aInternetBuyer, int aRetrySeconds) override
    {
        Calls.append(Join({"Login", aServerID, aServerIP, aPassword, aInternetBuyer ? "true" : "false",
                           QByteArray::number(aRetrySeconds)}));
    }
    void Logout(bool aKeepDisconnected) override
    {
        Calls.append(Join({"Logout", aKeepDisconnected ? "true" : "false"}));
    }
    void SelectClock(int aClockNr) override { Calls.append(Join({"SelectClock", QByteArray::number(aClockNr)})); }
    void SendBuyIntention(const QByteArray& aSubNr, int aPrice, int aBuyRound, int aBuyPosition, int aBuyTimeMs,
                          int aAmount, int aLotNumber) override
    {
        Calls.append(Join({"SendBuyIntention", aSubNr, QByteArray::number(aPrice), QByteArray::number(aBuyRound),
                           QByteArray::number(aBuyPosition), QByteArray::number(aBuyTimeMs),
                           QByteArray::number(aAmount), QByteArray::number(aLotNumber)}));
    }
    void SendFloorReached() override { Calls.append("SendFloorReached"); }
    std::chrono::nanoseconds GatewayRoundTrip() const override { return RoundTrip; }

    std::chrono::nanoseconds RoundTrip{0};
    void SendAmount(int aClockNr, int aLotNumber, const QByteArray& aSubNr, int aAmount,
                    const QByteArray& aLoginID) override
    {
        Calls.append(Join({"SendAmount", QByteArray::number(aClockNr), QByteArray::number(aLotNumber), aSubNr,
                           QByteArray::number(aAmount), aLoginID}));
    }

    // The calls whose name is aName.
    QList<QByteArray> CallsOf(const QByteArray& aName) const
    {
        QList<QByteArray> calls;
        for (const QByteArray& call : Calls)
            if (call == aName || call.startsWith(aName + ' '))
                calls.append(call);
        return calls;
    }

private:
    static QByteArray Join(const QList<QByteArray>& aParts) { return aParts.join(' '); }
};

// A clock timer that ticks only through Fire(), with the real timer's rules: a change of Delay
// counts from the next enable, and a timer enabled with Delay 0 never ticks.
class TManualClockTimer : public IClockTimer
{
public:
    bool Enabled() const override { return mEnabled; }
    void SetEnabled(bool aEnabled) override
    {
        if (aEnabled && !mEnabled)
            mRunningDelay = mDelay;
        mEnabled = aEnabled;
    }
    std::uint32_t Delay() const override { return mDelay; }
    void SetDelay(std::uint32_t aMilliseconds) override { mDelay = aMilliseconds; }
    void SetOnTimer(std::function<void()> aHandler) override { mOnTimer = std::move(aHandler); }
    void SetFirstTickIn(std::chrono::nanoseconds aFirst) override { mFirstTickIn = aFirst; }

    // When the owner asked the first tick of the last enable to come.
    std::chrono::nanoseconds FirstTickIn() const { return mFirstTickIn; }
    // The period the running timer ticks with.
    std::uint32_t RunningDelay() const { return mRunningDelay; }
    // One tick, as the real timer would deliver it; false when none was delivered.
    bool Fire()
    {
        if (!mEnabled || mRunningDelay == 0 || !mOnTimer)
            return false;
        const std::function<void()> handler = mOnTimer;
        handler();
        return true;
    }

private:
    bool mEnabled = false;
    std::uint32_t mDelay = 100;
    std::uint32_t mRunningDelay = 0;
    std::chrono::nanoseconds mFirstTickIn{0};
    std::function<void()> mOnTimer;
};

// Hands the engine manual timers and keeps a view of them by clock number.
class TManualClockTimers
{
public:
    TClockTimerFactory Factory()
    {
        return [this](int aClockNr) {
            auto timer = std::make_unique<TManualClockTimer>();
            mTimers[aClockNr] = timer.get();
            return timer;
        };
    }
    TManualClockTimer& operator[](int aClockNr) { return *mTimers.at(aClockNr); }

private:
    std::map<int, TManualClockTimer*> mTimers;
};
