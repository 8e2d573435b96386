#include "autobuyer.h"

#include "autobuyarming.h"
#include "windows1252.h"

#include <cmath>

Q_LOGGING_CATEGORY(lcAutoBuy, "quay.watch.autobuy")

namespace {

// Refusals worth telling the buyer at the moment his limit was reached: the ones he can mend.
// A filled order, a lot it already has and an ended period are shown on the frame's mark.
bool IsWorthTelling(TAutoBuyReason aReason)
{
    switch (aReason) {
    case TAutoBuyReason::NoSubBuyer:
    case TAutoBuyReason::CurrentClockBusy:
    case TAutoBuyReason::NotLoggedIn:
    case TAutoBuyReason::LotChanged:
    case TAutoBuyReason::LotTooLarge:
    case TAutoBuyReason::NoLotWeight:
    case TAutoBuyReason::CreditUnknown:
    case TAutoBuyReason::NoCredit:
    case TAutoBuyReason::BudgetSpent:
    case TAutoBuyReason::DailyBudgetSpent: return true;
    default: return false;
    }
}

} // namespace

TAutoBuyer::TAutoBuyer(IAutoBuyHost& aHost, const TAutoBuyArming& aArming, QObject* aParent)
    : QObject(aParent), mHost(aHost), mArming(aArming)
{
}

void TAutoBuyer::SetRules(const QList<TWatchRule>& aRules)
{
    // Matches name rules by position: a changed list forgets them. Purchases stay and are
    // counted again for the new rules.
    mRules = aRules;
    QList<TWatchRule> armable;
    mArmableIndex.clear();
    for (qsizetype i = 0; i < aRules.size(); ++i) {
        if (IsArmable(aRules[i])) {
            armable.append(aRules[i]);
            mArmableIndex.append(static_cast<int>(i));
        }
    }
    mArmable = TWatchRuleSet(armable);
    mBook.SetRules(aRules);
    mMatches.fill(TMatch{});
    emit OrdersChanged();
}

void TAutoBuyer::SetPurchases(QList<TOrderPurchase> aPurchases)
{
    mBook.SetToday(mHost.Now().date());
    mBook.SetPurchases(std::move(aPurchases));
    emit OrdersChanged();
}

void TAutoBuyer::SetFirmPurchases(const QList<TOrderPurchase>& aPurchases)
{
    mBook.SetToday(mHost.Now().date());
    mBook.SetFirmPurchases(aPurchases);
    emit OrdersChanged();
}

void TAutoBuyer::AddFirmPurchases(const QList<TOrderPurchase>& aPurchases)
{
    mBook.SetToday(mHost.Now().date());
    mBook.AddFirmPurchases(aPurchases);
    emit OrdersChanged();
}

void TAutoBuyer::SetPurchasesUnreadable()
{
    mBook.SetPurchasesUnreadable();
    emit OrdersChanged();
}

void TAutoBuyer::Reset()
{
    mMatches.fill(TMatch{});
    mBook.Clear();
    emit OrdersChanged();
}

const TOrderBook& TAutoBuyer::BookToday()
{
    mBook.SetToday(mHost.Now().date());
    return mBook;
}

int TAutoBuyer::ArmedRuleOn(const TClockInfo& aClock) const
{
    if (!IsClockNr(aClock.ClockNr) || !mArming.IsArmed())
        return -1;
    const TMatch& match = mMatches[static_cast<std::size_t>(aClock.ClockNr)];
    return match.Rule >= 0 && match.CheckID == aClock.LotCheckID ? match.Rule : -1;
}

TAutoBuyVerdict TAutoBuyer::Readiness(const TClockInfo& aClock)
{
    const int rule = ArmedRuleOn(aClock);
    if (rule < 0)
        return {};
    mBook.SetToday(mHost.Now().date());
    TMatch& match = mMatches[static_cast<std::size_t>(aClock.ClockNr)];
    TAutoBuyState state = StateAt(aClock, match);
    return AutoBuyReadiness(mRules[rule], state);
}

