/*
 * Counts purchases against each rule's order and keeps one pending commitment per clock for
 * automatic buys still in flight. The rules come first, with their effective orders and matchers
 * kept index-aligned. Any change of rules, own purchases, firm purchases or day recounts
 * everything from zero; single additions are counted on top. Each purchase counts for at most one
 * own rule and one shared rule, and a firm purchase already held as an own one is skipped. Room
 * joins progress and commitments into what a rule may still buy on one lot.
 */
#include "orderbook.h"

#include "windows1252.h"

#include <algorithm>

namespace {

bool HallKnown(const TLotFacts& aLot)
{
    // A purchase with both hall names blank has lost its hall. It is keyed without one and matched
    // against rules for any hall.
    return !aLot.AuctionName.trimmed().isEmpty() || !aLot.AuctionShortName.trimmed().isEmpty();
}

} // namespace

TOrderPurchase OrderPurchaseOf(const TSaleRecord& aSale, int aRuleId)
{
    TOrderPurchase purchase;
    purchase.Time = aSale.Time;
    purchase.ClockNr = aSale.ClockNr;
    purchase.Reference = aSale.Reference;
    purchase.Price = aSale.Price;
    purchase.Boxes = aSale.Boxes;
    purchase.WeightTenths = aSale.WeightTenths;
    // The sale's Windows-1252 texts are converted in the order of the lot facts' fields: species,
    // size, quality, presentation, vessel, hall name, hall short name.
    purchase.Lot = {FromWindows1252(aSale.Species),      FromWindows1252(aSale.Size),
                    FromWindows1252(aSale.Quality),      FromWindows1252(aSale.Presentation),
                    FromWindows1252(aSale.Vessel),       FromWindows1252(aSale.AuctionName),
                    FromWindows1252(aSale.AuctionShortName)};
    purchase.LotNumber = aSale.LotNumber;
    purchase.RuleId = aRuleId;
    return purchase;
}

