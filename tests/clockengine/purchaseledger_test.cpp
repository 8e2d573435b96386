// The credit's view of the purchase file: values, invoices and damaged lines.
#include "purchaseledger.h"

#include "purchasefile.h"
#include "readableparamname.h"

#include <QStringList>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

struct TValueCase
{
    const char* Name;
    QByteArray Price; // hundredths
    QByteArray Weight; // tenths
    QByteArray Boxes;
    // Expected value in thousandths: price in hundredths times weight in tenths, e.g. 1250 × 312 =
    // 390000.
    qint64 Thousandths;
};

class PurchaseValue : public testing::TestWithParam<TValueCase>
{
};

TEST_P(PurchaseValue, IsPriceTimesWeightOrNothing)
{
    EXPECT_EQ(PurchaseThousandths(GetParam().Price, GetParam().Weight, GetParam().Boxes), GetParam().Thousandths);
}

// Boxes do not multiply the value, and a boxes field that is no number still counts. A negative
// price or boxes, zero weight, or a price that is no number gives 0. Decimals multiply as written:
// 12.5 × 31.2 = 390. The largest case expects 1'000'000'000'000 instead of the full product, which
// would be about 4.6e18.
INSTANTIATE_TEST_SUITE_P(
    Table, PurchaseValue,
    testing::Values(TValueCase{"Plain", "1250", "312", "4", 390000},
                    TValueCase{"HalfCent", "125", "1", "1", 125},
                    TValueCase{"Decimals", "12.5", "31.2", "4", 390},
                    TValueCase{"NegativePrice", "-2147483648", "312", "4", 0},
                    TValueCase{"NegativeBoxes", "1250", "312", "-3", 0},
                    TValueCase{"ZeroWeight", "1250", "0", "4", 0},
                    TValueCase{"PriceNoNumber", "abc", "312", "4", 0},
                    TValueCase{"BoxesNoNumberStillCount", "1250", "312", "", 390000},
                    TValueCase{"Huge", "2147483647", "2147483647", "1", 1'000'000'000'000}),
    testsupport::ReadableParamName);

// Puts the clock number first, the price fourth, the time fifth and the weight last.
QByteArray Line(int aClockNr, const char* aTime, int aPrice, int aWeight)
{
    return QByteArray::number(aClockNr) + ";R;417;" + QByteArray::number(aPrice) + ';' + aTime + ";1;V;S;T3;E;I;"
           + QByteArray::number(aWeight);
}

// A June 2024 time in UTC, used for invoice times.
QDateTime Wall(int aDay, int aHour, int aMinute = 0)
{
    return QDateTime(QDate(2024, 6, aDay), QTime(aHour, aMinute), QTimeZone::utc());
}

TEST(PurchaseLedger, CountsWhatIsAfterEachClocksInvoiceWhateverTheOrderOfTheLines)
{
    TPurchaseLedger ledger;
    ledger.AddLine(Line(1, "20/06/2024 09:00:00", 500, 20));  // 10.00, after the invoice
    ledger.AddLine(Line(1, "10/06/2024 09:00:00", 1000, 100)); // 100.00, before it: out of order
    ledger.AddLine(Line(1, "15/06/2024 12:00:59", 100, 10));  // 1.00, seconds after the invoice's minute began
    ledger.AddLine(Line(2, "01/06/2024 08:00:00", 250, 40));  // 10.00, no invoice for clock 2
    ledger.AddLine(Line(15, "01/01/2024 00:00:00", 100, 10)); // 1.00, a clock without an auction
    ledger.AddLine("   ");                                     // nothing

    std::array<std::optional<QDateTime>, AuctionEntryCount + 1> invoices;
    // With no invoices every line counts: 10000 + 100000 + 1000 + 10000 + 1000 = 122000.
    EXPECT_EQ(ledger.OpenThousandths(invoices), 122000);
    invoices[1] = Wall(15, 12, 0); // only what is later counts
    // Clock 1 keeps only its lines after 15/06 12:00 (10000 + 1000); the other clocks add 10000 +
    // 1000.
    EXPECT_EQ(ledger.OpenThousandths(invoices), 22000);
    invoices[1] = Wall(15, 12, 1);
    // An invoice at 12:01 also leaves out the 12:00:59 line: 22000 − 1000.
    EXPECT_EQ(ledger.OpenThousandths(invoices), 21000);
    EXPECT_EQ(ledger.DamagedLines(), 0);
}

