/*
 * Decides whether an armed watch rule buys on a clock, and if so how many boxes, for which
 * sub-buyer and at what cost. DecideAutoBuy walks fixed checks and stops at the first that fails;
 * the refusal reason goes in the verdict. AutoBuyReadiness feeds it a state in which the price
 * sits at the rule's limit, so the same checks tell whether the rule could buy. Helpers group the
 * reasons, give their English wording, and list the sub-buyers a clock offers.
 */
#include "autobuydecision.h"

#include "buyfeedback.h"
#include "delimitedtext.h"

#include <algorithm>

namespace {

int SubBuyerNumber(const QByteArray& aEntry)
{
    // Unparsable, zero and negative entries all give 0, which callers treat as no sub-buyer. For
    // example, " 12 " gives 12, and "-3" gives 0.
    bool ok = false;
    const int number = aEntry.trimmed().toInt(&ok);
    return ok && number > 0 ? number : 0;
}

} // namespace

TAutoBuyVerdict DecideAutoBuy(const TWatchRule& aRule, const TAutoBuyState& aState)
{
    TAutoBuyVerdict verdict;
    // The screen price is set before any check, so every refusal still carries it.
    verdict.Price = aState.PriceOnScreen;
    // Each refusal returns a copy of the verdict as filled so far. Refusals after the box count
    // also carry Boxes and Cost.
    auto refuse = [&verdict](TAutoBuyReason aReason) {
        verdict.Reason = aReason;
        return verdict;
    };
    // Ordered from the buyer's own choices to the clock's state, so the reason shown is the one
    // he can act on first.
    if (!IsArmable(aRule))
        return refuse(TAutoBuyReason::NotArmed);
    if (aState.Disarmed)
        return refuse(TAutoBuyReason::Disarmed);
    if (!aState.LoggedIn)
        return refuse(TAutoBuyReason::NotLoggedIn);
    if (!aState.InFrame)
        return refuse(TAutoBuyReason::NotInFrame);
    if (!aState.ClockRunning)
        return refuse(TAutoBuyReason::NotRunning);
    // Without a check identity there is no telling that the lot is still the one that matched.
    if (aState.CheckIDAtMatch.isEmpty() || aState.CheckIDAtMatch != aState.CheckIDNow)
        return refuse(TAutoBuyReason::LotChanged);
    if (aState.BuyLocked)
        return refuse(TAutoBuyReason::AlreadyBought);
    if (aState.PriceOnScreen <= 0)
        return refuse(TAutoBuyReason::NoPrice);
    if (aState.PriceOnScreen > *aRule.LimitPrice)
        return refuse(TAutoBuyReason::AboveLimit);
    // The rule's own sub-buyer wins over the frame's. Either way, it must be one the clock offers.
    const int subBuyer = aRule.SubBuyer.value_or(aState.FrameSubBuyer);
    if (subBuyer <= 0 || !aState.OfferedSubBuyers.contains(subBuyer))
        return refuse(TAutoBuyReason::NoSubBuyer);

    // How much the order still takes of this lot, then what that costs.
    const TWatchOrder order = *EffectiveOrder(aRule);
    const TOrderRoom& room = aState.Room;
    if (room.PurchasesUnknown)
        return refuse(TAutoBuyReason::PurchasesUnknown);
    if (room.Ended)
        return refuse(TAutoBuyReason::OrderEnded);
    if (room.Remaining <= 0)
        return refuse(TAutoBuyReason::OrderFilled);
    if (room.LotBought || (room.LotBoxesLeft && *room.LotBoxesLeft <= 0))
        return refuse(TAutoBuyReason::LotCapReached);
    const std::int64_t boxWeight = aState.BoxWeightTenths;
    if (aState.LotBoxes <= 0 || boxWeight <= 0)
        return refuse(TAutoBuyReason::NoLotWeight);
    const bool wholeLot =
        order.Unit == TWatchOrder::TUnit::Lots || (aRule.Amount && aRule.Amount->Kind == TWatchAmount::TKind::WholeLot);
    std::int64_t fit = aState.LotBoxes; // a whole-lot order takes any lot
    // Box orders take their remainder directly. Kilogram remainders and box weights are both in
    // tenths. For example, 125 left with 50-tenth boxes gives (125+49)/50 = 3 boxes when the last
    // box may pass the order, and 125/50 = 2 when it may not. Lot orders keep the whole lot's box
    // count.
    if (order.Unit == TWatchOrder::TUnit::Boxes)
        fit = room.Remaining;
    else if (order.Unit == TWatchOrder::TUnit::Kilograms)
        fit = order.LastBoxMayPass ? (room.Remaining + boxWeight - 1) / boxWeight : room.Remaining / boxWeight;
    // For example, 30 tenths left with 50-tenth boxes and no passing gives 0, which counts as
    // filled.
    if (fit <= 0)
        return refuse(TAutoBuyReason::OrderFilled); // less than one box remains
    std::int64_t boxes = 0;
    if (wholeLot) {
        // A whole-lot buy cannot be trimmed, so a lot bigger than the order's room is refused
        // instead of part-bought.
        if (aState.LotBoxes > fit)
            return refuse(TAutoBuyReason::LotTooLarge);
        boxes = aState.LotBoxes;
    } else {
        // A partial buy is capped by the order's room, the lot's boxes, MaxKeyBoxes, and the
        // order's share left of this lot.
        boxes = std::min<std::int64_t>({fit, aState.LotBoxes, MaxKeyBoxes, room.LotBoxesLeft.value_or(MaxKeyBoxes)});
    }
    // Hundredths times tenths gives thousandths. For example, a price of 415 for 3 boxes of 50
    // tenths costs 415*3*50 = 62250.
    const TThousandths cost = std::int64_t(aState.PriceOnScreen) * boxes * boxWeight;
    verdict.Boxes = static_cast<int>(boxes);
    verdict.Cost = cost;
    // The money checks come after Boxes and Cost are set, so a refusal shows what the buy would
    // have cost.
    if (!aState.Credit)
        return refuse(TAutoBuyReason::CreditUnknown);
    if (cost > *aState.Credit)
        return refuse(TAutoBuyReason::NoCredit);
    if (room.BudgetLeft && cost > *room.BudgetLeft)
        return refuse(TAutoBuyReason::BudgetSpent);
    if (aState.DailyBudgetLeft && cost > *aState.DailyBudgetLeft)
        return refuse(TAutoBuyReason::DailyBudgetSpent);

    // A busy current clock is checked last. A buy on another clock sets MakeCurrent, so the caller
    // switches clocks first.
    if (!aState.IsCurrentClock && aState.CurrentClockRunning)
        return refuse(TAutoBuyReason::CurrentClockBusy);
    verdict.Reason = TAutoBuyReason::Buy;
    // A whole-lot buy sends EntireLot instead of the box count.
    verdict.Amount = wholeLot ? EntireLot : static_cast<int>(boxes);
    verdict.SubBuyer = subBuyer;
    verdict.MakeCurrent = !aState.IsCurrentClock;
    return verdict;
}

