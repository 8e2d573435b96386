/*
 * Turns today's going price for a lot into one translated line, or an empty text when the price is
 * empty.
 */
#include "goingpriceline.h"

#include "marketlanguage.h"
#include "markettable.h"

QString GoingPriceLine(const TGoingPrice& aPrice, int aLanguage)
{
    if (aPrice.IsEmpty())
        return {};
    constexpr char Context[] = "TGoingPriceLine";
    // Exactly one sale takes the singular wording; every other count takes the plural.
    const char* source = aPrice.Sales == 1
                             ? QT_TRANSLATE_NOOP("TGoingPriceLine", "Today: %1 sale, average %2, last %3 /kg")
                             : QT_TRANSLATE_NOOP("TGoingPriceLine", "Today: %1 sales, average %2, last %3 /kg");
    return MarketLanguage::Text(aLanguage, Context, source)
        .arg(QString::number(aPrice.Sales), FormatHundredths(aPrice.AveragePrice), FormatHundredths(aPrice.LastPrice));
}
