#include "watchlanguage.h"

#include "unCommon.h"

#include <QTranslator>

#include <array>
#include <memory>

namespace WatchLanguage {

namespace {

constexpr std::array<const char*, 3> LocaleNames = {"nl", "en", "pt"};

const QTranslator& Table(int aLanguage)
{
    static std::array<std::unique_ptr<QTranslator>, 3> tables;
    const auto index = static_cast<std::size_t>(Normalised(aLanguage) - 1);
    if (!tables[index]) {
        tables[index] = std::make_unique<QTranslator>();
        (void)tables[index]->load(QStringLiteral(":/i18n/quaywatch_") + QLatin1String(LocaleNames[index]));
    }
    return *tables[index];
}

} // namespace

int Normalised(int aLanguage)
{
    return aLanguage >= LanguageIndex::Dutch && aLanguage <= LanguageIndex::Portuguese ? aLanguage
                                                                                        : LanguageIndex::Portuguese;
}

QString Text(int aLanguage, const char* aContext, const char* aSource)
{
    const QString text = Table(aLanguage).translate(aContext, aSource);
    return text.isEmpty() ? QString::fromUtf8(aSource) : text;
}

bool HasText(int aLanguage, const char* aContext, const char* aSource)
{
    return !Table(aLanguage).translate(aContext, aSource).isEmpty();
}

} // namespace WatchLanguage
