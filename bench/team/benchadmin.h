// The team benchmarks' one statement as the cluster's superuser, on a connection of its own.
#pragma once

#include "teamsetting.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

// The benchmarks' own names only go into aStatement: nothing from outside. Returns the first
// column of the first row, if any; any failure ends the benchmark.
inline QVariant RunBenchAdmin(const QString& aConnection, const QString& aStatement)
{
    const QString name = "bench-admin-" + QUuid::createUuid().toString();
    QVariant value;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QPSQL", name);
        database.setConnectOptions(TTeamSetting::Parse(aConnection.toUtf8()).ConnectOptions());
        if (!database.open())
            qFatal("bench: %s", qPrintable(database.lastError().text()));
        QSqlQuery query(database);
        if (!query.exec(aStatement))
            qFatal("bench: %s: %s", qPrintable(aStatement), qPrintable(query.lastError().text()));
        if (query.next())
            value = query.value(0);
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}
