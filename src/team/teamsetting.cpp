#include "teamsetting.h"

#include <libpq-fe.h>

#include <memory>

namespace {

// The keys that hold a secret: libpq reads the password from ~/.pgpass, the key's pass phrase
// from the terminal or a file of the user's; neither belongs in a settings file.
bool IsSecretKey(const char* aKey)
{
    return qstrcmp(aKey, "password") == 0 || qstrcmp(aKey, "sslpassword") == 0;
}

// libpq's quoting for a value in a key=value text.
QString Quoted(const QString& aValue)
{
    QString value = aValue;
    value.replace('\\', QLatin1String("\\\\")).replace('\'', QLatin1String("\\'"));
    return '\'' + value + '\'';
}

} // namespace

TTeamSetting TTeamSetting::Parse(const QByteArray& aText)
{
    TTeamSetting setting;
    const QByteArray text = aText.trimmed();
    if (text.isEmpty())
        return setting;
    char* message = nullptr;
    const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(PQconninfoParse(text.constData(), &message),
                                                                              &PQconninfoFree);
    if (!options) {
        // libpq's reason may quote a piece of the text; where that may hold a password (a
        // password key, or an address with user information) it is left out.
        const QByteArray lower = text.toLower();
        const bool mayHoldSecret = lower.contains("password") || lower.contains('@');
        setting.mError = QStringLiteral("The team database setting cannot be read: %1")
                             .arg(mayHoldSecret ? QStringLiteral("it is no libpq connection text")
                                  : message     ? QString::fromUtf8(message).simplified()
                                                : QStringLiteral("out of memory"));
        PQfreemem(message);
        return setting;
    }
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        if (!option->val)
            continue;
        if (IsSecretKey(option->keyword)) {
            setting.mPairs.clear();
            setting.mError = QStringLiteral("The team database setting holds a %1: passwords belong in ~/.pgpass, "
                                            "never in farbid.ini; nothing was sent")
                                 .arg(QString::fromLatin1(option->keyword));
            return setting;
        }
        const QString value = QString::fromUtf8(option->val);
        // The driver reads ';' as a separator of its own options.
        if (value.contains(';')) {
            setting.mPairs.clear();
            setting.mError = QStringLiteral("The team database setting's %1 holds a ';', which the database driver "
                                            "cannot pass on").arg(QString::fromLatin1(option->keyword));
            return setting;
        }
        setting.mPairs.append({QString::fromLatin1(option->keyword), value});
    }
    if (setting.mPairs.isEmpty())
        setting.mError = QStringLiteral("The team database setting names no server, service or database");
    return setting;
}

QString TTeamSetting::Value(const QString& aKey) const
{
    for (const auto& [key, value] : mPairs) {
        if (key == aKey)
            return value;
    }
    return {};
}

QString TTeamSetting::Display() const
{
    QStringList parts;
    for (const auto& [key, value] : mPairs)
        parts.append(key + '=' + Quoted(value));
    return parts.join(' ');
}

QString TTeamSetting::ConnectOptions() const
{
    if (!IsValid())
        return {};
    QString options = Display();
    if (Value(QStringLiteral("connect_timeout")).isEmpty())
        options += QStringLiteral(" connect_timeout=%1").arg(DefaultConnectTimeoutSeconds);
    return options;
}
