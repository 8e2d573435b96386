#include "marketschema.h"

#include "marketstore.h"
#include "windows1252.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace MarketSchema {

namespace {

// The day totals added up from the sales (versions 2 and 3 fill a new table with them).
constexpr char FillDayGroups[] =
    "INSERT INTO day_group SELECT day, auction, species, size, quality, COUNT(*), SUM(boxes), SUM(weight),"
    " MIN(price), MAX(price), SUM(price * weight), SUM(price), SUM(own != 0),"
    " SUM(CASE WHEN own THEN boxes ELSE 0 END), SUM(CASE WHEN own THEN weight ELSE 0 END)"
    " FROM sale GROUP BY day, auction, species, size, quality";

} // namespace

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
    FillDayGroups,
    nullptr,
};

namespace {

// Version 3: the texts as UTF-8 text instead of the wire's Windows-1252 bytes, so that any SQLite
// tool shows them and finds them ("species = 'Pescada'"), as the team server's tables will hold
// them. The tables are built again with TEXT columns; w1252_text() decodes each byte string (an
// existing text, such as a column's default, stays as it is). The day totals are added up again
// from the converted sales: a byte string '' and a text '' were two groups before and are one now.
const char* const VersionThreeStatements[] = {
    "CREATE TABLE sale_text ("
    " id INTEGER PRIMARY KEY,"
    " time TEXT NOT NULL,"
    " day TEXT NOT NULL DEFAULT '',"
    " auction TEXT NOT NULL,"
    " auction_short TEXT NOT NULL DEFAULT '',"
    " clock INTEGER NOT NULL DEFAULT 0,"
    " lot INTEGER NOT NULL DEFAULT 0,"
    " check_id TEXT NOT NULL DEFAULT '',"
    " vessel TEXT NOT NULL DEFAULT '',"
    " species TEXT NOT NULL DEFAULT '',"
    " size TEXT NOT NULL DEFAULT '',"
    " quality TEXT NOT NULL DEFAULT '',"
    " presentation TEXT NOT NULL DEFAULT '',"
    " boxes INTEGER NOT NULL DEFAULT 0,"
    " weight INTEGER NOT NULL DEFAULT 0,"
    " price INTEGER NOT NULL DEFAULT 0,"
    " buyer TEXT NOT NULL DEFAULT '',"
    " own INTEGER NOT NULL DEFAULT 0,"
    " reference TEXT NOT NULL DEFAULT '')",
    "INSERT INTO sale_text (id, time, day, auction, auction_short, clock, lot, check_id, vessel, species, size,"
    " quality, presentation, boxes, weight, price, buyer, own, reference)"
    " SELECT id, time, day, w1252_text(auction), w1252_text(auction_short), clock, lot, w1252_text(check_id),"
    " w1252_text(vessel), w1252_text(species), w1252_text(size), w1252_text(quality), w1252_text(presentation),"
    " boxes, weight, price, w1252_text(buyer), own, w1252_text(reference) FROM sale",
    "DROP TABLE sale",
    "ALTER TABLE sale_text RENAME TO sale",
    "CREATE INDEX sale_day_key ON sale(day, species, size, quality, auction, price, weight, boxes, own)",
    "CREATE TABLE auction_text (name TEXT PRIMARY KEY) WITHOUT ROWID",
    "INSERT OR IGNORE INTO auction_text (name) SELECT w1252_text(name) FROM auction",
    "DROP TABLE auction",
    "ALTER TABLE auction_text RENAME TO auction",
    "DROP TABLE day_group",
    "CREATE TABLE day_group ("
    " day TEXT NOT NULL, auction TEXT NOT NULL, species TEXT NOT NULL, size TEXT NOT NULL, quality TEXT NOT NULL,"
    " sales INTEGER NOT NULL, boxes INTEGER NOT NULL, weight INTEGER NOT NULL, low INTEGER NOT NULL,"
    " high INTEGER NOT NULL, price_weight INTEGER NOT NULL, price_sum INTEGER NOT NULL,"
    " own_sales INTEGER NOT NULL, own_boxes INTEGER NOT NULL, own_weight INTEGER NOT NULL,"
    " PRIMARY KEY (day, auction, species, size, quality)) WITHOUT ROWID",
    FillDayGroups,
    nullptr,
};

// w1252_text(x): a byte string decoded from Windows-1252 into UTF-8 text; any other value as it is.
void DecodeWindows1252(sqlite3_context* aContext, int, sqlite3_value** aArguments)
{
    sqlite3_value* value = aArguments[0];
    if (sqlite3_value_type(value) != SQLITE_BLOB) {
        sqlite3_result_value(aContext, value);
        return;
    }
    const QByteArray bytes(static_cast<const char*>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    const QByteArray text = FromWindows1252(bytes).toUtf8();
    sqlite3_result_text(aContext, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// The step to version 3 needs w1252_text() on the connection.
void AddDecodeFunction(QSqlDatabase& aDatabase)
{
    const QVariant handle = aDatabase.driver()->handle();
    sqlite3* connection = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                              ? *static_cast<sqlite3* const*>(handle.constData())
                              : nullptr;
    if (!connection
        || sqlite3_create_function_v2(connection, "w1252_text", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      DecodeWindows1252, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw EMarketError(TMarketFault::Other, QStringLiteral("migration: the text decoder cannot be added"));
}

// Steps[n] takes a file from version n to n + 1; Prepare, when there is one, readies the
// connection before the step's transaction.
struct TStep
{
    const char* const* Statements;
    void (*Prepare)(QSqlDatabase& aDatabase) = nullptr;
};
const TStep Steps[] = {{VersionOneStatements}, {VersionTwoStatements}, {VersionThreeStatements, AddDecodeFunction}};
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
        const TStep& step = Steps[version];
        if (step.Prepare)
            step.Prepare(aDatabase);
        Begin(aDatabase, QStringLiteral("migration"));
        try {
            for (const char* const* statement = step.Statements; *statement; ++statement)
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
