/*
 * Checks the purchase file that keeps one login's purchase lines under
 * TRANSACTIONS/<login>/transactions.dat inside a fresh temporary folder. It covers the ninety-day
 * clean-up, appends that end each line with CR LF and move an unfinished last write into a ".cut"
 * side file, readers that stop at the last whole line, folder names built from logins, and the
 * parsing of day-first times and plain decimal numbers. The fixture writes raw bytes with Prepared
 * and reads them back with OnDisk, so each test compares exact bytes without going through the
 * class under test. Failing appends are checked for the system's errno text, including one run in
 * a forked child whose file size limit cuts the write short.
 */
#include "purchasefile.h"

#include "clocksource.h"
#include "purchasescan.h"
#include "readableparamname.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include <cctype>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds one twelve-field record separated by semicolons, where only the reference (second field)
// and the time (fifth field) vary. That lets a test tell lines apart and place them before or
// after a cut-off. Price 1250 and weight 312 make every such line worth 390000 thousandths to the
// ledger.
QByteArray PurchaseLine(const QByteArray& aTime, const QByteArray& aReference = "T1")
{
    return "3;" + aReference + ";417;1250;" + aTime + ";4;MAR AZUL;SARDINHA;T3;E;INTEIRO;312";
}

// Returns the one time it was built with, so the ninety-day cut-off in the clean-up test does not
// move with the real clock.
class FixedWallClock final : public IWallClock
{
public:
    explicit FixedWallClock(QDateTime aNow) : mNow(std::move(aNow)) {}
    QDateTime Now() const override { return mNow; }

private:
    QDateTime mNow;
};

class PurchaseFile : public testing::Test
{
protected:
    // Ends in '/' so that DataFolder() + "TRANSACTIONS/..." matches FilePath() byte for byte.
    QString DataFolder() const { return mFolder.path() + '/'; }

    // Writes aText raw, with no line-end repair, so tests can start from cut or odd tails. The
    // folder must exist first because QFile does not create it. The QFile closes when the function
    // returns, so the bytes are on disk before the caller reads them.
    TPurchaseFile Prepared(const QByteArray& aLoginID, const QByteArray& aText) const
    {
        TPurchaseFile file(DataFolder(), aLoginID);
        file.CreateFolder();
        QFile raw(file.FilePath());
        EXPECT_TRUE(raw.open(QIODevice::WriteOnly));
        raw.write(aText);
        return file;
    }

    // Reads the bytes back without the class under test. A file that cannot be opened shows as
    // "<missing>", which no expected text equals, instead of looking empty.
    static QByteArray OnDisk(const TPurchaseFile& aFile)
    {
        QFile raw(aFile.FilePath());
        return raw.open(QIODevice::ReadOnly) ? raw.readAll() : QByteArray("<missing>");
    }

    // A new temporary folder for each test, removed with its contents when the fixture is
    // destroyed, so no test sees another test's files.
    QTemporaryDir mFolder;
};

TEST_F(PurchaseFile, CleanUpKeepsNinetyDaysToTheSecond)
{
    // The cut-off is now minus ninety days: 30/06 14:00 back 90 days is 01/04 14:00. The line
    // exactly at the cut-off is kept and the one a second older is dropped.
    const FixedWallClock clock(QDateTime(QDate(2024, 6, 30), QTime(14, 0, 0)));
    const QByteArray exactlyNinety = PurchaseLine("01/04/2024 14:00:00", "KEEP90");
    const QByteArray secondOlder = PurchaseLine("01/04/2024 13:59:59", "DROP");
    // Month 13 is no date, and the next line has too few fields. Both stay in place and count as
    // unreadable, so Kept (4) includes them and only DROP counts as dropped.
    const QByteArray damaged = PurchaseLine("31/13/2024 10:00:00", "DAMAGED");
    const QByteArray recent = PurchaseLine("30/06/2024 13:00:00", "RECENT");
    const QByteArray noFields = "half a line";
    const TPurchaseFile file =
        Prepared("BUYER7", exactlyNinety + "\r\n" + secondOlder + "\r\n" + damaged + "\r\n" + noFields + "\r\n" + recent + "\r\n");

    const TCleanUpResult result = file.CleanUp(clock.Now());

    EXPECT_EQ(OnDisk(file), exactlyNinety + "\r\n" + damaged + "\r\n" + noFields + "\r\n" + recent + "\r\n");
    EXPECT_EQ(result.Kept, 4);
    EXPECT_EQ(result.Dropped, 1);
    EXPECT_EQ(result.Unreadable, 2);
}

