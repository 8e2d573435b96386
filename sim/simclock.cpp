#include "simclock.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

QByteArray Num(qint64 aValue)
{
    return QByteArray::number(aValue);
}

// A next lot as the clock frame's grid shows it: vessel, species, size, freshness,
// presentation, boxes, total weight in tenths of a kilogram, as the lot record has it.
QByteArray NextLotText(const TSimLot& aLot)
{
    return aLot.Vessel + '|' + aLot.Species + '|' + aLot.Size + '|' + aLot.Freshness + '|' + aLot.Presentation + '|'
           + Num(aLot.Boxes) + '|' + Num(qint64(aLot.Boxes) * aLot.BoxWeight);
}

} // namespace

const char* SimVerdictText(TSimVerdict aVerdict)
{
    switch (aVerdict) {
    case TSimVerdict::Accepted: return "accepted";
    case TSimVerdict::NoOffer: return "refused: no offer running";
    case TSimVerdict::Stale: return "refused: stale check identity";
    case TSimVerdict::Late: return "refused: late, the offer is closed";
    case TSimVerdict::PriceTooLow: return "refused: price below the clock";
    case TSimVerdict::PriceTooHigh: return "refused: price above the start price";
    case TSimVerdict::BadAmount: return "refused: bad amount";
    case TSimVerdict::OverCredit: return "refused: over the credit line";
    }
    return "?";
}

TSimClock::TSimClock(TSimClockSetup aSetup, TSimTimings aTimings, TSimRobots aRobots, std::uint32_t aSeed,
                     double aSpeed, bool aRepeat, ISimClockSink& aSink, TSimCreditLines* aCredit)
    : m_Setup(std::move(aSetup)), m_Timings(aTimings), m_Robots(aRobots), m_Seed(aSeed),
      m_Speed(aSpeed > 0 ? aSpeed : 1.0), m_Repeat(aRepeat), m_Sink(aSink), m_Credit(aCredit)
{
    m_PhaseEnds = m_Setup.StartAfterMs;
}

int TSimClock::WireMs(int aScenarioMs) const
{
    return std::max(1, static_cast<int>(std::lround(aScenarioMs / m_Speed)));
}

TSimTime TSimClock::StepMs() const
{
    return WireMs(m_Setup.StepTable.TickMs) * m_Speed;
}

const TSimLot* TSimClock::CurrentLot() const
{
    return m_LotIndex >= 0 && Active() ? &m_Lot : nullptr;
}

int TSimClock::PriceAt(TSimTime aNow) const
{
    switch (m_Phase) {
    case TPhase::Running:
    case TPhase::Floor: return m_Run.PriceAt(aNow);
    case TPhase::AwaitingAmount:
    case TPhase::Result: return m_WinnerPrice;
    default: return m_LotIndex >= 0 ? m_Lot.StartPrice : 0;
    }
}

const TSimPriceRun* TSimClock::OpenRun() const
{
    return m_Phase == TPhase::Running || m_Phase == TPhase::Floor ? &m_Run : nullptr;
}

QByteArray TSimClock::LotDataText() const
{
    if (!CurrentLot())
        return {};
    const TSimLot& l = m_Lot;
    QByteArray text = m_CheckID + '|' + Num(l.Number) + '|' + Num(l.StartPrice) + '|' + Num(l.Boxes) + '|' + l.Size
                      + '|' + l.Freshness + '|' + l.Presentation + '|' + l.Species + '|' + l.Vessel + '|'
                      + Num(l.MinimumPrice) + '|' + Num(l.BoxWeight) + '|' + Num(qint64(l.Boxes) * l.BoxWeight);
    for (qsizetype i = 1; i <= 4; ++i) {
        text += '#';
        const qsizetype next = m_LotIndex + i;
        if (next < m_Setup.Lots.size())
            text += NextLotText(m_Setup.Lots[next]);
    }
    return text;
}

QByteArray TSimClock::StepTableText() const
{
    return SimStepTableText(m_Setup.StepTable, WireMs(m_Setup.StepTable.TickMs));
}

