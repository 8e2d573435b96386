#include "uilanguage.h"

#include "unCommon.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <array>
#include <memory>

namespace UiLanguage {

namespace {

constexpr std::array<const char*, 3> LocaleNames = {"nl", "en", "pt"};

struct TTables
{
    std::unique_ptr<QTranslator> Own; // our texts
    std::unique_ptr<QTranslator> Qt;  // the standard dialogs' texts
};

TTables& Tables(int aLanguage)
{
    static std::array<TTables, 3> tables;
    TTables& entry = tables[static_cast<std::size_t>(Normalised(aLanguage) - 1)];
    if (!entry.Own) {
        const QString locale = QString::fromLatin1(LocaleNames[static_cast<std::size_t>(Normalised(aLanguage) - 1)]);
        entry.Own = std::make_unique<QTranslator>();
        (void)entry.Own->load(QStringLiteral(":/i18n/quaydesk_") + locale);
        entry.Qt = std::make_unique<QTranslator>();
        (void)entry.Qt->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    return entry;
}

int gActive = 0;

} // namespace

int Normalised(int aLanguage)
{
    return aLanguage >= LanguageIndex::Dutch && aLanguage <= LanguageIndex::Portuguese
               ? aLanguage
               : LanguageIndex::Portuguese;
}

QString Text(int aLanguage, const char* aContext, const char* aSource, const char* aDisambiguation)
{
    const QString text = Tables(aLanguage).Own->translate(aContext, aSource, aDisambiguation);
    return text.isEmpty() ? QString::fromUtf8(aSource) : text;
}

void Activate(int aLanguage)
{
    const int language = Normalised(aLanguage);
    if (language == gActive || !QCoreApplication::instance())
        return;
    TTables& next = Tables(language);
    QCoreApplication::installTranslator(next.Qt.get());
    QCoreApplication::installTranslator(next.Own.get());
    if (gActive != 0) {
        TTables& previous = Tables(gActive);
        QCoreApplication::removeTranslator(previous.Own.get());
        QCoreApplication::removeTranslator(previous.Qt.get());
    }
    gActive = language;
}

int Active()
{
    return gActive;
}

} // namespace UiLanguage