TEST_F(PurchaseFile, CleanUpWithoutAFileCreatesNone)
{
    TPurchaseFile file(DataFolder(), "BUYER7");
    file.CreateFolder();
    // With no file, the clean-up reports nothing kept and must not leave an empty file behind.
    EXPECT_EQ(file.CleanUp(QDateTime::currentDateTime()).Kept, 0);
    EXPECT_FALSE(file.Exists());
}

TEST_F(PurchaseFile, TwoLoginIdentitiesKeepSeparateFiles)
{
    TPurchaseFile first(DataFolder(), "BUYER7");
    TPurchaseFile second(DataFolder(), "BUYER8");
    first.CreateFolder();
    second.CreateFolder();
    first.Append(PurchaseLine("01/04/2024 14:00:00", "A"));
    second.Append(PurchaseLine("01/04/2024 14:00:00", "B"));

    // Each login gets its own folder under TRANSACTIONS, with the same file name in each.
    EXPECT_EQ(first.FilePath(), DataFolder() + "TRANSACTIONS/BUYER7/transactions.dat");
    EXPECT_EQ(second.FilePath(), DataFolder() + "TRANSACTIONS/BUYER8/transactions.dat");
    EXPECT_EQ(first.ReadLines(), QList<QByteArray>{PurchaseLine("01/04/2024 14:00:00", "A")});
    EXPECT_EQ(second.ReadLines(), QList<QByteArray>{PurchaseLine("01/04/2024 14:00:00", "B")});
}

struct TAppendCase
{
    const char* Name;
    QByteArray Before; // nullptr-like "<none>": no file yet
    QByteArray Line;
    QByteArray After;
};

class PurchaseAppend : public PurchaseFile, public testing::WithParamInterface<TAppendCase>
{
};

TEST_P(PurchaseAppend, AddsOneWholeLineAndNeverJoinsACutOne)
{
    TPurchaseFile file(DataFolder(), "BUYER7");
    if (GetParam().Before == "<none>")
        file.CreateFolder();
    else
        file = Prepared("BUYER7", GetParam().Before);
    file.Append(GetParam().Line);
    EXPECT_EQ(OnDisk(file), GetParam().After);
}

// Each appended line ends in CR LF, while existing whole lines keep their own endings, such as the
// lone LF after two. An unfinished tail is taken out of the file before the new line goes in. CR,
// LF and the other control bytes in the table, including NUL, tab and 0x7F, each become one blank.
// Bytes of 0x80 and above are written unchanged. The control-byte input is given with its length,
// 15, so the NUL is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, PurchaseAppend,
    testing::Values(TAppendCase{"AfterWholeLines", "one\r\ntwo\n", "three", "one\r\ntwo\nthree\r\n"},
                    TAppendCase{"NoFileYet", "<none>", "new", "new\r\n"},
                    TAppendCase{"EmptyFile", "", "new", "new\r\n"},
                    TAppendCase{"CutLineRemoved", "one\r\n3;T2;41", "three", "one\r\nthree\r\n"},
                    TAppendCase{"OnlyACutLine", "3;T2;41", "three", "three\r\n"},
                    TAppendCase{"CutAfterTheCarriageReturn", "one\r\ntwo\r", "three", "one\r\nthree\r\n"},
                    TAppendCase{"LineBreaksBecomeBlanks", "<none>", "new\r\nline", "new  line\r\n"},
                    TAppendCase{"ControlBytesBecomeBlanks", "<none>",
                                QByteArray("a\0b\x01" "c\x1b" "d\x7f" "e\x0b" "f\x1f" "g\tz", 15),
                                "a b c d e f g z\r\n"},
                    TAppendCase{"Windows1252Kept", "<none>", "JO\xC3O \x80\x9F", "JO\xC3O \x80\x9F\r\n"}),
    testsupport::ReadableParamName);

