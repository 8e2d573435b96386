// The tables of the market file and the steps from each older version to the next.
#pragma once

#include "marketstore.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace MarketSchema {
// What an SQLite error means to the buyer.
TMarketFault FaultOf(const QSqlError& aError);
// Throws EMarketError for aError, naming aWhat.
[[noreturn]] void ThrowSqlError(const QSqlError& aError, const QString& aWhat);
// BEGIN and COMMIT as statements of their own. The driver's transaction() and commit() keep
// SQLite's message but drop its result code, and COMMIT is where a full disk is met: the buyer
// would read "cannot use the market file" for "the disk is full". Throw EMarketError naming aWhat.
void Begin(QSqlDatabase& aDatabase, const QString& aWhat);
void Commit(QSqlDatabase& aDatabase, const QString& aWhat);

// The version in PRAGMA user_version; 0 is a new, empty file.
int FileVersion(QSqlDatabase& aDatabase);
// Brings aDatabase from its version up to aTarget in one transaction per step; returns the
// version it started from. Throws EMarketError.
int Migrate(QSqlDatabase& aDatabase, int aTarget);
// The statements that made versions 1 and 2, kept so tests can write real files of those versions.
extern const char* const VersionOneStatements[];
extern const char* const VersionTwoStatements[];
} // namespace MarketSchema
