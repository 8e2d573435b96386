/*
 * Gives the purchases captions from one translation table, built on first use and shared by every
 * window, and maps a language index to the QLocale that Qt's own widgets use for their names.
 * Indexes other than Dutch and English fall to Portuguese.
 */
#include "purchaseslanguage.h"

#include "languagetable.h"
#include "clockcommon.h"

#include <QLocale>

namespace PurchasesLanguage {

namespace {
const TLanguageTable& Tables()
{
    // A function-local static: built on the first call, with thread-safe initialisation, and
    // shared by every caller after that.
    static const TLanguageTable tables(":/i18n/quaypurchases_");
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

QLocale Locale(int aLanguage)
{
    switch (Normalised(aLanguage)) {
    case LanguageIndex::Dutch: return QLocale(QLocale::Dutch, QLocale::Netherlands);
    case LanguageIndex::English: return QLocale(QLocale::English, QLocale::UnitedKingdom);
    default: return QLocale(QLocale::Portuguese, QLocale::Portugal);
    }
}

} // namespace PurchasesLanguage
