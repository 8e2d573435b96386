// What the available credit needs of the buyer's purchases, kept in memory so that a balance or
// an invoice message costs the same whatever the size of the purchase file: per auction clock
// 1..10 the purchase values in time order with running sums, so "everything bought after the last
// invoice" is one search; the purchases of other clock numbers always count.
#pragma once

#include "auctionlist.h"

#include <QByteArray>
#include <QDateTime>

#include <array>
#include <optional>
#include <vector>

class TPurchaseLedger
{
public:
    // Adds one purchase-file line. Empty lines are nothing. A line whose clock number, time, price
    // or weight cannot be read is counted as damaged: guessing at it could show more credit than
    // there is.
    void AddLine(const QByteArray& aLine);
    // The same with the line's time already read (nullopt: unreadable), for a reader that has
    // read it anyway.
    void AddLine(const QByteArray& aLine, const std::optional<QDateTime>& aWallTime);
    void Append(const TPurchaseLedger& aOther);

    int DamagedLines() const { return mDamagedLines; }
    const QByteArray& FirstDamagedLine() const { return mFirstDamagedLine; }

    // The value of the purchases not yet in the balance, in thousandths of the currency unit:
    // those of clock i (1..10) later than aInvoiceTimes[i], all of them where there is no
    // invoice time, and all of every other clock number.
    qint64 OpenThousandths(const std::array<std::optional<QDateTime>, AuctionEntryCount + 1>& aInvoiceTimes) const;

private:
    struct TEntry
    {
        qint64 Time;       // seconds of the wall time, read as UTC
        qint64 Thousandths;
        qint64 RunningSum; // of this entry and the ones before it; valid while sorted
    };
    struct TClockEntries
    {
        std::vector<TEntry> Entries;
        bool Sorted = true;
    };
    void Add(int aClockNr, qint64 aTime, qint64 aThousandths);
    void Sort(TClockEntries& aClock) const;

    // Sorting happens at the first question after a purchase out of time order (a clock set back).
    mutable std::array<TClockEntries, AuctionEntryCount + 1> mClocks; // index 0: every other clock
    int mDamagedLines = 0;
    QByteArray mFirstDamagedLine;
};

// The value of one purchase in thousandths (price in hundredths times weight in tenths). A price
// or weight that is no number counts as 0; a price, weight or box count of 0 or less gives 0: such
// a line is kept as the auction sent it but does not count against the credit. Very large values
// are capped so that sums of them cannot overflow.
qint64 PurchaseThousandths(const QByteArray& aPrice, const QByteArray& aWeight, const QByteArray& aBoxes);
