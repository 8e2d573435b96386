#include "uilanguage.h"

#include "clockcommon.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <array>
#include <memory>
#include <vector>

namespace UiLanguage {

namespace {

constexpr std::array<const char*, 3> LocaleNames = {"nl", "en", "pt"};

// Qt's own catalogues for each language, as Debian's Qt translations ship them, the preferred one
// last: Qt searches the translator installed last first. Portuguese has a full catalogue only
// for Portugal, and a newer one of the standard dialogs for Brazil that fills its gaps.
const std::array<std::vector<const char*>, 3> QtCatalogues = {{
    {"qt_nl"},
    {"qt_en"},
    {"qtbase_pt_BR", "qt_pt_PT"},
}};

struct TTables
{
    std::unique_ptr<QTranslator> Own;            // our texts
    std::vector<std::unique_ptr<QTranslator>> Qt; // the standard dialogs' texts
};

TTables& Tables(int aLanguage)
{
    static std::array<TTables, 3> tables;
    TTables& entry = tables[static_cast<std::size_t>(Normalised(aLanguage) - 1)];
    if (!entry.Own) {
        const QString locale = QString::fromLatin1(LocaleNames[static_cast<std::size_t>(Normalised(aLanguage) - 1)]);
        entry.Own = std::make_unique<QTranslator>();
        (void)entry.Own->load(QStringLiteral(":/i18n/quaydesk_") + locale);
        // A catalogue that is not installed is left out: those dialogs stay in English.
        for (const char* catalogue : QtCatalogues[static_cast<std::size_t>(Normalised(aLanguage) - 1)]) {
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(QString::fromLatin1(catalogue), QtTranslationsFolder()))
                entry.Qt.push_back(std::move(translator));
        }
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
    for (const auto& translator : next.Qt)
        QCoreApplication::installTranslator(translator.get());
    QCoreApplication::installTranslator(next.Own.get());
    if (gActive != 0) {
        TTables& previous = Tables(gActive);
        QCoreApplication::removeTranslator(previous.Own.get());
        for (const auto& translator : previous.Qt)
            QCoreApplication::removeTranslator(translator.get());
    }
    gActive = language;
}

int Active()
{
    return gActive;
}

QString QtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

int QtCatalogueCount(int aLanguage)
{
    return static_cast<int>(Tables(aLanguage).Qt.size());
}

} // namespace UiLanguage