TEST_F(PurchaseFile, ReadersLeaveOutACutLastLine)
{
    const TPurchaseFile file = Prepared("BUYER7", "one\r\ntwo\r\n3;T3;417;12");
    // The cut tail is no whole record, so readers stop after two lines; 10 is the length of
    // "one\r\ntwo\r\n", five bytes per line.
    EXPECT_EQ(file.ReadLines(), (QList<QByteArray>{"one", "two"}));
    EXPECT_EQ(file.WholeLinesEnd(), 10);
}

// Text after the last line end: a whole record is kept and read, anything else is a cut write
// that the next append sets aside, never deletes.
struct TTailCase
{
    const char* Name;
    QByteArray Before;
    QList<QByteArray> ReadBefore; // what the readers take from Before
    QByteArray After;             // the file after one append of "NEXT"
    QByteArray SetAside;          // the side file after it; empty: none
};

class PurchaseTail : public PurchaseFile, public testing::WithParamInterface<TTailCase>
{
};

// Three whole records one second apart, so each can stand as a complete tail or as the appended
// line.
const QByteArray First = PurchaseLine("01/04/2024 14:00:00", "A");
const QByteArray Whole = PurchaseLine("01/04/2024 14:00:01", "B");
const QByteArray Next = PurchaseLine("01/04/2024 14:00:02", "NEXT");

TEST_P(PurchaseTail, WholeRecordIsKeptCutWriteIsSetAside)
{
    const TPurchaseFile file = Prepared("BUYER7", GetParam().Before);
    EXPECT_EQ(file.ReadLines(), GetParam().ReadBefore);
    // When nothing is set aside, the whole text counts, even an unterminated whole record.
    // Otherwise the readers end just past the last LF; for CutInTheDate that is First's length
    // plus 2.
    EXPECT_EQ(file.WholeLinesEnd(),
              GetParam().SetAside.isEmpty() ? GetParam().Before.size() : GetParam().Before.lastIndexOf('\n') + 1);

    // The result names the side file only when something was set aside, and holds an empty QString
    // otherwise.
    const TPurchaseAppend appended = file.Append(Next);

    EXPECT_EQ(OnDisk(file), GetParam().After);
    EXPECT_EQ(file.ReadLines().last(), Next);
    // The side file sits next to the purchase file with ".cut" added, the same path CutWritePath
    // gives.
    const QString side = file.FilePath() + ".cut";
    EXPECT_EQ(appended.SetAsidePath, GetParam().SetAside.isEmpty() ? QString() : side);
    QFile raw(side);
    EXPECT_EQ(raw.open(QIODevice::ReadOnly) ? raw.readAll() : QByteArray(), GetParam().SetAside);
}

// A whole record left without LF, or with only its CR, is completed to CR LF before NEXT. A tail
// with eleven fields, one cut in the date, or one whose weight "312e308" is no number of the file
// goes to the side file with CR LF added.
INSTANTIATE_TEST_SUITE_P(
    Table, PurchaseTail,
    testing::Values(
        TTailCase{"WholeRecordWithoutLineEnd", First + "\r\n" + Whole, {First, Whole},
                  First + "\r\n" + Whole + "\r\n" + Next + "\r\n", ""},
        TTailCase{"WholeRecordCutAfterItsCarriageReturn", First + "\r\n" + Whole + "\r", {First, Whole},
                  First + "\r\n" + Whole + "\r\n" + Next + "\r\n", ""},
        TTailCase{"OnlyAWholeRecord", Whole, {Whole}, Whole + "\r\n" + Next + "\r\n", ""},
        TTailCase{"CutInTheDate", First + "\r\n3;T2;417;1250;01/04/20", {First}, First + "\r\n" + Next + "\r\n",
                  "3;T2;417;1250;01/04/20\r\n"},
        TTailCase{"ElevenFields", First + "\r\n" + Whole.left(Whole.lastIndexOf(';')), {First},
                  First + "\r\n" + Next + "\r\n", Whole.left(Whole.lastIndexOf(';')) + "\r\n"},
        TTailCase{"WeightNoNumber", First + "\r\n" + Whole + "e308", {First}, First + "\r\n" + Next + "\r\n",
                  Whole + "e308\r\n"}), testsupport::ReadableParamName);

