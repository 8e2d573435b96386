#include "autobuyer.h"

#include "autobuyarming.h"
#include "windows1252.h"

Q_LOGGING_CATEGORY(lcAutoBuy, "quay.watch.autobuy")

namespace {

bool IsClockNr(int aClockNr)
{
    return aClockNr >= 1 && aClockNr <= MaxClockNr;
}

// Refusals worth telling the buyer at the moment his limit was reached: the ones he can mend.
bool WorthTelling(TAutoBuyReason aReason)
{
    switch (aReason) {
    case TAutoBuyReason::NoSubBuyer:
    case TAutoBuyReason::CurrentClockBusy:
    case TAutoBuyReason::NotLoggedIn:
    case TAutoBuyReason::LotChanged: return true;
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
    // Only rules that can buy are kept, so a match always names an armable rule; a changed list
    // forgets the matches, which named rules by position.
    QList<TWatchRule> armable;
    for (const TWatchRule& rule : aRules) {
        if (IsArmable(rule))
            armable.append(rule);
    }
    mRuleSet = TWatchRuleSet(armable);
    Reset();
}

void TAutoBuyer::Reset()
{
    mMatches.fill(TMatch{});
}

int TAutoBuyer::ArmedRuleOn(const TClockInfo& aClock) const
{
    if (!IsClockNr(aClock.ClockNr) || !mArming.IsArmed())
        return -1;
    const TMatch& match = mMatches[static_cast<std::size_t>(aClock.ClockNr)];
    return match.Rule >= 0 && match.CheckID == aClock.LotCheckID ? match.Rule : -1;
}

void TAutoBuyer::LotAnnounced(const TClockInfo& aClock)
{
    if (!IsClockNr(aClock.ClockNr))
        return;
    TMatch& match = mMatches[static_cast<std::size_t>(aClock.ClockNr)];
    if (match.Rule >= 0 && match.CheckID == aClock.LotCheckID)
        return; // the same lot again (after a part sale): it keeps its state
    match = TMatch{};
    if (aClock.LotNumber < 1 || mRuleSet.Rules().isEmpty())
        return;
    match.Rule = mRuleSet.FirstMatch(LotFactsOf(aClock));
    match.CheckID = aClock.LotCheckID;
}

void TAutoBuyer::PriceTicked(const TClockInfo& aClock)
{
    if (!IsClockNr(aClock.ClockNr))
        return;
    TMatch& match = mMatches[static_cast<std::size_t>(aClock.ClockNr)];
    if (match.Rule < 0 || match.Done || !mArming.IsArmed())
        return;
    const TWatchRule& rule = mRuleSet.Rules()[match.Rule];
    if (aClock.CurrentPrice > rule.LimitPrice.value_or(0))
        return; // the common case, kept cheap: most ticks are above the limit

    TAutoBuyState state;
    state.LoggedIn = mHost.IsLoggedIn();
    state.InFrame = mHost.IsClockInFrame(aClock.ClockNr);
    state.Disarmed = !mArming.IsArmed();
    state.ClockRunning = true; // a price step is the run going
    state.PriceOnScreen = aClock.CurrentPrice;
    state.CheckIDAtMatch = match.CheckID;
    state.CheckIDNow = aClock.LotCheckID;
    state.BuyLocked = aClock.BuyLocked;
    const int current = mHost.CurrentClock();
    state.IsCurrentClock = current == aClock.ClockNr;
    state.CurrentClockRunning = !state.IsCurrentClock && current > 0 && mHost.IsPriceRunning(current);
    state.FrameSubBuyer = mHost.FrameSubBuyer(aClock.ClockNr);
    state.OfferedSubBuyers = OfferedSubBuyers(aClock);

    const TAutoBuyVerdict verdict = DecideAutoBuy(rule, state);
    if (!verdict.Buys()) {
        if (WorthTelling(verdict.Reason)) {
            match.Done = true;
            qCInfo(lcAutoBuy).noquote() << "auto-buy rule" << rule.Name << "clock" << aClock.ClockNr
                                        << "did not buy:" << AutoBuyReasonText(verdict.Reason);
            emit NotBought(aClock.ClockNr, rule.Name, verdict.Reason);
        }
        return;
    }
    // Settled before the host is called: whatever the buy does in return cannot buy twice.
    match.Done = true;
    if (!mHost.BuyNow(aClock.ClockNr, verdict.SubBuyer, verdict.Amount)) {
        qCWarning(lcAutoBuy).noquote() << "auto-buy rule" << rule.Name << "clock" << aClock.ClockNr
                                       << "at" << verdict.Price << ": the buy was not sent";
        emit NotBought(aClock.ClockNr, rule.Name, TAutoBuyReason::AlreadyBought);
        return;
    }
    const TAutoBuyRecord record{aClock.ClockNr, rule.Name, aClock.LotCheckID, verdict.Price, verdict.Amount,
                                verdict.SubBuyer};
    // Written from the event loop a moment later: a log line costs more than the buy itself, and
    // the next price step of another clock must not wait for it either.
    QMetaObject::invokeMethod(
        this,
        [record, lot = aClock.LotNumber] {
            qCInfo(lcAutoBuy).noquote() << "auto-buy rule" << record.RuleName << "clock" << record.ClockNr << "lot"
                                        << lot << FromWindows1252(record.CheckID) << "price" << record.Price
                                        << "amount" << record.Amount << "sub-buyer" << record.SubBuyer;
        },
        Qt::QueuedConnection);
    emit Bought(record);
}