void TAutoBuyer::LotAnnounced(const TClockInfo& aClock)
{
    if (!IsClockNr(aClock.ClockNr))
        return;
    TMatch& match = mMatches[static_cast<std::size_t>(aClock.ClockNr)];
    if (match.Rule >= 0 && match.CheckID == aClock.LotCheckID)
        return; // the same lot again (after a part sale): it keeps its state
    match = TMatch{};
    if (aClock.LotNumber < 1 || mArmable.Rules().isEmpty())
        return;
    const int armable = mArmable.FirstMatch(LotFactsOf(aClock));
    if (armable < 0)
        return;
    const QDate today = mHost.Now().date();
    mBook.SetToday(today);
    match.Rule = mArmableIndex[armable];
    match.CheckID = aClock.LotCheckID;
    match.LotKey = OrderLotKey(FromWindows1252(aClock.Vessel), aClock.LotNumber, today);
}

TAutoBuyState TAutoBuyer::StateAt(const TClockInfo& aClock, TMatch& aMatch)
{
    // The book's day was set when the lot was announced: reading the wall clock costs more than
    // the rest of a price step.
    TAutoBuyState state;
    state.LoggedIn = mHost.IsLoggedIn();
    state.InFrame = mHost.IsClockInFrame(aClock.ClockNr);
    state.Disarmed = !mArming.IsArmed();
    state.ClockRunning = true; // a price step is the run going
    state.PriceOnScreen = aClock.CurrentPrice;
    state.CheckIDAtMatch = aMatch.CheckID;
    state.CheckIDNow = aClock.LotCheckID;
    state.BuyLocked = aClock.BuyLocked;
    const int current = mHost.CurrentClock();
    state.IsCurrentClock = current == aClock.ClockNr;
    state.CurrentClockRunning = !state.IsCurrentClock && current > 0 && mHost.IsPriceRunning(current);
    state.FrameSubBuyer = mHost.FrameSubBuyer(aClock.ClockNr);
    if (aMatch.BuyerID != aClock.BuyerID.Text() || aMatch.Subnumbers != aClock.Subnumbers.Text()
        || (aMatch.Offered.isEmpty() && !aClock.BuyerID.IsEmpty())) {
        aMatch.BuyerID = aClock.BuyerID.Text();
        aMatch.Subnumbers = aClock.Subnumbers.Text();
        aMatch.Offered = OfferedSubBuyers(aClock);
    }
    state.OfferedSubBuyers = aMatch.Offered;
    state.LotBoxes = aClock.BoxesToSell;
    state.BoxWeightTenths = static_cast<int>(std::llround(aClock.Weight * 10.0));
    state.Room = mBook.Room(aMatch.Rule, aMatch.LotKey);
    // The reported credit does not yet hold the buys still on their way.
    if (const std::optional<double> credit = mHost.AvailableCredit())
        state.Credit = std::llround(*credit * 1000.0) - mBook.Committed();
    if (const std::optional<std::int64_t> budget = mHost.DailyAutoBuyBudget())
        state.DailyBudgetLeft = *budget * 10 - mBook.AutoSpentToday();
    return state;
}