TEST_F(PurchaseFile, CutWritesGoAfterEachOtherInTheSideFile)
{
    const TPurchaseFile file = Prepared("BUYER7", First + "\r\nfirst cut");
    // The first append sets "first cut" aside; the raw write then leaves a second cut tail after
    // NEXT.
    file.Append(Next);
    QFile raw(file.FilePath());
    ASSERT_TRUE(raw.open(QIODevice::Append));
    raw.write("second cut");
    raw.close();
    file.Append(Whole);
    EXPECT_EQ(OnDisk(file), First + "\r\n" + Next + "\r\n" + Whole + "\r\n");
    QFile side(CutWritePath(file.FilePath()));
    ASSERT_TRUE(side.open(QIODevice::ReadOnly));
    // The second cut tail is added after the first in the side file instead of replacing it, and
    // each ends in CR LF there.
    EXPECT_EQ(side.readAll(), "first cut\r\nsecond cut\r\n");
}

TEST_F(PurchaseFile, ACutWriteThatCannotBeSetAsideStaysAndTheAppendFails)
{
    const QByteArray before = First + "\r\ncut";
    const TPurchaseFile file = Prepared("BUYER7", before);
    ASSERT_TRUE(QDir().mkpath(CutWritePath(file.FilePath()))); // a folder in the side file's place
    // Setting the tail aside fails, so the append throws and the file keeps its cut tail rather
    // than losing it.
    EXPECT_THROW(file.Append(Next), EFileError);
    EXPECT_EQ(OnDisk(file), before);
}

TEST_F(PurchaseFile, ScansAndCleanUpCountAWholeRecordWithoutLineEnd)
{
    const QByteArray old = PurchaseLine("01/01/2024 10:00:00", "OLD");
    const TPurchaseFile file = Prepared("BUYER7", old + "\r\n" + Whole);
    for (const bool cleanUp : {false, true}) {
        std::optional<QDateTime> now;
        if (cleanUp)
            now = QDateTime(QDate(2024, 6, 30), QTime(14, 0, 0));
        // With no time the scan only reads; given a time it also cleans up, dropping OLD, which
        // lies more than ninety days before 30/06.
        TPurchaseFileScan scan(file, "BUYER7", file.WholeLinesEnd(), now, {});
        const TPurchaseScanResult result = scan.TakeResult();
        EXPECT_TRUE(result.LedgerComplete);
        EXPECT_EQ(result.Ledger.DamagedLines(), 0);
        // B is 1250 x 312 thousandths; OLD counts too until the clean-up drops it.
        EXPECT_EQ(result.Ledger.OpenThousandths({}), cleanUp ? 390000 : 780000) << "clean-up " << cleanUp;
    }
    // The clean-up kept B as it was, still without a line end; the next append completes it before
    // adding NEXT.
    EXPECT_EQ(OnDisk(file), Whole);
    file.Append(Next);
    EXPECT_EQ(OnDisk(file), Whole + "\r\n" + Next + "\r\n");
}

struct TAppendFailure
{
    const char* Name;
    // Makes the purchase file unwritable in a way that root cannot write through either.
    std::function<void(const TPurchaseFile&)> Break;
    const char* Reason; // the system's words that the error must carry
};

class PurchaseAppendFailure : public PurchaseFile, public testing::WithParamInterface<TAppendFailure>
{
};

TEST_P(PurchaseAppendFailure, NamesTheRealCause)
{
    // Built without CreateFolder, so each Break starts from a missing folder.
    const TPurchaseFile file(DataFolder(), "BUYER7");
    GetParam().Break(file);
    try {
        file.Append("3;T1;417;1000;01/04/2024 14:00:00;1;V;S;T3;E;I;10");
        FAIL() << "the append did not fail";
    } catch (const EFileError& error) {
        // The message must carry the system's own words and the errno, and must not fall back to a
        // generic unknown-error text.
        EXPECT_THAT(error.what(), testing::HasSubstr(GetParam().Reason));
        EXPECT_THAT(error.what(), testing::HasSubstr("errno"));
        EXPECT_THAT(error.what(), testing::Not(testing::HasSubstr("Unknown error")));
    }
}

