/*
 * Wraps a single language table, loaded on first use from the quaymarket resources; both functions
 * forward to it.
 */
#include "marketlanguage.h"

#include "languagetable.h"

namespace MarketLanguage {

namespace {
const TLanguageTable& Tables()
{
    static const TLanguageTable tables(":/i18n/quaymarket_");
    return tables;
}
} // namespace

int Normalised(int aLanguage)
{
    return TLanguageTable::Normalised(aLanguage);
}

QString Text(int aLanguage, const char* aContext, const char* aSource)
{
    return Tables().Text(aLanguage, aContext, aSource);
}

} // namespace MarketLanguage
