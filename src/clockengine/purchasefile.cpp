#include "purchasefile.h"

#include "datafolder.h"
#include "clockcommon.h"
#include "windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <array>
#include <cerrno>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int MaxFileNameBytes = 255;

// Tried in order; Qt's one-letter forms also accept two digits.
constexpr std::array<const char*, 3> PurchaseTimeFormats = {"d/M/yyyy H:m:s", "d/M/yyyy H:m", "d/M/yyyy"};

// Date and time as read, taken as UTC so that arithmetic on them is plain wall-clock arithmetic:
// "90 days before" must not move by an hour across a daylight-saving change.
// One or two digits at aAt; advances aAt.
std::optional<int> SmallNumber(const QByteArray& aText, qsizetype& aAt, int aMaxDigits)
{
    int value = 0;
    int digits = 0;
    while (aAt < aText.size() && digits < aMaxDigits && aText[aAt] >= '0' && aText[aAt] <= '9') {
        value = value * 10 + (aText[aAt] - '0');
        ++aAt;
        ++digits;
    }
    return digits == 0 ? std::nullopt : std::optional<int>(value);
}

bool Expect(const QByteArray& aText, qsizetype& aAt, char aChar)
{
    if (aAt >= aText.size() || aText[aAt] != aChar)
        return false;
    ++aAt;
    return true;
}

// The forms the engine writes, read without the general date parser: a long file is read at
// every login. nullopt sends anything else to the general parser.
std::optional<QDateTime> ParseCommonWallTime(const QByteArray& aText)
{
    qsizetype at = 0;
    const std::optional<int> day = SmallNumber(aText, at, 2);
    if (!day || !Expect(aText, at, '/'))
        return std::nullopt;
    const std::optional<int> month = SmallNumber(aText, at, 2);
    if (!month || !Expect(aText, at, '/'))
        return std::nullopt;
    const qsizetype yearStart = at;
    const std::optional<int> year = SmallNumber(aText, at, 4);
    if (!year || at - yearStart != 4)
        return std::nullopt;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (at < aText.size()) {
        if (!Expect(aText, at, ' '))
            return std::nullopt;
        const std::optional<int> h = SmallNumber(aText, at, 2);
        if (!h || !Expect(aText, at, ':'))
            return std::nullopt;
        const std::optional<int> m = SmallNumber(aText, at, 2);
        if (!m)
            return std::nullopt;
        hour = *h;
        minute = *m;
        if (at < aText.size()) {
            if (!Expect(aText, at, ':'))
                return std::nullopt;
            const std::optional<int> s = SmallNumber(aText, at, 2);
            if (!s || at != aText.size())
                return std::nullopt;
            second = *s;
        }
    }
    const QDate date(*year, *month, *day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, QTimeZone::utc());
}

std::optional<QDateTime> ParseWallTime(const QByteArray& aText)
{
    if (std::optional<QDateTime> common = ParseCommonWallTime(aText.trimmed()))
        return common;
    const QString text = QString::fromLatin1(aText.trimmed());
    for (const char* format : PurchaseTimeFormats) {
        QDateTime time = QDateTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return QDateTime(time.date(), time.time(), QTimeZone::utc());
    }
    return std::nullopt;
}

QDateTime WallTime(const QDateTime& aTime)
{
    return QDateTime(aTime.date(), aTime.time(), QTimeZone::utc());
}

bool IsControl(QChar aChar)
{
    return aChar.unicode() < 0x20 || (aChar.unicode() >= 0x7F && aChar.unicode() <= 0x9F);
}

// Orders an append against the last step of a clean-up running in another thread: the lines
// appended meanwhile are carried over and the rename happens between two appends.
std::mutex PurchaseFileLock;

constexpr qint64 ReadBackChunk = 4096;
constexpr int CancelCheckLines = 4096;

QString WriteWhat() { return QStringLiteral("Cannot write the purchase to"); }

// Where the readable lines of an open file stop: after the last line end, or at aSize when what
// follows it is a whole record.
qint64 ReadableEndOf(int aFd, qint64 aSize, const QString& aPath);

// The offset after the last '\n' before aSize in an open file; 0 when there is none.
qint64 WholeLinesEndOf(int aFd, qint64 aSize, const QString& aPath)
{
    char buffer[ReadBackChunk];
    qint64 end = aSize;
    while (end > 0) {
        const qint64 start = std::max<qint64>(0, end - ReadBackChunk);
        const ssize_t got = ::pread(aFd, buffer, static_cast<size_t>(end - start), start);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(QStringLiteral("Cannot read"), aPath, errno);
        }
        if (got == 0)
            break;
        for (qint64 i = got - 1; i >= 0; --i) {
            if (buffer[i] == '\n')
                return start + i + 1;
        }
        end = start;
    }
    return 0;
}