void TAutoBuyer::PriceTicked(const TClockInfo& aClock)
{
    if (!IsClockNr(aClock.ClockNr))
        return;
    TMatch& match = mMatches[static_cast<std::size_t>(aClock.ClockNr)];
    if (match.Rule < 0 || match.Done || !mArming.IsArmed())
        return;
    const TWatchRule& rule = mRules[match.Rule];
    if (aClock.CurrentPrice > rule.LimitPrice.value_or(0))
        return; // the common case, kept cheap: most ticks are above the limit

    const TAutoBuyState state = StateAt(aClock, match);
    const TAutoBuyVerdict verdict = DecideAutoBuy(rule, state);
    if (!verdict.Buys()) {
        if (IsOrderOrMoneyReason(verdict.Reason)) {
            // The price may still fall into the credit or the budget: told once, tried again.
            if (match.Told != verdict.Reason && IsWorthTelling(verdict.Reason)) {
                match.Told = verdict.Reason;
                TellNotBought(aClock, rule.Name, verdict);
            }
            return;
        }
        if (IsWorthTelling(verdict.Reason)) {
            match.Done = true;
            TellNotBought(aClock, rule.Name, verdict);
        }
        return;
    }
    // Settled before the host is called: whatever the buy does in return cannot buy twice. The
    // commitment, made as soon as the buy is out, holds the order and the credit until the sale
    // or the next start settles it; the host answers nothing back from inside the buy.
    match.Done = true;
    const int currentBefore = mHost.CurrentClock();
    if (!mHost.BuyNow(aClock.ClockNr, verdict.SubBuyer, verdict.Amount)) {
        qCWarning(lcAutoBuy).noquote() << "auto-buy rule" << rule.Name << "clock" << aClock.ClockNr
                                       << "at" << verdict.Price << ": the buy was not sent";
        emit NotBought(aClock.ClockNr, rule.Name, TAutoBuyReason::AlreadyBought);
        return;
    }
    mBook.Commit(aClock.ClockNr, {rule.Id, match.LotKey, verdict.Boxes,
                                  std::int64_t(verdict.Boxes) * state.BoxWeightTenths, verdict.Cost});
    TAutoBuyRecord record{aClock.ClockNr, rule.Name, aClock.LotCheckID, verdict.Price, verdict.Amount,
                          verdict.SubBuyer, rule.Id, verdict.Boxes, 0};
    record.Remaining = mBook.Room(match.Rule, match.LotKey).Remaining;
    record.Unit = static_cast<int>(EffectiveOrder(rule)->Unit);
    if (verdict.MakeCurrent && currentBefore > 0 && currentBefore != aClock.ClockNr)
        record.TookClockFrom = currentBefore;
    // Written from the event loop a moment later: a log line costs more than the buy itself, and
    // the next price step of another clock must not wait for it either.
    QMetaObject::invokeMethod(
        this,
        [record, lot = aClock.LotNumber] {
            qCInfo(lcAutoBuy).noquote() << "auto-buy rule" << record.RuleName << "clock" << record.ClockNr << "lot"
                                        << lot << FromWindows1252(record.CheckID) << "price" << record.Price
                                        << "amount" << record.Amount << "sub-buyer" << record.SubBuyer
                                        << "order remaining" << record.Remaining;
        },
        Qt::QueuedConnection);
    emit Bought(record);
    emit OrdersChanged();
}

void TAutoBuyer::TellNotBought(const TClockInfo& aClock, const QString& aRuleName, const TAutoBuyVerdict& aVerdict)
{
    // The audit trail's line is written from the event loop: a file write has no place between
    // two price steps.
    QMetaObject::invokeMethod(
        this,
        [aRuleName, clock = aClock.ClockNr, lot = aClock.LotNumber, price = aVerdict.Price, reason = aVerdict.Reason,
         cost = aVerdict.Cost] {
            qCInfo(lcAutoBuy).noquote() << "auto-buy rule" << aRuleName << "clock" << clock << "lot" << lot << "at"
                                        << price << "did not buy:" << AutoBuyReasonText(reason)
                                        << (cost > 0 ? QStringLiteral("(the buy would cost %1.%2)")
                                                           .arg(cost / 1000)
                                                           .arg((cost % 1000) / 10, 2, 10, QLatin1Char('0'))
                                                     : QString());
        },
        Qt::QueuedConnection);
    emit NotBought(aClock.ClockNr, aRuleName, aVerdict.Reason);
}

void TAutoBuyer::ClockStarted(const TClockInfo& aClock)
{
    // A new run of the clock: a buy sent in the last one that brought no sale is over.
    if (IsClockNr(aClock.ClockNr) && mBook.Settle(aClock.ClockNr))
        Settled(aClock.ClockNr);
}

void TAutoBuyer::SaleSeen(const TSaleRecord& aSale)
{
    if (!IsClockNr(aSale.ClockNr) && !aSale.Own)
        return;
    int ruleId = 0;
    const bool wasAutomatic = mBook.Settle(aSale.ClockNr, &ruleId);
    if (aSale.Own) {
        const TOrderPurchase purchase = OrderPurchaseOf(aSale, wasAutomatic ? ruleId : 0);
        mBook.SetToday(mHost.Now().date());
        mBook.Add(purchase);
        emit PurchaseCounted(purchase);
    }
    if (wasAutomatic)
        Settled(aSale.ClockNr);
    else if (aSale.Own)
        emit OrdersChanged();
}

void TAutoBuyer::Settled(int aClockNr)
{
    mHost.AutoBuySettled(aClockNr);
    emit OrdersChanged();
}