void TSimClock::Tick(TSimTime aNow)
{
    switch (m_Phase) {
    case TPhase::Waiting:
        if (aNow >= m_PhaseEnds) {
            m_Sink.ClockActive(Number(), true);
            ShowNextOffer(aNow);
        }
        break;
    case TPhase::Announcing:
        if (aNow >= m_PhaseEnds)
            Start(aNow);
        break;
    case TPhase::Running:
        // A robot bids as soon as the clock reaches the price it is willing to pay.
        if (m_Robot.Wants && m_Run.PriceAt(aNow) <= m_Robot.Price) {
            TSimIntention robot{m_CheckID + '|' + Num(m_Lot.Number) + '|', "ROBOT" + Num(m_Robot.Index + 1),
                                Num(m_Robots.FirstBuyerNumber + m_Robot.Index), 'L',
                                // the price the run showed when it reached the robot's limit, so a
                                // late timer does not change what the same seed buys
                                m_Run.FirstPriceAtOrBelow(m_Robot.Price), m_Robot.Amount};
            m_Robot.Wants = false;
            if (Offer(robot, aNow) == TSimVerdict::Accepted)
                break;
        }
        if (aNow >= m_Run.FloorAt()) {
            m_Phase = TPhase::Floor;
            m_PhaseEnds = m_Run.FloorAt() + m_Timings.FloorGraceTicks * m_Run.StepMs();
        }
        [[fallthrough]];
    case TPhase::Floor:
        if (m_Phase == TPhase::Floor && aNow >= m_PhaseEnds) {
            m_Sink.StoppedUnsold(Number(), m_Run.MinimumPrice());
            if (m_Lot.Boxes == m_Setup.Lots[m_LotIndex].Boxes)
                m_Unsold.append(m_Lot.Number);
            m_Lot.Boxes = 0; // an offer that reached its minimum unsold withdraws the rest of the lot
            EndOffer(aNow);
        }
        break;
    case TPhase::AwaitingAmount:
        if (aNow >= m_PhaseEnds)
            EndOffer(aNow); // no answer: nothing sold, the boxes are offered again
        break;
    case TPhase::Result:
        if (aNow >= m_PhaseEnds)
            ShowNextOffer(aNow);
        break;
    case TPhase::Finished: break;
    }
}

void TSimClock::ShowNextOffer(TSimTime aNow)
{
    if (m_LotIndex < 0 || m_Lot.Boxes <= 0) {
        ++m_LotIndex;
        if (m_LotIndex >= m_Setup.Lots.size()) {
            if (!m_Repeat) {
                m_Phase = TPhase::Finished;
                m_Sink.ClockActive(Number(), false);
                return;
            }
            m_LotIndex = 0;
            NextRound();
        }
        m_Lot = m_Setup.Lots[m_LotIndex];
        if (m_RoundLevel != 1.0) {
            m_Lot.StartPrice = std::max(10, static_cast<int>(std::lround(m_Lot.StartPrice * m_RoundLevel / 10.0)) * 10);
            m_Lot.MinimumPrice = std::min(m_Lot.StartPrice - 1, static_cast<int>(std::lround(m_Lot.MinimumPrice * m_RoundLevel)));
        }
    }
    ++m_Serial;
    // One identity per offer: the lot's own and a count of offers on this clock, so an
    // intention for an earlier offer of the same lot is recognised as stale. No "|" in it:
    // the client compares it whole with the first field of the lot record.
    m_CheckID = "K" + Num(Number()) + "-" + Num(m_Lot.Number) + "-" + Num(m_Serial);
    m_Phase = TPhase::Announcing;
    m_PhaseEnds = aNow + m_Timings.AnnounceMs;
    m_Sink.LotShown(Number(), LotDataText(), StepTableText());
}

// Each round of a repeating clock is a later hour of the market: the level of its prices moves by
// up to 6 % a round, within a fifth either way, the same way for the same seed.
void TSimClock::NextRound()
{
    ++m_Round;
    std::seed_seq seed{m_Seed, std::uint32_t(Number()), std::uint32_t(m_Round), 0x726f756eu};
    std::mt19937 random(seed);
    const double step = std::uniform_real_distribution<double>(-0.06, 0.06)(random);
    m_RoundLevel = std::clamp(m_RoundLevel * (1.0 + step), 0.8, 1.2);
}

void TSimClock::PutLot(const TSimLot& aLot, TSimTime aNow)
{
    if (m_Phase == TPhase::Finished) {
        // The last lot was used up; the clock wakes up to offer the new one.
        m_Setup.Lots.append(aLot);
        m_LotIndex = m_Setup.Lots.size() - 2;
        m_Lot.Boxes = 0;
        m_Phase = TPhase::Waiting;
        m_PhaseEnds = aNow;
        return;
    }
    m_Setup.Lots.insert(std::max<qsizetype>(0, m_LotIndex + 1), aLot);
}

void TSimClock::Start(TSimTime aNow)
{
    m_Run = TSimPriceRun(m_Lot.StartPrice, m_Lot.MinimumPrice, m_Setup.StepTable, aNow, StepMs());
    m_Phase = TPhase::Running;
    PlanRobots();
    m_Sink.ClockStarted(Number(), m_CheckID, m_Lot, WireMs(m_Setup.StepTable.TickMs));
}

// Each robot decides per offer, from the seed and the offer alone, whether it wants the boxes
// and at what price: the same seed plays the same auction.
void TSimClock::PlanRobots()
{
    m_Robot = {};
    for (int r = 0; r < m_Robots.Count; ++r) {
        std::seed_seq seed{m_Seed, std::uint32_t(Number()), std::uint32_t(m_Lot.Number), std::uint32_t(m_Serial),
                           std::uint32_t(r)};
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        if (unit(random) >= m_Robots.Appetite)
            continue;
        // Robots value a lot alike, within a band: sales of the same fish cluster around a going
        // price instead of scattering over the whole run.
        const double share = 0.45 + 0.35 * unit(random);
        const int price = m_Lot.MinimumPrice + static_cast<int>((m_Lot.StartPrice - m_Lot.MinimumPrice) * share);
        const int boxes = std::uniform_int_distribution<int>(0, m_Lot.Boxes)(random);
        if (!m_Robot.Wants || price > m_Robot.Price)
            m_Robot = {true, r, price, boxes == 0 ? QByteArray("-1") : Num(boxes)};
    }
}

