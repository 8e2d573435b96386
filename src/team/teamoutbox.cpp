/*
 * Keeps a local SQLite outbox in which each team entry is recorded before it is sent, together
 * with the purchase file line it belongs to. Open creates or migrates the file and holds the
 * connection. Add records an entry, MarkFiled and FileUnfiledPurchases make sure purchase lines
 * reach their files, and Pending and PendingCount read unsent rows in recording order for the
 * sender, which then calls MarkSent. A row is deleted only once it is both sent and filed, so
 * either flag alone keeps it. The public calls that read or write throw ETeamOutboxError when the
 * file is not open.
 */
#include "teamoutbox.h"

#include "purchasefile.h"
#include "windows1252.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// Version 1's schema; the nullptr ends the list, where Open's loop stops.
const char* const CreateStatements[] = {
    "CREATE TABLE entry ("
    " seq INTEGER PRIMARY KEY,"                  // order of recording
    " key TEXT NOT NULL UNIQUE,"
    " kind TEXT NOT NULL,"
    " time TEXT NOT NULL,"                       // ISO 8601 with milliseconds and offset
    " login TEXT NOT NULL,"
    " auction TEXT NOT NULL, auction_short TEXT NOT NULL, clock INTEGER NOT NULL, lot INTEGER NOT NULL,"
    " check_id TEXT NOT NULL, reference TEXT NOT NULL, vessel TEXT NOT NULL, species TEXT NOT NULL,"
    " size TEXT NOT NULL, quality TEXT NOT NULL, presentation TEXT NOT NULL, boxes INTEGER NOT NULL,"
    " weight INTEGER NOT NULL, price INTEGER NOT NULL, sub_buyer TEXT NOT NULL, own INTEGER NOT NULL,"
    " purchase_line BLOB,"                       // the purchase file's line, its own Windows-1252 bytes
    " filed INTEGER NOT NULL,"                   // 0 while the purchase line may be missing from its file
    " sent INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX entry_unsent ON entry(sent, seq)",
    "CREATE INDEX entry_unfiled ON entry(filed) WHERE filed = 0",
    nullptr,
};

// Version 2: the shared order an automatic buy was made for (NULL for every other entry).
const char* const OrderIdStatements[] = {
    "ALTER TABLE entry ADD COLUMN order_id INTEGER",
    nullptr,
};

// Each version's statements, the first making version 1; a file is brought up from its own version.
const char* const* const Migrations[] = {CreateStatements, OrderIdStatements};
// One statement list per version: a new version needs both a new list here and a raised
// SchemaVersion, or this fails to compile.
static_assert(std::size(Migrations) == TTeamOutbox::SchemaVersion);

// This order is the order of the values Add binds and of the column indexes Pending reads; the
// three must change together.
constexpr char Columns[] = "key, kind, time, login, auction, auction_short, clock, lot, check_id, reference, vessel,"
                           " species, size, quality, presentation, boxes, weight, price, sub_buyer, own, order_id";

