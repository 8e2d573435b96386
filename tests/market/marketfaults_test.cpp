// The market file in trouble, each through a real file: the store says which fault it met and
// never deletes what it cannot read.
#include "fulldisk.h"
#include "marketfixture.h"
#include "marketschema.h"

#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

namespace {

// One sale used by every test: price 800, weight 100 tenths.
const TSaleRecord Sale = MakeSale("2026-12-13 06:00", "Matosinhos", "Pescada", "1", "E", 800, 100);

// Turns an EMarketError from Open into its fault, or None when Open succeeds. Other exceptions
// pass through.
TMarketFault FaultOfOpen(TMarketStore& aStore, TMarketStore::TMode aMode = TMarketStore::TMode::ReadWrite)
{
    try {
        aStore.Open(aMode);
    } catch (const EMarketError& error) {
        return error.Fault();
    }
    return TMarketFault::None;
}

// The same for recording the one sale.
TMarketFault FaultOfRecord(TMarketStore& aStore)
{
    try {
        aStore.Record({Sale});
    } catch (const EMarketError& error) {
        return error.Fault();
    }
    return TMarketFault::None;
}

// Returns the whole file, or empty bytes when it cannot be opened, so a missing file reads as
// empty.
QByteArray Content(const QString& aPath)
{
    QFile file(aPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(TMarketFileTest, MissingFolderIsReportedAndNotCreated)
{
    // A path whose folder does not exist.
    const QString path = mFolder.filePath("gone/market.db");
    TMarketStore store(path);
    EXPECT_EQ(FaultOfOpen(store), TMarketFault::MissingFolder);
    EXPECT_FALSE(QFileInfo::exists(mFolder.filePath("gone")));
}

TEST_F(TMarketFileTest, FolderInTheFilesPlaceCannotBeWritten)
{
    // A directory occupies the file's path.
    ASSERT_TRUE(QDir(mFolder.path()).mkdir("market.db"));
    TMarketStore store(FilePath());
    EXPECT_EQ(FaultOfOpen(store), TMarketFault::ReadOnly);
    EXPECT_TRUE(QFileInfo(FilePath()).isDir());
}

TEST_F(TMarketFileTest, ReadOnlyFileAnswersButRefusesWrites)
{
    {
        // The writer closes at the end of the block, before the reader opens.
        TMarketStore writer(FilePath());
        writer.Open();
        writer.Record({Sale});
    }
    TMarketStore reader(FilePath());
    EXPECT_EQ(FaultOfOpen(reader, TMarketStore::TMode::ReadOnly), TMarketFault::None);
    EXPECT_EQ(reader.GoingPrice(Sale.Time.date(), "Matosinhos", {"Pescada", "1", "E"}).Sales, 1);
    EXPECT_EQ(FaultOfRecord(reader), TMarketFault::ReadOnly);
    // The refused write left the earlier sale readable.
    EXPECT_EQ(reader.GoingPrice(Sale.Time.date(), "Matosinhos", {"Pescada", "1", "E"}).Sales, 1);
}

TEST_F(TMarketFileTest, ReadOnlyOpenOfAMissingFileCreatesNothing)
{
    TMarketStore reader(FilePath());
    // A missing file opened read-only reports Other and no file appears.
    EXPECT_EQ(FaultOfOpen(reader, TMarketStore::TMode::ReadOnly), TMarketFault::Other);
    EXPECT_FALSE(QFileInfo::exists(FilePath()));
}

TEST_F(TMarketFileTest, ADiskThatFillsUpWhileWritingIsSaidToBeFull)
{
    // Constructed before the store opens, so the store's connections go through the wrapping
    // layer.
    TFullDisk disk;
    TMarketStore store(FilePath());
    store.Open();
    // This first write succeeds while the disk is not full.
    store.Record({Sale});
    // A commit lands in the write-ahead log first: that is where a full disk is met.
    disk.SetFull(true);
    try {
        store.Record({Sale});
        FAIL() << "the write did not fail";
    } catch (const EMarketError& error) {
        EXPECT_EQ(error.Fault(), TMarketFault::DiskFull) << error.what();
        // The message keeps SQLite's own words.
        EXPECT_THAT(error.what(), testing::HasSubstr("database or disk is full"));
    }
    // Nothing of the failed write, nothing lost of the one before.
    disk.SetFull(false);
    // One sale: the earlier one survives and the failed one left nothing behind.
    EXPECT_EQ(store.GoingPrice(Sale.Time.date(), "Matosinhos", {"Pescada", "1", "E"}).Sales, 1);
}

struct TDriverTextCase
{
    const char* Text;
    TMarketFault Fault;
};

TEST(MarketFault, ADriverErrorWithoutSQLitesCodeIsReadFromSQLitesWords)
{
    const TDriverTextCase cases[] = {
        {"database or disk is full", TMarketFault::DiskFull},
        {"database is locked", TMarketFault::Locked},
        {"attempt to write a readonly database", TMarketFault::ReadOnly},
        {"file is not a database", TMarketFault::Damaged},
        {"database disk image is malformed", TMarketFault::Damaged},
        {"something else", TMarketFault::Other},
    };
    for (const TDriverTextCase& c : cases) {
        // The error carries SQLite's text but no native code, so FaultOf can go only by the words.
        const QSqlError error(QStringLiteral("Unable to commit transaction"), QString::fromLatin1(c.Text),
                              QSqlError::TransactionError);
        EXPECT_EQ(MarketSchema::FaultOf(error), c.Fault) << c.Text;
    }
}

TEST_F(TMarketFileTest, FileHeldByAnotherCopyIsLockedAndLosesNothing)
{
    TMarketStore store(FilePath());
    // A zero busy timeout makes the locked write fail at once instead of waiting.
    store.SetBusyTimeout(0);
    store.Open();
    store.Record({Sale});

    auto other = std::make_unique<TRawConnection>(FilePath());
    // Another connection's exclusive transaction holds the file.
    other->Exec("BEGIN EXCLUSIVE");
    EXPECT_EQ(FaultOfRecord(store), TMarketFault::Locked);
    // Reading goes on while the other copy writes.
    EXPECT_EQ(store.Groups(TMarketRange::Day(Sale.Time.date())).size(), 1);
    other->Exec("ROLLBACK");
    other.reset();

    EXPECT_EQ(FaultOfRecord(store), TMarketFault::None);
    // Two sales: the one from before the lock and the retried one.
    EXPECT_EQ(store.GoingPrice(Sale.Time.date(), "Matosinhos", {"Pescada", "1", "E"}).Sales, 2);
}

TEST_F(TMarketFileTest, DamagedFileIsMovedAsideAndANewOneStarted)
{
    struct TCase
    {
        const char* Name;
        QByteArray Content;
    };
    const TCase cases[] = {
        {"garbage", QByteArray(8192, '\x5a')},
        {"text", QByteArray("these are not the sales you are looking for\n").repeated(200)},
        {"a header cut short", QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\xff')},
    };
    for (const TCase& c : cases) {
        // Each case gets its own folder, so aside names from earlier cases cannot collide.
        QTemporaryDir folder;
        const QString path = folder.filePath("market.db");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.Content);
        }
        TMarketStore store(path);
        const TMarketStore::TOpenResult result = store.Open();
        ASSERT_FALSE(result.MovedAsidePath.isEmpty()) << c.Name;
        EXPECT_TRUE(result.Created) << c.Name;
        EXPECT_TRUE(result.MovedAsidePath.contains("market-damaged-")) << result.MovedAsidePath.toStdString();
        // Kept byte for byte for whoever wants to rescue it.
        EXPECT_EQ(Content(result.MovedAsidePath), c.Content) << c.Name;
        // The new file takes writes at the current schema version.
        EXPECT_EQ(store.Record({Sale}), 1) << c.Name;
        EXPECT_EQ(store.FileSchemaVersion(), TMarketStore::SchemaVersion) << c.Name;
    }
}

// Damage met while the file is open (a write answered "corrupt"): the worker closes it, keeps it
// aside with its log and goes on in a new file.
TEST_F(TMarketFileTest, FileFoundDamagedWhileOpenIsKeptAsideWithItsLog)
{
    TMarketStore store(FilePath());
    store.Open();
    store.Record({Sale, Sale});
    // ReopenAfterDamage moves even this readable file aside and returns the new path.
    const QString aside = store.ReopenAfterDamage();
    EXPECT_TRUE(aside.contains("market-damaged-")) << aside.toStdString();
    {
        TRawConnection old(aside);
        // Both sales are found in the aside copy, so what was still in the log went along with it.
        EXPECT_EQ(old.Exec("SELECT COUNT(*) FROM sale").toInt(), 2) << "nothing of it is lost";
    }
    EXPECT_TRUE(store.IsOpen());
    // The new file starts empty.
    EXPECT_TRUE(store.Groups(TMarketRange::Day(Sale.Time.date())).isEmpty());
    EXPECT_EQ(store.Record({Sale}), 1);
}

TEST_F(TMarketFileTest, SecondDamagedFileOnTheSameSecondGetsItsOwnName)
{
    QStringList aside;
    for (int i = 0; i < 2; ++i) {
        {
            QFile file(FilePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Filled with 'a' and then 'b', so the two aside copies can be told apart.
            file.write(QByteArray(4096, char('a' + i)));
        }
        TMarketStore store(FilePath());
        // Opened back to back, so both files can be moved aside within the same second.
        aside.append(store.Open().MovedAsidePath);
    }
    EXPECT_NE(aside[0], aside[1]);
    EXPECT_EQ(Content(aside[0]), QByteArray(4096, 'a'));
    EXPECT_EQ(Content(aside[1]), QByteArray(4096, 'b'));
}

TEST_F(TMarketFileTest, FileOfANewerVersionIsLeftAlone)
{
    {
        TRawConnection raw(FilePath());
        raw.Exec("CREATE TABLE sale (id INTEGER PRIMARY KEY, future BLOB)");
        // A user_version one above what this store knows.
        raw.Exec(QStringLiteral("PRAGMA user_version = %1").arg(TMarketStore::SchemaVersion + 1));
    }
    const QByteArray before = Content(FilePath());
    TMarketStore store(FilePath());
    EXPECT_EQ(FaultOfOpen(store), TMarketFault::Newer);
    // Not a byte of the file is touched.
    EXPECT_EQ(Content(FilePath()), before);
}

} // namespace
