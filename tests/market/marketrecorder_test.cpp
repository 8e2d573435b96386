// The recorder between the engine and the file: sales reach the file from the worker, today's
// prices answer from memory, and a file in trouble is reported once while buying goes on.
#include "fulldisk.h"
#include "marketfixture.h"
#include "marketrecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {

// Every going-price lookup by hall in these tests uses this key, and most sales below are made
// with the same species, size and quality so that they fall into it.
const TMarketKey Hake{"Pescada", "1", "E"};

// Builds recorders whose day is read from mToday, so a test can move the recorder past midnight by
// assigning the field. Each recorder is declared inside a test body, so it is destroyed before the
// fixture whose field its lambda reads.
class TMarketRecorderTest : public TMarketFileTest
{
protected:
    std::unique_ptr<TMarketRecorder> MakeRecorder(const QString& aPath)
    {
        auto recorder = std::make_unique<TMarketRecorder>(aPath);
        // The lambda reads mToday at each call rather than copying it now, which is what lets
        // ANewDayStartsEmpty change the day after Start.
        recorder->SetTodayFunction([this] { return mToday; });
        // A busy timeout of zero makes a write that meets another connection's lock give up at
        // once, as LockedFileStopsRecordingOnce needs, instead of stalling the test.
        recorder->SetBusyTimeout(0);
        return recorder;
    }

    // Lets the worker finish what is queued and delivers its signals.
    static void Settle(TMarketRecorder& aRecorder)
    {
        // Flush runs before processEvents so that the worker's signals are already queued when the
        // event loop delivers them to the spies. In the other order, a spy would count them only
        // on a later Settle.
        aRecorder.Flush();
        QCoreApplication::processEvents();
    }

    // Opens a second, read-only store on the same path, so the answer reflects only what the
    // worker has committed to the file and never the recorder's memory.
    TGoingPrice Stored(const QDate& aDay, const TMarketKey& aKey)
    {
        TMarketStore store(FilePath());
        store.Open(TMarketStore::TMode::ReadOnly);
        return store.GoingPrice(aDay, "Matosinhos", aKey);
    }

    QDate mToday = Today;
};

// Two sales give (800*100 + 1100*200) / 300 = 1000 as the weighted average, and 1100 as the last
// price.
TEST_F(TMarketRecorderTest, SalesReachTheFileAndTodaysPrices)
{
    auto recorder = MakeRecorder(FilePath());
    QSignalSpy changed(recorder.get(), &TMarketRecorder::GoingPriceChanged);
    QSignalSpy written(recorder.get(), &TMarketRecorder::SalesWritten);
    recorder->Start();
    recorder->SaleSeen(MakeSale("2026-12-13 06:00", "Matosinhos", "Pescada", "1", "E", 800, 100));
    recorder->SaleSeen(MakeSale("2026-12-13 06:05", "Matosinhos", "Pescada", "1", "E", 1100, 200, 3, true));

    // In memory at once, before the worker has written anything.
    TGoingPrice going = recorder->GoingPrice("Matosinhos", Hake);
    EXPECT_EQ(going.Sales, 2);
    EXPECT_EQ(going.AveragePrice, 1000);
    EXPECT_EQ(going.LastPrice, 1100);
    // GoingPriceChanged fires once for each sale that touches today's lines.
    EXPECT_EQ(changed.count(), 2);
    // No sale was seen at this hall, so its line is empty.
    EXPECT_TRUE(recorder->GoingPrice("Peniche", Hake).IsEmpty());

    Settle(*recorder);
    EXPECT_TRUE(recorder->IsRecording());
    // The worker may write the two sales in one batch or in two, so the counts carried by every
    // SalesWritten signal are summed.
    int total = 0;
    for (const QList<QVariant>& signal : written)
        total += signal[0].toInt();
    EXPECT_EQ(total, 2);
    // This reads from the file itself, so it shows that both sales were committed and not only
    // held in memory.
    going = Stored(Today, Hake);
    EXPECT_EQ(going.Sales, 2);
    EXPECT_EQ(going.AveragePrice, 1000);
}

TEST_F(TMarketRecorderTest, TheLotOnTheClockFindsItsGroup)
{
    auto recorder = MakeRecorder(FilePath());
    recorder->Start();
    recorder->SaleSeen(MakeSale("2026-12-13 06:00", "Matosinhos", "Pescada", "1", "E", 800, 100));
    TClockInfo clock;
    clock.AuctionName = "Matosinhos";
    // The clock sends species and quality padded with spaces. The lookup still matches the sale
    // recorded as "Pescada" and "E", while a different quality finds nothing.
    clock.Species = "Pescada  ";
    clock.Size = "1";
    clock.Quality = "E ";
    EXPECT_EQ(recorder->GoingPrice(clock).Sales, 1);
    clock.Quality = "A";
    EXPECT_TRUE(recorder->GoingPrice(clock).IsEmpty());
}

