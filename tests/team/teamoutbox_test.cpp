// The outbox file: entries kept whole and in order until the server holds them, purchases filed
// into the purchase file after a crash between the two writes.
#include "teamfixture.h"
#include "teamoutbox.h"

#include "purchasefile.h"

#include <QSqlDatabase>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

TEST_F(TTeamFolderTest, EntriesComeBackWholeAndInOrderUntilSent)
{
    TTeamOutbox outbox(OutboxPath());
    outbox.Open();
    QList<TTeamEntry> added;
    for (int n = 0; n < 5; ++n) {
        added.append(MakeTeamEntry(n % 2 ? TTeamEntryKind::Sale : TTeamEntryKind::Purchase, "BUYER7", MakeTeamSale(n, n % 2 == 0)));
        if (n == 2)
            added.last().OrderId = 42; // an automatic buy of the firm's order 42
        // Odd n gives a Relaxed sale and even n a Durable purchase, so both sync modes are shown
        // to return the same content.
        outbox.Add(added.last(), n % 2 ? TTeamOutbox::TSync::Relaxed : TTeamOutbox::TSync::Durable);
    }
    added.append(MakePresenceEntry(TTeamEntryKind::Login, "BUYER7", QDateTime(QDate(2026, 12, 13), QTime(5, 59))));
    outbox.Add(added.last(), TTeamOutbox::TSync::Relaxed);

    EXPECT_EQ(outbox.PendingCount(), 6);
    // Pending(100) returns entries in the order they were added, with OrderId 42 on the third
    // entry round-tripping as well.
    EXPECT_EQ(outbox.Pending(100), added);
    // The limit cuts from the front: Pending(2) is the two oldest entries, not any two.
    EXPECT_EQ(outbox.Pending(2), added.mid(0, 2));
    EXPECT_EQ(outbox.Pending(100)[0].Species, QString::fromUtf8("Carapau Açores"));

    // An unknown key is ignored rather than failing the call, so only the two real keys leave the
    // pending list, taking the count from 6 to 4.
    outbox.MarkSent({added[0].Key, added[2].Key, "an unknown key"});
    EXPECT_EQ(outbox.PendingCount(), 4);
    EXPECT_EQ(outbox.Pending(100), (QList<TTeamEntry>{added[1], added[3], added[4], added[5]}));

    // The time keeps its offset: the server knows the instant whatever the desk's zone.
    {
        // This is a separate raw SQLite connection under its own name, so the outbox's text can be
        // read without going through TTeamOutbox.
        QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "raw-time");
        raw.setDatabaseName(OutboxPath());
        ASSERT_TRUE(raw.open());
        QSqlQuery time(raw);
        // The lowest seq row is read straight from the table, as stored text.
        ASSERT_TRUE(time.exec("SELECT time FROM entry ORDER BY seq LIMIT 1") && time.next());
        // The stored text must end in an explicit offset or Z; a bare local time would lose the
        // instant.
        EXPECT_TRUE(QRegularExpression("^2026-12-13T06:00:01\\.000([+-]\\d\\d:\\d\\d|Z)$").match(time.value(0).toString()).hasMatch())
            << time.value(0).toString().toStdString();
        // Qt warns on removeDatabase while a query or database handle still refers to the
        // connection, so each is released first, in this order.
        time = QSqlQuery();
        raw.close();
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase("raw-time");
    }

    // A second connection, as after a restart, sees the same.
    outbox.Close();
    TTeamOutbox again(OutboxPath());
    again.Open();
    EXPECT_EQ(again.Pending(100), (QList<TTeamEntry>{added[1], added[3], added[4], added[5]}));
}

