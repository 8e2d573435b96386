// A desk's purchase path without the rest of the engine, shared by the team tests, the killed
// buyer process and the outbox benchmark: own purchases as the engine records them, through the
// real purchase book into the purchase file of a data folder. Header only, no test framework.
#pragma once

#include "purchasebook.h"

#include <QDateTime>

class TFixedWallClock final : public IWallClock
{
public:
    QDateTime Now() const override { return QDateTime(QDate(2026, 12, 13), QTime(6, 30)); }
};

// Sale or purchase number aNumber: its own check identity, lot, reference and second.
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

// The purchase book of login BUYER7 in aDataFolder (ending in '/').
class TPurchaseRig
{
public:
    explicit TPurchaseRig(const QString& aDataFolder)
        : mBook(SessionOf("BUYER7"), mListeners, mAuctions, mWallClock, aDataFolder, aDataFolder + "fallback")
    {
        mClock.AuctionName = "Matosinhos";
        mClock.Species = "Carapau A\xe7ores";
        mClock.LotNumber = 17;
    }

    TPurchaseBook& Book() { return mBook; }

    // Records own purchase aNumber as the engine does: the transaction's fields, the lot on its clock.
    void Buy(int aNumber)
    {
        const TSaleRecord sale = MakeTeamSale(aNumber, true);
        // Reference, buyer nr, price, -, boxes, login ID, weight.
        mBook.RecordOwnPurchase(sale.ClockNr, mClock, {sale.Reference, "7", "420", "x", "3", "BUYER7", "600"},
                                "13/12/2026 06:30:00", sale);
    }

private:
    TBuyerSession& SessionOf(const QByteArray& aLoginID)
    {
        mSession.LoginID = aLoginID;
        return mSession;
    }

    TBuyerSession mSession;
    TClockListeners mListeners;
    TAuctionList mAuctions;
    TFixedWallClock mWallClock;
    TClockInfo mClock;
    TPurchaseBook mBook;
};
