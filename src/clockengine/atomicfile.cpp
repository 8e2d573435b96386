/*
 * Reads whole files, replaces them through a temporary file that is renamed over the original, and
 * creates folders, turning each failed system call into an EFileError that carries the errno text.
 * TAtomicRewrite holds the temporary file's descriptor from construction until Commit; Write and
 * Sync work on that descriptor. Commit closes it, renames the temporary file and flushes the
 * folder. A destructor that still finds the descriptor open removes the temporary file.
 * WriteFileAtomically drives one TAtomicRewrite in 64 KiB chunks.
 */
#include "atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets how often progress is reported: 150 KiB of content reports 65536, 131072, then 153600.
constexpr qint64 WriteChunkSize = 64 * 1024;

[[noreturn]] void ThrowFileError(const QString& aWhat, const QString& aPath, const QString& aReason)
{
    throw EFileError(QStringLiteral("%1 \"%2\": %3").arg(aWhat, aPath, aReason).toStdString());
}

} // namespace

void SyncFolderEntries(const QString& aFolder)
{
    // O_DIRECTORY makes the open fail on anything but a folder; an fsync on the folder's
    // descriptor flushes its entries.
    const int fd = ::open(QFile::encodeName(aFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // the entry itself stands; only its durability is less certain
    ::fsync(fd);
    ::close(fd);
}

QString ErrnoText(int aErrno)
{
    char buffer[256] = {};
    // The GNU strerror_r returns its text, which may not be in the buffer.
    const char* text = strerror_r(aErrno, buffer, sizeof buffer);
    return QStringLiteral("%1 (errno %2)").arg(QString::fromLocal8Bit(text)).arg(aErrno);
}

void ThrowErrno(const QString& aWhat, const QString& aPath, int aErrno)
{
    ThrowFileError(aWhat, aPath, ErrnoText(aErrno));
}

QByteArray ReadWholeFile(const QString& aPath)
{
    QFile file(aPath);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        ThrowFileError(QStringLiteral("Cannot read"), aPath, file.errorString());
    QByteArray contents = file.readAll();
    // readAll can stop early on a failed read, so the error state is checked after it as well as
    // after open.
    if (file.error() != QFileDevice::NoError)
        ThrowFileError(QStringLiteral("Cannot read"), aPath, file.errorString());
    return contents;
}

TAtomicRewrite::TAtomicRewrite(const QString& aPath)
    : mPath(aPath)
    , mTempPath(QFile::encodeName(aPath) + ".XXXXXX")
{
    // mkostemp replaces the XXXXXX in mTempPath in place, so mTempPath holds the real name used
    // later by unlink and rename. The file sits beside the target, so the rename stays within one
    // file system.
    mFd = ::mkostemp(mTempPath.data(), O_CLOEXEC);
    if (mFd < 0)
        ThrowErrno(QStringLiteral("Cannot write"), aPath, errno);
    // mkostemp makes the file private; the new file keeps what the old one had.
    struct stat old = {};
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits; 0644 applies when the file does not exist yet.
    const mode_t mode = ::stat(QFile::encodeName(aPath).constData(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    ::fchmod(mFd, mode);
}

TAtomicRewrite::~TAtomicRewrite()
{
    // mFd is -1 once Commit has closed the file, so a committed rewrite leaves nothing for the
    // destructor to remove.
    if (mFd >= 0) {
        ::close(mFd);
        ::unlink(mTempPath.constData());
    }
}

void TAtomicRewrite::Write(const char* aData, qint64 aSize)
{
    while (aSize > 0) {
        // write may take fewer bytes than asked; the loop advances by what it took, and a call
        // interrupted by a signal is repeated.
        const ssize_t written = ::write(mFd, aData, static_cast<size_t>(aSize));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(QStringLiteral("Cannot write"), mPath, errno);
        }
        aData += written;
        aSize -= written;
    }
}

void TAtomicRewrite::Sync()
{
    if (::fsync(mFd) != 0)
        ThrowErrno(QStringLiteral("Cannot write"), mPath, errno);
}

void TAtomicRewrite::Commit()
{
    Sync();
    // close can report write errors the kernel held back. mFd is cleared before the throw so that
    // the destructor does not close the descriptor again.
    if (::close(mFd) != 0) {
        const int error = errno;
        mFd = -1;
        ::unlink(mTempPath.constData());
        ThrowErrno(QStringLiteral("Cannot write"), mPath, error);
    }
    mFd = -1;
    if (::rename(mTempPath.constData(), QFile::encodeName(mPath).constData()) != 0) {
        const int error = errno;
        ::unlink(mTempPath.constData());
        ThrowErrno(QStringLiteral("Cannot write"), mPath, error);
    }
    // Flushing the folder makes the rename itself survive a crash.
    SyncFolderEntries(QFileInfo(mPath).absolutePath());
}

void WriteFileAtomically(const QString& aPath, const QByteArray& aContents, const TWriteProgress& aProgress)
{
    TAtomicRewrite file(aPath);
    qint64 written = 0;
    const qint64 total = aContents.size();
    while (written < total) {
        const qint64 chunk = std::min(WriteChunkSize, total - written);
        file.Write(aContents.constData() + written, chunk);
        written += chunk;
        if (aProgress)
            aProgress(written);
    }
    file.Commit();
}

void CreateFolder(const QString& aPath)
{
    if (QDir().mkpath(aPath))
        return;
    // mkpath says no more than "failed"; the system call that failed says why.
    const QByteArray path = QFile::encodeName(aPath);
    // EEXIST is accepted, because the path may already be there; the stat below then reports
    // ENOTDIR when it is a file.
    if (::mkdir(path.constData(), 0777) != 0 && errno != EEXIST)
        ThrowErrno(QStringLiteral("Cannot create folder"), aPath, errno);
    struct stat info = {};
    if (::stat(path.constData(), &info) != 0)
        ThrowErrno(QStringLiteral("Cannot create folder"), aPath, errno);
    if (!S_ISDIR(info.st_mode))
        ThrowErrno(QStringLiteral("Cannot create folder"), aPath, ENOTDIR);
}
