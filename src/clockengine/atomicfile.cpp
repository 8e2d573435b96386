#include "atomicfile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr qint64 WriteChunkSize = 64 * 1024;

[[noreturn]] void ThrowFileError(const QString& aWhat, const QString& aPath, const QString& aReason)
{
    throw EFileError(QStringLiteral("%1 \"%2\": %3").arg(aWhat, aPath, aReason).toStdString());
}

} // namespace

QByteArray ReadWholeFile(const QString& aPath)
{
    QFile file(aPath);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        ThrowFileError(QStringLiteral("Cannot read"), aPath, file.errorString());
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        ThrowFileError(QStringLiteral("Cannot read"), aPath, file.errorString());
    return contents;
}

void WriteFileAtomically(const QString& aPath, const QByteArray& aContents, const TWriteProgress& aProgress)
{
    // QSaveFile writes "<name>.XXXXXX" beside the target, syncs it and renames it on commit; when
    // it is destroyed uncommitted (an error or an exception below) it removes the temporary file.
    QSaveFile file(aPath);
    if (!file.open(QIODevice::WriteOnly))
        ThrowFileError(QStringLiteral("Cannot write"), aPath, file.errorString());

    qint64 written = 0;
    const qint64 total = aContents.size();
    while (written < total) {
        const qint64 chunk = std::min(WriteChunkSize, total - written);
        if (file.write(aContents.constData() + written, chunk) != chunk)
            ThrowFileError(QStringLiteral("Cannot write"), aPath, file.errorString());
        written += chunk;
        if (aProgress)
            aProgress(written);
    }
    if (!file.commit())
        ThrowFileError(QStringLiteral("Cannot write"), aPath, file.errorString());
}

void CreateFolder(const QString& aPath)
{
    if (!QDir().mkpath(aPath))
        ThrowFileError(QStringLiteral("Cannot create folder"), aPath, QStringLiteral("mkpath failed"));
}
