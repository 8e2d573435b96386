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

// Creates aPath with any missing parents; throws EFileError when that fails.
void CreateFolder(const QString& aPath);
