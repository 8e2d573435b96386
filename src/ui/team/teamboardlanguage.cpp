/*
 * Keeps one language table for the view's own resource prefix, built on first use and shared by
 * every lookup, and passes lookups and normalising through to it.
 */
#include "teamboardlanguage.h"

#include "languagetable.h"

namespace TeamBoardLanguage {

namespace {
const TLanguageTable& Tables()
{
    static const TLanguageTable tables(":/i18n/quayteamboard_");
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

} // namespace TeamBoardLanguage