// With no folder the open gives ENOENT, so Append does not make the folder. A folder at the file's
// path gives EISDIR. A symbolic link to /dev/full makes every write fail with ENOSPC.
INSTANTIATE_TEST_SUITE_P(
    Table, PurchaseAppendFailure,
    testing::Values(
        TAppendFailure{"FolderMissing", [](const TPurchaseFile&) {}, "No such file or directory"},
        TAppendFailure{"FileIsAFolder", [](const TPurchaseFile& aFile) { QDir().mkpath(aFile.FilePath()); },
                       "Is a directory"},
        TAppendFailure{"DiskFull",
                       [](const TPurchaseFile& aFile) {
                           aFile.CreateFolder();
                           QFile::link(QStringLiteral("/dev/full"), aFile.FilePath());
                       },
                       "No space left on device"}), testsupport::ReadableParamName);

TEST_F(PurchaseFile, AnAppendCutShortByTheDiskLeavesNothingHalfWritten)
{
    const QByteArray before = PurchaseLine("01/04/2024 14:00:00", "A") + "\r\n";
    const TPurchaseFile file = Prepared("BUYER7", before);
    // The size limit is set in a forked child so the test process itself keeps no limit.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room for a few bytes more only: the write stops part-way, as on a disk that fills up.
        signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits both allow only 10 bytes past the existing text, so the new, longer
        // line is cut short. Because SIGXFSZ is ignored, the write fails with EFBIG instead of the
        // signal ending the child.
        const rlimit limit{static_cast<rlim_t>(before.size() + 10), static_cast<rlim_t>(before.size() + 10)};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            file.Append(PurchaseLine("01/04/2024 14:00:01", "B"));
        } catch (const EFileError& error) {
            // "File too large" is the system's text for EFBIG. _exit ends the child without
            // running exit handlers or static destructors it shares with the parent's copy.
            _exit(QByteArray(error.what()).contains("File too large") ? 0 : 2);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the append did not fail, 2: its error did not name the cause";
    // Nothing of the cut line may remain: the file must be byte for byte what it was.
    EXPECT_EQ(OnDisk(file), before);
}

TEST_F(PurchaseFile, CleanUpCarriesOverLinesAppendedWhileItRuns)
{
    const TPurchaseFile file = Prepared("BUYER7", PurchaseLine("31/03/2024 13:59:59", "OLD") + "\r\n"
                                                      + PurchaseLine("01/04/2024 14:00:00", "NEW") + "\r\n");
    TPurchaseFile::TCleanUpRun run;
    // ScanEnd is fixed before the run, so lines appended past it are not scanned but must be
    // carried over into the rewritten file.
    run.ScanEnd = file.WholeLinesEnd();
    QList<QByteArray> kept;
    // Called once per kept line; here that is only NEW, since OLD at 31/03 13:59:59 is past the
    // cut-off. Each call appends a DURING line while the clean-up is running.
    run.Kept = [&](const QByteArray& aLine, const std::optional<QDateTime>&) {
        kept.append(aLine);
        file.Append(PurchaseLine("30/06/2024 14:00:00", "DURING"));
    };
    const TCleanUpResult result = file.CleanUp(QDateTime(QDate(2024, 6, 30), QTime(14, 0, 0)), run);
    EXPECT_EQ(result.Dropped, 1);
    EXPECT_EQ(kept, QList<QByteArray>{PurchaseLine("01/04/2024 14:00:00", "NEW")});
    EXPECT_EQ(OnDisk(file), PurchaseLine("01/04/2024 14:00:00", "NEW") + "\r\n"
                                + PurchaseLine("30/06/2024 14:00:00", "DURING") + "\r\n");
    // Counting hidden files too, only the purchase file remains, so no working copy is left
    // behind.
    EXPECT_EQ(QDir(file.FolderPath()).entryList(QDir::Files | QDir::Hidden), QStringList{"transactions.dat"});
}

