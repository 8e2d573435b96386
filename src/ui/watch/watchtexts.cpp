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

QString WatchLoadProblemText(const TWatchLoadResult& aResult, int aLanguage)
{
    if (aResult.Problem.isEmpty())
        return {};
    if (aResult.MovedTo.isEmpty())
        return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "Your watch rules could not be read (%1). No rule watches "
                                                            "and nothing is bought automatically."))
            .arg(aResult.Problem);
    return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "Your watch rules could not be read (%1) and were kept aside as "
                                                        "%2. No rule watches and nothing is bought automatically."))
        .arg(aResult.Problem, aResult.MovedTo);
}

QString WatchLotsLikeThisText(int aLanguage)
{
    return T(aLanguage, QT_TRANSLATE_NOOP("WatchAlert", "Watch lots like this"));
}
