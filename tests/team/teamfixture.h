// Small helpers for the team tests: entries and purchases to record, and a data folder of its own.
#pragma once

#include "teamentry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

inline TSaleRecord MakeTeamSale(int aNumber, bool aOwn = false)
{
    TSaleRecord sale;
    sale.Time = QDateTime(QDate(2026, 12, 13), QTime(6, 0)).addSecs(aNumber);
    sale.ClockNr = 2;
    sale.AuctionName = "Matosinhos";
    sale.AuctionShortName = "MAT";
    sale.CheckID = "A" + QByteArray::number(aNumber);
    sale.LotNumber = 100 + aNumber;
    sale.Vessel = "Mar Azul";
    sale.Species = "Carapau A\xe7ores";
    sale.Size = "T2";
    sale.Quality = "E";
    sale.Presentation = "Inteiro";
    sale.Boxes = 3;
    sale.WeightTenths = 600;
    sale.Price = 420;
    sale.BuyerNr = "7";
    sale.Own = aOwn;
    sale.Reference = "R" + QByteArray::number(aNumber);
    return sale;
}

// Runs the event loop until aDone holds; false when it never did. The deadline only ends a test
// that went wrong: no check depends on how fast the worker was.
inline bool WaitFor(const std::function<bool()>& aDone, int aDeadlineMs = 20000)
{
    QDeadlineTimer deadline(aDeadlineMs);
    while (!aDone()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

class TTeamFolderTest : public ::testing::Test
{
protected:
    // Ends in '/', like the data folder.
    QString Folder() const { return mFolder.path() + QLatin1Char('/'); }
    QString OutboxPath() const { return Folder() + "teamoutbox.db"; }

    QTemporaryDir mFolder;
};
