// The tables of the market file and the steps from each older version to the next.
#pragma once

#include <QSqlDatabase>

namespace MarketSchema {
// The version in PRAGMA user_version; 0 is a new, empty file.
int FileVersion(QSqlDatabase& aDatabase);
// Brings aDatabase from its version up to aTarget in one transaction per step; returns the
// version it started from. Throws EMarketError.
int Migrate(QSqlDatabase& aDatabase, int aTarget);
// The statements that created version 1, kept so tests can write a real version-1 file.
extern const char* const VersionOneStatements[];
} // namespace MarketSchema
