/*
 * Tests TOrvo_BasicLogger, which writes time-stamped lines into one file per day named
 * NAME-yyyy-MM-dd.log in its log folder, adds a header naming the program file, and on an hourly
 * clean-up tick deletes old day files of its own name. The fixture builds loggers named ABC in a
 * folder under a redirected home, with the test clock and a fake clean timer whose shared state
 * lets the test see whether the timer is on, read its interval and fire ticks. The clock starts at
 * 10:00 on 22 April 2009, as the expected names and lines show. Tests check the files by reading
 * them back.
 */
#include "logger.h"
#include "loggingtestsupport.h"
#include "readableparamname.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {

class LoggerTest : public ::testing::Test
{
protected:
    // aPersonal chooses the default folder, but that default is then replaced by the fixture's
    // folder.
    std::unique_ptr<TOrvo_BasicLogger> MakeLogger(bool aPersonal = true)
    {
        auto logger = std::make_unique<TOrvo_BasicLogger>(aPersonal, clock.Function(),
                                                          std::make_unique<FakeCleanTimer>(timer));
        logger->SetLogFolder(folder);
        logger->SetLogName(QStringLiteral("ABC"));
        return logger;
    }
    // For example, 22 April 2009 gives folder/ABC-2009-04-22.log.
    QString DayFile(const QDate& aDay, const QString& aName = QStringLiteral("ABC")) const
    {
        return QStringLiteral("%1/%2-%3.log").arg(folder, aName, aDay.toString(QStringLiteral("yyyy-MM-dd")));
    }
    void Tick() { timer->tick(); }

    RedirectedHome home;
    QString folder = home.Path() + QStringLiteral("/logs");
    TestClock clock;
    std::shared_ptr<FakeCleanTimer::State> timer = std::make_shared<FakeCleanTimer::State>();
};

// In each new day's file, the header comes right after the first line and carries that line's time
// stamp; 23:59:59.500 and 00:00:00.250 fall on either side of midnight.
TEST_F(LoggerTest, LinesOnEitherSideOfMidnightGoToTwoFilesEachWithItsHeader)
{
    auto logger = MakeLogger();
    logger->SetApplicationFile(QCoreApplication::applicationFilePath());
    const QDate day(2009, 4, 22);
    clock.now = QDateTime(day, QTime(23, 59, 59, 500));
    logger->Log("before");
    logger->Log("late");
    clock.now = QDateTime(day.addDays(1), QTime(0, 0, 0, 250));
    logger->Log("after");

    const QList<QByteArray> first = ReadLines(DayFile(day));
    const QList<QByteArray> second = ReadLines(DayFile(day.addDays(1)));
    ASSERT_EQ(first.size(), 3);
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(first[0], "23:59:59.500 before");
    EXPECT_TRUE(first[1].startsWith("23:59:59.500 == Application: "
                                    + QFile::encodeName(QCoreApplication::applicationFilePath()) + " - FileVersion: "))
        << first[1].constData();
    EXPECT_TRUE(first[1].endsWith(" ==")) << first[1].constData();
    EXPECT_EQ(first[2], "23:59:59.500 late");
    EXPECT_EQ(second[0], "00:00:00.250 after");
    EXPECT_TRUE(second[1].startsWith("00:00:00.250 == Application: ")) << second[1].constData();
}

// A program file with no version record shows ?.?.?.?, and its modification time is written as
// dd/MM/yyyy HH:mm:ss.
TEST_F(LoggerTest, HeaderNamesVersionAndDateOfTheProgramFile)
{
    auto logger = MakeLogger();
    const QString program = home.Path() + QStringLiteral("/program");
    WriteFile(program, "no version record in here");
    const QDateTime modified(QDate(2008, 12, 31), QTime(13, 14, 15));
    QFile programFile(program);
    ASSERT_TRUE(programFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(programFile.setFileTime(modified, QFileDevice::FileModificationTime));
    programFile.close();
    logger->SetApplicationFile(program);
    logger->WriteLine("x");

    const QList<QByteArray> lines = ReadLines(DayFile(clock.now.date()));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], "10:00:00.000 == Application: " + QFile::encodeName(program)
                            + " - FileVersion: ?.?.?.? - FileDate: 31/12/2008 13:14:15 ==");

    // A null time is written as "unknown".
    EXPECT_EQ(TOrvo_BasicLogger::FormatFileDate(QDateTime()), "unknown");
}

TEST_F(LoggerTest, NewRunWritesTheHeaderAgainIntoTheSameFile)
{
    MakeLogger()->Log("run 1");
    MakeLogger()->Log("run 2");
    const QList<QByteArray> lines = ReadLines(DayFile(clock.now.date()));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].contains("== Application: "));
    EXPECT_TRUE(lines[3].contains("== Application: "));
}

