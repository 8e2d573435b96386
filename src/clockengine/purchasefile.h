// The buyer's own purchases of one login identity: "TRANSACTIONS/<LOGINID>/transactions.dat" in
// the data folder. One purchase per line, twelve fields separated by ';', lines end in CR LF.
// The purchases frame and the history window read the same file.
#pragma once

#include "atomicfile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace PurchaseField {
inline constexpr int ClockNr = 0;
inline constexpr int Reference = 1;
inline constexpr int BuyerNr = 2;
inline constexpr int Price = 3;       // hundredths per kilogram
inline constexpr int Time = 4;        // "dd/MM/yyyy HH:mm:ss", local time
inline constexpr int Boxes = 5;
inline constexpr int Vessel = 6;
inline constexpr int Species = 7;
inline constexpr int Size = 8;
inline constexpr int Quality = 9;
inline constexpr int Presentation = 10;
inline constexpr int TotalWeight = 11; // tenths of a kilogram
inline constexpr int Count = 12;
} // namespace PurchaseField

inline constexpr char PurchaseFieldSeparator = ';';
// The clean-up at login keeps purchases up to this many days old.
inline constexpr int PurchaseKeepDays = 90;

QList<QByteArray> SplitPurchaseLine(const QByteArray& aLine);
// Fixed "dd/MM/yyyy HH:mm:ss" whatever the system's settings, so the file reads back the same on
// every machine.
QByteArray FormatPurchaseTime(const QDateTime& aTime);
// Also takes one-digit day, month, hour, minute and second, and a time without seconds or without
// any time, as older files may hold them; nullopt when the text is no date.
std::optional<QDateTime> ParsePurchaseTime(const QByteArray& aText);
// Price and weight fields: '.' is the decimal separator whatever the system's setting.
std::optional<double> ParsePurchaseNumber(const QByteArray& aText);

// A login identity that cannot name a folder under "TRANSACTIONS".
class EInvalidLoginID : public EFileError
{
public:
    using EFileError::EFileError;
};

// The folder name for a login identity. The identity is outside input and must not reach outside
// "TRANSACTIONS": it is refused (EInvalidLoginID) when empty, "." or "..", when it holds '/', '\'
// or a control character, or when its name would be longer than a file name may be. Any other
// identity is used as it is, its bytes read as Windows-1252, so existing folders keep their names.
QString LoginFolderName(const QByteArray& aLoginID);

// What the clean-up did, for the diagnostic log.
struct TCleanUpResult
{
    int Kept = 0;
    int Dropped = 0;
    int Unreadable = 0; // lines kept because their date could not be read
};

class TPurchaseFile
{
public:
    // aDataFolder ends with '/'; aLoginID is the engine's upper-case login identity.
    // Throws EInvalidLoginID.
    TPurchaseFile(const QString& aDataFolder, const QByteArray& aLoginID);

    const QString& FolderPath() const { return mFolderPath; }
    const QString& FilePath() const { return mFilePath; }

    // Creates the login's folder with missing parents (at every login).
    void CreateFolder() const;
    bool Exists() const;

    // Every line without its line end; a missing file has none. Throws EFileError.
    QList<QByteArray> ReadLines() const;
    // Replaces the file by aLines through a temporary file. Throws EFileError.
    void WriteLines(const QList<QByteArray>& aLines) const;

    // Adds one purchase: when the file exists its lines replace aWorkingLines; aLine is appended
    // and the whole list is written back. aWorkingLines keeps the new line when the write fails.
    // Line breaks inside aLine become blanks: one purchase must stay one line.
    void Append(QList<QByteArray>& aWorkingLines, const QByteArray& aLine) const;

    // Drops the purchases older than PurchaseKeepDays before aNow and writes the rest back, in
    // order. A line whose date cannot be read is kept: a damaged line neither stops a login nor
    // costs the other lines. Throws EFileError only when the file cannot be read or written.
    TCleanUpResult CleanUp(const QDateTime& aNow) const;

private:
    QString mFolderPath;
    QString mFilePath;
};
