// The buyer's own purchases of one login identity: "TRANSACTIONS/<LOGINID>/transactions.dat" in
// the data folder. One purchase per line, twelve fields separated by ';', lines end in CR LF.
// The purchases frame and the history window read the same file.
#pragma once

#include "atomicfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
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
// Price and weight fields as the engine writes them (the auction's whole hundredths and tenths;
// older files may hold decimals): blanks around, an optional '-', 1 to 15 digits with at most one
// '.' between digits. Anything else ("1e3", "inf", "nan", "0x10", "1 000", "1,5") is no number:
// a line holding one is unreadable, shown nowhere and counted for nothing. 15 digits stay exact
// in a double and keep a hostile field from turning into an absurd amount.
std::optional<double> ParsePurchaseNumber(QByteArrayView aText);
// Whether the price and weight of a purchase line are numbers in that form.
bool PurchaseNumbersReadable(QByteArrayView aPrice, QByteArrayView aWeight);
// A line that holds a purchase as the engine writes it: all twelve fields, a clock number, a
// readable date, a price and a weight. Text after the last line end that is one is kept and read;
// any other such text is a cut write.
bool IsWholePurchaseRecord(QByteArrayView aLine);
// Logs an unreadable purchase line once per run of the program, however often the file is read
// (the credit, the clean-up and the history each read it again).
void LogUnreadablePurchaseLine(QByteArrayView aLine, const char* aWhy);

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
    bool Cancelled = false; // given up before the rewrite: the file is as it was
};

// One purchase line as it goes into the file: every control character (NUL, ESC, DEL, a line
// break...) becomes a blank, so one purchase stays one line and the file stays plain text.
QByteArray PurchaseFileLine(const QByteArray& aLine);

// The side file beside a purchase file that keeps the cut writes taken out of it.
QString CutWritePath(const QString& aPurchaseFilePath);

// What an append found after the file's last line end.
struct TPurchaseAppend
{
    bool LineEndAdded = false; // a whole record without its line end: the line end went in first
    QString SetAsidePath;      // a cut write, moved to this side file; empty when there was none
};

// Appends one line to the file at aPath as TPurchaseFile::Append does. Throws EFileError.
TPurchaseAppend AppendPurchaseLine(const QString& aPath, const QByteArray& aLine);

// A purchase file is appended to one whole line at a time and rewritten only by the clean-up.
// Text after the last line end is either a whole record that lost its line end (an editor, a
// copy): it is read like any line, and the next append writes its line end first; or a write that
// was cut (a crash, a power cut): the readers leave it out, and the next append moves it to the
// side file (CutWritePath, appended to, one cut per line) before it writes, so a new line never
// joins it and nothing the buyer may need is deleted.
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

    // Every whole line without its line end, and a whole record after the last line end; a
    // missing file has none. Throws EFileError.
    QList<QByteArray> ReadLines() const;
    // Replaces the file by aLines through a temporary file. Throws EFileError.
    void WriteLines(const QList<QByteArray>& aLines) const;

    // Adds one purchase at the end of the file (created when missing) with one write, flushed to
    // the disk before it returns; PurchaseFileLine applies. The file is never rewritten for it.
    // Throws EFileError naming the system's reason.
    TPurchaseAppend Append(const QByteArray& aLine) const;

    // Where the readable lines stop: just after the last line end, or the end of the file when
    // the text after it is a whole record. 0 without a file.
    qint64 WholeLinesEnd() const;

    // Drops the purchases older than PurchaseKeepDays before aNow and writes the rest back, in
    // order, through a temporary file. A line whose date cannot be read is kept: a damaged line
    // neither stops a login nor costs the other lines. Lines appended while it runs (Append, from
    // any thread of this program) are carried into the new file. Throws EFileError only when the
    // file cannot be read or written.
    TCleanUpResult CleanUp(const QDateTime& aNow) const;

    // The clean-up in steps for a background thread: it reads the whole lines before aScanEnd
    // (taken by the caller before any append it tracks itself), hands every kept line with its
    // time to aKept, and gives up without a change when aCancelled turns true.
    struct TCleanUpRun
    {
        qint64 ScanEnd = 0;
        std::function<void(const QByteArray& aLine, const std::optional<QDateTime>& aWallTime)> Kept;
        const std::atomic<bool>* Cancelled = nullptr;
        // Called once every line before ScanEnd has gone through Kept, before any rewrite.
        std::function<void()> Scanned;
    };
    TCleanUpResult CleanUp(const QDateTime& aNow, const TCleanUpRun& aRun) const;

private:
    QString mFolderPath;
    QString mFilePath;
};
