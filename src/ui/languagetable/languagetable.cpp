/*
 * Looks a language's text up in its own translation table, loaded on first use, and falls back to
 * the source text when the table has none.
 */
#include "languagetable.h"

#include "clockcommon.h"

namespace {
constexpr std::array<const char*, 3> LocaleNames = {"nl", "en", "pt"};
} // namespace

int TLanguageTable::Normalised(int aLanguage)
{
    return aLanguage >= LanguageIndex::Dutch && aLanguage <= LanguageIndex::Portuguese ? aLanguage
                                                                                        : LanguageIndex::Portuguese;
}

const QTranslator& TLanguageTable::Table(int aLanguage) const
{
    // Normalised gives 1..3, so subtracting one picks both the table slot and the entry of
    // LocaleNames; that list must keep the order of the language indices.
    const auto index = static_cast<std::size_t>(Normalised(aLanguage) - 1);
    // A table is made and loaded only at the first lookup in its language. A failed load leaves an
    // empty translator, which translates nothing, so Text then gives the source.
    if (!mTables[index]) {
        mTables[index] = std::make_unique<QTranslator>();
        (void)mTables[index]->load(QLatin1String(mResourcePrefix) + QLatin1String(LocaleNames[index]));
    }
    return *mTables[index];
}

QString TLanguageTable::Text(int aLanguage, const char* aContext, const char* aSource) const
{
    const QString text = Table(aLanguage).translate(aContext, aSource);
    // An empty translation means the table has no entry for aSource.
    return text.isEmpty() ? QString::fromUtf8(aSource) : text;
}

bool TLanguageTable::HasText(int aLanguage, const char* aContext, const char* aSource) const
{
    return !Table(aLanguage).translate(aContext, aSource).isEmpty();
}