// With an empty name, nothing is written, today's file is not made, and even a 30-day-old "-date"
// file survives the tick.
TEST_F(LoggerTest, EmptyLogNameWritesAndCleansNothing)
{
    auto logger = MakeLogger();
    logger->SetLogName(QString());
    const QString old = DayFile(clock.now.date().addDays(-30), QString());
    WriteFile(old, "old");
    logger->Log("lost");
    Tick();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(old).fileName()});
}

// A 15-day-old ABC file goes with the default settings, but ABCD's dated file and an undated ABC
// file stay.
TEST_F(LoggerTest, CleanUpRemovesOnlyOldFilesOfThisLog)
{
    auto logger = MakeLogger();
    const QDate today = clock.now.date();
    const QString old = DayFile(today.addDays(-15));
    const QString otherLog = DayFile(today.addDays(-15), QStringLiteral("ABCD"));
    const QString noDate = folder + QStringLiteral("/ABC-notes.log");
    for (const QString& file : {old, otherLog, noDate})
        WriteFile(file, "x");

    EXPECT_TRUE(timer->enabled);
    // The clean-up timer is on from construction and ticks hourly.
    EXPECT_EQ(timer->interval, std::chrono::hours(1));
    Tick();

    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(otherLog));
    EXPECT_TRUE(QFile::exists(noDate));
    const QByteArray log = ReadAll(DayFile(today));
    EXPECT_TRUE(log.contains("Auto Clean - Attempting to delete old log file: " + QFile::encodeName(old)));
    EXPECT_TRUE(log.contains("Auto Clean - Deleted old log file: " + QFile::encodeName(old)));
}

struct AgeCase
{
    // The cleaning age set on the logger.
    int cleanDays;
    // The file's age in days back from the clock's date; negative means a future date.
    int age;
    // Whether the tick must delete the file.
    bool removed;
};

// The case's name: the cleaning age and the file's age.
void PrintTo(const AgeCase& c, std::ostream* os)
{
    *os << "clean after " << c.cleanDays << " days age " << c.age;
}

class LoggerAgeTest : public LoggerTest, public ::testing::WithParamInterface<AgeCase>
{
};

// A file goes only when strictly older than cleanDays: 14 keeps age 14 and deletes age 15, and 0
// keeps today but deletes yesterday.
TEST_P(LoggerAgeTest, FileOlderThanCleanDaysIsRemoved)
{
    const AgeCase c = GetParam();
    auto logger = MakeLogger();
    logger->SetAutoCleanDays(c.cleanDays);
    clock.now = QDateTime(QDate(2009, 4, 22), QTime(0, 0, 1));
    const QString file = DayFile(clock.now.date().addDays(-c.age));
    WriteFile(file, "x");
    Tick();
    EXPECT_EQ(QFile::exists(file), !c.removed);
}

INSTANTIATE_TEST_SUITE_P(Ages, LoggerAgeTest,
                         ::testing::Values(AgeCase{14, 15, true}, AgeCase{14, 14, false}, AgeCase{7, 8, true},
                                           AgeCase{7, 7, false}, AgeCase{0, 1, true}, AgeCase{0, 0, false},
                                           AgeCase{7, -3, false}), testsupport::ReadableParamName);

// The folder becomes owner read and search only, so the deletion fails; the failure line is
// written even though quiet clean-up drops the "Attempting" line.
TEST_F(LoggerTest, QuietCleanUpStillReportsAFailedDeletion)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may delete from a read-only folder";
    auto logger = MakeLogger();
    logger->SetAutoCleanLogging(false);
    // Today's file is made first, because a read-only folder could not create it.
    logger->Log("today's file exists before the folder turns read-only");
    const QString old = DayFile(clock.now.date().addDays(-20));
    WriteFile(old, "x");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    Tick();
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_TRUE(QFile::exists(old));
    const QByteArray log = ReadAll(DayFile(clock.now.date()));
    EXPECT_TRUE(log.contains("Auto Clean - Failed to delete old log file (possibly in use): " + QFile::encodeName(old)));
    EXPECT_FALSE(log.contains("Attempting"));
}

// With quiet clean-up, a successful deletion leaves no trace, not even today's file.
TEST_F(LoggerTest, QuietCleanUpDeletesWithoutSayingSo)
{
    auto logger = MakeLogger();
    logger->SetAutoCleanLogging(false);
    const QString old = DayFile(clock.now.date().addDays(-20));
    WriteFile(old, "x");
    Tick();
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_FALSE(QFile::exists(DayFile(clock.now.date())));
}