TEST_F(TMarketRecorderTest, StartLoadsWhatTheFileKnowsOfToday)
{
    {
        TMarketStore store(FilePath());
        store.Open();
        store.Record({MakeSale("2026-12-13 05:00", "Matosinhos", "Pescada", "1", "E", 600, 100),
                      MakeSale("2026-12-12 05:00", "Matosinhos", "Pescada", "1", "E", 9999, 100)});
    }
    // The store above is closed before this point, so the recorder knows of the 05:00 sale only by
    // reading today's groups from the file at Start.
    auto recorder = MakeRecorder(FilePath());
    recorder->Start();
    recorder->SaleSeen(MakeSale("2026-12-13 06:00", "Matosinhos", "Pescada", "1", "E", 1000, 300));
    Settle(*recorder);
    const TGoingPrice going = recorder->GoingPrice("Matosinhos", Hake);
    EXPECT_EQ(going.Sales, 2);
    EXPECT_EQ(going.AveragePrice, 900); // (600*100 + 1000*300) / 400; yesterday stays out
    EXPECT_EQ(going.LastPrice, 1000);
}

TEST_F(TMarketRecorderTest, ANewDayStartsEmpty)
{
    auto recorder = MakeRecorder(FilePath());
    recorder->Start();
    recorder->SaleSeen(MakeSale("2026-12-13 23:59", "Matosinhos", "Pescada", "1", "E", 800, 100));
    // The day moves on without a restart, and the recorder's lines from 2026-12-13 no longer
    // answer.
    mToday = Today.addDays(1);
    EXPECT_TRUE(recorder->GoingPrice("Matosinhos", Hake).IsEmpty());
    recorder->SaleSeen(MakeSale("2026-12-14 00:01", "Matosinhos", "Pescada", "1", "E", 700, 100));
    EXPECT_EQ(recorder->GoingPrice("Matosinhos", Hake).Sales, 1);
    EXPECT_EQ(recorder->GoingPrice("Matosinhos", Hake).AveragePrice, 700);
    // A sale of the day before, reported late, goes on file but leaves today's line alone.
    recorder->SaleSeen(MakeSale("2026-12-13 23:59", "Matosinhos", "Pescada", "1", "E", 9000, 100));
    EXPECT_EQ(recorder->GoingPrice("Matosinhos", Hake).Sales, 1);
    Settle(*recorder);
    // Both sales dated 2026-12-13 are on file: the 23:59 one and the late repeat, even though the
    // late one never touched today's line in memory.
    EXPECT_EQ(Stored(Today, Hake).Sales, 2);
}

TEST_F(TMarketRecorderTest, CleanUpKeepsTheConfiguredDays)
{
    {
        TMarketStore store(FilePath());
        store.Open();
        store.Record({MakeSale("2026-11-13 05:00", "Matosinhos", "Pescada", "1", "E", 600, 100),
                      MakeSale("2026-11-12 05:00", "Matosinhos", "Pescada", "1", "E", 600, 100)});
    }
    auto recorder = MakeRecorder(FilePath());
    QSignalSpy cleaned(recorder.get(), &TMarketRecorder::CleanedUp);
    recorder->Start();
    // Thirty days back from 2026-12-13 makes 2026-11-13 the oldest day kept. Only the 2026-11-12
    // sale goes, so CleanedUp carries 1 and the 11-13 sale stays.
    recorder->CleanUp(30);
    Settle(*recorder);
    ASSERT_EQ(cleaned.count(), 1);
    EXPECT_EQ(cleaned[0][0].toLongLong(), 1);
    EXPECT_EQ(Stored(QDate(2026, 11, 13), Hake).Sales, 1);
}

// Every fault: the recorder says so once, in words, and today's line goes on from memory.
TEST_F(TMarketRecorderTest, FaultsAreReportedOnceAndTodaysPricesGoOn)
{
    struct TCase
    {
        const char* Name;
        std::function<QString(const QString& aFolder)> Prepare; // returns the file path to use
        TMarketFault Fault;
    };
    const TCase cases[] = {
        {"missing folder", [](const QString& aFolder) { return aFolder + "/gone/market.db"; }, TMarketFault::MissingFolder},
        {"folder in its place",
         [](const QString& aFolder) {
             // A folder named market.db stands where the file should be. The recorder is expected
             // to report this as ReadOnly.
             QDir(aFolder).mkdir("market.db");
             return aFolder + "/market.db";
         },
         TMarketFault::ReadOnly},
        {"newer file",
         [](const QString& aFolder) {
             // The file carries a schema version above any this program writes, so it must be
             // refused as Newer.
             TRawConnection raw(aFolder + "/market.db");
             raw.Exec("PRAGMA user_version = 99");
             return aFolder + "/market.db";
         },
         TMarketFault::Newer},
    };
    for (const TCase& c : cases) {
        // Each case gets its own folder, so a folder or file left behind by one case cannot affect
        // the next.
        QTemporaryDir folder;
        auto recorder = MakeRecorder(c.Prepare(folder.path()));
        QSignalSpy failed(recorder.get(), &TMarketRecorder::RecordingFailed);
        recorder->Start();
        // Two sales, each followed by a Settle: the second failed write must not raise a second
        // RecordingFailed.
        recorder->SaleSeen(MakeSale("2026-12-13 06:00", "Matosinhos", "Pescada", "1", "E", 800, 100));
        Settle(*recorder);
        recorder->SaleSeen(MakeSale("2026-12-13 06:05", "Matosinhos", "Pescada", "1", "E", 1000, 100));
        Settle(*recorder);
        EXPECT_EQ(failed.count(), 1) << c.Name;
        EXPECT_FALSE(recorder->IsRecording()) << c.Name;
        EXPECT_EQ(recorder->FailureReason(), TMarketRecorder::FaultText(c.Fault)) << c.Name;
        EXPECT_FALSE(recorder->FailureReason().isEmpty()) << c.Name;
        // Memory still holds both sales: (800*100 + 1000*100) / 200 = 900.
        EXPECT_EQ(recorder->GoingPrice("Matosinhos", Hake).AveragePrice, 900) << c.Name;
    }
}

