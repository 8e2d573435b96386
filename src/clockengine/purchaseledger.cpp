/*
 * Sums the buyer's purchase amounts per clock from purchase-file lines and works out how much is
 * still open after each clock's last invoice. AddLine checks and parses a line, Add files it under
 * its clock with a running sum, and OpenThousandths sorts a clock on first need and subtracts what
 * its invoice already covers. Damaged lines are counted, and the first one is kept.
 */
#include "purchaseledger.h"

#include "creditrules.h"
#include "purchasefile.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A billion currency units in one purchase: far beyond any lot, and ten million of them still
// fit a 64-bit sum.
constexpr qint64 MaxPurchaseThousandths = 1'000'000'000'000;

// Amounts are never negative, so only the upper bound is checked; a sum that would pass it stays
// at the qint64 maximum.
qint64 SaturatingSum(qint64 aSum, qint64 aValue)
{
    return aValue > std::numeric_limits<qint64>::max() - aSum ? std::numeric_limits<qint64>::max() : aSum + aValue;
}

// A plain decimal number with an optional minus, as the engine writes it; nullopt otherwise.
std::optional<int> ClockNumber(const QByteArray& aText)
{
    const QByteArray text = aText.trimmed();
    const qsizetype digits = text.startsWith('-') ? 1 : 0;
    // At most nine digits, so toInt cannot overflow; "-" alone and an empty field are refused.
    if (text.size() == digits || text.size() - digits > 9)
        return std::nullopt;
    for (qsizetype i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    }
    return text.toInt();
}

bool IsBlank(const QByteArray& aLine)
{
    // Empty lines are blank too, so an empty trailing line is skipped without counting as damaged.
    return std::all_of(aLine.begin(), aLine.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

} // namespace

qint64 PurchaseThousandths(const QByteArray& aPrice, const QByteArray& aWeight, const QByteArray& aBoxes)
{
    const double price = ParsePurchaseNumber(aPrice).value_or(0.0);
    const double weight = ParsePurchaseNumber(aWeight).value_or(0.0);
    const std::optional<double> boxes = ParsePurchaseNumber(aBoxes);
    // An unreadable price or weight becomes 0 and gives 0. A missing or unreadable box count is
    // allowed, but a readable one that is not positive also gives 0.
    if (!(price > 0.0) || !(weight > 0.0) || (boxes && !(*boxes > 0.0)))
        return 0;
    // Hundredths per kilogram times tenths of a kilogram gives thousandths: price 250 and weight
    // 123 give 30750, that is 30.75.
    const double value = std::round(price * weight);
    return value >= static_cast<double>(MaxPurchaseThousandths) ? MaxPurchaseThousandths : static_cast<qint64>(value);
}

void TPurchaseLedger::AddLine(const QByteArray& aLine)
{
    // The wall time comes from the line's Time field.
    AddLine(aLine, PurchaseWallTime(SplitPurchaseLine(aLine).value(PurchaseField::Time)));
}

void TPurchaseLedger::AddLine(const QByteArray& aLine, const std::optional<QDateTime>& aWallTime)
{
    if (IsBlank(aLine))
        return;
    const QList<QByteArray> fields = SplitPurchaseLine(aLine);
    const std::optional<int> clockNr = ClockNumber(fields.value(PurchaseField::ClockNr));
    const bool numbers = PurchaseNumbersReadable(fields.value(PurchaseField::Price), fields.value(PurchaseField::TotalWeight));
    // The price and weight check takes precedence in the logged reason.
    if (!clockNr || !aWallTime || !numbers) {
        if (mDamagedLines++ == 0)
            mFirstDamagedLine = aLine;
        LogUnreadablePurchaseLine(aLine, !numbers ? "its price or weight is no number" : "its clock number or date cannot be read");
        return;
    }
    Add(*clockNr, aWallTime->toSecsSinceEpoch(),
        PurchaseThousandths(fields.value(PurchaseField::Price), fields.value(PurchaseField::TotalWeight),
                            fields.value(PurchaseField::Boxes)));
}

void TPurchaseLedger::Add(int aClockNr, qint64 aTime, qint64 aThousandths)
{
    // Clock numbers outside 1..AuctionEntryCount all share slot 0, which OpenThousandths counts in
    // full.
    TClockEntries& clock = mClocks[aClockNr >= 1 && aClockNr <= AuctionEntryCount ? aClockNr : 0];
    const qint64 before = clock.Entries.empty() ? 0 : clock.Entries.back().RunningSum;
    if (!clock.Entries.empty() && aTime < clock.Entries.back().Time)
        clock.Sorted = false;
    // Running sums follow append order; an out-of-order time marks the clock unsorted so Sort
    // rebuilds them.
    clock.Entries.push_back({aTime, aThousandths, SaturatingSum(before, aThousandths)});
}

void TPurchaseLedger::Append(const TPurchaseLedger& aOther)
{
    // Entries go through Add, so their running sums continue from this ledger's own.
    for (int nr = 0; nr <= AuctionEntryCount; ++nr) {
        for (const TEntry& entry : aOther.mClocks[nr].Entries)
            Add(nr, entry.Time, entry.Thousandths);
    }
    if (mDamagedLines == 0)
        mFirstDamagedLine = aOther.mFirstDamagedLine;
    mDamagedLines += aOther.mDamagedLines;
}

void TPurchaseLedger::Sort(TClockEntries& aClock) const
{
    // A stable sort keeps equal times in append order before the running sums are rebuilt.
    std::stable_sort(aClock.Entries.begin(), aClock.Entries.end(),
                     [](const TEntry& a, const TEntry& b) { return a.Time < b.Time; });
    qint64 sum = 0;
    for (TEntry& entry : aClock.Entries)
        entry.RunningSum = sum = SaturatingSum(sum, entry.Thousandths);
    aClock.Sorted = true;
}

qint64 TPurchaseLedger::OpenThousandths(const std::array<std::optional<QDateTime>, AuctionEntryCount + 1>& aInvoiceTimes) const
{
    qint64 open = 0;
    for (int nr = 0; nr <= AuctionEntryCount; ++nr) {
        TClockEntries& clock = mClocks[nr];
        if (clock.Entries.empty())
            continue;
        const qint64 total = clock.Entries.back().RunningSum;
        if (nr == 0 || !aInvoiceTimes[nr]) {
            open = SaturatingSum(open, total);
            continue;
        }
        if (!clock.Sorted)
            Sort(clock);
        // Purchases up to the invoice's minute are in the balance already.
        const qint64 invoice = aInvoiceTimes[nr]->toSecsSinceEpoch();
        // For entries of 500, 300 and 200 at 10:00, 10:05 and 10:10 and an invoice at 10:05, the
        // search stops at 10:10, so 800 is in the balance and 200 is open.
        const auto firstOpen = std::upper_bound(clock.Entries.begin(), clock.Entries.end(), invoice,
                                                [](qint64 aTime, const TEntry& aEntry) { return aTime < aEntry.Time; });
        const qint64 inBalance = firstOpen == clock.Entries.begin() ? 0 : std::prev(firstOpen)->RunningSum;
        open = SaturatingSum(open, total - inBalance);
    }
    return open;
}