// Bytes [aFrom, aTo) of an open file.
QByteArray ReadRange(int aFd, qint64 aFrom, qint64 aTo, const QString& aPath)
{
    QByteArray bytes;
    if (aTo <= aFrom)
        return bytes;
    bytes.resize(aTo - aFrom);
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(aFd, bytes.data() + done, static_cast<size_t>(bytes.size() - done), aFrom + done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(QStringLiteral("Cannot read"), aPath, errno);
        }
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

qint64 ReadableEndOf(int aFd, qint64 aSize, const QString& aPath)
{
    const qint64 wholeEnd = WholeLinesEndOf(aFd, aSize, aPath);
    if (wholeEnd < aSize && IsWholePurchaseRecord(ReadRange(aFd, wholeEnd, aSize, aPath)))
        return aSize;
    return wholeEnd;
}

// The text after the last line end of aText when it is a whole record; what the readers add to the
// whole lines.
bool EndsInWholeRecord(const QByteArray& aText)
{
    const qsizetype tail = aText.lastIndexOf('\n') + 1;
    return tail < aText.size() && IsWholePurchaseRecord(QByteArrayView(aText).sliced(tail));
}

// Adds aText and a line end to the side file of cut writes, flushed before it returns.
void SetCutWriteAside(const QString& aSidePath, const QByteArray& aText);

class TOpenFile
{
public:
    TOpenFile(const QString& aPath, int aFlags, const QString& aWhat)
        : mFd(::open(QFile::encodeName(aPath).constData(), aFlags | O_CLOEXEC, 0666))
    {
        if (mFd < 0)
            ThrowErrno(aWhat, aPath, errno);
    }
    ~TOpenFile() { ::close(mFd); }
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;
    int Fd() const { return mFd; }
    qint64 Size(const QString& aPath) const
    {
        struct stat info = {};
        if (::fstat(mFd, &info) != 0)
            ThrowErrno(QStringLiteral("Cannot read"), aPath, errno);
        return info.st_size;
    }

private:
    int mFd;
};

void SetCutWriteAside(const QString& aSidePath, const QByteArray& aText)
{
    const QString what = QStringLiteral("Cannot set a cut write aside in");
    const bool existed = QFile::exists(aSidePath);
    const TOpenFile file(aSidePath, O_WRONLY | O_CREAT | O_APPEND, what);
    const QByteArray text = aText + (aText.endsWith('\n') ? "" : "\r\n");
    qint64 written = 0;
    while (written < text.size()) {
        const ssize_t done = ::write(file.Fd(), text.constData() + written, static_cast<size_t>(text.size() - written));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(what, aSidePath, errno);
        }
        written += done;
    }
    if (::fsync(file.Fd()) != 0)
        ThrowErrno(what, aSidePath, errno);
    if (!existed)
        SyncFolderEntries(QFileInfo(aSidePath).absolutePath());
}

} // namespace

QString CutWritePath(const QString& aPurchaseFilePath)
{
    return aPurchaseFilePath + QStringLiteral(".cut");
}

QByteArray PurchaseFileLine(const QByteArray& aLine)
{
    QByteArray line = aLine;
    for (char& c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = ' ';
    }
    return line;
}

QList<QByteArray> SplitPurchaseLine(const QByteArray& aLine)
{
    return aLine.split(PurchaseFieldSeparator);
}

QByteArray FormatPurchaseTime(const QDateTime& aTime)
{
    return aTime.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toLatin1();
}

std::optional<QDateTime> ParsePurchaseTime(const QByteArray& aText)
{
    const std::optional<QDateTime> wall = ParseWallTime(aText);
    if (!wall)
        return std::nullopt;
    return QDateTime(wall->date(), wall->time());
}

std::optional<double> ParsePurchaseNumber(QByteArrayView aText)
{
    constexpr int MaxDigits = 15;
    const QByteArrayView text = aText.trimmed();
    qsizetype at = text.startsWith('-') ? 1 : 0;
    int digits = 0;
    int fractionDigits = -1; // -1: no '.' yet
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            ++digits;
            if (fractionDigits >= 0)
                ++fractionDigits;
        } else if (c == '.' && fractionDigits < 0 && digits > 0) {
            fractionDigits = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || digits > MaxDigits || fractionDigits == 0)
        return std::nullopt;
    return text.toByteArray().toDouble(); // C locale: '.' only
}

bool PurchaseNumbersReadable(QByteArrayView aPrice, QByteArrayView aWeight)
{
    return ParsePurchaseNumber(aPrice).has_value() && ParsePurchaseNumber(aWeight).has_value();
}

