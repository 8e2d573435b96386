/*
 * Keeps the market history in an SQLite file: each sale as a row, day totals per auction, species,
 * size and quality in a second table, and the auction names in a third. Open checks the path,
 * connects, refuses a newer schema, turns on write-ahead logging and migrates. A damaged file
 * opened for writing is renamed aside and replaced. Record writes a batch of sales with their
 * totals in one transaction, and the queries go through Query and Run, which turn SQL failures
 * into EMarketError.
 */
#include "marketstore.h"

#include "marketschema.h"
#include "profilefile.h"
#include "windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

using MarketSchema::ThrowSqlError;

namespace {

// Times and days as text that sorts as it reads; local wall-clock time, like the purchase file.
constexpr char TimeFormat[] = "yyyy-MM-dd HH:mm:ss.zzz";
constexpr char DayFormat[] = "yyyy-MM-dd";

QString DayText(const QDate& aDay)
{
    return aDay.toString(DayFormat);
}

// Weighted by weight, rounded to the nearest hundredth; the plain mean when nothing had a weight.
std::int32_t Average(std::int64_t aPriceWeight, std::int64_t aWeight, std::int64_t aPriceSum, std::int64_t aSales)
{
    // Example: 250 on 30 tenths and 300 on 10 tenths give price-weight 10500 and weight 40, and
    // (10500 + 20) / 40 is 263. Adding half the divisor rounds to nearest: without weights, 250
    // and 301 give (551 + 1) / 2 = 276.
    if (aWeight > 0)
        return static_cast<std::int32_t>((aPriceWeight + aWeight / 2) / aWeight);
    if (aSales > 0)
        return static_cast<std::int32_t>((aPriceSum + aSales / 2) / aSales);
    return 0;
}

// Where a damaged file goes: beside it, named with the moment it was found.
QString AsidePath(const QString& aPath, const QDateTime& aNow)
{
    const QFileInfo info(aPath);
    // completeBaseName keeps everything before the last dot, so a file named market.db becomes
    // market-damaged-yyyyMMdd-HHmmss.db in the same folder.
    const QString stem = info.dir().filePath(info.completeBaseName() + "-damaged-" + aNow.toString("yyyyMMdd-HHmmss"));
    QString candidate = stem + "." + info.suffix();
    // A second damage within the same second gets -2, then -3 and so on before the suffix, so an
    // earlier aside file is not overwritten.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + "-" + QString::number(n) + "." + info.suffix();
    return candidate;
}

// The file keeps texts as UTF-8 text, the program as the wire's Windows-1252 bytes; the two
// convert here and only here. Both ways are exact: every byte has its own character. A null byte
// string is stored as an empty text (NULL would break the grouping).
QString StoredText(const QByteArray& aBytes)
{
    const QString text = FromWindows1252(aBytes);
    return text.isNull() ? QStringLiteral("") : text;
}

QByteArray WireText(const QVariant& aValue)
{
    return ToWindows1252(aValue.toString());
}

// Binds the range's days and auction to the ":from", ":to" and ":auction" placeholders.
QString RangeCondition(const TMarketRange& aRange)
{
    // An empty auction means all auctions. BETWEEN includes both ends, and day text compares like
    // dates because its fields run from year to day at fixed widths.
    return aRange.Auction.isEmpty() ? QStringLiteral("day BETWEEN :from AND :to")
                                    : QStringLiteral("day BETWEEN :from AND :to AND auction = :auction");
}

void BindRange(QSqlQuery& aQuery, const TMarketRange& aRange)
{
    aQuery.bindValue(":from", DayText(aRange.From));
    aQuery.bindValue(":to", DayText(aRange.To));
    // The auction is bound only when RangeCondition added its placeholder, so both must test the
    // same emptiness.
    if (!aRange.Auction.isEmpty())
        aQuery.bindValue(":auction", StoredText(aRange.Auction));
}

} // namespace

EMarketError::EMarketError(TMarketFault aFault, const QString& aMessage)
    : std::runtime_error(aMessage.toStdString()), mFault(aFault)
{
}

