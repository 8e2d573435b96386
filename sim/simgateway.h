// The clock gateway: logs in buyers the server has accepted, runs the scenario's clocks and
// tells every buyer logged in here what they do; takes buy intentions (checked against the
// buyer's rights at the clock, then judged by the clock) and typed amounts. It keeps the buyers'
// credit lines for the run and tells a buyer refused for credit why, in a message of its own.
// Each judged buy is logged and kept with the clock's price when it arrived (simbuyrecord.h).
#pragma once

#include "simbuyrecord.h"
#include "simclock.h"
#include "simpeer.h"
#include "simscenario.h"

#include <functional>
#include <memory>
#include <vector>

struct TSimGatewaySettings
{
    std::uint32_t Seed = 1;
    double Speed = 1.0;
    bool Repeat = true; // play the lots again when a clock has offered them all
};

class TSimGateway : private ISimClockSink
{
public:
    TSimGateway(const TSimScenario& aScenario, TSimPeer& aPeer, TSimGatewaySettings aSettings);
    ~TSimGateway() override;

    // Whether the server has accepted a login for this identity.
    std::function<bool(const QByteArray& aLogin)> IsLoggedInAtServer;
    // A clock came up or went down.
    std::function<void(int aClock, bool aActive)> OnClockActivity;
    // The scenario time now; when set, an intention is judged at the moment it arrives rather
    // than at the last tick, so a late tick cannot make an on-time buy look too low.
    std::function<TSimTime()> Now;

    void Tick(TSimTime aNow);
    bool AllFinished() const;
    // See TSimClock::PutLot; false for a clock the scenario does not have.
    bool PutLot(int aClock, const TSimLot& aLot);
    const TSimClock* Clock(int aNumber) const;
    const std::vector<std::unique_ptr<TSimClock>>& Clocks() const { return m_Clocks; }
    const TSimCreditLines& CreditLines() const { return m_Credit; }
    // Every buy intention a clock judged, oldest first (the newest kMaxBuyRecords), and the
    // tally of all of them.
    static constexpr qsizetype kMaxBuyRecords = 100000;
    const QList<TSimBuyRecord>& BuyRecords() const { return m_BuyRecords; }
    const TSimBuyTally& BuyTally() const { return m_BuyTally; }

private:
    void CatchUp();
    void Received(TSimSession& aSession, const QByteArray& aTrigger, const TVariantArray& aFields);
    void Login(TSimSession& aSession, const ZentarDEF::TLogin& aLogin);
    void BuyIntention(const TSimSession& aSession, const ZentarDEF::TBuyIntention& aIntention);
    void Amount(const TSimSession& aSession, const ZentarDEF::TOmhoogDraaiDataMessage& aMessage);
    TSimClock* FindClock(int aNumber);
    template <class Record> void Broadcast(const Record& aRecord);
    void SendData(const QByteArray& aNetworkID, int aClock, const QByteArray& aType, const QByteArray& aContent);
    void BroadcastData(int aClock, const QByteArray& aType, const QByteArray& aContent);

    // ISimClockSink
    void ClockActive(int aClock, bool aActive) override;
    void LotShown(int aClock, const QByteArray& aLotData, const QByteArray& aStepTable) override;
    void ClockStarted(int aClock, const QByteArray& aCheckID, const TSimLot& aLot, int aWireTickMs) override;
    void IntentionAccepted(int aClock, const TSimIntention& aIntention, int aLot) override;
    void Sold(int aClock, const QByteArray& aKoperID, int aPrice) override;
    void Transaction(int aClock, const TSimSale& aSale, const QByteArray& aContent) override;
    void AskAmount(int aClock, const QByteArray& aLogin, const QByteArray& aContent) override;
    void StoppedUnsold(int aClock, int aPrice) override;
    void CreditRefused(int aClock, const TSimIntention& aIntention, int aLot, int aBoxes,
                       const TSimCreditCheck& aCheck) override;

    const TSimScenario& m_Scenario;
    TSimPeer& m_Peer;
    TSimCreditLines m_Credit;
    std::vector<std::unique_ptr<TSimClock>> m_Clocks;
    TSimTime m_Now = 0;
    QList<TSimBuyRecord> m_BuyRecords;
    TSimBuyTally m_BuyTally;
};

// What a buyer refused for credit reads on his desk: the lot, the boxes and price, what they
// cost and the credit he has left, amounts as the desk shows its credit.
QByteArray SimCreditRefusalText(int aLot, int aBoxes, int aPrice, const TSimCreditCheck& aCheck);
