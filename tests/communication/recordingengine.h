// An engine for the communication module's tests: it records every operation the module calls,
// as readable text ("ClockStopped(5,12,4550)") and, for connection states, as values.
#pragma once

#include "clockcommon.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <functional>

// One ConnectionStateChanged call: the state code and its info, kept in call order in
// TRecordingEngine::States.
struct TRecordedState
{
    int State = -1;
    QVariant Info;
};

// Connection states go to States, line qualities to Qualities and every other callback to Calls as
// text. Nothing is cleared on its own; a test calls Clear to start recording from a chosen point.
class TRecordingEngine : public TCallbackInterfaceObject
{
public:
    // One entry per call, such as "ClockStopped(3,0,0)".
    QList<QByteArray> Calls;
    QList<TRecordedState> States;
    QList<int> Qualities;
    // Runs after a state is recorded: lets a test act as the engine would, inside the call.
    std::function<void(int aState, const QVariant& aInfo)> OnState;
    // Runs inside ClockStarted, as an engine that buys at once would.
    std::function<void(int aClockNr)> OnClockStarted;

    // The OnState and OnClockStarted hooks stay set across Clear.
    void Clear()
    {
        Calls.clear();
        States.clear();
        Qualities.clear();
    }
    // Builds a new list on each call, so a test can compare a whole sequence such as {0, 1, 2, 3,
    // 7, 8, 9, 10} at once.
    QList<int> StateCodes() const
    {
        QList<int> codes;
        for (const TRecordedState& s : States)
            codes.append(s.State);
        return codes;
    }

    void ConnectionStateChanged(ICommLink*, int aState, const QVariant& aInfo) override
    {
        // The state is appended before OnState runs, so the hook already finds it in States.
        States.append({aState, aInfo});
        if (OnState)
            OnState(aState, aInfo);
    }
    // Qualities are kept as raw integers in the order they are reported.
    void LineQualityChanged(ICommLink*, int aQuality) override { Qualities.append(aQuality); }
    void ClockStateChanged(ICommLink*, int aClockNr, const QByteArray& aClusterID, const QByteArray& aAuctionName,
                           const QByteArray& aShortName, bool aActive) override
    {
        // Integers are written in decimal and bools as "true" or "false".
        Record("ClockStateChanged", {N(aClockNr), aClusterID, aAuctionName, aShortName, B(aActive)});
    }
    void SubnumberReceived(ICommLink*, int aClockNr, const QByteArray& aBuyerID, int aSubNr,
                           const QByteArray& aEndUser, const QByteArray& aBuyerName, bool aAllowed) override
    {
        Record("SubnumberReceived", {N(aClockNr), aBuyerID, N(aSubNr), aEndUser, aBuyerName, B(aAllowed)});
    }
    void ClockBuyerDataReceived(ICommLink*, int aClockNr, const QByteArray& aBuyerID, int aRights) override
    {
        Record("ClockBuyerDataReceived", {N(aClockNr), aBuyerID, N(aRights)});
    }
    void LotDataReceived(ICommLink*, int aClockNr, const QByteArray& aLot, const QByteArray& aNext1,
                         const QByteArray& aNext2, const QByteArray& aNext3, const QByteArray& aNext4) override
    {
        Record("LotDataReceived", {N(aClockNr), aLot, aNext1, aNext2, aNext3, aNext4});
    }
    void StepTableReceived(int aClockNr, const QByteArray& aData) override
    {
        Record("StepTableReceived", {N(aClockNr), aData});
    }
    void AmountRequested(int aClockNr, const QByteArray& aData) override
    {
        Record("AmountRequested", {N(aClockNr), aData});
    }
    void ClockStarted(int aClockNr, int aSpeed, const QByteArray& aCheckID) override
    {
        Record("ClockStarted", {N(aClockNr), N(aSpeed), aCheckID});
        // The call is recorded before OnClockStarted runs, so the start comes before anything the
        // hook makes the module call.
        if (OnClockStarted)
            OnClockStarted(aClockNr);
    }
    void ClockStopped(int aClockNr, int aBuyerNr, int aPrice) override
    {
        Record("ClockStopped", {N(aClockNr), N(aBuyerNr), N(aPrice)});
    }
    void ClockResult(int aClockNr, int aBuyerNr, int aPrice, const QByteArray& aBuyerType) override
    {
        Record("ClockResult", {N(aClockNr), N(aBuyerNr), N(aPrice), aBuyerType});
    }
    void BuyIntentionReceived(int aClockNr, int aPrice) override
    {
        Record("BuyIntentionReceived", {N(aClockNr), N(aPrice)});
    }
    void TransactionReceived(int aClockNr, const QByteArray& aData) override
    {
        // aData goes in unchanged, so its own separators stay inside, as in
        // "TransactionReceived(3,A17|42|1500|12|4121)".
        Record("TransactionReceived", {N(aClockNr), aData});
    }
    void InvoiceInfoReceived(const QByteArray& aData) override { Record("InvoiceInfoReceived", {aData}); }
    void BalanceInfoReceived(const QByteArray& aData, bool aUseStored) override
    {
        Record("BalanceInfoReceived", {aData, B(aUseStored)});
    }
    void MessageReceived(const QByteArray& aText) override { Record("MessageReceived", {aText}); }

private:
    static QByteArray N(int aValue) { return QByteArray::number(aValue); }
    static QByteArray B(bool aValue) { return aValue ? "true" : "false"; }
    void Record(const char* aName, const QList<QByteArray>& aArguments)
    {
        // Arguments are joined with commas and nothing is escaped: Record("ClockStopped", {"3",
        // "0", "0"}) yields "ClockStopped(3,0,0)".
        Calls.append(QByteArray(aName) + '(' + aArguments.join(',') + ')');
    }
};
