// The market memory: every sale seen on the clocks of a login, kept in one SQLite file in the data
// folder, and the questions the market window and the clock frame ask of it. One TMarketStore is
// one database connection and belongs to the thread that opened it. Its callers hand texts over
// as the wire's Windows-1252 bytes; the file keeps them as UTF-8 text, readable by any SQLite tool.
#pragma once

#include "clockevents.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>

class QSqlQuery;

// What kind of fault stopped the store; the recorder turns it into words for the buyer.
enum class TMarketFault {
    None,
    MissingFolder, // the folder of the file does not exist
    ReadOnly,      // the file or its folder cannot be written
    Locked,        // another copy of the program holds the file
    Damaged,       // not a database, or a database this program cannot read
    DiskFull,
    Newer,         // written by a newer version of the program; left as it is
    Other,
};

// A store operation failed; Fault() says why, what() names the file and SQLite's reason.
class EMarketError : public std::runtime_error
{
public:
    EMarketError(TMarketFault aFault, const QString& aMessage);
    TMarketFault Fault() const { return mFault; }

private:
    TMarketFault mFault;
};

// Which sales a question is about: the days From..To, both included, on one auction or all.
struct TMarketRange
{
    QDate From;
    QDate To;
    QByteArray Auction; // the auction (hall) name as the server names it; empty for all auctions

    static TMarketRange Day(const QDate& aDay, const QByteArray& aAuction = {});
    bool IsValid() const { return From.isValid() && To.isValid() && From <= To; }
};

// The species, size and quality that make lots comparable.
struct TMarketKey
{
    QByteArray Species;
    QByteArray Size;
    QByteArray Quality;

    friend bool operator==(const TMarketKey&, const TMarketKey&) = default;
};
size_t qHash(const TMarketKey& aKey, size_t aSeed = 0) noexcept;

// One row of the market table. Prices are hundredths per kilogram, weights tenths of a kilogram,
// as on the wire. The average is weighted by weight: a sale without a weight counts as a sale and
// its boxes but does not move the average.
struct TMarketGroup
{
    TMarketKey Key;
    std::int64_t Sales = 0;
    std::int64_t Boxes = 0;
    std::int64_t WeightTenths = 0;
    std::int32_t LowestPrice = 0;
    std::int32_t AveragePrice = 0; // weighted by weight, rounded to the nearest hundredth
    std::int32_t HighestPrice = 0;
    std::int64_t OwnSales = 0;
    std::int64_t OwnBoxes = 0;
    std::int64_t OwnWeightTenths = 0;
};

// One sale on a price chart.
struct TMarketPoint
{
    QDateTime Time;
    std::int32_t Price = 0;
    std::int64_t WeightTenths = 0;
    std::int32_t Boxes = 0;
    bool Own = false;
    QByteArray Auction;
};

// What one species/size/quality fetched on one day and auction: the clock frame's line.
struct TGoingPrice
{
    std::int64_t Sales = 0;
    std::int64_t WeightTenths = 0;
    std::int64_t PriceWeight = 0;  // sum of price x weight, to keep the average exact while adding
    std::int64_t PriceSum = 0;     // sum of prices, for the plain mean of sales without weight
    std::int32_t AveragePrice = 0; // weighted by weight; the plain mean when no sale had a weight
    std::int32_t LastPrice = 0;
    QDateTime LastTime;

    bool IsEmpty() const { return Sales == 0; }
    // Adds one sale in time order (a sale older than LastTime does not change LastPrice).
    void Add(const QDateTime& aTime, std::int32_t aPrice, std::int64_t aWeightTenths);
};

class TMarketStore
{
public:
    // The schema this build writes; older files are migrated when opened for writing.
    static constexpr int SchemaVersion = 3;

    enum class TMode { ReadWrite, ReadOnly };

    struct TOpenResult
    {
        bool Created = false;       // a new file was started
        int MigratedFrom = 0;       // the version an older file had, 0 when none was migrated
        QString MovedAsidePath;     // where a damaged file was renamed to, empty when none was
    };

    // aPath is the database file; aConnectionName must be unique among live stores (empty: one
    // is made up).
    explicit TMarketStore(QString aPath, QString aConnectionName = {});
    ~TMarketStore();
    TMarketStore(const TMarketStore&) = delete;
    TMarketStore& operator=(const TMarketStore&) = delete;

    // ReadWrite creates the file when it is missing, migrates an older schema and renames a
    // damaged file aside (with the date and time in its name) to start a new one. ReadOnly never
    // changes the file; a missing file is an error. Throws EMarketError.
    TOpenResult Open(TMode aMode = TMode::ReadWrite);
    bool IsOpen() const;
    void Close();
    const QString& Path() const { return mPath; }

    // Writes the sales in one transaction: all or none. Sales without a valid time or with a price
    // of 0 or less say nothing about the market and are skipped; missing texts are stored empty,
    // negative boxes or weights as 0. Returns the number written. Throws EMarketError.
    int Record(const QList<TSaleRecord>& aSales);

    // The questions. Throw EMarketError when the file cannot be read.
    QList<TMarketGroup> Groups(const TMarketRange& aRange) const;
    QList<TMarketPoint> Prices(const TMarketRange& aRange, const TMarketKey& aKey) const;
    TGoingPrice GoingPrice(const QDate& aDay, const QByteArray& aAuction, const TMarketKey& aKey) const;
    // Every auction and key of one day at once (the recorder's memory at start).
    struct TDayPrice
    {
        QByteArray Auction;
        TMarketKey Key;
        TGoingPrice Price;
    };
    QList<TDayPrice> DayPrices(const QDate& aDay) const;
    // The auction names with sales, sorted.
    QList<QByteArray> Auctions() const;

    // Removes the sales of days before aOldestKept; returns how many were removed.
    std::int64_t CleanUp(const QDate& aOldestKept);

    // The version written in the file (0 for a new, empty file).
    int FileSchemaVersion() const;

    // For a file found damaged while open: closes it, renames it aside and starts a new one;
    // returns where it went. Throws EMarketError.
    QString ReopenAfterDamage();

    // How long a write waits for another copy of the program that holds the file (default 2 s;
    // the writes happen on the recorder's worker, never on the GUI thread).
    void SetBusyTimeout(int aMilliseconds) { mBusyTimeoutMs = aMilliseconds; }

private:
    void Connect(TMode aMode);
    void OpenChecked(TMode aMode, TOpenResult& aResult);
    void Exec(const QString& aStatement);
    QString MoveAside();
    QSqlQuery Query(const QString& aStatement) const;
    void Run(QSqlQuery& aQuery) const;
    QList<TDayPrice> DayPrices(const QDate& aDay, const QByteArray& aAuction, const TMarketKey* aKey) const;

    struct TImpl;
    QString mPath;
    QString mConnectionName;
    int mBusyTimeoutMs = 2000;
    std::unique_ptr<TImpl> mImpl;
};

// The name of the file in the data folder.
inline constexpr char MarketFileName[] = "market.db";

// How many days of sales are kept: [SETTINGS] MARKETDAYS in farbid.ini, default 400; values below
// 1 or no number give the default.
inline constexpr int DefaultMarketKeepDays = 400;
int ReadMarketKeepDays(const QString& aSettingsPath);
