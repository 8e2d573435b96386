#include "autobuydecision.h"

#include "delimitedtext.h"

namespace {

int SubBuyerNumber(const QByteArray& aEntry)
{
    bool ok = false;
    const int number = aEntry.trimmed().toInt(&ok);
    return ok && number > 0 ? number : 0;
}

} // namespace

TAutoBuyVerdict DecideAutoBuy(const TWatchRule& aRule, const TAutoBuyState& aState)
{
    TAutoBuyVerdict verdict;
    verdict.Price = aState.PriceOnScreen;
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
    const int subBuyer = aRule.SubBuyer.value_or(aState.FrameSubBuyer);
    if (subBuyer <= 0 || !aState.OfferedSubBuyers.contains(subBuyer))
        return refuse(TAutoBuyReason::NoSubBuyer);
    if (!aState.IsCurrentClock && aState.CurrentClockRunning)
        return refuse(TAutoBuyReason::CurrentClockBusy);
    verdict.Reason = TAutoBuyReason::Buy;
    verdict.Amount = aRule.Amount->WireAmount();
    verdict.SubBuyer = subBuyer;
    verdict.MakeCurrent = !aState.IsCurrentClock;
    return verdict;
}

const char* AutoBuyReasonText(TAutoBuyReason aReason)
{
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
    }
    return "?";
}

QList<int> OfferedSubBuyers(const TClockInfo& aClock)
{
    QList<int> offered;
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