bool IsWholePurchaseRecord(QByteArrayView aLine)
{
    if (aLine.endsWith('\r'))
        aLine.chop(1);
    const QList<QByteArray> fields = SplitPurchaseLine(aLine.toByteArray());
    if (fields.size() != PurchaseField::Count)
        return false;
    const QByteArray clockNr = fields[PurchaseField::ClockNr].trimmed();
    bool clockOk = false;
    clockNr.toInt(&clockOk);
    return clockOk && ParseWallTime(fields[PurchaseField::Time]).has_value()
           && PurchaseNumbersReadable(fields[PurchaseField::Price], fields[PurchaseField::TotalWeight]);
}

void LogUnreadablePurchaseLine(QByteArrayView aLine, const char* aWhy)
{
    // Hashes, not lines: a damaged file of any size costs a few bytes per distinct line.
    constexpr std::size_t MaxRemembered = 100'000;
    static std::mutex lock;
    static std::unordered_set<std::size_t> logged;
    const std::size_t hash = qHash(aLine);
    {
        const std::lock_guard guard(lock);
        if (logged.size() >= MaxRemembered || !logged.insert(hash).second)
            return;
        if (logged.size() == MaxRemembered) {
            qCWarning(lcClockEngine) << "Too many unreadable purchase lines; the next ones are not logged";
            return;
        }
    }
    qCWarning(lcClockEngine).noquote() << "Purchase line unreadable," << aWhy << "- it counts for nothing:"
                                       << aLine.first(std::min<qsizetype>(aLine.size(), 300)).toByteArray();
}

QString LoginFolderName(const QByteArray& aLoginID)
{
    const QString name = FromWindows1252(aLoginID);
    const auto refuse = [&aLoginID](const char* aReason) {
        throw EInvalidLoginID("Login identity \"" + QString::fromLatin1(aLoginID).toStdString()
                              + "\" cannot name a purchase folder: " + aReason);
    };
    if (name.isEmpty())
        refuse("it is empty");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        refuse("it names a folder outside TRANSACTIONS");
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            refuse("it holds a path separator");
        if (IsControl(c))
            refuse("it holds a control character");
    }
    if (name.toUtf8().size() > MaxFileNameBytes)
        refuse("it is too long");
    return name;
}

TPurchaseFile::TPurchaseFile(const QString& aDataFolder, const QByteArray& aLoginID)
    : mFolderPath(aDataFolder + QLatin1String(DataFile::TransactionsFolder) + LoginFolderName(aLoginID) + QLatin1Char('/'))
    , mFilePath(mFolderPath + QLatin1String(DataFile::Purchases))
{
}

void TPurchaseFile::CreateFolder() const
{
    ::CreateFolder(mFolderPath);
}

bool TPurchaseFile::Exists() const
{
    return QFile::exists(mFilePath);
}