TEST_F(TTeamFolderTest, KeysAreUniqueAndStoredOnce)
{
    TTeamOutbox outbox(OutboxPath());
    outbox.Open();
    const TTeamEntry entry = MakeTeamEntry(TTeamEntryKind::Sale, "BUYER7", MakeTeamSale(1));
    // Two entries built from the same sale still get different keys, so the key does not come from
    // the content.
    EXPECT_NE(MakeTeamEntry(TTeamEntryKind::Sale, "BUYER7", MakeTeamSale(1)).Key, entry.Key);
    outbox.Add(entry, TTeamOutbox::TSync::Relaxed);
    // A repeated key is refused with an exception, and the count staying at 1 shows the first row
    // was kept and nothing was added.
    EXPECT_THROW(outbox.Add(entry, TTeamOutbox::TSync::Relaxed), ETeamOutboxError);
    EXPECT_EQ(outbox.PendingCount(), 1);
}

TEST_F(TTeamFolderTest, OutboxOfANewerVersionIsLeftAlone)
{
    {
        const QString name = "raw-newer";
        QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", name);
        raw.setDatabaseName(OutboxPath());
        ASSERT_TRUE(raw.open());
        // A user_version above what this build knows makes Open throw and leaves the outbox
        // closed, so the file is not touched.
        QSqlQuery(raw).exec("PRAGMA user_version = 99");
        raw.close();
        raw = {};
        QSqlDatabase::removeDatabase(name);
    }
    TTeamOutbox outbox(OutboxPath());
    EXPECT_THROW(outbox.Open(), ETeamOutboxError);
    EXPECT_FALSE(outbox.IsOpen());
}

// An outbox of the first version (before entries named their order) is brought up to date and
// keeps what it held, naming no order.
TEST_F(TTeamFolderTest, OutboxOfTheFirstVersionIsUpgradedWithItsEntries)
{
    {
        const QString name = "raw-first";
        QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", name);
        raw.setDatabaseName(OutboxPath());
        ASSERT_TRUE(raw.open());
        QSqlQuery query(raw);
        // This is the version 1 layout, with no column for an order, holding one purchase row and
        // user_version 1.
        for (const char* statement :
             {"CREATE TABLE entry (seq INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE, kind TEXT NOT NULL,"
              " time TEXT NOT NULL, login TEXT NOT NULL, auction TEXT NOT NULL, auction_short TEXT NOT NULL,"
              " clock INTEGER NOT NULL, lot INTEGER NOT NULL, check_id TEXT NOT NULL, reference TEXT NOT NULL,"
              " vessel TEXT NOT NULL, species TEXT NOT NULL, size TEXT NOT NULL, quality TEXT NOT NULL,"
              " presentation TEXT NOT NULL, boxes INTEGER NOT NULL, weight INTEGER NOT NULL, price INTEGER NOT NULL,"
              " sub_buyer TEXT NOT NULL, own INTEGER NOT NULL, purchase_line BLOB, filed INTEGER NOT NULL,"
              " sent INTEGER NOT NULL DEFAULT 0)",
              "INSERT INTO entry VALUES (1, 'k1', 'purchase', '2026-12-13T06:00:01.000Z', 'BUYER7', 'Matosinhos',"
              " 'MAT', 2, 101, 'A1', 'R1', 'Mar Azul', 'Pescada', 'T2', 'E', 'Inteiro', 3, 600, 420, '7', 1, NULL, 1, 0)",
              "PRAGMA user_version = 1"})
            ASSERT_TRUE(query.exec(QString::fromLatin1(statement))) << statement;
        // The handles are released before removeDatabase, as in the test above.
        query = QSqlQuery();
        raw.close();
        raw = {};
        QSqlDatabase::removeDatabase(name);
    }
    TTeamOutbox outbox(OutboxPath());
    outbox.Open();
    const QList<TTeamEntry> pending = outbox.Pending(10);
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending[0].Reference, "R1");
    // The upgraded row names no order, so OrderId comes back empty rather than as zero.
    EXPECT_EQ(pending[0].OrderId, std::nullopt);
    TTeamEntry automatic = MakeTeamEntry(TTeamEntryKind::Purchase, "BUYER7", MakeTeamSale(2, true));
    automatic.OrderId = 7;
    outbox.Add(automatic, TTeamOutbox::TSync::Durable);
    // value(1) gives a default entry if the upgrade lost the second row, so the check fails
    // instead of reading past the end.
    EXPECT_EQ(outbox.Pending(10).value(1), automatic);
}

