// A market file in a private folder, filled with known sales, for the window and line tests.
#pragma once

#include "marketstore.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Builds one sale with a fixed clock, lot, vessel and presentation. The short auction name is the
// first three letters, the buyer is "1234" for an own purchase and "77" otherwise, and the
// reference is "R" plus the price, so 250 gives "R250". The window tests read price 250 and weight
// 200 as 2.50 a kilo over 20.00 kg.
inline TSaleRecord Sale(const QDateTime& aTime, const QByteArray& aAuction, const QByteArray& aSpecies,
                        const QByteArray& aSize, const QByteArray& aQuality, int aPrice, qint64 aWeightTenths,
                        int aBoxes, bool aOwn = false)
{
    TSaleRecord sale;
    sale.Time = aTime;
    sale.ClockNr = 1;
    sale.AuctionName = aAuction;
    sale.AuctionShortName = aAuction.left(3);
    sale.LotNumber = 5;
    sale.Vessel = "AVE MARIA";
    sale.Species = aSpecies;
    sale.Size = aSize;
    sale.Quality = aQuality;
    sale.Presentation = "Fresco";
    sale.Boxes = aBoxes;
    sale.WeightTenths = aWeightTenths;
    sale.Price = aPrice;
    sale.BuyerNr = aOwn ? "1234" : "77";
    sale.Own = aOwn;
    sale.Reference = "R" + QByteArray::number(aPrice);
    return sale;
}

// Fixture giving each test its own temporary folder for the market file.
class MarketFileTest : public ::testing::Test
{
protected:
    QString MarketFile() const { return mFolder.filePath(QString::fromLatin1(MarketFileName)); }
    QString DataFolder() const { return mFolder.path() + QLatin1Char('/'); }

    // Writes the sales through a store that is opened and closed inside this call, so the file
    // holds them before any window reads it. The test fails unless the store counts every sale as
    // recorded.
    void Record(const QList<TSaleRecord>& aSales)
    {
        TMarketStore store(MarketFile());
        store.Open();
        ASSERT_EQ(store.Record(aSales), aSales.size());
    }

    // QTemporaryDir removes the folder and everything in it when the fixture ends.
    QTemporaryDir mFolder;
};