TEST_F(TMarketRecorderTest, ADiskThatFillsUpWhileRecordingIsSaidToBeFull)
{
    TFullDisk disk;
    TMarketStore(FilePath()).Open(); // the file is there: opening it writes nothing
    // From here on the disk is full. Only a later write meets it, and the recorder should report
    // DiskFull rather than the catch-all Other.
    disk.SetFull(true);
    auto recorder = MakeRecorder(FilePath());
    QSignalSpy failed(recorder.get(), &TMarketRecorder::RecordingFailed);
    recorder->Start();
    Settle(*recorder);
    EXPECT_EQ(failed.count(), 0); // opened fine: the disk is met at the first write
    recorder->SaleSeen(MakeSale("2026-12-13 06:00", "Matosinhos", "Pescada", "1", "E", 800, 100));
    Settle(*recorder);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(recorder->FailureReason(), TMarketRecorder::FaultText(TMarketFault::DiskFull));
    EXPECT_NE(recorder->FailureReason(), TMarketRecorder::FaultText(TMarketFault::Other));
    EXPECT_EQ(recorder->GoingPrice("Matosinhos", Hake).Sales, 1); // today's prices go on
}

TEST_F(TMarketRecorderTest, LockedFileStopsRecordingOnce)
{
    {
        TMarketStore store(FilePath());
        store.Open();
    }
    auto recorder = MakeRecorder(FilePath());
    QSignalSpy failed(recorder.get(), &TMarketRecorder::RecordingFailed);
    recorder->Start();
    Settle(*recorder);
    // A second connection holds an exclusive lock for all three sales. With the zero busy timeout,
    // each write fails, yet only the first failure is reported.
    TRawConnection other(FilePath());
    other.Exec("BEGIN EXCLUSIVE");
    for (int minute = 0; minute < 3; ++minute) {
        // Builds the times 06:00, 06:01 and 06:02 as text for MakeSale.
        recorder->SaleSeen(MakeSale(QStringLiteral("2026-12-13 06:0%1").arg(minute).toLatin1(), "Matosinhos",
                                    "Pescada", "1", "E", 800, 100));
        Settle(*recorder);
    }
    other.Exec("ROLLBACK");
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(recorder->FailureReason(), TMarketRecorder::FaultText(TMarketFault::Locked));
    // All three sales count in memory although none reached the file.
    EXPECT_EQ(recorder->GoingPrice("Matosinhos", Hake).Sales, 3);
}

TEST_F(TMarketRecorderTest, DamagedFileIsMovedAsideAndRecordingGoesOn)
{
    {
        QFile file(FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A file of 4096 repeated bytes stands in the file's place, and SQLite cannot open it as a
        // database.
        file.write(QByteArray(4096, '\x13'));
    }
    auto recorder = MakeRecorder(FilePath());
    QSignalSpy aside(recorder.get(), &TMarketRecorder::FileMovedAside);
    QSignalSpy failed(recorder.get(), &TMarketRecorder::RecordingFailed);
    recorder->Start();
    recorder->SaleSeen(MakeSale("2026-12-13 06:00", "Matosinhos", "Pescada", "1", "E", 800, 100));
    Settle(*recorder);
    // The damaged file is moved aside exactly once, to the path the signal carries. A new file
    // takes its place and receives the sale without any RecordingFailed.
    ASSERT_EQ(aside.count(), 1);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_TRUE(QFileInfo::exists(aside[0][0].toString()));
    EXPECT_EQ(Stored(Today, Hake).Sales, 1);
}

// No Settle is called: the recorder goes out of scope with up to 50 sales still queued, and its
// destruction must write them all.
TEST_F(TMarketRecorderTest, SalesStillQueuedAreWrittenWhenTheRecorderGoes)
{
    {
        auto recorder = MakeRecorder(FilePath());
        recorder->Start();
        for (int i = 0; i < 50; ++i)
            recorder->SaleSeen(MakeSale("2026-12-13 06:00", "Matosinhos", "Pescada", "1", "E", 800 + i, 100));
    }
    EXPECT_EQ(Stored(Today, Hake).Sales, 50);
}

} // namespace
