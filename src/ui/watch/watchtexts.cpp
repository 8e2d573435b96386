/*
 * Builds the watch list's user-facing sentences: alert lines, armed and not-ready marks for a
 * clock frame, auto-buy results and refusals, and rule-file problems. Each text is looked up in
 * the buyer's language under one translation context through the small T helper, with numbers and
 * names filled in by QString::arg. OrderAmountText formats an amount in an order's unit, and
 * OrderRemainingText builds on it. AutoBuyBoughtText reuses OrderRemainingText, and
 * WatchLoadProblemText reuses WatchProblemText, so a wording change in one shows up in the other.
 */
#include "watchtexts.h"

#include "autobuydecision.h"
#include "watchlanguage.h"
#include "watchrulefile.h"

namespace {

// Every text here is looked up under this context. It must match the context string written inside
// each QT_TRANSLATE_NOOP, or the extracted translations are never found.
constexpr char AlertContext[] = "WatchAlert";

// QT_TRANSLATE_NOOP only marks a literal for extraction and hands back the English source
// unchanged. The lookup in the chosen language happens here.
QString T(int aLanguage, const char* aSource)
{
    return WatchLanguage::Text(aLanguage, AlertContext, aSource);
}

// "6 bx", "12.5 kg", "1 lot(s)": aAmount in the order's unit (tenths for kilograms).
QString OrderAmountText(const TWatchOrder& aOrder, std::int64_t aAmount, int aLanguage)
{
    // Kilogram amounts come in tenths: 125 gives "12.5 kg", and 120 gives "12 kg" because a whole
    // number drops the decimal. Lots and boxes print the count as it is.
    switch (aOrder.Unit) {
    case TWatchOrder::TUnit::Kilograms:
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "%1 kg"))
            .arg(aAmount % 10 == 0 ? QString::number(aAmount / 10)
                                   : QString::asprintf("%lld.%lld", static_cast<long long>(aAmount / 10),
                                                       static_cast<long long>(aAmount % 10)));
    case TWatchOrder::TUnit::Lots: return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "%1 lot(s)")).arg(aAmount);
    // Boxes, and any unit value outside the switch, fall through to the box text below.
    case TWatchOrder::TUnit::Boxes: break;
    }
    return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "%1 bx")).arg(aAmount);
}

} // namespace

QString WatchAlertText(const TWatchAlert& aAlert, int aLanguage, const QString& aRemaining)
{
    // The alert line is built in pieces: lot, clock, then the auction name, limit and remaining
    // amount, each appended only when present.
    QString text = aAlert.LotText + QStringLiteral(" - ")
                   + T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "clock %1")).arg(aAlert.ClockNr);
    // A name of only spaces counts as absent, so no dangling ", " is added.
    if (!aAlert.AuctionName.trimmed().isEmpty())
        text += QStringLiteral(", ") + aAlert.AuctionName.trimmed();
    if (aAlert.LimitPrice)
        text += QStringLiteral(" - ") + T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "limit %1")).arg(PriceText(*aAlert.LimitPrice));
    if (!aRemaining.isEmpty())
        text += QStringLiteral(" - ") + aRemaining;
    // The "Next:" prefix wraps the whole line already built, so a coming lot reads "Next: <lot> -
    // clock 2 - ...".
    if (aAlert.Kind == TWatchAlert::TKind::Coming)
        text = T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "Next: %1")).arg(text);
    return text;
}

QString ArmedLimitText(std::int32_t aLimit, const QString& aRemaining)
{
    // "AUTO " is not passed through translation, unlike the other marks.
    QString text = QStringLiteral("AUTO ") + PriceText(aLimit);
    if (!aRemaining.isEmpty())
        text += QStringLiteral(" - ") + aRemaining;
    return text;
}

QString OrderRemainingText(const TWatchOrder& aOrder, std::int64_t aRemaining, int aLanguage, bool aShowOverfill)
{
    // A negative remainder means more was bought than ordered. The overfill text is shown only
    // when asked for, and otherwise falls to "order filled" below. For example, -2 boxes gives
    // "order overfilled by 2 bx".
    if (aRemaining < 0 && aShowOverfill)
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "order overfilled by %1"))
            .arg(OrderAmountText(aOrder, -aRemaining, aLanguage));
    // Zero and negative remainders both read as filled. Only a positive remainder reaches the
    // "left" text.
    if (aRemaining <= 0)
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "order filled"));
    return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "%1 left")).arg(OrderAmountText(aOrder, aRemaining, aLanguage));
}