TEST(PurchaseLedger, KeepsDamagedLinesApart)
{
    TPurchaseLedger ledger;
    ledger.AddLine(Line(1, "20/06/2024 09:00:00", 500, 20));
    // A clock number that is no number and a time that is no date both make a line damaged; the
    // first damaged line is kept as it was read.
    ledger.AddLine("x;R;417;500;20/06/2024 09:00:00;1;V;S;T3;E;I;20");
    ledger.AddLine("1;R;417;500;no date;1;V;S;T3;E;I;20");
    EXPECT_EQ(ledger.DamagedLines(), 2);
    EXPECT_EQ(ledger.FirstDamagedLine(), "x;R;417;500;20/06/2024 09:00:00;1;V;S;T3;E;I;20");
}

TEST(PurchaseLedger, APriceOrWeightThatIsNoNumberOfTheFileIsDamaged)
{
    // A bad number in either the price or the weight field makes the line damaged and keeps it out
    // of the total. Only the good line's 500 × 20 = 10000 remains.
    for (const QByteArray price : {"1e308", "inf", "nan", "0x10", "1e3", "12 50", ""}) {
        for (const bool inWeight : {false, true}) {
            TPurchaseLedger ledger;
            ledger.AddLine(Line(1, "20/06/2024 09:00:00", 500, 20));
            const QByteArray line = inWeight ? "1;R;417;500;20/06/2024 09:00:00;1;V;S;T3;E;I;" + price
                                             : "1;R;417;" + price + ";20/06/2024 09:00:00;1;V;S;T3;E;I;20";
            ledger.AddLine(line);
            EXPECT_EQ(ledger.DamagedLines(), 1) << line.constData();
            EXPECT_EQ(ledger.FirstDamagedLine(), line);
            EXPECT_EQ(ledger.OpenThousandths({}), 10000) << line.constData();
        }
    }
}

// A plain global because a Qt message handler is a plain function and cannot capture; it is set
// only while the test runs.
QStringList* CapturedLog = nullptr;

void Capture(QtMsgType, const QMessageLogContext&, const QString& aMessage)
{
    // Only messages about unreadable purchase lines are kept, so other logging cannot change the
    // count.
    if (CapturedLog != nullptr && aMessage.contains(QLatin1String("Purchase line unreadable")))
        CapturedLog->append(aMessage);
}

TEST(PurchaseLedger, AnUnreadableLineIsLoggedOnceHoweverOftenTheFileIsRead)
{
    QStringList log;
    CapturedLog = &log;
    const QtMessageHandler previous = qInstallMessageHandler(Capture);
    const QByteArray line = "1;LOGONCE;417;1e308;20/06/2024 09:00:00;1;V;S;T3;E;I;20";
    // Three ledgers reading the same line, plus a direct call for another reader, must give one
    // message in all.
    for (int reading = 0; reading < 3; ++reading) {
        TPurchaseLedger ledger;
        ledger.AddLine(line);
        EXPECT_EQ(ledger.DamagedLines(), 1);
    }
    LogUnreadablePurchaseLine(line, "read by another reader");
    // Restored before the assertions, so a failed ASSERT cannot leave Capture installed.
    qInstallMessageHandler(previous);
    CapturedLog = nullptr;
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().contains(QLatin1String("LOGONCE")));
    EXPECT_TRUE(log.first().contains(QLatin1String("price or weight")));
}

} // namespace
