// Purchases and credit of the clock engine: transactions into the purchase file, balance,
// invoices and the credit colour.
#include "atomicfile.h"
#include "enginefixture.h"
#include "readableparamname.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimeZone>

#include <gmock/gmock.h>

#include <functional>

namespace {

// Relative to the data folder, as ReadDataFile and WriteDataFile take it.
constexpr char PurchasePath[] = "TRANSACTIONS/BUYER7/transactions.dat";

// Fourteen characters per number, zero-filled after the sign.
QByteArray BalanceNumber(qint64 aHundredths)
{
    // Example: -500 gives '-' and 13 digits, -0000000000500, and 100000 gives 00000000100000; both
    // are 14 characters.
    const QByteArray digits = QByteArray::number(std::abs(aHundredths));
    return aHundredths < 0 ? '-' + digits.rightJustified(13, '0') : digits.rightJustified(14, '0');
}

// The balance message is the limit and then the available amount, each 14 characters in
// hundredths, 28 characters in all.
QByteArray BalanceText(qint64 aLimitHundredths, qint64 aAvailableHundredths)
{
    return BalanceNumber(aLimitHundredths) + BalanceNumber(aAvailableHundredths);
}

struct TColourCase
{
    const char* Name;
    qint64 Limit;     // hundredths
    qint64 Available; // hundredths
    // The credit notification: the available amount with two decimals, a bar, then the number the
    // engine reports for the colour.
    QByteArray Shown;
};

class CreditColour : public EngineTest, public testing::WithParamInterface<TColourCase>
{
};

TEST_P(CreditColour, FollowsTheShareOfTheLimitUsed)
{
    MakeEngine();
    Engine->BalanceInfoReceived(BalanceText(GetParam().Limit, GetParam().Available), false);
    // Exactly one credit notification follows one balance message.
    EXPECT_EQ(AllListener.Values(NotifyCode::Credit), QList<QByteArray>{GetParam().Shown});
}

// The used share is (limit - available) / limit: 70 and 80 percent give one number, 85 percent a
// second, and nothing left or overdrawn a third; with no limit only whether anything is available
// matters.
INSTANTIATE_TEST_SUITE_P(
    Table, CreditColour,
    testing::Values(TColourCase{"Used70", 100000, 30000, "300.00|32768"},
                    TColourCase{"Used80", 100000, 20000, "200.00|32768"},
                    TColourCase{"Used85", 100000, 15000, "150.00|65535"},
                    TColourCase{"NothingLeft", 100000, 0, "0.00|255"},
                    TColourCase{"Overdrawn", 100000, -500, "-5.00|255"},
                    TColourCase{"MoreThanTheLimit", 100000, 150000, "1500.00|32768"},
                    TColourCase{"NoLimit", 0, 1000, "10.00|32768"},
                    TColourCase{"NoLimitNothingLeft", 0, 0, "0.00|255"}),
    testsupport::ReadableParamName);

TEST_F(EngineTest, OwnPurchasesInTheSameSecondAreTwoLines)
{
    MakeEngine();
    LogIn();
    // Completes the purchase-file work started by LogIn before any purchase, so the credits below
    // reflect only the two new lines.
    Engine->FinishPurchaseFileWork();
    PrepareLot(1250, 100);
    Engine->BalanceInfoReceived(BalanceText(100000, 100000), false);
    ClearRecords();

    // The buyer name matches regardless of case, so Buyer7 and BUYER7 are both own purchases; both
    // share the fixture's time down to the second and still make separate lines.
    Engine->TransactionReceived(Clock, "T1|417|1250|x|4|Buyer7|312");
    Engine->TransactionReceived(Clock, "T2|417|1250|x|1|BUYER7|80");

    // Fields: clock, transaction, buyer number, price, the fixture's time, boxes, the lot's texts
    // from PrepareLot, then the last field; the credit comment below reads 1250 as 12.50 and 312
    // as 31.2.
    const QByteArray first = "3|T1|417|1250|30/06/2024 14:00:00|4|MAR AZUL|SARDINHA|T3|E|INTEIRO|312";
    const QByteArray second = "3|T2|417|1250|30/06/2024 14:00:00|1|MAR AZUL|SARDINHA|T3|E|INTEIRO|80";
    EXPECT_EQ(AllListener.Values(NotifyCode::Purchase), (QList<QByteArray>{first, second}));
    EXPECT_EQ(ReadDataFile(PurchasePath), QByteArray(first).replace('|', ';') + "\r\n"
                                              + QByteArray(second).replace('|', ';') + "\r\n");
    // 1000.00 - 12.50 x 31.2 - 12.50 x 8.0
    EXPECT_EQ(AllListener.Values(NotifyCode::Credit), (QList<QByteArray>{"610.00|32768", "510.00|32768"}));
    // One BoxesBought notification per own purchase, on the clock's listener.
    EXPECT_EQ(ClockListener.Values(NotifyCode::BoxesBought), (QList<QByteArray>{"4", "1"}));
}

TEST_F(EngineTest, AnotherBuyersTransactionShowsOnTheClockOnly)
{
    MakeEngine();
    LogIn();
    PrepareLot(1250, 100);
    ClearRecords();

    Engine->TransactionReceived(Clock, "T9|555|1180|x|4|OTHER|312");

    // Exactly three clock notifications, in this order; the checks below show the price and the
    // buyer number among them.
    EXPECT_EQ(ClockListener.Codes(), (QList<int>{5, 6, 3}));
    EXPECT_EQ(ClockListener.Values(NotifyCode::Price), QList<QByteArray>{"1180"});
    EXPECT_EQ(ClockListener.Values(NotifyCode::BuyerNumber), QList<QByteArray>{"555"});
    EXPECT_TRUE(AllListener.Notifications.isEmpty()); // no purchase line, no credit
    EXPECT_EQ(ReadDataFile(PurchasePath), "<missing>");
}

TEST_F(EngineTest, ServerTextsCannotShiftTheFieldsOfAPurchaseLine)
{
    MakeEngine();
    LogIn();
    // Lot texts with blanks, semicolons and line breaks: in the file each semicolon or line-break
    // byte becomes a blank, so no text can add a field or a line, as the expected line shows.
    Engine->LotDataReceived(&Link, Clock, "A17|42|1250|12| T3 |E;X|INT\r\nEIRO |SAR;DINHA|  MAR\nAZUL|100|0|0", {},
                            {}, {}, {});

    Engine->TransactionReceived(Clock, "T;1|417|1250|x|4|BUYER7|312");
    // A clock outside 1..20 is still a purchase, without lot texts and without clock listeners.
    Engine->TransactionReceived(25, "T5|417|1000|x|2|BUYER7|100");

    EXPECT_EQ(ReadDataFile(PurchasePath),
              "3;T 1;417;1250;30/06/2024 14:00:00;4;MAR AZUL;SAR DINHA;T3;E X;INT  EIRO ;312\r\n"
              "25;T5;417;1000;30/06/2024 14:00:00;2;;;;;;100\r\n");
    // Only the purchase on clock 3 reaches the clock listener; the one on clock 25 does not.
    EXPECT_EQ(ClockListener.Values(NotifyCode::BoxesBought), QList<QByteArray>{"4"});
}

TEST_F(EngineTest, BalanceThenInvoiceCountsOnlyPurchasesAfterEachInvoice)
{
    // Number, code and name per auction; the invoice message refers to the codes.
    WriteDataFile("auctions.dat", "1=PEN=Peniche\r\n2=NAZ=Nazare\r\n");
    WriteDataFile(PurchasePath, "1;A;417;1000;10/06/2024 09:00:00;4;V;S;T3;E;I;100\r\n" // 100.00
                                "1;B;417;500;20/06/2024 09:00:00;1;V;S;T3;E;I;20\r\n"   // 10.00
                                "2;C;417;250;01/06/2024 08:00:00;2;V;S;T3;E;I;40\r\n"   // 10.00
                                "15;D;417;100;01/01/2024 00:00:00;1;V;S;T3;E;I;10\r\n"); // 1.00, no invoice ever
    MakeEngine();
    Engine->SetLoginID("BUYER7");

    // Limit 5000.00, available 1000.00.
    Engine->BalanceInfoReceived(BalanceText(500000, 100000), false);
    EXPECT_TRUE(AllListener.Values(NotifyCode::Credit).isEmpty()); // the file is read in the background
    Engine->FinishPurchaseFileWork();
    // 1000.00 less all four purchases (121.00) is 879.00.
    EXPECT_EQ(AllListener.Values(NotifyCode::Credit).last(), "879.00|65535");

    // Peniche invoiced on 15/06 12:00, Nazare at the very time of C: only B and D are open.
    Engine->InvoiceInfoReceived("PEN@150620241200#NAZ@010620240800@ignored#XYZ@010120240000");
    // A stamp is day, month, year, hour and minute, read as UTC; the extra '@ignored' part and the
    // code XYZ, absent from auctions.dat, change nothing.
    EXPECT_EQ(Engine->InvoiceTime(1), QDateTime(QDate(2024, 6, 15), QTime(12, 0), QTimeZone::utc()));
    // Only B (10.00) and D (1.00) stay open, so 1000.00 - 11.00 = 989.00; C lies exactly at
    // Nazare's invoice time and counts as invoiced.
    EXPECT_EQ(AllListener.Values(NotifyCode::Credit).last(), "989.00|65535");
    // The balance and limit are the message's hundredths in whole units.
    EXPECT_DOUBLE_EQ(Engine->Balance(), 1000.0);
    EXPECT_DOUBLE_EQ(Engine->CreditLimit(), 5000.0);

    // A stamp that is no date stops before the credit: the times are cleared, nothing is shown.
    const qsizetype shown = AllListener.Values(NotifyCode::Credit).size();
    // An O in place of a zero makes the stamp no date.
    Engine->InvoiceInfoReceived("PEN@15062O241200");
    EXPECT_FALSE(Engine->InvoiceTime(1).isValid());
    EXPECT_EQ(AllListener.Values(NotifyCode::Credit).size(), shown);
}

TEST_F(EngineTest, AWholeLastPurchaseWithoutLineEndCountsAndSurvivesTheNextBuy)
{
    const QByteArray last = "3;B;417;1000;29/06/2024 09:00:00;1;V;S;T3;E;I;100"; // 100.00
    // The last line has no line end but all its fields, so it is a whole purchase.
    WriteDataFile(PurchasePath, "3;A;417;500;28/06/2024 09:00:00;1;V;S;T3;E;I;20\r\n" + last); // 10.00
    MakeEngine();
    LogIn();
    Engine->FinishPurchaseFileWork();
    Engine->BalanceInfoReceived(BalanceText(0, 100000), false);
    // 1000.00 - 10.00 - 100.00 = 890.00.
    EXPECT_EQ(AllListener.Values(NotifyCode::Credit).last(), "890.00|32768");

    PrepareLot(1000, 100);
    Engine->TransactionReceived(Clock, "T1|417|1000|x|1|BUYER7|10"); // 10.00
    // The new purchase follows a line end added to the old last line, not joined onto it, and
    // nothing is set aside.
    EXPECT_TRUE(ReadDataFile(PurchasePath).contains(last + "\r\n3;T1;"));
    EXPECT_TRUE(AllListener.Values(NotifyCode::PurchaseCutSetAside).isEmpty());
    Engine->BalanceInfoReceived(BalanceText(0, 100000), false);
    // 890.00 less the new 10.00 is 880.00.
    EXPECT_EQ(AllListener.Values(NotifyCode::Credit).last(), "880.00|32768");
}

TEST_F(EngineTest, ACutWriteIsSetAsideAtTheNextBuyAndTheBuyerIsToldOnce)
{
    // The second line lacks most of its fields, as a write cut short would leave it.
    WriteDataFile(PurchasePath, "3;A;417;500;28/06/2024 09:00:00;1;V;S;T3;E;I;20\r\n3;B;417;10");
    MakeEngine();
    LogIn();
    Engine->FinishPurchaseFileWork();
    PrepareLot(1000, 100);

    Engine->TransactionReceived(Clock, "T1|417|1000|x|1|BUYER7|10");
    Engine->TransactionReceived(Clock, "T2|417|1000|x|1|BUYER7|10");

    const QByteArray side = (DataFolder() + PurchasePath + ".cut").toUtf8();
    // Two purchases but only one notice: the cut text is moved to the .cut file at the first, and
    // the second finds the file whole.
    EXPECT_EQ(AllListener.Values(NotifyCode::PurchaseCutSetAside), QList<QByteArray>{side});
    EXPECT_EQ(ReadDataFile(QByteArray(PurchasePath) + ".cut"), "3;B;417;10\r\n");
    // Three line ends: line A and the two new purchases.
    EXPECT_EQ(ReadDataFile(PurchasePath).count("\r\n"), 3);
    EXPECT_TRUE(AllListener.Values(NotifyCode::PurchasesNotSaved).isEmpty());
}

// Ways to make the purchase file refuse a write that hold for root too.
struct TUnwritableCase
{
    const char* Name;
    // Makes the path unwritable before the purchase; Reason is text the notice must contain.
    std::function<void(const QString& aPath)> Break;
    const char* Reason;
};

class UnsavedPurchase : public EngineTest, public testing::WithParamInterface<TUnwritableCase>
{
protected:
    // Each PurchasesNotSaved notice; an empty one reports that the unsaved purchases were saved
    // after all.
    QList<QByteArray> Problems() const { return AllListener.Values(NotifyCode::PurchasesNotSaved); }
};

TEST_P(UnsavedPurchase, IsToldAtOnceRetriedAndSavedWhenTheFileTakesItAgain)
{
    MakeEngine();
    LogIn();
    Engine->FinishPurchaseFileWork();
    PrepareLot(1000, 100);
    GetParam().Break(DataFolder() + PurchasePath);

    Engine->TransactionReceived(Clock, "T1|417|1000|x|1|BUYER7|10");
    ASSERT_EQ(Problems().size(), 1);
    // A notice is two lines: the reason with the file's name, then the fallback file's path.
    const QList<QByteArray> problem = Problems().first().split('\n');
    ASSERT_EQ(problem.size(), 2);
    EXPECT_THAT(problem[0].constData(), testing::HasSubstr(GetParam().Reason));
    EXPECT_THAT(problem[0].constData(), testing::HasSubstr("transactions.dat"));
    EXPECT_EQ(problem[1], (FallbackFolder() + "/quaydesk-unsaved-purchases-BUYER7.dat").toUtf8());
    ASSERT_EQ(Engine->UnsavedPurchases().size(), 1);
    // Held in memory in the purchase file's line format.
    EXPECT_TRUE(Engine->UnsavedPurchases().first().startsWith("3;T1;"));
    EXPECT_TRUE(Engine->PurchaseRetryPending());

    // Still failing: nothing new to tell, the retry stays armed.
    Engine->RetryUnsavedPurchases();
    EXPECT_EQ(Problems().size(), 1);
    EXPECT_TRUE(Engine->PurchaseRetryPending());

    // The unsaved purchase still counts against the credit.
    Engine->BalanceInfoReceived(BalanceText(0, 10000), false);
    // Available 100.00 less the unsaved 10.00.
    EXPECT_EQ(AllListener.Values(NotifyCode::Credit).last(), "90.00|32768");

    QFile::remove(DataFolder() + PurchasePath);
    // Undoes either break, link or folder, so the next retry can write.
    QDir(DataFolder() + PurchasePath).removeRecursively();
    Engine->RetryUnsavedPurchases();
    // The empty notice reports the recovery.
    EXPECT_EQ(Problems().last(), "");
    EXPECT_FALSE(Engine->PurchaseRetryPending());
    EXPECT_TRUE(Engine->UnsavedPurchases().isEmpty());
    EXPECT_TRUE(ReadDataFile(PurchasePath).startsWith("3;T1;"));

    // Saved once: the next purchase goes after it and the credit counts both once.
    Engine->TransactionReceived(Clock, "T2|417|1000|x|1|BUYER7|10");
    // Two line ends: T1 written by the retry and T2 after it, so T1 was not written twice.
    EXPECT_EQ(ReadDataFile(PurchasePath).count("\r\n"), 2);
    Engine->BalanceInfoReceived(BalanceText(0, 10000), false);
    // 100.00 - 10.00 - 10.00: the saved T1 is counted once.
    EXPECT_EQ(AllListener.Values(NotifyCode::Credit).last(), "80.00|32768");
}

TEST_P(UnsavedPurchase, GoesToTheFallbackFileAtTheEnd)
{
    MakeEngine();
    LogIn();
    Engine->FinishPurchaseFileWork();
    PrepareLot(1000, 100);
    GetParam().Break(DataFolder() + PurchasePath);
    Engine->TransactionReceived(Clock, "T1|417|1000|x|1|BUYER7|10");
    Engine->TransactionReceived(Clock, "T2|417|1000|x|2|BUYER7|20");

    // Destroying the engine writes the purchases still unsaved to the fallback file.
    DestroyEngine();
    QFile fallback(FallbackFolder() + "/quaydesk-unsaved-purchases-BUYER7.dat");
    ASSERT_TRUE(fallback.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = fallback.readAll().split('\n');
    // Two lines with line ends split into three parts, the last one empty.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("3;T1;417;1000;30/06/2024 14:00:00;1;"));
    EXPECT_TRUE(lines[1].startsWith("3;T2;"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnsavedPurchase,
    testing::Values(TUnwritableCase{"FileIsAFolder", [](const QString& aPath) { QDir().mkpath(aPath); },
                                    "Is a directory"},
                    TUnwritableCase{"DiskFull",
                                    [](const QString& aPath) { QFile::link(QStringLiteral("/dev/full"), aPath); },
                                    "No space left on device"}), testsupport::ReadableParamName);

// A byte string with its embedded NULs, as long as the literal.
template <std::size_t N> QByteArray Raw(const char (&aText)[N])
{
    // N counts the literal's closing NUL, which is dropped; the explicit length keeps the NULs
    // inside, where a plain char pointer would end the text.
    return QByteArray(aText, qsizetype(N - 1));
}

TEST_F(EngineTest, ControlBytesOfATransactionReachThePurchaseFileAsBlanks)
{
    MakeEngine();
    LogIn();
    Engine->LotDataReceived(&Link, Clock, Raw("A17|42|1250|12|T\x1b" "3|E|INT\x7f" "EIRO|SAR\x0b" "DINHA|MAR\0AZUL|100|0|0"),
                            {}, {}, {}, {});
    Engine->TransactionReceived(Clock, Raw("T\0" "1|417|12\x01" "50|x|4|BUYER7|31\x1b" "2"));

    const QByteArray file = ReadDataFile(PurchasePath);
    // Each control byte becomes one blank, in the file and in the notification alike, so the
    // fields and line stay those of an ordinary purchase.
    EXPECT_EQ(file, "3;T 1;417;12 50;30/06/2024 14:00:00;4;MAR AZUL;SAR DINHA;T 3;E;INT EIRO;31 2\r\n");
    EXPECT_EQ(AllListener.Values(NotifyCode::Purchase),
              QList<QByteArray>{"3|T 1|417|12 50|30/06/2024 14:00:00|4|MAR AZUL|SAR DINHA|T 3|E|INT EIRO|31 2"});
}

TEST_F(EngineTest, TheCreditWaitsForTheBackgroundReadAndCountsAPurchaseMadeMeanwhileOnce)
{
    WriteDataFile("auctions.dat", "1=PEN=Peniche\r\n");
    WriteDataFile(PurchasePath, "3;OLD;417;1000;31/03/2024 13:59:59;1;V;S;T3;E;I;10\r\n" // dropped at login
                                "3;A;417;1000;01/04/2024 14:00:00;1;V;S;T3;E;I;100\r\n"  // 100.00
                                "3;CUT;417;10");                                         // a crash cut it
    MakeEngine();
    LogIn();
    PrepareLot(1000, 100);
    // The balance arrives while the read still runs; no credit is shown until the read ends.
    Engine->BalanceInfoReceived(BalanceText(0, 100000), false);
    Engine->TransactionReceived(Clock, "T1|417|1000|x|1|BUYER7|50"); // 50.00, while the file is read
    // The scan's result arrives through the event loop, as in the program.
    for (int i = 0; i < 1000 && Engine->PurchaseFileWorkRunning(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (Engine->PurchaseFileWorkRunning())
            QThread::yieldCurrentThread();
    }
    if (Engine->PurchaseFileWorkRunning())
        Engine->FinishPurchaseFileWork();

    // 1000.00 - 100.00 (A) - 50.00 (T1) = 850.00: OLD is dropped, the cut line is not counted, and
    // T1, made during the read, counts once.
    EXPECT_EQ(AllListener.Values(NotifyCode::Credit).last(), "850.00|32768");
    // The file holds A and then T1; OLD and the cut line are gone.
    EXPECT_EQ(ReadDataFile(PurchasePath), "3;A;417;1000;01/04/2024 14:00:00;1;V;S;T3;E;I;100\r\n"
                                          "3;T1;417;1000;30/06/2024 14:00:00;1;MAR AZUL;SARDINHA;T3;E;INTEIRO;50\r\n");
}

TEST_F(EngineTest, ALoginWithoutAFileDoesNotInheritAnotherLoginsPurchases)
{
    MakeEngine();
    LogIn();
    PrepareLot(1000, 100);
    Engine->TransactionReceived(Clock, "T1|417|1000|x|1|BUYER7|10");

    // The login changes without a new connection; the next purchase must go to BUYER8's own file,
    // which holds only that line, while BUYER7's file keeps its single line.
    Engine->SetLoginID("BUYER8");
    Engine->TransactionReceived(Clock, "T2|417|1000|x|1|BUYER8|10");

    EXPECT_TRUE(ReadDataFile("TRANSACTIONS/BUYER8/transactions.dat").startsWith("3;T2;"));
    EXPECT_EQ(ReadDataFile("TRANSACTIONS/BUYER8/transactions.dat").count('\n'), 1);
    EXPECT_EQ(ReadDataFile(PurchasePath).count('\n'), 1);
}

TEST_F(EngineTest, LoginCleansThePurchaseFileAndAFailingCleanUpDoesNotStopIt)
{
    WriteDataFile(PurchasePath, "3;OLD;417;1000;31/03/2024 13:59:59;1;V;S;T3;E;I;10\r\n"
                                "3;NEW;417;1000;01/04/2024 14:00:00;1;V;S;T3;E;I;10\r\n");
    MakeEngine();
    LogIn();
    Engine->FinishPurchaseFileWork();
    // OLD, the earlier of the two, is removed by the clean-up at login.
    EXPECT_EQ(ReadDataFile(PurchasePath), "3;NEW;417;1000;01/04/2024 14:00:00;1;V;S;T3;E;I;10\r\n");

    // Log out, then put a folder in the purchase file's place, so the clean-up at the next login
    // cannot read it.
    Engine->ConnectionStateChanged(&Link, ConnectionState::ServerClosed, QByteArray());
    ASSERT_TRUE(QFile::remove(DataFolder() + PurchasePath));
    ASSERT_TRUE(QDir().mkpath(DataFolder() + PurchasePath)); // cannot be read
    AllListener.Clear();
    Engine->ConnectionStateChanged(&Link, ConnectionState::ServerLoggedIn, QByteArray(ServerNetworkID));
    // The login still completes and is announced once despite the failed clean-up.
    EXPECT_TRUE(Engine->IsLoggedIn());
    EXPECT_EQ(AllListener.Values(NotifyCode::LoggedIn), QList<QByteArray>{"true"});
}

} // namespace