TAutoBuyVerdict AutoBuyReadiness(const TWatchRule& aRule, TAutoBuyState aState)
{
    // The clock is assumed running with the price at the limit, as current with no other clock
    // busy and not yet bought. Only rule, order, money and sub-buyer checks can then refuse.
    aState.ClockRunning = true;
    aState.PriceOnScreen = aRule.LimitPrice.value_or(0);
    // A non-empty identity is put in when none is known, so the lot-identity check cannot refuse a
    // readiness query.
    if (aState.CheckIDAtMatch.isEmpty())
        aState.CheckIDAtMatch = "?";
    aState.CheckIDNow = aState.CheckIDAtMatch;
    aState.BuyLocked = false;
    aState.IsCurrentClock = true;
    aState.CurrentClockRunning = false;
    return DecideAutoBuy(aRule, aState);
}

bool IsOrderOrMoneyReason(TAutoBuyReason aReason)
{
    // True exactly for the reasons produced by the order-room and money checks of DecideAutoBuy.
    switch (aReason) {
    case TAutoBuyReason::PurchasesUnknown:
    case TAutoBuyReason::OrderEnded:
    case TAutoBuyReason::OrderFilled:
    case TAutoBuyReason::LotCapReached:
    case TAutoBuyReason::LotTooLarge:
    case TAutoBuyReason::NoLotWeight:
    case TAutoBuyReason::CreditUnknown:
    case TAutoBuyReason::NoCredit:
    case TAutoBuyReason::BudgetSpent:
    case TAutoBuyReason::DailyBudgetSpent: return true;
    default: return false;
    }
}

const char* AutoBuyReasonText(TAutoBuyReason aReason)
{
    // Untranslated English wording. A value outside the switch gives "?".
    switch (aReason) {
    case TAutoBuyReason::Buy: return "buys";
    case TAutoBuyReason::NotArmed: return "rule not armed";
    case TAutoBuyReason::Disarmed: return "auto-buy disarmed";
    case TAutoBuyReason::NotLoggedIn: return "not logged in";
    case TAutoBuyReason::NotInFrame: return "clock not in a frame";
    case TAutoBuyReason::NotRunning: return "clock not running";
    case TAutoBuyReason::NoPrice: return "no price on screen";
    case TAutoBuyReason::AboveLimit: return "price above the limit";
    case TAutoBuyReason::AlreadyBought: return "this start already has its buy";
    case TAutoBuyReason::LotChanged: return "the lot changed since it matched";
    case TAutoBuyReason::NoSubBuyer: return "no sub-buyer the clock allows";
    case TAutoBuyReason::CurrentClockBusy: return "another clock's price is running";
    case TAutoBuyReason::PurchasesUnknown: return "the purchase file could not be read";
    case TAutoBuyReason::OrderEnded: return "the order's period has ended";
    case TAutoBuyReason::OrderFilled: return "the order is filled";
    case TAutoBuyReason::LotCapReached: return "the order's share of this lot is bought";
    case TAutoBuyReason::LotTooLarge: return "the whole lot is more than the order's remainder";
    case TAutoBuyReason::NoLotWeight: return "the lot's boxes or box weight are unknown";
    case TAutoBuyReason::CreditUnknown: return "no credit reported yet";
    case TAutoBuyReason::NoCredit: return "the buy costs more than the available credit";
    case TAutoBuyReason::BudgetSpent: return "the buy costs more than the rule's budget left";
    case TAutoBuyReason::DailyBudgetSpent: return "the buy costs more than the daily auto-buy budget left";
    }
    return "?";
}

QList<int> OfferedSubBuyers(const TClockInfo& aClock)
{
    QList<int> offered;
    // The clock's own buyer number comes first. Subnumbers entries follow in their order, skipping
    // entries containing '(', unreadable ones and repeats. For example, own "7" with entries "7",
    // "12" gives [7, 12].
    if (const int own = SubBuyerNumber(aClock.BuyerID); own > 0)
        offered.append(own);
    for (const QByteArray& entry : ReadDelimitedText(aClock.Subnumbers)) {
        if (entry.contains('('))
            continue;
        if (const int number = SubBuyerNumber(entry); number > 0 && !offered.contains(number))
            offered.append(number);
    }
    return offered;
}