TSimVerdict TSimClock::Offer(const TSimIntention& aIntention, TSimTime aNow)
{
    if (m_CheckID.isEmpty() || m_Phase == TPhase::Waiting || m_Phase == TPhase::Finished)
        return TSimVerdict::NoOffer;
    if (aIntention.CheckID != m_CheckID + '|' + Num(m_Lot.Number) + '|')
        return TSimVerdict::Stale;
    if (m_Phase != TPhase::Running && m_Phase != TPhase::Floor)
        return TSimVerdict::Late;
    const int current = m_Run.PriceAt(aNow);
    if (aIntention.Price > m_Lot.StartPrice)
        return TSimVerdict::PriceTooHigh;
    if (aIntention.Price < std::max(m_Lot.MinimumPrice, current - kToleranceSteps * SimStepFor(m_Run.Table(), current)))
        return TSimVerdict::PriceTooLow;
    bool ok = false;
    const int amount = aIntention.Amount.toInt(&ok);
    if (!ok || amount < -1)
        return TSimVerdict::BadAmount;
    if (amount != 0 && !CreditCovers(aIntention, amount < 0 ? m_Lot.Boxes : std::min(amount, m_Lot.Boxes)))
        return TSimVerdict::OverCredit;

    m_Winner = aIntention;
    m_WinnerPrice = aIntention.Price;
    m_Sink.IntentionAccepted(Number(), aIntention, m_Lot.Number);
    m_Sink.Sold(Number(), QByteArray(1, aIntention.BuyerType) + aIntention.BuyerNumber, aIntention.Price);
    if (amount == 0) {
        m_Phase = TPhase::AwaitingAmount;
        m_PhaseEnds = aNow + m_Timings.AmountTimeoutMs;
        m_Sink.AskAmount(Number(), aIntention.Login,
                         Num(m_Lot.Number) + '|' + Num(aIntention.Price) + '|' + Num(WireMs(m_Timings.AmountTimeoutMs))
                             + '|' + aIntention.Login);
        return TSimVerdict::Accepted;
    }
    Sell(aIntention, amount < 0 ? m_Lot.Boxes : std::min(amount, m_Lot.Boxes), aNow);
    return TSimVerdict::Accepted;
}

bool TSimClock::AmountAnswered(const QByteArray& aLogin, int aLot, int aAmount, TSimTime aNow)
{
    if (m_Phase != TPhase::AwaitingAmount || aLogin != m_Winner.Login || aLot != m_Lot.Number)
        return false;
    if (aAmount > 0 && CreditCovers(m_Winner, std::min(aAmount, m_Lot.Boxes)))
        Sell(m_Winner, std::min(aAmount, m_Lot.Boxes), aNow);
    else
        EndOffer(aNow);
    return true;
}

bool TSimClock::CreditCovers(const TSimIntention& aIntention, int aBoxes)
{
    // Buyers in the hall (the robots) settle with the organisation there; only remote buyers
    // have credit lines here.
    if (!m_Credit || aIntention.BuyerType != 'I')
        return true;
    const TSimCreditCheck check =
        m_Credit->Judge(aIntention.Login, SimPurchaseThousandths(aIntention.Price, aBoxes, m_Lot.BoxWeight));
    if (!check.Allowed)
        m_Sink.CreditRefused(Number(), aIntention, m_Lot.Number, aBoxes, check);
    return check.Allowed;
}

void TSimClock::Sell(const TSimIntention& aIntention, int aBoxes, TSimTime aNow)
{
    TSimSale sale{Number(), m_Lot.Number, aIntention.Login, QByteArray(1, aIntention.BuyerType) + aIntention.BuyerNumber,
                  aIntention.Price, aBoxes, aBoxes * m_Lot.BoxWeight};
    m_Sales.append(sale);
    if (m_Credit && aIntention.BuyerType == 'I')
        m_Credit->Spend(aIntention.Login, SimPurchaseThousandths(sale.Price, aBoxes, m_Lot.BoxWeight));
    m_Lot.Boxes -= aBoxes;
    const QByteArray reference = "T" + Num(Number()) + "-" + Num(m_Sales.size());
    m_Sink.Transaction(Number(), sale,
                       reference + '|' + aIntention.BuyerNumber + '|' + Num(sale.Price) + "|0|" + Num(aBoxes) + '|'
                           + aIntention.Login + '|' + Num(sale.TotalWeight));
    EndOffer(aNow);
}

void TSimClock::EndOffer(TSimTime aNow)
{
    m_Phase = TPhase::Result;
    m_PhaseEnds = aNow + m_Timings.ResultMs;
}
