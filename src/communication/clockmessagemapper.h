// The clock message mapper: each clock, lot, buy and data message from a peer of the current
// login becomes the engine call it stands for, and each of the engine's clock operations (select
// a clock, buy, floor reached, amount) becomes the message it sends. It keeps the check ID of the
// last start of every clock, which a buy must name, and the clock the buyer follows.
#pragma once

#include "attachedengine.h"
#include "linkstate.h"
#include "zentardefbuyer.h"

#include <QByteArray>

#include <array>

class TClockMessageMapper
{
public:
    // Check IDs are kept for clock numbers 0..21; a start for any other clock is ignored.
    static constexpr int kCheckIDSlots = 22;

    // The references must outlive this.
    TClockMessageMapper(TZentarDEFBuyer& aZentar, TLinkState& aLink, const TAttachedEngine& aEngine);

    // --- engine operations to messages ---
    void SelectClock(int aClockNr);
    void SendBuyIntention(const QByteArray& aSubNr, int aPrice, int aBuyRound, int aBuyPosition, int aBuyTimeMs,
                          int aAmount, int aLotNumber);
    void SendFloorReached();
    void SendAmount(int aClockNr, int aLotNumber, const QByteArray& aSubNr, int aAmount, const QByteArray& aLoginID);

    // Empty for a clock number outside 0..21.
    QByteArray CheckID(int aClockNr) const;
    QByteArray LastStartCheckID() const { return mLastStartCheckID; }

    // --- messages to engine calls ---
    void ClockInfo(const QByteArray& aSenderID, const ZentarDEF::TClockInfo& aMessage);
    void ClockStatus(const QByteArray& aSenderID, const ZentarDEF::TClockStatus& aMessage);
    void Subnumbers(const QByteArray& aSenderID, const ZentarDEF::TSubnumbers& aMessage);
    void ClockBuyerData(const QByteArray& aSenderID, const ZentarDEF::TClockBuyerData& aMessage);
    void ClockStart(const QByteArray& aSenderID, const ZentarDEF::TClockStart& aMessage);
    void ClockStop(const QByteArray& aSenderID, const ZentarDEF::TClockStop& aMessage);
    void BuyerAgreement(const QByteArray& aSenderID, const ZentarDEF::TBuyerAgreement& aMessage);
    void BuyIntention(const QByteArray& aSenderID, const ZentarDEF::TBuyIntention& aMessage);
    void DataMessage(const QByteArray& aSenderID, const ZentarDEF::TDataMessage& aMessage);
    void FennDataMessage(const QByteArray& aSenderID, const ZentarDEF::TFennDataMessage& aMessage);
    void OmhoogDraaiDataMessage(const QByteArray& aSenderID, const ZentarDEF::TOmhoogDraaiDataMessage& aMessage);

private:
    void StartClock(int aClockNr, int aSpeed, const QByteArray& aCheckID, bool aIsLastStart);
    void StopAndReport(int aClockNr, int aBuyerNr, int aPrice, const QByteArray& aBuyerType);

    TZentarDEFBuyer& mZentar;
    TLinkState& mLink;
    const TAttachedEngine& mEngine;
    QByteArray mLastStartCheckID;
    std::array<QByteArray, kCheckIDSlots> mCheckIDs;
};
