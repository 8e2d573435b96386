#include "watchtexts.h"

#include "autobuydecision.h"
#include "watchlanguage.h"
#include "watchrulefile.h"

namespace {

constexpr char Context[] = "WatchAlert";

QString T(int aLanguage, const char* aSource)
{
    return WatchLanguage::Text(aLanguage, Context, aSource);
}

} // namespace

QString WatchAlertText(const TWatchAlert& aAlert, int aLanguage)
{
    QString text = aAlert.LotText + QStringLiteral(" - ")
                   + T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "clock %1")).arg(aAlert.ClockNr);
    if (!aAlert.AuctionName.trimmed().isEmpty())
        text += QStringLiteral(", ") + aAlert.AuctionName.trimmed();
    if (aAlert.LimitPrice)
        text += QStringLiteral(" - ") + T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "limit %1")).arg(PriceText(*aAlert.LimitPrice));
    if (aAlert.Kind == TWatchAlert::TKind::Coming)
        text = T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "Next: %1")).arg(text);
    return text;
}

QString ArmedLimitText(std::int32_t aLimit)
{
    return QStringLiteral("AUTO ") + PriceText(aLimit);
}

QString AutoBuyBoughtText(const TAutoBuyRecord& aRecord, int aLanguage)
{
    const QString amount = aRecord.Amount < 0 ? T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the whole lot"))
                                              : T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "%1 box(es)")).arg(aRecord.Amount);
    return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "Auto-buy \"%1\" bought %2 at %3 on clock %4"))
        .arg(aRecord.RuleName, amount, PriceText(aRecord.Price))
        .arg(aRecord.ClockNr);
}

QString AutoBuyRefusalText(TAutoBuyReason aReason, const QString& aRuleName, int aLanguage)
{
    const char* why = nullptr;
    switch (aReason) {
    case TAutoBuyReason::NoSubBuyer: why = QT_TRANSLATE_NOOP("WatchAlert", "no sub-buyer chosen"); break;
    case TAutoBuyReason::CurrentClockBusy: why = QT_TRANSLATE_NOOP("WatchAlert", "another clock is running"); break;
    case TAutoBuyReason::LotChanged: why = QT_TRANSLATE_NOOP("WatchAlert", "the lot changed"); break;
    case TAutoBuyReason::NotLoggedIn: why = QT_TRANSLATE_NOOP("WatchAlert", "not logged in"); break;
    default: why = QT_TRANSLATE_NOOP("WatchAlert", "not possible now"); break;
    }
    return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "Auto-buy \"%1\" did not buy: %2")).arg(aRuleName, T(aLanguage, why));
}

QString WatchProblemText(const TWatchProblem& aProblem, int aLanguage)
{
    using K = TWatchProblem::TKind;
    switch (aProblem.Kind) {
    case K::None: return {};
    case K::NotRead: return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the file cannot be read"));
    case K::BinaryData: return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the file holds binary data"));
    case K::NoCount:
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the number of rules (Rules= under [WATCH]) is missing"));
    case K::TooManyRules:
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the file holds %1 rules; at most %2 are read"))
            .arg(aProblem.Count)
            .arg(aProblem.Value);
    case K::MissingRule: return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "rule [%1] is missing")).arg(aProblem.Section);
    case K::LimitNoPrice:
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the limit \"%2\" of rule [%1] is no price"))
            .arg(aProblem.Section, aProblem.Value);
    case K::AmountNoBoxes:
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the amount of rule [%1] is neither a number of boxes nor ALL"))
            .arg(aProblem.Section);
    case K::SubBuyerNoNumber:
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "the sub-buyer of rule [%1] is no number")).arg(aProblem.Section);
    case K::SwitchNotZeroOne:
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "AutoBuy= or Active= of rule [%1] is not 0 or 1"))
            .arg(aProblem.Section);
    case K::Other: break;
    }
    return aProblem.Detail; // a problem that has no words of its own yet: as the file layer put it
}

QString WatchLoadProblemText(const TWatchLoadResult& aResult, int aLanguage)
{
    if (aResult.Problem.isEmpty() && aResult.Reason.IsNone())
        return {};
    const QString why = aResult.Reason.IsNone() ? aResult.Problem : WatchProblemText(aResult.Reason, aLanguage);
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