TMarketRange TMarketRange::Day(const QDate& aDay, const QByteArray& aAuction)
{
    return {aDay, aDay, aAuction};
}

size_t qHash(const TMarketKey& aKey, size_t aSeed) noexcept
{
    return qHashMulti(aSeed, aKey.Species, aKey.Size, aKey.Quality);
}

void TGoingPrice::Add(const QDateTime& aTime, std::int32_t aPrice, std::int64_t aWeightTenths)
{
    ++Sales;
    // A negative weight counts as none: the sale still counts and adds to the plain sum, but not
    // to the weighted one.
    const std::int64_t weight = std::max<std::int64_t>(aWeightTenths, 0);
    WeightTenths += weight;
    PriceWeight += std::int64_t{aPrice} * weight;
    PriceSum += aPrice;
    AveragePrice = Average(PriceWeight, WeightTenths, PriceSum, Sales);
    // On equal times the later call wins, so of two sales in the same millisecond the last one
    // reported sets the last price.
    if (!LastTime.isValid() || aTime >= LastTime) {
        LastTime = aTime;
        LastPrice = aPrice;
    }
}

struct TMarketStore::TImpl
{
    QSqlDatabase Database;
};

TMarketStore::TMarketStore(QString aPath, QString aConnectionName)
    : mPath(std::move(aPath)), mConnectionName(std::move(aConnectionName))
{
    // QSqlDatabase names its connections across the whole program, so each store without a given
    // name gets one of its own and cannot replace another store's connection.
    if (mConnectionName.isEmpty())
        mConnectionName = "market-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TMarketStore::~TMarketStore()
{
    Close();
}

bool TMarketStore::IsOpen() const
{
    return mImpl && mImpl->Database.isOpen();
}

void TMarketStore::Close()
{
    if (!mImpl)
        return;
    mImpl->Database.close();
    mImpl.reset();
    // Only once no QSqlDatabase copy of the connection is left.
    QSqlDatabase::removeDatabase(mConnectionName);
}

void TMarketStore::Connect(TMode aMode)
{
    // A store that is already connected is closed first, so the same connection name is added anew
    // with the new mode.
    Close();
    mImpl = std::make_unique<TImpl>();
    mImpl->Database = QSqlDatabase::addDatabase("QSQLITE", mConnectionName);
    mImpl->Database.setDatabaseName(mPath);
    // With a 2000 ms timeout in read-only mode the options read
    // "QSQLITE_BUSY_TIMEOUT=2000;QSQLITE_OPEN_READONLY".
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(mBusyTimeoutMs);
    if (aMode == TMode::ReadOnly)
        options += ";QSQLITE_OPEN_READONLY";
    mImpl->Database.setConnectOptions(options);
    if (!mImpl->Database.open()) {
        // The error is copied before Close, which removes the connection it came from.
        const QSqlError error = mImpl->Database.lastError();
        Close();
        ThrowSqlError(error, "Cannot open " + mPath);
    }
}

void TMarketStore::Exec(const QString& aStatement)
{
    QSqlQuery query(mImpl->Database);
    if (!query.exec(aStatement))
        ThrowSqlError(query.lastError(), mPath + ": " + aStatement);
}

TMarketStore::TOpenResult TMarketStore::Open(TMode aMode)
{
    const QFileInfo info(mPath);
    // The path is checked before any connection is made: a missing folder, a folder in the file's
    // place and, for reading, a missing file each get a fault of their own.
    if (!info.dir().exists())
        throw EMarketError(TMarketFault::MissingFolder, "The folder of " + mPath + " does not exist");
    if (info.isDir())
        throw EMarketError(TMarketFault::ReadOnly, mPath + " is a folder, not a file");
    if (aMode == TMode::ReadOnly && !info.exists())
        throw EMarketError(TMarketFault::Other, mPath + " does not exist");

    TOpenResult result;
    // A missing or empty file counts as created, since SQLite opens an empty file as a new
    // database of version 0.
    result.Created = !info.exists() || info.size() == 0;
    try {
        OpenChecked(aMode, result);
    } catch (const EMarketError& error) {
        // Only a damaged file opened for writing is replaced. In read-only mode the file is not
        // renamed, and any other fault goes straight to the caller. If the fresh file fails as
        // well, that second error is the one thrown.
        if (error.Fault() != TMarketFault::Damaged || aMode == TMode::ReadOnly)
            throw;
        // A damaged file is kept for whoever wants to rescue it, and recording starts anew.
        Close();
        result.MovedAsidePath = MoveAside();
        result.Created = true;
        OpenChecked(aMode, result);
    }
    return result;
}

void TMarketStore::OpenChecked(TMode aMode, TOpenResult& aResult)
{
    Connect(aMode);
    try {
        // The first read of the header: a file that is no database fails here.
        const int version = MarketSchema::FileVersion(mImpl->Database);
        if (version > SchemaVersion)
            throw EMarketError(TMarketFault::Newer, QStringLiteral("%1 has version %2; this program knows up to %3")
                                                        .arg(mPath).arg(version).arg(SchemaVersion));
        if (aMode == TMode::ReadOnly) {
            // A reader neither migrates nor changes the journal mode, so it accepts only a file
            // already at the current version.
            if (version != SchemaVersion)
                throw EMarketError(TMarketFault::Other, QStringLiteral("%1 has version %2, not %3")
                                                            .arg(mPath).arg(version).arg(SchemaVersion));
            return;
        }
        // Write-ahead logging: readers (the market window) never wait for the recorder, and a
        // crash loses at most the transactions not yet committed. NORMAL synchronisation is safe
        // from damage in this mode; it may lose the last commits on a power cut.
        {
            QSqlQuery mode(mImpl->Database);
            if (!mode.exec("PRAGMA journal_mode = WAL") || !mode.next())
                ThrowSqlError(mode.lastError(), mPath + ": PRAGMA journal_mode");
        }
        Exec("PRAGMA synchronous = NORMAL");
        const int from = MarketSchema::Migrate(mImpl->Database, SchemaVersion);
        // A new file starts at 0 and a current one returns SchemaVersion, so MigratedFrom is set
        // only when an existing older file was converted.
        if (from > 0 && from < SchemaVersion)
            aResult.MigratedFrom = from;
    } catch (...) {
        // When anything fails after the connection is made, the store is left closed, so IsOpen is
        // false and Open can be tried again.
        Close();
        throw;
    }
}

QString TMarketStore::MoveAside()
{
    const QString aside = AsidePath(mPath, QDateTime::currentDateTime());
    // If the damaged file cannot be renamed, no fresh file can take its place, so the fault stays
    // Damaged.
    if (!QFile::rename(mPath, aside))
        throw EMarketError(TMarketFault::Damaged, mPath + " is damaged and cannot be moved aside to " + aside);
    // An old log beside a new file would be replayed into it; the log goes with its file.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (QFileInfo::exists(mPath + suffix))
            QFile::rename(mPath + suffix, aside + suffix);
    }
    return aside;
}