// The purchase lines the file holds, in order.
QList<QByteArray> FileLines(const QString& aFolder)
{
    return TPurchaseFile(aFolder, "BUYER7").ReadLines();
}

TEST_F(TTeamFolderTest, UnfiledPurchasesArePutIntoThePurchaseFileOnce)
{
    struct TCase
    {
        const char* Name;
        // A line already in the file counts as filed even when the outbox lost its mark.
        QList<QByteArray> InFile;   // lines the purchase file holds before
        QList<QByteArray> Unfiled;  // outbox rows whose filing was not marked
        QList<QByteArray> After;    // the purchase file after
        int Appended;
    };
    // With TwoEqualPurchasesOneFiled, two unfiled rows share the line "b" while the file holds one
    // "b". Only one more is appended, so equal lines are matched one for one, not by presence.
    const TCase cases[] = {
        {"LineMissing", {"a"}, {"b"}, {"a", "b"}, 1},
        {"LineThereMarkLost", {"a", "b"}, {"b"}, {"a", "b"}, 0},
        {"TwoEqualPurchasesOneFiled", {"b"}, {"b", "b"}, {"b", "b"}, 1},
        {"NoFileYet", {}, {"a"}, {"a"}, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir folder;
        const QString data = folder.path() + "/";
        TPurchaseFile file(data, "BUYER7");
        file.CreateFolder();
        for (const QByteArray& line : c.InFile)
            file.Append(line);
        TTeamOutbox outbox(data + "teamoutbox.db");
        outbox.Open();
        // The third argument is the purchase line stored with the entry, and rows added this way
        // start unfiled.
        for (int n = 0; n < c.Unfiled.size(); ++n)
            outbox.Add(MakeTeamEntry(TTeamEntryKind::Purchase, "BUYER7", MakeTeamSale(n, true)),
                       TTeamOutbox::TSync::Durable, c.Unfiled[n]);
        // The return value is the number of lines appended to the purchase file.
        EXPECT_EQ(outbox.FileUnfiledPurchases(data), c.Appended);
        EXPECT_EQ(FileLines(data), c.After);
        // Filed now: a second start appends nothing.
        EXPECT_EQ(outbox.FileUnfiledPurchases(data), 0);
        EXPECT_EQ(FileLines(data), c.After);
    }
}

// Sent and filed are separate marks: a sent row stays until filed, and a filed row stays pending
// until sent.
TEST_F(TTeamFolderTest, SentPurchaseStaysUntilFiledAndFiledOneUntilSent)
{
    TTeamOutbox outbox(OutboxPath());
    outbox.Open();
    const TTeamEntry first = MakeTeamEntry(TTeamEntryKind::Purchase, "BUYER7", MakeTeamSale(1, true));
    const TTeamEntry second = MakeTeamEntry(TTeamEntryKind::Purchase, "BUYER7", MakeTeamSale(2, true));
    outbox.Add(first, TTeamOutbox::TSync::Durable, "line 1");
    outbox.Add(second, TTeamOutbox::TSync::Durable, "line 2");
    // Sent before its line reached the file: not pending, but still there to be filed.
    outbox.MarkSent({first.Key});
    // MarkFiled finds the row by login and purchase line, not by key.
    outbox.MarkFiled("BUYER7", "line 2");
    EXPECT_EQ(outbox.Pending(10), QList<TTeamEntry>{second});
    EXPECT_EQ(outbox.FileUnfiledPurchases(Folder()), 1);
    EXPECT_EQ(FileLines(Folder()), QList<QByteArray>{"line 1"});
}

} // namespace
