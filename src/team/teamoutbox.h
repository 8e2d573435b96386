// The team desk's outbox: what the desk still has to tell the firm's server, kept in a file of
// its own in the data folder ("teamoutbox.db", SQLite). Not a table of market.db: the market
// recorder's worker holds that file's write lock for a whole batch, and an own purchase must go
// into the outbox on the buy path without waiting for it. One TTeamOutbox is one connection and
// belongs to the thread that opened it: the GUI thread adds, the sender's worker reads and marks.
//
// An own purchase is added before its purchase line is appended, with the line, and flushed to
// the disk before Add returns; once the line is in the purchase file it is marked filed. A row
// left unfiled by a crash between the two writes is filed at the next start (FileUnfiledPurchases):
// the purchase happened, so both records hold it, never only one.
#pragma once

#include "teamentry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>

// The outbox file could not be opened, read or written; what() names the file and the reason.
class ETeamOutboxError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TTeamOutbox
{
public:
    static constexpr int SchemaVersion = 2;

    // How a write reaches the disk. Durable: flushed before the call returns (own purchases).
    // Relaxed: safe from a crash of the program, may be lost on a power cut (sales seen, presence:
    // the other desks saw the same sales, and presence is told again at the next login).
    enum class TSync { Durable, Relaxed };

    // aConnectionName must be unique among live connections (empty: one is made up).
    explicit TTeamOutbox(QString aPath, QString aConnectionName = {});
    ~TTeamOutbox();
    TTeamOutbox(const TTeamOutbox&) = delete;
    TTeamOutbox& operator=(const TTeamOutbox&) = delete;

    // Creates the file when missing; a file of a newer version is left alone (an error).
    void Open();
    void Close();
    bool IsOpen() const;
    const QString& Path() const { return mPath; }
    // How long a write waits for the other connection's write (default 2 s; the sender's
    // transactions are local and short, never held across the network).
    void SetBusyTimeout(int aMilliseconds) { mBusyTimeoutMs = aMilliseconds; }

    // Adds aEntry; with aPurchaseLine (an own purchase), the row waits to be marked filed.
    void Add(const TTeamEntry& aEntry, TSync aSync, const QByteArray& aPurchaseLine = {});
    // The oldest unfiled purchase row of aLogin with aPurchaseLine is in the purchase file now.
    void MarkFiled(const QString& aLogin, const QByteArray& aPurchaseLine);
    // Puts the lines of unfiled purchase rows that the purchase files lack into them (aDataFolder
    // ends in '/'), and marks every unfiled row filed. Returns how many lines were appended.
    // Throws ETeamOutboxError; a purchase file that refuses the line throws EFileError.
    int FileUnfiledPurchases(const QString& aDataFolder);

    // The oldest unsent entries, at most aLimit.
    QList<TTeamEntry> Pending(int aLimit) const;
    qint64 PendingCount() const;
    // The server holds these keys: they are sent, and rows both sent and filed are dropped
    // (also those filed since an earlier mark).
    void MarkSent(const QList<QString>& aKeys);

private:
    void Exec(const QString& aStatement) const;
    void SetSync(TSync aSync);
    void MarkRowFiled(qlonglong aSeq);

    struct TImpl;
    QString mPath;
    QString mConnectionName;
    int mBusyTimeoutMs = 2000;
    std::unique_ptr<TImpl> mImpl;
};

// The name of the file in the data folder.
inline constexpr char TeamOutboxFileName[] = "teamoutbox.db";