QString TMarketStore::ReopenAfterDamage()
{
    // Closes the store, renames the file and its log aside and opens a fresh read-write file. The
    // open result is dropped, and only the aside path is returned.
    Close();
    const QString aside = MoveAside();
    TOpenResult result;
    OpenChecked(TMode::ReadWrite, result);
    return aside;
}

int TMarketStore::Record(const QList<TSaleRecord>& aSales)
{
    if (!IsOpen())
        throw EMarketError(TMarketFault::Other, mPath + " is not open");
    QSqlDatabase& database = mImpl->Database;
    // The sales of a batch, their day totals and their auction names share one transaction, and
    // any error rolls the whole batch back, so the three tables stay in step.
    MarketSchema::Begin(database, mPath);
    int written = 0;
    QSet<QString> halls;
    try {
        QSqlQuery insert(database);
        if (!insert.prepare("INSERT INTO sale (time, day, auction, auction_short, clock, lot, check_id, vessel,"
                            " species, size, quality, presentation, boxes, weight, price, buyer, own, reference)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
            ThrowSqlError(insert.lastError(), mPath + ": INSERT");
        QSqlQuery total(database);
        // The first insert of a group stores sales 1 and the sale's price as both low and high;
        // later sales of that day and group add their figures. Example: an own sale of 3 boxes and
        // 120 tenths at 500 adds price_weight 60000, own_sales 1, own_boxes 3 and own_weight 120.
        if (!total.prepare("INSERT INTO day_group VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                           " ON CONFLICT (day, auction, species, size, quality) DO UPDATE SET"
                           " sales = sales + 1, boxes = boxes + excluded.boxes, weight = weight + excluded.weight,"
                           " low = MIN(low, excluded.low), high = MAX(high, excluded.high),"
                           " price_weight = price_weight + excluded.price_weight,"
                           " price_sum = price_sum + excluded.price_sum, own_sales = own_sales + excluded.own_sales,"
                           " own_boxes = own_boxes + excluded.own_boxes, own_weight = own_weight + excluded.own_weight"))
            ThrowSqlError(total.lastError(), mPath + ": INSERT day_group");
        for (const TSaleRecord& sale : aSales) {
            // Without a moment or a price the sale says nothing about the market.
            if (!sale.Time.isValid() || sale.Price <= 0)
                continue;
            // Negative boxes and weights are stored as 0, and the day totals below reuse these
            // clamped values.
            const QList<QVariant> values = {
                sale.Time.toString(TimeFormat),
                sale.Time.date().toString(DayFormat),
                StoredText(sale.AuctionName),
                StoredText(sale.AuctionShortName),
                sale.ClockNr,
                sale.LotNumber,
                StoredText(sale.CheckID),
                StoredText(sale.Vessel),
                StoredText(sale.Species),
                StoredText(sale.Size),
                StoredText(sale.Quality),
                StoredText(sale.Presentation),
                std::max(sale.Boxes, 0),
                qlonglong{std::max<std::int64_t>(sale.WeightTenths, 0)},
                sale.Price,
                StoredText(sale.BuyerNr),
                sale.Own ? 1 : 0,
                StoredText(sale.Reference),
            };
            for (int i = 0; i < values.size(); ++i)
                insert.bindValue(i, values[i]);
            if (!insert.exec())
                ThrowSqlError(insert.lastError(), mPath + ": INSERT");
            // The day's totals from the values just bound, so both tables hold the same text.
            const qlonglong boxes = values[12].toLongLong();
            const qlonglong weight = values[13].toLongLong();
            const qlonglong own = sale.Own ? 1 : 0;
            // Insert positions 1, 2, 8, 9 and 10 hold the day, auction, species, size and quality.
            // After the literal 1, these fourteen values fill the fifteen columns of day_group.
            const QVariant totals[] = {
                insert.boundValue(1), insert.boundValue(2), insert.boundValue(8), insert.boundValue(9),
                insert.boundValue(10), boxes, weight, sale.Price, sale.Price, qlonglong{sale.Price} * weight,
                sale.Price, own, own * boxes, own * weight,
            };
            for (int i = 0; i < int(std::size(totals)); ++i)
                total.bindValue(i, totals[i]);
            if (!total.exec())
                ThrowSqlError(total.lastError(), mPath + ": INSERT day_group");
            ++written;
            // The auction names go into a set, so each distinct name is inserted once after the
            // loop, and only for sales actually written.
            halls.insert(values[2].toString());
        }
        QSqlQuery hall(database);
        if (!hall.prepare("INSERT OR IGNORE INTO auction (name) VALUES (?)"))
            ThrowSqlError(hall.lastError(), mPath + ": INSERT auction");
        for (const QString& name : std::as_const(halls)) {
            hall.bindValue(0, name);
            if (!hall.exec())
                ThrowSqlError(hall.lastError(), mPath + ": INSERT auction");
        }
    } catch (...) {
        database.rollback();
        throw;
    }
    try {
        MarketSchema::Commit(database, mPath);
    } catch (...) {
        // A failed COMMIT is rolled back as well, so the connection is not left inside an open
        // transaction for the next batch.
        database.rollback();
        throw;
    }
    return written;
}

QSqlQuery TMarketStore::Query(const QString& aStatement) const
{
    if (!IsOpen())
        throw EMarketError(TMarketFault::Other, mPath + " is not open");
    QSqlQuery query(mImpl->Database);
    query.setForwardOnly(true);
    if (!query.prepare(aStatement))
        ThrowSqlError(query.lastError(), mPath + ": " + aStatement);
    return query;
}

void TMarketStore::Run(QSqlQuery& aQuery) const
{
    if (!aQuery.exec())
        ThrowSqlError(aQuery.lastError(), mPath + ": " + aQuery.lastQuery());
}

QList<TMarketGroup> TMarketStore::Groups(const TMarketRange& aRange) const
{
    // Reads only the day totals. The rows of every day and auction in the range are summed per
    // species, size and quality, and the average comes from the summed price-weight and weight,
    // not from the daily averages.
    QSqlQuery query = Query("SELECT species, size, quality, SUM(sales), SUM(boxes), SUM(weight), MIN(low),"
                            " MAX(high), SUM(price_weight), SUM(price_sum), SUM(own_sales), SUM(own_boxes),"
                            " SUM(own_weight) FROM day_group WHERE " + RangeCondition(aRange) +
                            " GROUP BY species, size, quality ORDER BY species, size, quality");
    BindRange(query, aRange);
    Run(query);
    QList<TMarketGroup> groups;
    while (query.next()) {
        TMarketGroup group;
        group.Key = {WireText(query.value(0)), WireText(query.value(1)), WireText(query.value(2))};
        group.Sales = query.value(3).toLongLong();
        group.Boxes = query.value(4).toLongLong();
        group.WeightTenths = query.value(5).toLongLong();
        group.LowestPrice = query.value(6).toInt();
        group.HighestPrice = query.value(7).toInt();
        group.AveragePrice = Average(query.value(8).toLongLong(), group.WeightTenths, query.value(9).toLongLong(), group.Sales);
        group.OwnSales = query.value(10).toLongLong();
        group.OwnBoxes = query.value(11).toLongLong();
        group.OwnWeightTenths = query.value(12).toLongLong();
        groups.append(group);
    }
    return groups;
}

QList<TMarketPoint> TMarketStore::Prices(const TMarketRange& aRange, const TMarketKey& aKey) const
{
    QSqlQuery query = Query("SELECT time, price, weight, boxes, own, auction FROM sale WHERE " + RangeCondition(aRange) +
                            " AND species = :species AND size = :size AND quality = :quality ORDER BY time, id");
    BindRange(query, aRange);
    query.bindValue(":species", StoredText(aKey.Species));
    query.bindValue(":size", StoredText(aKey.Size));
    query.bindValue(":quality", StoredText(aKey.Quality));
    Run(query);
    QList<TMarketPoint> points;
    while (query.next()) {
        TMarketPoint point;
        point.Time = QDateTime::fromString(query.value(0).toString(), TimeFormat);
        point.Price = query.value(1).toInt();
        point.WeightTenths = query.value(2).toLongLong();
        point.Boxes = query.value(3).toInt();
        point.Own = query.value(4).toInt() != 0;
        point.Auction = WireText(query.value(5));
        points.append(point);
    }
    return points;
}

QList<TMarketStore::TDayPrice> TMarketStore::DayPrices(const QDate& aDay, const QByteArray& aAuction,
                                                       const TMarketKey* aKey) const
{
    // MAX(time) is the only min/max aggregate, so SQLite takes the bare "price" from that row:
    // the last price of the group.
    QString statement = "SELECT auction, species, size, quality, COUNT(*), SUM(weight), SUM(price * weight),"
                        " SUM(price), MAX(time), price FROM sale WHERE day = :day";
    // With a key only one group can match, so at most one price comes back. Without a key every
    // group of the day is returned and aAuction is not used.
    if (aKey)
        statement += " AND species = :species AND size = :size AND quality = :quality AND auction = :auction";
    statement += " GROUP BY auction, species, size, quality";
    QSqlQuery query = Query(statement);
    query.bindValue(":day", DayText(aDay));
    if (aKey) {
        query.bindValue(":species", StoredText(aKey->Species));
        query.bindValue(":size", StoredText(aKey->Size));
        query.bindValue(":quality", StoredText(aKey->Quality));
        query.bindValue(":auction", StoredText(aAuction));
    }
    Run(query);
    QList<TDayPrice> prices;
    while (query.next()) {
        TDayPrice price;
        price.Auction = WireText(query.value(0));
        price.Key = {WireText(query.value(1)), WireText(query.value(2)), WireText(query.value(3))};
        TGoingPrice& going = price.Price;
        going.Sales = query.value(4).toLongLong();
        going.WeightTenths = query.value(5).toLongLong();
        going.PriceWeight = query.value(6).toLongLong();
        going.PriceSum = query.value(7).toLongLong();
        going.AveragePrice = Average(going.PriceWeight, going.WeightTenths, going.PriceSum, going.Sales);
        // Example: sales of a group at 10:00 for 300 and at 10:05 for 280 give MAX(time) 10:05 and
        // LastPrice 280.
        going.LastTime = QDateTime::fromString(query.value(8).toString(), TimeFormat);
        going.LastPrice = query.value(9).toInt();
        prices.append(price);
    }
    return prices;
}

QList<TMarketStore::TDayPrice> TMarketStore::DayPrices(const QDate& aDay) const
{
    return DayPrices(aDay, {}, nullptr);
}

TGoingPrice TMarketStore::GoingPrice(const QDate& aDay, const QByteArray& aAuction, const TMarketKey& aKey) const
{
    const QList<TDayPrice> prices = DayPrices(aDay, aAuction, &aKey);
    return prices.isEmpty() ? TGoingPrice{} : prices.first().Price;
}

QList<QByteArray> TMarketStore::Auctions() const
{
    QSqlQuery query = Query("SELECT name FROM auction ORDER BY name");
    Run(query);
    QList<QByteArray> auctions;
    while (query.next())
        auctions.append(WireText(query.value(0)));
    return auctions;
}

std::int64_t TMarketStore::CleanUp(const QDate& aOldestKept)
{
    // Sales and day totals of every day before aOldestKept are removed; that day itself and later
    // days stay.
    QSqlQuery query = Query("DELETE FROM sale WHERE day < :day");
    query.bindValue(":day", DayText(aOldestKept));
    Run(query);
    // Only removed sale rows are counted; removed day totals are not.
    const std::int64_t removed = query.numRowsAffected();
    QSqlQuery totals = Query("DELETE FROM day_group WHERE day < :day");
    totals.bindValue(":day", DayText(aOldestKept));
    Run(totals);
    // When no sale was removed, no auction can have lost its last sale, so the scan of the sales
    // is skipped.
    if (removed > 0) {
        // Halls whose last sale went; this reads the sales, but only at login and on the worker.
        QSqlQuery halls = Query("DELETE FROM auction WHERE NOT EXISTS (SELECT 1 FROM sale WHERE sale.auction = auction.name)");
        Run(halls);
    }
    return removed;
}

int TMarketStore::FileSchemaVersion() const
{
    if (!IsOpen())
        throw EMarketError(TMarketFault::Other, mPath + " is not open");
    return MarketSchema::FileVersion(mImpl->Database);
}

int ReadMarketKeepDays(const QString& aSettingsPath)
{
    const int days = TProfileFile(aSettingsPath).ReadInteger("SETTINGS", "MARKETDAYS", DefaultMarketKeepDays);
    // A missing key gives the default, and so does any value below 1.
    return days >= 1 ? days : DefaultMarketKeepDays;
}