// A trailing separator is dropped, so both folder spellings give the same file name.
TEST_F(LoggerTest, TrailingSeparatorGivesTheSameNames)
{
    auto logger = MakeLogger();
    logger->SetLogFolder(folder + u'/');
    const QString withSeparator = logger->FileNameFor(clock.now);
    EXPECT_EQ(logger->LogFolder(), folder);
    logger->SetLogFolder(folder);
    EXPECT_EQ(logger->FileNameFor(clock.now), withSeparator);
    EXPECT_EQ(withSeparator, folder + QStringLiteral("/ABC-2009-04-22.log"));
}

TEST_F(LoggerTest, LogNameKeepsOnlyTheFileNameWithoutExtension)
{
    // Only the base name without its last suffix is kept, with slash or backslash paths alike, so
    // "a.b.c" keeps "a.b" and no name leads outside the log folder.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ABC"), QStringLiteral("ABC")},
        {QStringLiteral("ABC.log"), QStringLiteral("ABC")},
        {QStringLiteral("sub/ABC.txt"), QStringLiteral("ABC")},
        {QStringLiteral("..\\..\\ABC"), QStringLiteral("ABC")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("passwd")},
        {QStringLiteral("a.b.c"), QStringLiteral("a.b")},
    };
    auto logger = MakeLogger();
    for (const auto& [given, kept] : cases) {
        logger->SetLogName(given);
        EXPECT_EQ(logger->LogName(), kept) << given.toStdString();
    }
}

// Each folder made on the way is owner rwx only, and the file has no group or other bits.
TEST_F(LoggerTest, FoldersAndFilesArePrivateToTheUser)
{
    auto logger = MakeLogger();
    logger->SetLogFolder(folder + QStringLiteral("/deeper/still"));
    logger->Log("x");
    const auto privateFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const auto othersAndGroup = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString& dir : {folder, folder + QStringLiteral("/deeper"), logger->LogFolder()}) {
        const auto permissions = QFileInfo(dir).permissions();
        EXPECT_TRUE(permissions.testFlags(privateFolder)) << dir.toStdString();
        EXPECT_FALSE(permissions & othersAndGroup) << dir.toStdString();
    }
    const auto filePermissions = QFileInfo(logger->FileNameFor(clock.now)).permissions();
    EXPECT_TRUE(filePermissions.testFlag(QFileDevice::ReadOwner));
    EXPECT_FALSE(filePermissions & othersAndGroup);
}

// The personal default is under Documents, the shared one under ~/.local/share, and both folders
// already exist once the logger is built.
TEST_F(LoggerTest, DefaultFoldersLieInTheDocumentsOrSharedDataFolder)
{
    EXPECT_EQ(MakeLogger(true)->LogFolder(), folder);
    TOrvo_BasicLogger personal(true, clock.Function(), std::make_unique<FakeCleanTimer>(timer));
    TOrvo_BasicLogger shared(false, clock.Function(), std::make_unique<FakeCleanTimer>(timer));
    EXPECT_EQ(personal.LogFolder(), home.Path() + QStringLiteral("/Documents/Orvo-Logging"));
    EXPECT_EQ(shared.LogFolder(), home.Path() + QStringLiteral("/.local/share/Orvo-Logging"));
    EXPECT_TRUE(QFileInfo(personal.LogFolder()).isDir());
    EXPECT_TRUE(QFileInfo(shared.LogFolder()).isDir());
}

// A plain file given as the folder makes opening fail; the line is lost without an error, and
// setting a usable folder lets logging go on.
TEST_F(LoggerTest, UnwritableFolderLosesTheLineQuietly)
{
    auto logger = MakeLogger();
    const QString notAFolder = home.Path() + QStringLiteral("/plainfile");
    WriteFile(notAFolder, "x");
    logger->SetLogFolder(notAFolder);
    logger->Log("lost");
    EXPECT_FALSE(logger->IsOpen());
    logger->SetLogFolder(folder);
    logger->Log("kept");
    EXPECT_TRUE(ReadAll(DayFile(clock.now.date())).contains("kept"));
}

TEST_F(LoggerTest, AutoCleanCanBeStoppedAndStarted)
{
    auto logger = MakeLogger();
    logger->SetAutoCleanEnabled(false);
    EXPECT_FALSE(logger->AutoCleanEnabled());
    logger->SetAutoCleanEnabled(true);
    EXPECT_TRUE(logger->AutoCleanEnabled());
    // Destroying the logger turns its clean-up timer off.
    logger.reset();
    EXPECT_FALSE(timer->enabled);
}

} // namespace