QList<QByteArray> TPurchaseFile::ReadLines() const
{
    QByteArray text = ReadWholeFile(mFilePath);
    if (!EndsInWholeRecord(text))
        text.truncate(text.lastIndexOf('\n') + 1); // a cut last line is no purchase
    QList<QByteArray> lines = text.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast(); // what followed the last line end
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

void TPurchaseFile::WriteLines(const QList<QByteArray>& aLines) const
{
    qsizetype size = 0;
    for (const QByteArray& line : aLines)
        size += line.size() + 2;
    QByteArray contents;
    contents.reserve(size);
    for (const QByteArray& line : aLines) {
        contents += line;
        contents += "\r\n";
    }
    const std::lock_guard lock(PurchaseFileLock);
    WriteFileAtomically(mFilePath, contents);
}

TPurchaseAppend TPurchaseFile::Append(const QByteArray& aLine) const
{
    return AppendPurchaseLine(mFilePath, aLine);
}

TPurchaseAppend AppendPurchaseLine(const QString& aPath, const QByteArray& aLine)
{
    TPurchaseAppend result;
    QByteArray text = PurchaseFileLine(aLine) + "\r\n";
    const std::lock_guard lock(PurchaseFileLock);
    const bool existed = QFile::exists(aPath);
    const TOpenFile file(aPath, O_RDWR | O_CREAT | O_APPEND, WriteWhat());
    qint64 size = file.Size(aPath);
    const qint64 wholeEnd = WholeLinesEndOf(file.Fd(), size, aPath);
    if (wholeEnd < size) {
        const QByteArray tail = ReadRange(file.Fd(), wholeEnd, size, aPath);
        if (IsWholePurchaseRecord(tail)) {
            // Its line end goes in the same write as the new line: one write, one purchase.
            text.prepend(tail.endsWith('\r') ? "\n" : "\r\n");
            result.LineEndAdded = true;
            qCInfo(lcClockEngine) << "Purchase file" << aPath << "ended in a whole purchase without its line end; added";
        } else {
            // Kept beside the file before it leaves the file: a crash in between leaves it twice, never nowhere.
            result.SetAsidePath = CutWritePath(aPath);
            SetCutWriteAside(result.SetAsidePath, tail);
            qCWarning(lcClockEngine) << "Purchase file" << aPath << "ended in a cut write of" << tail.size()
                                     << "bytes, set aside in" << result.SetAsidePath << ":" << tail.left(200);
            if (::ftruncate(file.Fd(), wholeEnd) != 0)
                ThrowErrno(WriteWhat(), aPath, errno);
            size = wholeEnd;
        }
    }
    qint64 written = 0;
    const auto fail = [&](int aErrno) {
        // Nothing half-written stays behind: the file ends with its last whole line again.
        if (written > 0 && ::ftruncate(file.Fd(), size) == 0)
            ::fsync(file.Fd());
        ThrowErrno(WriteWhat(), aPath, aErrno);
    };
    while (written < text.size()) {
        const ssize_t done = ::write(file.Fd(), text.constData() + written, static_cast<size_t>(text.size() - written));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        written += done;
    }
    if (::fsync(file.Fd()) != 0)
        fail(errno);
    if (!existed)
        SyncFolderEntries(QFileInfo(aPath).absolutePath());
    return result;
}

qint64 TPurchaseFile::WholeLinesEnd() const
{
    if (!Exists())
        return 0;
    const TOpenFile file(mFilePath, O_RDONLY, QStringLiteral("Cannot read"));
    return ReadableEndOf(file.Fd(), file.Size(mFilePath), mFilePath);
}

TCleanUpResult TPurchaseFile::CleanUp(const QDateTime& aNow) const
{
    TCleanUpRun run;
    run.ScanEnd = WholeLinesEnd();
    return CleanUp(aNow, run);
}

TCleanUpResult TPurchaseFile::CleanUp(const QDateTime& aNow, const TCleanUpRun& aRun) const
{
    TCleanUpResult result;
    if (!Exists()) {
        if (aRun.Scanned)
            aRun.Scanned();
        return result;
    }
    const auto cancelled = [&aRun] { return aRun.Cancelled != nullptr && aRun.Cancelled->load(); };
    const QDateTime oldestKept = WallTime(aNow).addDays(-PurchaseKeepDays);

    QByteArray text;
    {
        const TOpenFile file(mFilePath, O_RDONLY, QStringLiteral("Cannot read"));
        text = ReadRange(file.Fd(), 0, aRun.ScanEnd, mFilePath);
    }
    if (!EndsInWholeRecord(text))
        text.truncate(text.lastIndexOf('\n') + 1);

    // Where each kept line starts and ends (its line end included), so that a file with nothing
    // to drop is left alone instead of rewritten.
    std::vector<std::pair<qsizetype, qsizetype>> kept;
    qsizetype at = 0;
    int lineCount = 0;
    while (at < text.size()) {
        if (++lineCount % CancelCheckLines == 0 && cancelled()) {
            result.Cancelled = true;
            return result;
        }
        const qsizetype start = at;
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size(); // a whole record without its line end: copied as it is
        at = end + 1;
        QByteArray line = text.mid(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        const std::optional<QDateTime> time = ParseWallTime(SplitPurchaseLine(line).value(PurchaseField::Time));
        if (!time) {
            ++result.Unreadable;
            LogUnreadablePurchaseLine(line, "its date cannot be read (kept in the file)");
        } else if (*time < oldestKept) {
            ++result.Dropped;
            continue;
        }
        ++result.Kept;
        if (aRun.Kept)
            aRun.Kept(line, time);
        const qsizetype stop = std::min(at, text.size());
        if (!kept.empty() && kept.back().second == start)
            kept.back().second = stop;
        else
            kept.emplace_back(start, stop);
    }
    if (aRun.Scanned)
        aRun.Scanned();
    if (result.Dropped == 0)
        return result;

    TAtomicRewrite rewrite(mFilePath);
    for (const auto& [from, to] : kept)
        rewrite.Write(text.constData() + from, to - from);
    rewrite.Sync();
    if (cancelled()) {
        result.Cancelled = true;
        return result;
    }

    // The lines appended since the scan began go over as they are, and no append can come
    // between their copy and the rename.
    const std::lock_guard lock(PurchaseFileLock);
    {
        const TOpenFile file(mFilePath, O_RDONLY, QStringLiteral("Cannot read"));
        // Copied whole: even a cut write at its end stays for the next append to set aside.
        rewrite.Write(ReadRange(file.Fd(), aRun.ScanEnd, file.Size(mFilePath), mFilePath));
    }
    rewrite.Commit();
    return result;
}
