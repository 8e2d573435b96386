#include "purchasefile.h"

#include "datafolder.h"
#include "unCommon.h"
#include "windows1252.h"

#include <QFile>
#include <QTimeZone>

#include <array>

namespace {

constexpr int MaxFileNameBytes = 255;

// Tried in order; Qt's one-letter forms also accept two digits.
constexpr std::array<const char*, 3> PurchaseTimeFormats = {"d/M/yyyy H:m:s", "d/M/yyyy H:m", "d/M/yyyy"};

// Date and time as read, taken as UTC so that arithmetic on them is plain wall-clock arithmetic:
// "90 days before" must not move by an hour across a daylight-saving change.
std::optional<QDateTime> ParseWallTime(const QByteArray& aText)
{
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

} // namespace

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

std::optional<double> ParsePurchaseNumber(const QByteArray& aText)
{
    bool ok = false;
    const double value = aText.trimmed().toDouble(&ok); // C locale: '.' only
    return ok ? std::optional<double>(value) : std::nullopt;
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
    QList<QByteArray> lines = ReadWholeFile(mFilePath).split('\n');
    if (lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line, or an empty file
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
    WriteFileAtomically(mFilePath, contents);
}

void TPurchaseFile::Append(QList<QByteArray>& aWorkingLines, const QByteArray& aLine) const
{
    if (Exists())
        aWorkingLines = ReadLines();
    QByteArray line = aLine;
    line.replace('\r', ' ').replace('\n', ' ');
    aWorkingLines.append(line);
    WriteLines(aWorkingLines);
}

TCleanUpResult TPurchaseFile::CleanUp(const QDateTime& aNow) const
{
    TCleanUpResult result;
    if (!Exists())
        return result;
    const QDateTime oldestKept = WallTime(aNow).addDays(-PurchaseKeepDays);
    QList<QByteArray> kept;
    for (const QByteArray& line : ReadLines()) {
        const std::optional<QDateTime> time = ParseWallTime(SplitPurchaseLine(line).value(PurchaseField::Time));
        if (!time) {
            ++result.Unreadable;
            qCWarning(lcClockEngine) << "Purchase line kept, its date cannot be read:" << line;
        } else if (*time < oldestKept) {
            ++result.Dropped;
            continue;
        }
        kept.append(line);
    }
    result.Kept = kept.size();
    WriteLines(kept);
    return result;
}
