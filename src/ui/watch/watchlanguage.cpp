/*
 * Hands each call on to one set of tables, read from the ":/i18n/quaywatch_" resources the first
 * time a text is asked for and kept for the rest of the run.
 */
#include "watchlanguage.h"

#include "languagetable.h"

namespace WatchLanguage {

namespace {
const TLanguageTable& Tables()
{
    static const TLanguageTable tables(":/i18n/quaywatch_");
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

bool HasText(int aLanguage, const char* aContext, const char* aSource)
{
    return Tables().HasText(aLanguage, aContext, aSource);
}

} // namespace WatchLanguage