// ISO 8601 with milliseconds and the offset the time had, so any reader knows the instant.
QString TimeText(const QDateTime& aTime)
{
    // An invalid time is stored as an empty text, which Pending reads back as an invalid
    // QDateTime.
    if (!aTime.isValid())
        return QStringLiteral("");
    // Converting to a fixed offset makes the ISO text end in that offset, such as +01:00, whatever
    // the time's spec.
    return aTime.toOffsetFromUtc(aTime.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QString NonNull(const QString& aText)
{
    // A null QString can bind as SQL NULL, which the NOT NULL columns refuse; an empty text is
    // stored instead.
    return aText.isNull() ? QStringLiteral("") : aText;
}

} // namespace

// Exists only while the file is open: Close resets it, and IsOpen tests it.
struct TTeamOutbox::TImpl
{
    QSqlDatabase Database;
    TSync Sync = TSync::Durable;
    // The buy path's two statements, prepared once.
    std::optional<QSqlQuery> Insert;
    std::optional<QSqlQuery> MarkFiled;
};

TTeamOutbox::TTeamOutbox(QString aPath, QString aConnectionName)
    : mPath(std::move(aPath)), mConnectionName(std::move(aConnectionName))
{
    // A made-up unique name lets several outboxes be open at once, since Qt keys connections by
    // name.
    if (mConnectionName.isEmpty())
        mConnectionName = "teamoutbox-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TTeamOutbox::~TTeamOutbox()
{
    Close();
}

bool TTeamOutbox::IsOpen() const
{
    return mImpl && mImpl->Database.isOpen();
}

void TTeamOutbox::Close()
{
    if (!mImpl)
        return;
    // The prepared queries and the connection copy go before removeDatabase, which expects nothing
    // still to use the connection.
    mImpl->Insert.reset();
    mImpl->MarkFiled.reset();
    mImpl->Database.close();
    mImpl.reset();
    QSqlDatabase::removeDatabase(mConnectionName);
}

void TTeamOutbox::Exec(const QString& aStatement) const
{
    QSqlQuery query(mImpl->Database);
    if (!query.exec(aStatement))
        throw ETeamOutboxError((mPath + ": " + aStatement + ": " + query.lastError().text()).toStdString());
}

void TTeamOutbox::Open()
{
    Close();
    mImpl = std::make_unique<TImpl>();
    mImpl->Database = QSqlDatabase::addDatabase("QSQLITE", mConnectionName);
    mImpl->Database.setDatabaseName(mPath);
    // The busy timeout makes a statement wait for another connection's lock for that long instead
    // of failing at once.
    mImpl->Database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(mBusyTimeoutMs));
    try {
        if (!mImpl->Database.open())
            throw ETeamOutboxError(("Cannot open " + mPath + ": " + mImpl->Database.lastError().text()).toStdString());
        // Write-ahead logging: the sender's reads never hold up the buy path's writes. FULL
        // flushes the log at each commit of a durable write.
        Exec("PRAGMA journal_mode = WAL");
        Exec("PRAGMA synchronous = FULL");
        mImpl->Sync = TSync::Durable;
        QSqlQuery version(mImpl->Database);
        if (!version.exec("PRAGMA user_version") || !version.next())
            throw ETeamOutboxError((mPath + ": " + version.lastError().text()).toStdString());
        const int fileVersion = version.value(0).toInt();
        // A file made by a newer program is left untouched.
        if (fileVersion > SchemaVersion)
            throw ETeamOutboxError(QStringLiteral("%1 has version %2; this program knows up to %3")
                                       .arg(mPath).arg(fileVersion).arg(SchemaVersion).toStdString());
        // A file at version v runs Migrations[v] onward: a new file, at 0, runs the CREATE list
        // and then the ALTER and ends at 2; a file at 1 runs only the ALTER.
        for (int next = fileVersion; next < SchemaVersion; ++next) {
            // One transaction per version: a crash leaves the file at the version before it.
            Exec("BEGIN IMMEDIATE");
            try {
                for (const char* const* statement = Migrations[next]; *statement; ++statement)
                    Exec(QString::fromLatin1(*statement));
                Exec(QStringLiteral("PRAGMA user_version = %1").arg(next + 1));
                Exec("COMMIT");
            } catch (...) {
                mImpl->Database.rollback();
                throw;
            }
        }
    } catch (...) {
        // Any failure closes again, so a failed Open leaves no connection registered under the
        // name.
        Close();
        throw;
    }
}

void TTeamOutbox::SetSync(TSync aSync)
{
    if (mImpl->Sync == aSync)
        return;
    Exec(aSync == TSync::Durable ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    mImpl->Sync = aSync;
}

void TTeamOutbox::Add(const TTeamEntry& aEntry, TSync aSync, const QByteArray& aPurchaseLine)
{
    if (!IsOpen())
        throw ETeamOutboxError((mPath + " is not open").toStdString());
    SetSync(aSync);
    // Prepared on first use and kept; a failed prepare is dropped so the next call tries again.
    if (!mImpl->Insert) {
        mImpl->Insert.emplace(mImpl->Database);
        if (!mImpl->Insert->prepare(QStringLiteral("INSERT INTO entry (%1, purchase_line, filed)"
                                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                        .arg(QLatin1String(Columns)))) {
            const QString error = mImpl->Insert->lastError().text();
            mImpl->Insert.reset();
            throw ETeamOutboxError((mPath + ": INSERT: " + error).toStdString());
        }
    }
    QSqlQuery& insert = *mImpl->Insert;
    // Twenty-one values in Columns order, then purchase_line and filed. With no purchase line the
    // row is stored as filed, since there is nothing to write to a file; with one it starts at 0.
    const QVariant values[] = {
        aEntry.Key, TeamEntryKindName(aEntry.Kind), TimeText(aEntry.Time),
        NonNull(aEntry.Login), NonNull(aEntry.Auction), NonNull(aEntry.AuctionShort), aEntry.ClockNr,
        aEntry.LotNumber, NonNull(aEntry.CheckID), NonNull(aEntry.Reference), NonNull(aEntry.Vessel),
        NonNull(aEntry.Species), NonNull(aEntry.Size), NonNull(aEntry.Quality), NonNull(aEntry.Presentation),
        aEntry.Boxes, qlonglong{aEntry.WeightTenths}, aEntry.Price, NonNull(aEntry.SubBuyer), aEntry.Own ? 1 : 0,
        aEntry.OrderId ? QVariant(qlonglong{*aEntry.OrderId}) : QVariant(),
        aPurchaseLine.isEmpty() ? QVariant() : QVariant(aPurchaseLine), aPurchaseLine.isEmpty() ? 1 : 0,
    };
    for (int i = 0; i < int(std::size(values)); ++i)
        insert.bindValue(i, values[i]);
    if (!insert.exec())
        throw ETeamOutboxError((mPath + ": INSERT: " + insert.lastError().text()).toStdString());
}

void TTeamOutbox::MarkFiled(const QString& aLogin, const QByteArray& aPurchaseLine)
{
    if (!IsOpen())
        throw ETeamOutboxError((mPath + " is not open").toStdString());
    // Lost in a crash, the mark is made again by FileUnfiledPurchases: no flush needed.
    SetSync(TSync::Relaxed);
    if (!mImpl->MarkFiled) {
        mImpl->MarkFiled.emplace(mImpl->Database);
        // Marks only the oldest unfiled row of this login holding exactly this line, so two equal
        // purchases need two calls, one per row.
        if (!mImpl->MarkFiled->prepare("UPDATE entry SET filed = 1 WHERE seq = (SELECT seq FROM entry WHERE filed = 0"
                                       " AND login = ? AND purchase_line = ? ORDER BY seq LIMIT 1)")) {
            const QString error = mImpl->MarkFiled->lastError().text();
            mImpl->MarkFiled.reset();
            throw ETeamOutboxError((mPath + ": UPDATE filed: " + error).toStdString());
        }
    }
    QSqlQuery& update = *mImpl->MarkFiled;
    update.bindValue(0, NonNull(aLogin));
    update.bindValue(1, aPurchaseLine);
    if (!update.exec())
        throw ETeamOutboxError((mPath + ": UPDATE filed: " + update.lastError().text()).toStdString());
    // A row sent already goes at the sender's next mark.
}

void TTeamOutbox::MarkRowFiled(qlonglong aSeq)
{
    QSqlQuery update(mImpl->Database);
    update.prepare("UPDATE entry SET filed = 1 WHERE seq = ?");
    update.bindValue(0, aSeq);
    if (!update.exec())
        throw ETeamOutboxError((mPath + ": UPDATE filed: " + update.lastError().text()).toStdString());
}

// Returns how many lines it appended to purchase files.
int TTeamOutbox::FileUnfiledPurchases(const QString& aDataFolder)
{
    if (!IsOpen())
        throw ETeamOutboxError((mPath + " is not open").toStdString());
    QSqlQuery unfiled(mImpl->Database);
    // All unfiled rows are read into memory and the query finished first, so the updates below
    // never run while this SELECT is still open.
    if (!unfiled.exec("SELECT seq, login, purchase_line FROM entry WHERE filed = 0 ORDER BY seq"))
        throw ETeamOutboxError((mPath + ": SELECT unfiled: " + unfiled.lastError().text()).toStdString());
    struct TRow
    {
        qlonglong Seq;
        QString Login;
        QByteArray Line;
    };
    QList<TRow> rows;
    while (unfiled.next())
        rows.append({unfiled.value(0).toLongLong(), unfiled.value(1).toString(), unfiled.value(2).toByteArray()});
    unfiled.finish();
    int appended = 0;
    QString readLogin;
    QList<QByteArray> fileLines;
    for (const TRow& row : std::as_const(rows)) {
        std::optional<TPurchaseFile> found;
        try {
            // The catch below shows this constructor throws EInvalidLoginID for a login it cannot
            // make a file for.
            found.emplace(aDataFolder, ToWindows1252(row.Login));
        } catch (const EInvalidLoginID&) {
            // No folder for such a login: the purchase book kept the line in its fallback file.
        }
        if (!found) {
            // Such a row is marked filed without touching any file.
            MarkRowFiled(row.Seq);
            continue;
        }
        const TPurchaseFile& file = *found;
        // The file is read once for each run of rows with the same login, and every match below is
        // consumed from that copy.
        if (readLogin != row.Login) {
            fileLines = file.ReadLines();
            readLogin = row.Login;
        }
        // A line already in the file counts once per row: two equal purchases need two lines.
        const qsizetype at = fileLines.indexOf(row.Line);
        if (at >= 0) {
            fileLines.removeAt(at);
        } else if (!row.Line.isEmpty()) {
            file.CreateFolder();
            file.Append(row.Line);
            ++appended;
        }
        // Marked whether the line was found or appended, so the row is never looked at again.
        MarkRowFiled(row.Seq);
    }
    return appended;
}

QList<TTeamEntry> TTeamOutbox::Pending(int aLimit) const
{
    if (!IsOpen())
        throw ETeamOutboxError((mPath + " is not open").toStdString());
    QSqlQuery query(mImpl->Database);
    // Rows are read once, in order, so the driver need not keep them for scrolling back.
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM entry WHERE sent = 0 ORDER BY seq LIMIT ?").arg(QLatin1String(Columns)));
    // A negative limit becomes 0 and returns no rows; SQLite would take a negative LIMIT as no
    // limit at all.
    query.bindValue(0, std::max(aLimit, 0));
    if (!query.exec())
        throw ETeamOutboxError((mPath + ": SELECT pending: " + query.lastError().text()).toStdString());
    QList<TTeamEntry> entries;
    while (query.next()) {
        TTeamEntry entry;
        entry.Key = query.value(0).toString();
        // An unknown kind word reads as a sale rather than failing the whole batch.
        entry.Kind = TeamEntryKindFromName(query.value(1).toString()).value_or(TTeamEntryKind::Sale);
        entry.Time = QDateTime::fromString(query.value(2).toString(), Qt::ISODateWithMs);
        entry.Login = query.value(3).toString();
        entry.Auction = query.value(4).toString();
        entry.AuctionShort = query.value(5).toString();
        entry.ClockNr = query.value(6).toInt();
        entry.LotNumber = query.value(7).toInt();
        entry.CheckID = query.value(8).toString();
        entry.Reference = query.value(9).toString();
        entry.Vessel = query.value(10).toString();
        entry.Species = query.value(11).toString();
        entry.Size = query.value(12).toString();
        entry.Quality = query.value(13).toString();
        entry.Presentation = query.value(14).toString();
        entry.Boxes = query.value(15).toInt();
        entry.WeightTenths = query.value(16).toLongLong();
        entry.Price = query.value(17).toInt();
        entry.SubBuyer = query.value(18).toString();
        entry.Own = query.value(19).toInt() != 0;
        // A NULL order_id, which Add stores for an entry without an order, leaves OrderId empty.
        if (!query.value(20).isNull())
            entry.OrderId = query.value(20).toLongLong();
        entries.append(entry);
    }
    return entries;
}

qint64 TTeamOutbox::PendingCount() const
{
    if (!IsOpen())
        throw ETeamOutboxError((mPath + " is not open").toStdString());
    QSqlQuery query(mImpl->Database);
    if (!query.exec("SELECT COUNT(*) FROM entry WHERE sent = 0") || !query.next())
        throw ETeamOutboxError((mPath + ": COUNT: " + query.lastError().text()).toStdString());
    return query.value(0).toLongLong();
}

void TTeamOutbox::MarkSent(const QList<QString>& aKeys)
{
    if (!IsOpen())
        throw ETeamOutboxError((mPath + " is not open").toStdString());
    // Returns before starting a transaction when there is nothing to mark.
    if (aKeys.isEmpty())
        return;
    // Lost in a crash, the mark costs a resend that the server's keys make harmless.
    SetSync(TSync::Relaxed);
    // All the marks and the delete commit together or not at all; any failure rolls every mark
    // back.
    Exec("BEGIN IMMEDIATE");
    try {
        QSqlQuery update(mImpl->Database);
        update.prepare("UPDATE entry SET sent = 1 WHERE key = ?");
        for (const QString& key : aKeys) {
            update.bindValue(0, key);
            if (!update.exec())
                throw ETeamOutboxError((mPath + ": UPDATE sent: " + update.lastError().text()).toStdString());
        }
        // Removes every row that is now both sent and filed, including rows sent by an earlier
        // call and filed since.
        Exec("DELETE FROM entry WHERE sent = 1 AND filed = 1");
        Exec("COMMIT");
    } catch (...) {
        mImpl->Database.rollback();
        throw;
    }
}
