// One auction clock as the gateway runs it: lots announced and started in turn, the gateway's
// own price run, the arbitration of buy intentions, robot buyers, amounts asked for, unsold boxes
// offered again. Pure logic: every operation takes the scenario time `now`, and everything the
// clock says goes to a sink, which the gateway turns into messages.
//
// Arbitration. The first valid intention for the running offer wins and sells at its own price.
// Valid means: the check identity is that of the running offer (an older one is stale), the
// offer is still open (a later intention is late), the price lies at or below the start price
// and at or above the gateway's current price less a tolerance of kToleranceSteps steps (the
// client's local run lags behind by the network delay and timer jitter, and a buyer may not buy
// below the clock). Once the run reaches its minimum, the offer stays open for FloorGraceTicks
// ticks, at the minimum price, before it ends unsold with "csp".
//
// Credit. A remote buyer whose buy would cost more than his credit line has left (simcredit.h)
// is refused like any other invalid intention: nothing is sold and the run goes on. A whole lot
// is judged on the boxes still for sale, a number of boxes on as many as are left of it, and an
// amount asked for afterwards when it arrives; refused then, the offer ends as if no amount came
// and its boxes are offered again.
#pragma once

#include "simcredit.h"
#include "simpricerun.h"
#include "simscenario.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

struct TSimIntention
{
    QByteArray CheckID;     // as the client sends it: the start's check identity, "|", lot number, "|"
    QByteArray Login;       // the buyer's login identity (upper case), or a robot's name
    QByteArray BuyerNumber; // the number the buyer buys under (own number or sub-buyer)
    char BuyerType = 'I';   // 'I' a remote buyer, 'L' a buyer in the hall
    int Price = 0;
    QByteArray Amount;      // decimal boxes; "0" asks for the amount afterwards; "-1" the whole lot
};

enum class TSimVerdict {
    Accepted,
    NoOffer,      // no offer is running on the clock
    Stale,        // the check identity belongs to another offer
    Late,         // the offer has been sold or has ended
    PriceTooLow,  // below the gateway's price less the tolerance
    PriceTooHigh, // above the start price
    BadAmount,
    OverCredit,   // the buy would take the buyer beyond his credit line
};
const char* SimVerdictText(TSimVerdict aVerdict);

struct TSimSale
{
    int Clock = 0;
    int Lot = 0;
    QByteArray Login;
    QByteArray KoperID; // buyer type letter + number
    int Price = 0;
    int Boxes = 0;
    int TotalWeight = 0; // tenths
};

class ISimClockSink
{
public:
    virtual ~ISimClockSink() = default;
    virtual void ClockActive(int aClock, bool aActive) = 0;
    // "dm" "LD" content (lot record and four next lots) and "dm" "DI" content.
    virtual void LotShown(int aClock, const QByteArray& aLotData, const QByteArray& aStepTable) = 0;
    virtual void ClockStarted(int aClock, const QByteArray& aCheckID, const TSimLot& aLot, int aWireTickMs) = 0;
    virtual void IntentionAccepted(int aClock, const TSimIntention& aIntention, int aLot) = 0;
    virtual void Sold(int aClock, const QByteArray& aKoperID, int aPrice) = 0;
    virtual void Transaction(int aClock, const TSimSale& aSale, const QByteArray& aContent) = 0;
    virtual void AskAmount(int aClock, const QByteArray& aLogin, const QByteArray& aContent) = 0;
    virtual void StoppedUnsold(int aClock, int aPrice) = 0;
    // aBoxes of lot aLot at the intention's price were refused: the buyer's credit does not cover them.
    virtual void CreditRefused(int aClock, const TSimIntention& aIntention, int aLot, int aBoxes,
                               const TSimCreditCheck& aCheck) = 0;
};

class TSimClock
{
public:
    static constexpr int kToleranceSteps = 2;
    static constexpr int kStopReasonUnsold = 127; // shown in colour by the client