// Only the reasons listed here have a frame mark. Any other reason returns an empty string, which
// the frame code takes as "nothing to say" and falls back to the rule's plain limit.
QString AutoBuyNotReadyText(TAutoBuyReason aReason, int aLanguage)
{
    const char* why = nullptr;
    switch (aReason) {
    case TAutoBuyReason::NoSubBuyer: why = QT_TRANSLATE_NOOP("WatchAlert", "AUTO: no buyer"); break;
    case TAutoBuyReason::OrderFilled: why = QT_TRANSLATE_NOOP("WatchAlert", "AUTO: order filled"); break;
    case TAutoBuyReason::OrderEnded: why = QT_TRANSLATE_NOOP("WatchAlert", "AUTO: order ended"); break;
    case TAutoBuyReason::LotCapReached: why = QT_TRANSLATE_NOOP("WatchAlert", "AUTO: lot already bought"); break;
    case TAutoBuyReason::LotTooLarge: why = QT_TRANSLATE_NOOP("WatchAlert", "AUTO: lot larger than the order"); break;
    case TAutoBuyReason::NoLotWeight: why = QT_TRANSLATE_NOOP("WatchAlert", "AUTO: lot weight unknown"); break;
    case TAutoBuyReason::CreditUnknown: why = QT_TRANSLATE_NOOP("WatchAlert", "AUTO: waiting for the credit"); break;
    case TAutoBuyReason::NoCredit: why = QT_TRANSLATE_NOOP("WatchAlert", "AUTO: no credit"); break;
    case TAutoBuyReason::BudgetSpent: why = QT_TRANSLATE_NOOP("WatchAlert", "AUTO: budget spent"); break;
    case TAutoBuyReason::DailyBudgetSpent: why = QT_TRANSLATE_NOOP("WatchAlert", "AUTO: daily budget spent"); break;
    case TAutoBuyReason::PurchasesUnknown: why = QT_TRANSLATE_NOOP("WatchAlert", "AUTO: purchases unreadable"); break;
    case TAutoBuyReason::NotLoggedIn: why = QT_TRANSLATE_NOOP("WatchAlert", "AUTO: not logged in"); break;
    default: return {};
    }
    return T(aLanguage, why);
}

QString AutoBuyBoughtText(const TAutoBuyRecord& aRecord, int aLanguage)
{
    // A negative record amount stands for buying the entire lot. Otherwise the number of boxes is
    // printed.
    const QString amount = aRecord.Amount < 0 ? T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the whole lot"))
                                              : T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "%1 box(es)")).arg(aRecord.Amount);
    // The three-argument arg fills %1 to %3 in a single pass. The clock number then fills %4, the
    // lowest marker left.
    QString text = T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "Auto-buy \"%1\" bought %2 at %3 on clock %4"))
                       .arg(aRecord.RuleName, amount, PriceText(aRecord.Price))
                       .arg(aRecord.ClockNr);
    // A default order carrying only the record's unit is enough here, since OrderRemainingText
    // reads nothing but the unit. It is called without the overfill flag, so a negative remainder
    // reads "order filled".
    TWatchOrder order;
    order.Unit = static_cast<TWatchOrder::TUnit>(aRecord.Unit);
    text += QStringLiteral(" - ") + OrderRemainingText(order, aRecord.Remaining, aLanguage);
    // A positive TookClockFrom means the buy made this clock current and another clock was set
    // aside; both numbers are named.
    if (aRecord.TookClockFrom > 0)
        text += QStringLiteral(" - ")
                + T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "clock %1 taken for the buy, clock %2 comes back"))
                      .arg(aRecord.ClockNr)
                      .arg(aRecord.TookClockFrom);
    return text;
}