TEST_F(PurchaseFile, ACancelledCleanUpLeavesTheFileAsItWas)
{
    const QByteArray text = PurchaseLine("31/03/2024 13:59:59", "OLD") + "\r\n" + PurchaseLine("01/04/2024 14:00:00", "NEW") + "\r\n";
    const TPurchaseFile file = Prepared("BUYER7", text);
    std::atomic<bool> cancelled{false};
    TPurchaseFile::TCleanUpRun run;
    run.ScanEnd = file.WholeLinesEnd();
    run.Cancelled = &cancelled;
    // Raising the flag on the first kept line cancels the run partway. The result says so, the
    // file still holds OLD, and no working copy stays.
    run.Kept = [&](const QByteArray&, const std::optional<QDateTime>&) { cancelled = true; };
    EXPECT_TRUE(file.CleanUp(QDateTime(QDate(2024, 6, 30), QTime(14, 0, 0)), run).Cancelled);
    EXPECT_EQ(OnDisk(file), text);
    EXPECT_EQ(QDir(file.FolderPath()).entryList(QDir::Files | QDir::Hidden), QStringList{"transactions.dat"});
}

struct TLoginCase
{
    QByteArray LoginID;
    const char* Folder; // nullptr: refused
};

// The case's name: the login with its punctuation and other bytes spelt out, since they are
// what the cases are about; a long one by its length.
void PrintTo(const TLoginCase& c, std::ostream* os)
{
    // An empty login prints "empty", and the loop below adds nothing.
    if (c.LoginID.isEmpty())
        *os << "empty";
    // Long logins print as their length; the 256-byte case prints as "256 bytes".
    if (c.LoginID.size() > 32) {
        *os << c.LoginID.size() << " bytes";
        return;
    }
    // Any byte not handled by a named case appears as x and two upper-case hex digits; a line feed
    // prints as " x0A ".
    for (const char ch : c.LoginID) {
        // Converted to unsigned char so isalnum gets a value in its range. Bytes of 0x80 and above
        // are kept away from it so the locale cannot treat them as letters.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x80 && std::isalnum(byte))
            *os << ch;
        else if (ch == '.')
            *os << " dot ";
        else if (ch == '-')
            *os << " dash ";
        else if (ch == '_')
            *os << '_';
        else if (ch == '/')
            *os << " slash ";
        else if (ch == '\\')
            *os << " backslash ";
        else
            *os << " x" << QByteArray(1, ch).toHex().toUpper().toStdString() << ' ';
    }
}

class LoginFolder : public testing::TestWithParam<TLoginCase>
{
};

TEST_P(LoginFolder, StaysInsideTheTransactionsFolder)
{
    // A null Folder means LoginFolderName must refuse the login by throwing EInvalidLoginID.
    if (GetParam().Folder == nullptr) {
        EXPECT_THROW(LoginFolderName(GetParam().LoginID), EInvalidLoginID);
        return;
    }
    // Expected names are UTF-8 and compared after decoding, so each login byte of 0x80 or above
    // must come out as one character; 0x80, for example, becomes U+20AC.
    EXPECT_EQ(LoginFolderName(GetParam().LoginID), QString::fromUtf8(GetParam().Folder));
}

// "..." is accepted. Refused are ".", "..", empty text, any slash or backslash, LF, NUL, 0x7F,
// 0x81 and a 256-byte login.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginFolder,
    testing::Values(TLoginCase{"BUYER7", "BUYER7"}, TLoginCase{"JO\xC3O", "JO\u00C3O"},
                    TLoginCase{"A.B-C_D", "A.B-C_D"}, TLoginCase{"EUR\x80", "EUR\u20AC"}, TLoginCase{"...", "..."},
                    TLoginCase{"", nullptr}, TLoginCase{".", nullptr}, TLoginCase{"..", nullptr},
                    TLoginCase{"../ETC", nullptr}, TLoginCase{"A/B", nullptr}, TLoginCase{"A\\B", nullptr},
                    TLoginCase{"A\nB", nullptr}, TLoginCase{QByteArray("A\0B", 3), nullptr},
                    TLoginCase{"A\x7F", nullptr}, TLoginCase{"A\x81", nullptr},
                    TLoginCase{QByteArray(256, 'A'), nullptr}), testsupport::ReadableParamName);

