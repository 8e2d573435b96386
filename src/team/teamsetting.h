// The team server setting: [TEAM] DATABASE in farbid.ini, a PostgreSQL connection in libpq's own
// forms (a service from ~/.pg_service.conf, key=value pairs such as host, port, dbname, user and
// sslmode, or a postgresql:// address), read with libpq's own parser. A password never belongs
// in it: libpq finds it in ~/.pgpass. A setting that carries one is refused before anything is
// sent, and the text the log shows is rebuilt from the parsed pairs.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class TTeamSetting
{
public:
    // How long a connection attempt may take when the setting does not say (connect_timeout):
    // libpq's own default waits for as long as the operating system does.
    static constexpr int DefaultConnectTimeoutSeconds = 10;

    // An empty text is a valid setting that means "no team".
    static TTeamSetting Parse(const QByteArray& aText);

    bool IsEmpty() const { return mPairs.isEmpty() && mError.isEmpty(); }
    bool IsValid() const { return mError.isEmpty() && !mPairs.isEmpty(); }
    // Why the text cannot be used; one line, without the text's values.
    const QString& Error() const { return mError; }

    // The pairs as the driver is given them ("key='value' ..."), connect_timeout added when
    // missing; empty for an invalid setting.
    QString ConnectOptions() const;
    // For logs and the status: the same pairs; a setting with a secret is never valid, so none is
    // in here.
    QString Display() const;
    // The value of aKey, empty when absent.
    QString Value(const QString& aKey) const;

private:
    QList<QPair<QString, QString>> mPairs;
    QString mError;
};