QByteArray OrderLotKey(const QString& aVessel, std::int32_t aLotNumber, const QDate& aDay)
{
    // A lot is its normalised vessel, lot number and day, e.g. "<vessel>|12|<yyyyMMdd>". Re-offers
    // of lot 12 on the same day share the key, so the per-lot caps see them together.
    return NormalisedText(aVessel).toUtf8() + '|' + QByteArray::number(aLotNumber) + '|'
           + aDay.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

QByteArray TOrderPurchase::LotKey() const
{
    if (LotNumber > 0)
        return OrderLotKey(Lot.Vessel, LotNumber, Time.date());
    // An older purchase without its lot number: its own lot, so it caps nothing it cannot prove.
    return "?|" + Reference + '|' + QByteArray::number(ClockNr) + '|' + Time.toString(Qt::ISODate).toLatin1();
}

QByteArray TOrderPurchase::Key() const
{
    // Hall, day and trimmed reference identify one purchase across the own and firm lists. This
    // key dedups firm purchases and finds firm copies of own ones.
    return NormalisedText(Lot.AuctionName).toUtf8() + '|' + Time.date().toString(Qt::ISODate).toLatin1() + '|'
           + Reference.trimmed();
}

namespace {

// An own purchase whose hall the order journal lost is known by its day, clock and reference.
QByteArray HalllessKey(const TOrderPurchase& aPurchase)
{
    // Without a hall, the clock number goes next to the day and reference.
    return aPurchase.Time.date().toString(Qt::ISODate).toLatin1() + '|' + QByteArray::number(aPurchase.ClockNr) + '|'
           + aPurchase.Reference.trimmed();
}

} // namespace

void TOrderBook::TOwnKeys::Insert(const TOrderPurchase& aPurchase)
{
    if (HallKnown(aPurchase.Lot))
        Full.insert(aPurchase.Key());
    else
        Hallless.insert(HalllessKey(aPurchase));
}

bool TOrderBook::TOwnKeys::Holds(const TOrderPurchase& aPurchase) const
{
    // The hallless key is only built when some own purchase lacks its hall. A firm copy with a
    // hall can then still be recognised by day, clock and reference.
    return Full.contains(aPurchase.Key()) || (!Hallless.isEmpty() && Hallless.contains(HalllessKey(aPurchase)));
}

int SharedRuleId(qint64 aOrderId)
{
    // For order id 7 this gives SharedRuleIdBase + 7. Non-negative ids stay within [base, 2·base).
    return SharedRuleIdBase + static_cast<int>(aOrderId % SharedRuleIdBase);
}

std::int64_t TOrderProgress::InUnit(TWatchOrder::TUnit aUnit) const
{
    switch (aUnit) {
    case TWatchOrder::TUnit::Kilograms: return WeightTenths;
    case TWatchOrder::TUnit::Lots: return Lots;
    case TWatchOrder::TUnit::Boxes: break;
    }
    // Boxes is the default unit, also for any value outside the three named ones.
    return Boxes;
}

std::int32_t TOrderProgress::AveragePrice() const
{
    if (WeightTenths <= 0)
        return 0;
    // Thousandths over tenths of a kilogram give hundredths per kilogram, rounded half up. For
    // example, Spent 12345 and WeightTenths 10 give (12345 + 5) / 10 = 1235.
    return static_cast<std::int32_t>((Spent + WeightTenths / 2) / WeightTenths);
}

std::int64_t OrderedInUnit(const TWatchOrder& aOrder)
{
    // Kilogram orders are entered in whole kilograms and counted in tenths, so a Total of 50
    // becomes 500.
    return aOrder.Unit == TWatchOrder::TUnit::Kilograms ? std::int64_t(aOrder.Total) * 10 : aOrder.Total;
}

void TOrderBook::SetRules(const QList<TWatchRule>& aRules)
{
    mRules = aRules;
    mOrders.clear();
    mMatchers.clear();
    // RuleIn, CountFor and Room use one index into mRules, mOrders and mMatchers alike, so the
    // three are rebuilt together.
    for (const TWatchRule& rule : aRules) {
        mOrders.push_back(EffectiveOrder(rule));
        mMatchers.emplace_back(rule);
    }
    Recount();
}

void TOrderBook::SetPurchases(QList<TOrderPurchase> aPurchases)
{
    mPurchases = std::move(aPurchases);
    mOwnKeys = {};
    for (const TOrderPurchase& purchase : std::as_const(mPurchases))
        mOwnKeys.Insert(purchase);
    // A readable list lifts the unreadable state that SetPurchasesUnreadable set.
    mUnreadable = false;
    Recount();
}

void TOrderBook::SetFirmPurchases(QList<TOrderPurchase> aPurchases)
{
    mFirmPurchases.clear();
    mFirmKeys.clear();
    for (TOrderPurchase& purchase : aPurchases) {
        // The first copy of a key is kept. Recount then skips those copies that an own purchase
        // holds.
        if (!mFirmKeys.contains(purchase.Key())) {
            mFirmKeys.insert(purchase.Key());
            mFirmPurchases.append(std::move(purchase));
        }
    }
    Recount();
}

void TOrderBook::AddFirmPurchases(const QList<TOrderPurchase>& aPurchases)
{
    for (const TOrderPurchase& purchase : aPurchases) {
        const QByteArray key = purchase.Key();
        if (mFirmKeys.contains(key))
            continue;
        mFirmKeys.insert(key);
        mFirmPurchases.append(purchase);
        // Counted incrementally for the shared orders only, with aOwn false. There is no recount.
        if (!mOwnKeys.Holds(purchase))
            Count(purchase, false);
    }
}

void TOrderBook::SetPurchasesUnreadable()
{
    mPurchases.clear();
    mOwnKeys = {};
    // With no own purchases known, Room reports PurchasesUnknown for every rule.
    mUnreadable = true;
    Recount();
}

void TOrderBook::Clear()
{
    mUnreadable = false;
    mPurchases.clear();
    mOwnKeys = {};
    // Commitments go too, but rules and firm purchases stay.
    mCommitments.fill(std::nullopt);
    Recount();
}

void TOrderBook::SetToday(const QDate& aToday)
{
    // A new day recounts, because which orders cover a purchase and what was auto-spent today both
    // depend on mToday.
    if (aToday == mToday)
        return;
    mToday = aToday;
    Recount();
}

void TOrderBook::Add(const TOrderPurchase& aPurchase)
{
    mPurchases.append(aPurchase);
    mOwnKeys.Insert(aPurchase);
    // The firm copy may already count this purchase, matched by full key or, for a hallless
    // purchase, by day, clock and reference. A recount lets Holds drop that copy. Otherwise the
    // purchase is counted on top.
    if (!mFirmPurchases.isEmpty() && (mFirmKeys.contains(aPurchase.Key()) || !HallKnown(aPurchase.Lot)))
        Recount(); // the server's copy came first and counts already: this one takes its place
    else
        Count(aPurchase, true);
}

int TOrderBook::RuleFor(const TOrderPurchase& aPurchase) const
{
    const int own = RuleIn(aPurchase, false);
    return own >= 0 ? own : RuleIn(aPurchase, true);
}

int TOrderBook::RuleIn(const TOrderPurchase& aPurchase, bool aShared) const
{
    const QDate day = aPurchase.Time.date();
    // A rule counts a purchase only when it has an effective order that covers the purchase's day
    // as seen from today.
    auto counts = [&](qsizetype aIndex) {
        const std::optional<TWatchOrder>& order = mOrders[static_cast<std::size_t>(aIndex)];
        return order && OrderCovers(*order, day, mToday);
    };
    // An automatic buy counts for its rule. One for a shared order counts for none of the desk's
    // own rules; the shared orders match any other purchase alike on every desk, whatever the
    // buying desk's own rules made of it.
    const bool forShared = IsSharedRuleId(aPurchase.RuleId);
    // An automatic buy of this pass's kind counts only for its own rule, or for none when that
    // rule's order does not cover it. A rule id found in no rule falls through to matching.
    if (aPurchase.RuleId > 0 && forShared == aShared) {
        for (qsizetype i = 0; i < mRules.size(); ++i) {
            if (mRules[i].Id == aPurchase.RuleId)
                return counts(i) ? static_cast<int>(i) : -1;
        }
    } else if (forShared) {
        // A shared order's automatic buy counts for no own rule.
        return -1;
    }
    const bool hallKnown = HallKnown(aPurchase.Lot);
    // The first active rule of the pass's kind whose order covers the purchase and whose matcher
    // fits wins, so rule order decides. Hallless purchases match whatever the hall.
    for (qsizetype i = 0; i < mRules.size(); ++i) {
        if (mRules[i].Shared != aShared || !mRules[i].Active || !counts(i))
            continue;
        const TRuleMatcher& matcher = mMatchers[static_cast<std::size_t>(i)];
        if (hallKnown ? matcher.Matches(aPurchase.Lot) : matcher.MatchesAnyHall(aPurchase.Lot))
            return static_cast<int>(i);
    }
    return -1;
}

void TOrderBook::Count(const TOrderPurchase& aPurchase, bool aOwn)
{
    const bool today = aPurchase.Time.date() == mToday;
    // Any own automatic purchase of today adds to the daily auto spend, whichever rule it counts
    // for.
    if (aOwn && aPurchase.RuleId > 0 && today)
        mAutoSpentToday += aPurchase.Cost();
    if (aOwn)
        CountFor(aPurchase, RuleIn(aPurchase, false), today);
    // Firm purchases only reach the shared pass. Their automatic buys are never listed as today's
    // own.
    CountFor(aPurchase, RuleIn(aPurchase, true), aOwn && today);
}

void TOrderBook::CountFor(const TOrderPurchase& aPurchase, int aIndex, bool aOwnToday)
{
    if (aIndex < 0)
        return;
    TOrderProgress& progress = mProgress[mRules[aIndex].Id];
    const QByteArray lot = aPurchase.LotKey();
    // Each distinct lot key adds one lot, and re-offers add only boxes. Negative boxes, weight or
    // cost count as zero.
    if (!progress.BoxesPerLot.contains(lot))
        ++progress.Lots;
    progress.BoxesPerLot[lot] += std::max(0, aPurchase.Boxes);
    progress.Boxes += std::max(0, aPurchase.Boxes);
    progress.WeightTenths += std::max<std::int64_t>(0, aPurchase.WeightTenths);
    progress.Spent += std::max<TThousandths>(0, aPurchase.Cost());
    if (aPurchase.RuleId == mRules[aIndex].Id && aOwnToday)
        progress.AutoBuysToday.append(aPurchase);
}

void TOrderBook::Recount()
{
    // The totals rebuild from zero: own purchases first, then firm ones that no own purchase
    // holds.
    mProgress.clear();
    mAutoSpentToday = 0;
    for (const TOrderPurchase& purchase : std::as_const(mPurchases))
        Count(purchase, true);
    for (const TOrderPurchase& purchase : std::as_const(mFirmPurchases)) {
        if (!mOwnKeys.Holds(purchase))
            Count(purchase, false);
    }
}

TOrderProgress TOrderBook::Progress(int aRuleId) const
{
    // A rule with no purchases gets a zeroed progress.
    return mProgress.value(aRuleId);
}

TOrderRoom TOrderBook::Room(int aRuleIndex, const QByteArray& aLotKey) const
{
    TOrderRoom room;
    // There is no order here, so the default room comes back: Remaining 0 with no flags set.
    if (aRuleIndex < 0 || aRuleIndex >= mRules.size() || !mOrders[static_cast<std::size_t>(aRuleIndex)])
        return room;
    const TWatchRule& rule = mRules[aRuleIndex];
    const TWatchOrder& order = *mOrders[static_cast<std::size_t>(aRuleIndex)];
    static const TOrderProgress none;
    const auto found = mProgress.constFind(rule.Id);
    const TOrderProgress& progress = found == mProgress.cend() ? none : *found;

    std::int64_t pending = 0;
    std::int64_t pendingOnLot = 0;
    bool lotPending = false;
    TThousandths pendingCost = 0;
    // Every in-flight buy of this rule counts against it. Under a lot order, a buy counts one lot
    // only if its lot has no purchase yet.
    for (const std::optional<TOrderCommitment>& commitment : mCommitments) {
        if (!commitment || commitment->RuleId != rule.Id)
            continue;
        const bool sameLot = commitment->LotKey == aLotKey;
        switch (order.Unit) {
        case TWatchOrder::TUnit::Boxes: pending += commitment->Boxes; break;
        case TWatchOrder::TUnit::Kilograms: pending += commitment->WeightTenths; break;
        case TWatchOrder::TUnit::Lots: pending += progress.BoxesPerLot.contains(commitment->LotKey) ? 0 : 1; break;
        }
        if (sameLot) {
            pendingOnLot += commitment->Boxes;
            lotPending = true;
        }
        pendingCost += commitment->Cost;
    }
    room.PurchasesUnknown = mUnreadable;
    room.Ended = OrderEnded(order, mToday);
    // For a box order of 100 with 60 bought and 15 pending, Remaining is 25.
    room.Remaining = OrderedInUnit(order) - progress.InUnit(order.Unit) - pending;
    const std::int64_t boughtOnLot = progress.BoxesPerLot.value(aLotKey, 0);
    if (order.Unit == TWatchOrder::TUnit::Lots)
        room.LotBought = lotPending || progress.BoxesPerLot.contains(aLotKey);
    if (rule.Amount && rule.Amount->Kind == TWatchAmount::TKind::Boxes)
        room.LotBoxesLeft = rule.Amount->Boxes - boughtOnLot - pendingOnLot;
    else if (rule.Amount && rule.Amount->Kind == TWatchAmount::TKind::WholeLot)
        room.LotBought = lotPending || progress.BoxesPerLot.contains(aLotKey);
    if (order.Budget)
        room.BudgetLeft = *order.Budget * 10 - progress.Spent - pendingCost;
    return room;
}

TThousandths TOrderBook::AutoSpentToday() const
{
    // Every in-flight commitment is added, whatever its rule.
    return mAutoSpentToday + Committed();
}

TThousandths TOrderBook::Committed() const
{
    TThousandths committed = 0;
    for (const std::optional<TOrderCommitment>& commitment : mCommitments) {
        if (commitment)
            committed += commitment->Cost;
    }
    return committed;
}

void TOrderBook::Commit(int aClockNr, const TOrderCommitment& aCommitment)
{
    // Each clock holds one commitment, so a new one replaces the last. Other clock numbers are
    // ignored.
    if (IsClockNr(aClockNr))
        mCommitments[static_cast<std::size_t>(aClockNr)] = aCommitment;
}

bool TOrderBook::Settle(int aClockNr, int* aRuleId)
{
    if (!IsClockNr(aClockNr))
        return false;
    std::optional<TOrderCommitment>& commitment = mCommitments[static_cast<std::size_t>(aClockNr)];
    if (!commitment)
        return false;
    // The rule id is written only when a commitment was there to drop, which is also when the
    // result is true.
    if (aRuleId != nullptr)
        *aRuleId = commitment->RuleId;
    commitment.reset();
    return true;
}

bool TOrderBook::HasCommitment(int aClockNr) const
{
    return IsClockNr(aClockNr) && mCommitments[static_cast<std::size_t>(aClockNr)].has_value();
}
