// Small helpers for the market tests: sales written as one line each, and a store in a private
// temporary folder.
#pragma once

#include "marketstore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

// The day the market tests play on.
inline const QDate Today(2026, 12, 13);

inline TSaleRecord MakeSale(const char* aTime, const char* aAuction, const char* aSpecies, const char* aSize,
                            const char* aQuality, int aPrice, qint64 aWeightTenths, int aBoxes = 1, bool aOwn = false)
{
    TSaleRecord sale;
    sale.Time = QDateTime::fromString(aTime, "yyyy-MM-dd HH:mm");
    sale.ClockNr = 1;
    sale.AuctionName = aAuction;
    sale.AuctionShortName = QByteArray(aAuction).left(3);
    sale.CheckID = "C1";
    sale.LotNumber = 7;
    sale.Vessel = "PT-1";
    sale.Species = aSpecies;
    sale.Size = aSize;
    sale.Quality = aQuality;
    sale.Presentation = "Fresco";
    sale.Boxes = aBoxes;
    sale.WeightTenths = aWeightTenths;
    sale.Price = aPrice;
    sale.BuyerNr = aOwn ? "1234" : "999";
    sale.Own = aOwn;
    sale.Reference = "R1";
    return sale;
}

// A second, plain connection to a market file, as another copy of the program or an older one
// would hold it.
class TRawConnection
{
public:
    explicit TRawConnection(const QString& aPath, const QString& aOptions = {})
        : mName("raw-" + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", mName);
        database.setDatabaseName(aPath);
        database.setConnectOptions(aOptions);
        EXPECT_TRUE(database.open());
    }
    ~TRawConnection()
    {
        Database().close();
        QSqlDatabase::removeDatabase(mName);
    }
    QSqlDatabase Database() const { return QSqlDatabase::database(mName, false); }
    // Runs a statement; returns the first column of the first row, if any.
    QVariant Exec(const QString& aStatement)
    {
        QSqlQuery query(Database());
        EXPECT_TRUE(query.exec(aStatement)) << aStatement.toStdString();
        return query.next() ? query.value(0) : QVariant();
    }

private:
    QString mName;
};

class TMarketFileTest : public ::testing::Test
{
protected:
    QString FilePath() const { return mFolder.filePath("market.db"); }

    QTemporaryDir mFolder;
};
