// Whole-file reads and crash-safe whole-file rewrites for the small files the programs keep.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

// A file could not be read, written or created; what() names the path and the reason.
class EFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The system's words for an errno value with the number itself, "No space left on device
// (errno 28)": a buyer reads the first part, support searches for the second.
QString ErrnoText(int aErrno);

// "<aWhat> "<aPath>": <errno text>"; the form of every file error that comes from a system call.
[[noreturn]] void ThrowErrno(const QString& aWhat, const QString& aPath, int aErrno);

// The whole content of aPath; throws EFileError when the file exists but cannot be read.
// A missing file reads as empty: callers treat "no file yet" like "no lines yet".
QByteArray ReadWholeFile(const QString& aPath);

// Called after each chunk of the temporary file is written, with the bytes written so far.
// Lets tests interrupt a rewrite half-way as a crash or a full disk would.
using TWriteProgress = std::function<void(qint64 aBytesWritten)>;

// Replaces aPath by aContents: written to a temporary file in the same folder, flushed to disk,
// then renamed over the old file. A crash or error at any point leaves either the old file or the
// new one, whole. Throws EFileError when the new file could not be put in place.
void WriteFileAtomically(const QString& aPath, const QByteArray& aContents,
                         const TWriteProgress& aProgress = {});

// A rewrite in steps, for a caller that adds to the new text after a first part (the purchase
// clean-up adds the lines appended while it ran). The new text goes to "<name>.XXXXXX" beside
// the file, with the old file's permissions; until Commit the old file is untouched, and an
// uncommitted temporary file is removed when this object goes. Every step throws EFileError.
class TAtomicRewrite
{
public:
    explicit TAtomicRewrite(const QString& aPath);
    ~TAtomicRewrite();
    TAtomicRewrite(const TAtomicRewrite&) = delete;
    TAtomicRewrite& operator=(const TAtomicRewrite&) = delete;

    void Write(const char* aData, qint64 aSize);
    void Write(const QByteArray& aData) { Write(aData.constData(), aData.size()); }
    // Flushes what was written so far to the disk, so that Commit has little left to flush.
    void Sync();
    // Flushes, renames the temporary file over the old one and flushes the folder entry.
    void Commit();

private:
    QString mPath;
    QByteArray mTempPath; // local 8-bit, for the system calls
    int mFd = -1;
};

// Flushes a folder's entries (a new or renamed file) to the disk; best effort.
void SyncFolderEntries(const QString& aFolder);

// Creates aPath with any missing parents; throws EFileError when that fails.
void CreateFolder(const QString& aPath);
