#include "marketschema.h"

#include "marketstore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace MarketSchema {

// Version 1: the sales with their time; days were cut from the time text on every question.
const char* const VersionOneStatements[] = {
    "CREATE TABLE sale ("
    " id INTEGER PRIMARY KEY,"
    " time TEXT NOT NULL,"
    " auction BLOB NOT NULL,"
    " clock INTEGER NOT NULL DEFAULT 0,"
    " lot INTEGER NOT NULL DEFAULT 0,"
    " vessel BLOB NOT NULL DEFAULT '',"
    " species BLOB NOT NULL DEFAULT '',"
    " size BLOB NOT NULL DEFAULT '',"
    " quality BLOB NOT NULL DEFAULT '',"
    " presentation BLOB NOT NULL DEFAULT '',"
    " boxes INTEGER NOT NULL DEFAULT 0,"
    " weight INTEGER NOT NULL DEFAULT 0,"
    " price INTEGER NOT NULL DEFAULT 0,"
    " buyer BLOB NOT NULL DEFAULT '',"
    " own INTEGER NOT NULL DEFAULT 0,"
    " reference BLOB NOT NULL DEFAULT '')",
    "CREATE INDEX sale_time ON sale(time)",
    nullptr,
};

namespace {

// Version 2: the day as its own column, so one index answers "one day, one species/size/quality"
// (all columns equal) and "a range of days" (its leading column); it also carries the figures the
// market table adds up, so a day's groups read the index alone, never the rows. The totals of
// each day, hall, species, size and quality kept beside the sales ("day_group", updated in the
// same transaction as the sales), so a month or a year is grouped from a few hundred rows a day
// instead of every sale. The halls seen in a table of their own, for the window's hall choices.
// And the hall's short name and the lot's check identity, which version 1 threw away.
const char* const VersionTwoStatements[] = {
    "ALTER TABLE sale ADD COLUMN day TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE sale ADD COLUMN auction_short BLOB NOT NULL DEFAULT ''",
    "ALTER TABLE sale ADD COLUMN check_id BLOB NOT NULL DEFAULT ''",
    "UPDATE sale SET day = substr(time, 1, 10)",
    "DROP INDEX IF EXISTS sale_time",
    "CREATE INDEX sale_day_key ON sale(day, species, size, quality, auction, price, weight, boxes, own)",
    "CREATE TABLE auction (name BLOB PRIMARY KEY) WITHOUT ROWID",
    "INSERT OR IGNORE INTO auction (name) SELECT DISTINCT auction FROM sale",
    "CREATE TABLE day_group ("
    " day TEXT NOT NULL, auction BLOB NOT NULL, species BLOB NOT NULL, size BLOB NOT NULL, quality BLOB NOT NULL,"
    " sales INTEGER NOT NULL, boxes INTEGER NOT NULL, weight INTEGER NOT NULL, low INTEGER NOT NULL,"
    " high INTEGER NOT NULL, price_weight INTEGER NOT NULL, price_sum INTEGER NOT NULL,"
    " own_sales INTEGER NOT NULL, own_boxes INTEGER NOT NULL, own_weight INTEGER NOT NULL,"
    " PRIMARY KEY (day, auction, species, size, quality)) WITHOUT ROWID",
    "INSERT INTO day_group SELECT day, auction, species, size, quality, COUNT(*), SUM(boxes), SUM(weight),"
    " MIN(price), MAX(price), SUM(price * weight), SUM(price), SUM(own != 0),"
    " SUM(CASE WHEN own THEN boxes ELSE 0 END), SUM(CASE WHEN own THEN weight ELSE 0 END)"
    " FROM sale GROUP BY day, auction, species, size, quality",
    nullptr,
};

// Steps[n] takes a file from version n to n + 1.
const char* const* const Steps[] = {VersionOneStatements, VersionTwoStatements};
static_assert(std::size(Steps) == TMarketStore::SchemaVersion);

void Exec(QSqlDatabase& aDatabase, const QString& aStatement)
{
    QSqlQuery query(aDatabase);
    if (!query.exec(aStatement))
        ThrowSqlError(query.lastError(), aStatement);
}

} // namespace

TMarketFault FaultOf(const QSqlError& aError)
{
    bool isNumber = false;
    // The driver reports SQLite's result code, extended or primary; the low byte is the primary.
    const int code = aError.nativeErrorCode().toInt(&isNumber) & 0xff;
    if (!isNumber) {
        // Some driver paths keep only SQLite's message; its fixed words for a result code still say it.
        const QString text = aError.databaseText();
        if (text.contains(QLatin1String("database or disk is full")))
            return TMarketFault::DiskFull;
        if (text.contains(QLatin1String("database is locked")))
            return TMarketFault::Locked;
        if (text.contains(QLatin1String("readonly database")))
            return TMarketFault::ReadOnly;
        if (text.contains(QLatin1String("database disk image is malformed"))
            || text.contains(QLatin1String("file is not a database")))
            return TMarketFault::Damaged;
        return TMarketFault::Other;
    }
    switch (code) {
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
        return TMarketFault::Locked;
    case 8:  // SQLITE_READONLY
    case 14: // SQLITE_CANTOPEN
        return TMarketFault::ReadOnly;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return TMarketFault::Damaged;
    case 13: // SQLITE_FULL
        return TMarketFault::DiskFull;
    default:
        return TMarketFault::Other;
    }
}

void ThrowSqlError(const QSqlError& aError, const QString& aWhat)
{
    throw EMarketError(FaultOf(aError), aWhat + ": " + aError.text());
}

void Begin(QSqlDatabase& aDatabase, const QString& aWhat)
{
    QSqlQuery begin(aDatabase);
    if (!begin.exec(QStringLiteral("BEGIN")))
        ThrowSqlError(begin.lastError(), aWhat + ": BEGIN");
}

void Commit(QSqlDatabase& aDatabase, const QString& aWhat)
{
    QSqlQuery commit(aDatabase);
    if (!commit.exec(QStringLiteral("COMMIT")))
        ThrowSqlError(commit.lastError(), aWhat + ": COMMIT");
}

int FileVersion(QSqlDatabase& aDatabase)
{
    QSqlQuery query(aDatabase);
    if (!query.exec("PRAGMA user_version") || !query.next())
        ThrowSqlError(query.lastError(), "PRAGMA user_version");
    return query.value(0).toInt();
}

int Migrate(QSqlDatabase& aDatabase, int aTarget)
{
    const int from = FileVersion(aDatabase);
    for (int version = from; version < aTarget; ++version) {
        // Each step is one transaction: a crash in the middle leaves the file at the old version.
        Begin(aDatabase, QStringLiteral("migration"));
        try {
            for (const char* const* statement = Steps[version]; *statement; ++statement)
                Exec(aDatabase, QString::fromLatin1(*statement));
            Exec(aDatabase, QStringLiteral("PRAGMA user_version = %1").arg(version + 1));
        } catch (...) {
            aDatabase.rollback();
            throw;
        }
        try {
            Commit(aDatabase, QStringLiteral("migration"));
        } catch (...) {
            aDatabase.rollback();
            throw;
        }
    }
    return from;
}

} // namespace MarketSchema
