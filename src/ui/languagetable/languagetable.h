// A window library's own translation tables in Nederlands, English and Portuguese
// (":/i18n/<prefix><nl|en|pt>"), so its windows follow the engine's language notification
// whatever translator the application has installed.
#pragma once

#include <QString>
#include <QTranslator>

#include <array>
#include <memory>

class TLanguageTable
{
public:
    // aResourcePrefix: the tables' resource path without the language, e.g. ":/i18n/quaywatch_".
    explicit TLanguageTable(const char* aResourcePrefix) : mResourcePrefix(aResourcePrefix) {}

    // An index outside 1..3 counts as Portuguese, the program's default.
    static int Normalised(int aLanguage);

    // The text for aSource (marked with QT_TRANSLATE_NOOP in aContext) in aLanguage; aSource itself
    // when the table has none.
    QString Text(int aLanguage, const char* aContext, const char* aSource) const;
    // True when aLanguage's table has its own text for aSource (English may repeat the source).
    bool HasText(int aLanguage, const char* aContext, const char* aSource) const;

private:
    const QTranslator& Table(int aLanguage) const;

    const char* mResourcePrefix;
    mutable std::array<std::unique_ptr<QTranslator>, 3> mTables;
};