struct TTimeCase
{
    const char* Text;
    QDateTime Expected; // invalid: not a date
};

// The case's name: the text.
void PrintTo(const TTimeCase& c, std::ostream* os)
{
    *os << (*c.Text != '\0' ? c.Text : "empty");
}

class PurchaseTime : public testing::TestWithParam<TTimeCase>
{
};

TEST_P(PurchaseTime, IsReadDayFirst)
{
    const std::optional<QDateTime> time = ParsePurchaseTime(GetParam().Text);
    // An invalid Expected means the text must give no time at all.
    if (!GetParam().Expected.isValid()) {
        EXPECT_FALSE(time.has_value());
        return;
    }
    ASSERT_TRUE(time.has_value());
    EXPECT_EQ(*time, GetParam().Expected);
}

const QDate March5(2024, 3, 5);

// The day comes first. Single digits and surrounding blanks are allowed, seconds may be left out,
// and a date alone means midnight. Year-first text, 31 February, empty text and hour 25 give
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PurchaseTime,
    testing::Values(TTimeCase{"05/03/2024 09:07:02", QDateTime(March5, QTime(9, 7, 2))},
                    TTimeCase{"5/3/2024 9:07:02", QDateTime(March5, QTime(9, 7, 2))},
                    TTimeCase{" 05/03/2024 09:07 ", QDateTime(March5, QTime(9, 7))},
                    TTimeCase{"05/03/2024", QDateTime(March5, QTime(0, 0))},
                    TTimeCase{"2024-03-05 09:07:02", QDateTime()}, TTimeCase{"31/02/2024 10:00:00", QDateTime()},
                    TTimeCase{"", QDateTime()}, TTimeCase{"05/03/2024 25:00:00", QDateTime()}),
    testsupport::ReadableParamName);

TEST(PurchaseTime, IsWrittenInTheFixedFormatAndReadsBack)
{
    const QDateTime time(QDate(2024, 3, 5), QTime(9, 7, 2));
    // Written with two-digit day, month and hour whatever the value, and read back to the same
    // time.
    EXPECT_EQ(FormatPurchaseTime(time), "05/03/2024 09:07:02");
    EXPECT_EQ(ParsePurchaseTime(FormatPurchaseTime(time)), time);
}

TEST(PurchaseNumber, TakesOnlyTheFilesOwnNumbers)
{
    // Only a plain decimal counts: an optional leading minus, digits, and a point only between
    // digits, with blanks allowed around the whole. Fifteen digits pass and sixteen do not.
    // Exponents, inf, nan, hex, inner blanks, a comma, a plus sign, and empty or blank text give
    // nothing.
    const std::vector<std::pair<const char*, std::optional<double>>> cases = {
        {"1250", 1250.0}, {" 312.5 ", 312.5}, {"-40", -40.0}, {"0", 0.0}, {"007", 7.0},
        {"123456789012345", 123456789012345.0}, {"1234567890123456", std::nullopt}, {"1e308", std::nullopt},
        {"1e3", std::nullopt}, {"inf", std::nullopt}, {"-inf", std::nullopt}, {"nan", std::nullopt},
        {"0x10", std::nullopt}, {"1 000", std::nullopt}, {"1,5", std::nullopt}, {"+5", std::nullopt},
        {"1.", std::nullopt}, {".5", std::nullopt}, {"1.2.3", std::nullopt}, {"-", std::nullopt},
        {"--1", std::nullopt}, {"", std::nullopt}, {"   ", std::nullopt}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParsePurchaseNumber(text), value) << text;
}

TEST(PurchaseNumber, UsesAPointWhateverTheLocale)
{
    EXPECT_EQ(ParsePurchaseNumber("1250"), 1250.0);
    EXPECT_EQ(ParsePurchaseNumber(" 312.5 "), 312.5);
    // A comma is refused as a decimal separator.
    EXPECT_EQ(ParsePurchaseNumber("312,5"), std::nullopt);
    EXPECT_EQ(ParsePurchaseNumber(""), std::nullopt);
}

} // namespace