    // aSpeed converts scenario times to the real milliseconds the client is told; the price run
    // steps at the step time it tells, whole real milliseconds, whatever the speed. aCredit, shared
    // by the clocks of one gateway, judges and is charged with every remote buyer's purchase;
    // without it nobody's credit is limited.
    TSimClock(TSimClockSetup aSetup, TSimTimings aTimings, TSimRobots aRobots, std::uint32_t aSeed, double aSpeed,
              bool aRepeat, ISimClockSink& aSink, TSimCreditLines* aCredit = nullptr);

    int Number() const { return m_Setup.Number; }
    const TSimClockSetup& Setup() const { return m_Setup; }
    bool Active() const { return m_Phase != TPhase::Waiting && m_Phase != TPhase::Finished; }
    bool Finished() const { return m_Phase == TPhase::Finished; }
    bool Running() const { return m_Phase == TPhase::Running; }
    // The lot on offer, when one is shown or running.
    const TSimLot* CurrentLot() const;
    QByteArray CurrentCheckID() const { return m_CheckID; }
    int PriceAt(TSimTime aNow) const;
    // The price run of the offer open for buying (running or at its minimum); null when none is.
    const TSimPriceRun* OpenRun() const;
    // "LD" and "DI" contents of the lot on show; empty when none.
    QByteArray LotDataText() const;
    QByteArray StepTableText() const;
    const QList<TSimSale>& Sales() const { return m_Sales; }
    const QList<int>& UnsoldLots() const { return m_Unsold; }

    void Tick(TSimTime aNow);
    TSimVerdict Offer(const TSimIntention& aIntention, TSimTime aNow);
    // Puts aLot on this clock as the next lot it offers, after the lot on show (a finished clock
    // comes back for it). It shows among the next lots from the next lot data on.
    void PutLot(const TSimLot& aLot, TSimTime aNow);
    // The winner's answer to an amount request ("odm" "EBA"); false when none was awaited from it.
    bool AmountAnswered(const QByteArray& aLogin, int aLot, int aAmount, TSimTime aNow);

private:
    enum class TPhase { Waiting, Announcing, Running, Floor, AwaitingAmount, Result, Finished };
    struct TRobotBid
    {
        bool Wants = false;
        int Index = 0;
        int Price = 0;
        QByteArray Amount;
    };

    void ShowNextOffer(TSimTime aNow);
    void Start(TSimTime aNow);
    void Sell(const TSimIntention& aIntention, int aBoxes, TSimTime aNow);
    // Whether the buyer's credit covers aBoxes of the lot on offer at the intention's price; tells
    // the sink when it does not.
    bool CreditCovers(const TSimIntention& aIntention, int aBoxes);
    void EndOffer(TSimTime aNow);
    void PlanRobots();
    void NextRound();
    int WireMs(int aScenarioMs) const;
    // The scenario time of one price step: the step time the client is told, back in scenario time.
    TSimTime StepMs() const;

    TSimClockSetup m_Setup;
    TSimTimings m_Timings;
    TSimRobots m_Robots;
    std::uint32_t m_Seed;
    double m_Speed;
    bool m_Repeat;
    ISimClockSink& m_Sink;
    TSimCreditLines* m_Credit;

    TPhase m_Phase = TPhase::Waiting;
    TSimTime m_PhaseEnds = 0;
    qsizetype m_LotIndex = -1;
    TSimLot m_Lot; // the lot on offer, boxes = those still for sale
    int m_Round = 0;           // how often a repeating clock has started its lots again
    double m_RoundLevel = 1.0; // the price level of this round against the first
    int m_Serial = 0;
    QByteArray m_CheckID;
    TSimPriceRun m_Run;
    TSimIntention m_Winner;
    int m_WinnerPrice = 0;
    TRobotBid m_Robot;
    QList<TSimSale> m_Sales;
    QList<int> m_Unsold;
};