QString AutoBuyRefusalText(TAutoBuyReason aReason, const QString& aRuleName, int aLanguage)
{
    const char* why = nullptr;
    switch (aReason) {
    case TAutoBuyReason::NoSubBuyer: why = QT_TRANSLATE_NOOP("WatchAlert", "no sub-buyer chosen"); break;
    case TAutoBuyReason::CurrentClockBusy: why = QT_TRANSLATE_NOOP("WatchAlert", "another clock is running"); break;
    case TAutoBuyReason::LotChanged: why = QT_TRANSLATE_NOOP("WatchAlert", "the lot changed"); break;
    case TAutoBuyReason::NotLoggedIn: why = QT_TRANSLATE_NOOP("WatchAlert", "not logged in"); break;
    case TAutoBuyReason::CreditUnknown: why = QT_TRANSLATE_NOOP("WatchAlert", "no credit reported yet"); break;
    case TAutoBuyReason::NoCredit: why = QT_TRANSLATE_NOOP("WatchAlert", "no credit"); break;
    case TAutoBuyReason::BudgetSpent: why = QT_TRANSLATE_NOOP("WatchAlert", "the rule's budget is spent"); break;
    case TAutoBuyReason::DailyBudgetSpent: why = QT_TRANSLATE_NOOP("WatchAlert", "the daily auto-buy budget is spent"); break;
    case TAutoBuyReason::LotTooLarge: why = QT_TRANSLATE_NOOP("WatchAlert", "the whole lot is more than the order's rest"); break;
    case TAutoBuyReason::NoLotWeight: why = QT_TRANSLATE_NOOP("WatchAlert", "the lot's weight is unknown"); break;
    // Reasons without their own wording still produce a refusal, with a generic cause.
    default: why = QT_TRANSLATE_NOOP("WatchAlert", "not possible now"); break;
    }
    // The rule name and the translated cause fill %1 and %2 in one pass.
    return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "Auto-buy \"%1\" did not buy: %2")).arg(aRuleName, T(aLanguage, why));
}

QString WatchProblemText(const TWatchProblem& aProblem, int aLanguage)
{
    using K = TWatchProblem::TKind;
    // Problems that carry a section name name the rule's section in brackets, so the buyer can
    // find it in the file.
    switch (aProblem.Kind) {
    case K::None: return {};
    case K::NotRead: return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the file cannot be read"));
    case K::BinaryData: return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the file holds binary data"));
    case K::NoCount:
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the number of rules (Rules= under [WATCH]) is missing"));
    case K::TooManyRules:
        // Count fills the number of rules found (%1) and Value fills the maximum read (%2).
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the file holds %1 rules; at most %2 are read"))
            .arg(aProblem.Count)
            .arg(aProblem.Value);
    case K::MissingRule: return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "rule [%1] is missing")).arg(aProblem.Section);
    case K::LimitNoPrice:
        // The markers are numbered by meaning, not position: Section always fills %1 even though
        // %2 comes first in the English.
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the limit \"%2\" of rule [%1] is no price"))
            .arg(aProblem.Section, aProblem.Value);
    case K::AmountNoBoxes:
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the amount of rule [%1] is neither a number of boxes nor ALL"))
            .arg(aProblem.Section);
    case K::NoOrder:
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the order of rule [%1] is no unit and total from 1 to 1000000"))
            .arg(aProblem.Section);
    case K::OrderFieldUnreadable:
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the period or the last-box switch of rule [%1] cannot be read"))
            .arg(aProblem.Section);
    case K::BudgetNoAmount:
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the budget \"%2\" of rule [%1] is no amount"))
            .arg(aProblem.Section, aProblem.Value);
    case K::SubBuyerNoNumber:
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the sub-buyer of rule [%1] is no number")).arg(aProblem.Section);
    case K::SwitchNotZeroOne:
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "AutoBuy= or Active= of rule [%1] is not 0 or 1"))
            .arg(aProblem.Section);
    case K::Other: break;
    }
    // Problem kinds without wording of their own, or any kind outside the switch, show Detail
    // exactly as the file layer wrote it, without translation.
    return aProblem.Detail; // a problem that has no words of its own yet: as the file layer put it
}

QString WatchLoadProblemText(const TWatchLoadResult& aResult, int aLanguage)
{
    // Empty means the file loaded, and callers then show nothing.
    if (aResult.Problem.isEmpty() && aResult.Reason.IsNone())
        return {};
    // A typed Reason wins and is worded in the buyer's language. Only when Reason is None is the
    // free-text Problem used as it is.
    const QString why = aResult.Reason.IsNone() ? aResult.Problem : WatchProblemText(aResult.Reason, aLanguage);
    // The second sentence also names where the unusable file was moved, when MovedTo says so.
    if (aResult.MovedTo.isEmpty())
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "Your watch rules could not be read (%1). No rule watches "
                                                            "and nothing is bought automatically."))
            .arg(why);
    return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "Your watch rules could not be read (%1) and were kept aside as "
                                                        "%2. No rule watches and nothing is bought automatically."))
        .arg(why, aResult.MovedTo);
}

QString WatchLotsLikeThisText(int aLanguage)
{
    return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "Watch lots like this"));
}
