/*
 * Tests TAuditLog, which installs itself as the Qt message handler, writes the messages it keeps
 * into one file per day, and passes every message on to the handler that was in place before it.
 * Each test builds a log over a redirected home folder, a test clock and a fake clean-up timer
 * whose ticks the test fires by hand. Messages go in through Qt's categorized logging, and the day
 * file is read back with its time stamps cut off and compared with TAuditLog::FormatLine or
 * literal lines. A recording handler sits underneath the log, so a test can also check what
 * reached the previous handler.
 */
#include "auditlog.h"
#include "loggingtestsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>

#include <sys/stat.h>

#include <set>
#include <thread>

namespace {

// Two categories the log keeps from info upward and one it keeps only from warning upward, as the
// first test's cases show.
Q_LOGGING_CATEGORY(lcAutoBuy, "quay.watch.autobuy")
Q_LOGGING_CATEGORY(lcOrder, "quay.watch.order")
Q_LOGGING_CATEGORY(lcMarket, "quay.market")

using TCategory = const QLoggingCategory& (*)();

// The handler that was there before the audit log: it must still see every message.
struct TRecorded
{
    QtMsgType type;
    QString category;
    QString text;
};
// Guards Recorded, because the thread test emits from a worker thread and the main thread at the
// same time.
QMutex RecordedLock;
QList<TRecorded> Recorded;

// Stands in as the handler that was installed before the audit log; it keeps the type, category
// and text of everything passed on to it.
void RecordingHandler(QtMsgType aType, const QMessageLogContext& aContext, const QString& aText)
{
    const QMutexLocker lock(&RecordedLock);
    Recorded.append({aType, QString::fromUtf8(aContext.category), aText});
}

// Maps a message type to the matching qC macro, so that a table of cases can be emitted in a loop.
void Emit(TCategory aCategory, QtMsgType aType, const char* aText)
{
    switch (aType) {
    case QtDebugMsg: qCDebug(aCategory, "%s", aText); break;
    case QtInfoMsg: qCInfo(aCategory, "%s", aText); break;
    case QtWarningMsg: qCWarning(aCategory, "%s", aText); break;
    case QtCriticalMsg: qCCritical(aCategory, "%s", aText); break;
    case QtFatalMsg: break; // would end the test program
    }
}

// Returns only the permission bits of the path, for example 0700 for a folder that only its owner
// may use, or -1 when stat fails.
int Mode(const QString& aPath)
{
    struct stat info{};
    return ::stat(QFile::encodeName(aPath).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

class AuditLogTest : public ::testing::Test
{
protected:
    // Recorded is global and shared by every test, so it is emptied here under its lock before the
    // test's handler goes in.
    AuditLogTest()
    {
        const QMutexLocker lock(&RecordedLock);
        Recorded.clear();
        // Under a handler of the test's own, so that passing messages on can be seen.
        m_Outer = qInstallMessageHandler(RecordingHandler);
    }
    // The log is dropped before the outer handler comes back, so it goes while the handler it was
    // stacked on is still in place; the filter rules are cleared because one test sets them for
    // the whole process.
    ~AuditLogTest() override
    {
        log.reset();
        qInstallMessageHandler(m_Outer);
        QLoggingCategory::setFilterRules(QString());
    }
    // Every log gets the test clock and a fake timer that shares the fixture's one timer state, so
    // timer->tick() and timer->enabled reach that log's clean-up.
    std::unique_ptr<TAuditLog> MakeLog()
    {
        return std::make_unique<TAuditLog>(folder, clock.Function(), std::make_unique<FakeCleanTimer>(timer));
    }
    // ASSERT_TRUE inside this helper ends only the helper, so a failed install still lets the
    // calling test go on.
    void Install()
    {
        log = MakeLog();
        ASSERT_TRUE(log->Install());
    }
    // For example, 22 April 2009 gives folder/quaydesk-2009-04-22.log.
    QString DayFile(const QDate& aDay) const
    {
        return folder + QStringLiteral("/quaydesk-") + aDay.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log");
    }
    // The message lines of today's file, without their time stamps.
    QList<QByteArray> MessageLines() const
    {
        QList<QByteArray> lines;
        for (const QByteArray& line : ReadLines(DayFile(clock.now.date())))
            if (!line.contains("== Application: "))
                lines.append(line.mid(13));
        return lines;
    }

    RedirectedHome home;
    // This is also the default folder when XDG_STATE_HOME points at home/state, which the
    // default-folder test relies on.
    QString folder = home.Path() + QStringLiteral("/state/orvo");
    TestClock clock;
    std::shared_ptr<FakeCleanTimer::State> timer = std::make_shared<FakeCleanTimer::State>();
    std::unique_ptr<TAuditLog> log;

private:
    // The handler found when the fixture installed its own; the destructor puts it back.
    QtMessageHandler m_Outer = nullptr;
};

// --- what goes in -----------------------------------------------------------------------------

struct KeepCase
{
    TCategory category;
    QtMsgType type;
    const char* text;
    bool kept;
};

// Kept lines must appear in the file in emit order and nothing else, while all ten messages, the
// left-out debug and info ones included, must still reach the previous handler.
TEST_F(AuditLogTest, AuditInfoAndEveryWarningGoInOtherInfoAndDebugStayOutAndAllGoOn)
{
    const KeepCase cases[] = {
        {lcAutoBuy, QtInfoMsg, "auto-buy rule Roses clock 1 lot 17", true},
        {lcAutoBuy, QtWarningMsg, "auto-buy rule Roses: the buy was not sent", true},
        {lcAutoBuy, QtDebugMsg, "auto-buy debug", false},
        {lcOrder, QtInfoMsg, "order 4 placed", true},
        {lcOrder, QtCriticalMsg, "order 4 lost", true},
        {lcOrder, QtDebugMsg, "order debug", false},
        {lcMarket, QtInfoMsg, "market info", false},
        {lcMarket, QtDebugMsg, "market debug", false},
        {lcMarket, QtWarningMsg, "market file locked", true},
        {lcMarket, QtCriticalMsg, "market file gone", true},
    };
    Install();
    QList<QByteArray> expected;
    for (const KeepCase& c : cases) {
        Emit(c.category, c.type, c.text);
        if (c.kept)
            expected.append(TAuditLog::FormatLine(c.type, c.category().categoryName(), QString::fromLatin1(c.text)));
    }
    EXPECT_EQ(MessageLines(), expected);
    // The type column is padded to eight characters: "info" gets four spaces before the column's
    // closing space, "critical" none.
    EXPECT_EQ(expected[0], "| info     | quay.watch.autobuy | auto-buy rule Roses clock 1 lot 17");
    EXPECT_EQ(expected[3], "| critical | quay.watch.order | order 4 lost");

    const QMutexLocker lock(&RecordedLock);
    ASSERT_EQ(Recorded.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < Recorded.size(); ++i) {
        EXPECT_EQ(Recorded[i].type, cases[i].type);
        EXPECT_EQ(Recorded[i].text, QString::fromLatin1(cases[i].text));
    }
}

// "quay.*=false" turns off every quay category, yet the auto-buy and order info lines are still
// written; the debug line and the market warning are not.
TEST_F(AuditLogTest, LoggingRulesCannotSilenceTheAuditCategories)
{
    Install();
    QLoggingCategory::setFilterRules(QStringLiteral("quay.*=false"));
    qCInfo(lcAutoBuy, "bought");
    qCInfo(lcOrder, "ordered");
    qCDebug(lcAutoBuy, "debug stays off");
    qCWarning(lcMarket, "silenced");
    EXPECT_EQ(MessageLines(), (QList<QByteArray>{"| info     | quay.watch.autobuy | bought",
                                                 "| info     | quay.watch.order | ordered"}));
    // Uninstalled, the rules hold again.
    log->Uninstall();
    // Once the log is uninstalled, the same rule turns info off for the auto-buy category again.
    EXPECT_FALSE(lcAutoBuy().isInfoEnabled());
}

// A second log cannot install while the first holds the handler, and the installed log's own
// Install just returns true; after Uninstall a warning leaves no day file and reaches only the
// recording handler.
TEST_F(AuditLogTest, UninstallHandsTheMessagesBackAndOnlyOneLogIsInstalled)
{
    Install();
    auto second = MakeLog();
    EXPECT_FALSE(second->Install());
    EXPECT_TRUE(log->Install()); // already in place
    log->Uninstall();
    EXPECT_FALSE(log->IsInstalled());
    qCWarning(lcMarket, "after");
    EXPECT_FALSE(QFile::exists(DayFile(clock.now.date())));
    EXPECT_TRUE(ReadTodaysAudit(QString()).isEmpty());
    const QMutexLocker lock(&RecordedLock);
    ASSERT_EQ(Recorded.size(), 1);
    EXPECT_EQ(Recorded[0].text, QStringLiteral("after"));
}

TEST_F(AuditLogTest, AMessageRaisedWhileTheLogIsBusyGoesOnWithoutComingBackIn)
{
    // A clock that complains once when read: the log reads it while it writes and cleans.
    bool armed = false;
    log = std::make_unique<TAuditLog>(
        folder,
        [&] {
            // std::exchange clears the flag as it reads it, so each arming gives one warning
            // however often the clock is read.
            if (std::exchange(armed, false))
                qCWarning(lcMarket, "clock complains");
            return clock.now;
        },
        std::make_unique<FakeCleanTimer>(timer));
    ASSERT_TRUE(log->Install());
    // Inside the handler Qt itself sends it straight to standard error.
    armed = true;
    qCWarning(lcMarket, "first");
    // Inside the clean-up it reaches the handler, which must not wait for its own lock.
    armed = true;
    timer->tick();
    EXPECT_EQ(MessageLines(), QList<QByteArray>{"| warning  | quay.market | first"});
    const QMutexLocker lock(&RecordedLock);
    // Two and not three: the first complaint, raised inside the handler, reaches neither handler,
    // and the one from the clean-up is passed on after "first" but is not written to the file.
    ASSERT_EQ(Recorded.size(), 2);
    EXPECT_EQ(Recorded[0].text, QStringLiteral("first"));
    EXPECT_EQ(Recorded[1].text, QStringLiteral("clock complains"));
}

// --- one line per message ---------------------------------------------------------------------

struct AuditEscapeCase
{
    QString text;
    QByteArray written;
};

TEST_F(AuditLogTest, EveryMessageStaysOneLineWithItsControlCharactersEscaped)
{
    const AuditEscapeCase cases[] = {
        {QStringLiteral("two\r\nlines"), "two\\r\\nlines"},
        {QStringLiteral("tab\there"), "tab\\there"},
        {QString::fromLatin1("nul\0esc\x1b" "del\x7f", 12), "nul\\x00esc\\x1Bdel\\x7F"},
        {QStringLiteral("C:\\dir\\n"), "C:\\\\dir\\\\n"},
        {QStringLiteral("nel\u0085ls\u2028ps\u2029"), "nel\\u0085ls\\u2028ps\\u2029"},
        {QStringLiteral("P\u00e9cs \u20ac 5 \U0001F339"), "P\xc3\xa9" "cs \xe2\x82\xac 5 \xf0\x9f\x8c\xb9"},
        {QString(QChar(0xD800)) + QStringLiteral("x"), "\xef\xbf\xbdx"},
    };
    Install();
    QList<QByteArray> expected;
    for (const AuditEscapeCase& c : cases) {
        qCWarning(lcMarket).noquote() << c.text;
        expected.append("| warning  | quay.market | " + c.written);
    }
    EXPECT_EQ(MessageLines(), expected);

    // Reading back keeps the escapes as written ("two\\r\\nlines"), while plain UTF-8 text comes
    // back equal to what was logged.
    const QList<TAuditLine> read = log->ReadToday(QStringLiteral("quay.market"));
    ASSERT_EQ(read.size(), qsizetype(std::size(cases)));
    EXPECT_EQ(read[0], (TAuditLine{QTime(10, 0), QtWarningMsg, QStringLiteral("quay.market"),
                                   QStringLiteral("two\\r\\nlines")}));
    EXPECT_EQ(read[5].Text, cases[5].text);
}

struct CutCase
{
    QString text;
    qsizetype max;
    QByteArray written;
};

TEST(AuditLineText, ALongTextIsCutAtACharacterNeverInsideAnEscape)
{
    const CutCase cases[] = {
        {QStringLiteral("abcd\nxyz"), 11, "abcd\\nxyz"},
        {QStringLiteral("abcd\nxyzuv"), 11, "abcd\\nxyzuv"},
        {QStringLiteral("abcd\nxyzuvw"), 11, "abcd [cut]"},
        {QStringLiteral("abcd\u00e9fghijk"), 11, "abcd [cut]"},
        {QStringLiteral("abc\u00e9fghijkl"), 11, "abc\xc3\xa9 [cut]"},
        {QStringLiteral("a\\bcdefghij"), 9, "a\\\\ [cut]"},
        {QStringLiteral("ab\\cdefghij"), 9, "ab [cut]"},
    };
    for (const CutCase& c : cases)
        EXPECT_EQ(AuditLineText(c.text, c.max), c.written) << c.text.toStdString();
}

TEST_F(AuditLogTest, ALongMessageIsCappedOnItsLine)
{
    Install();
    // Each newline escapes to two bytes, so the text is six times the cap before it is cut.
    qCInfo(lcAutoBuy).noquote() << QString(3 * TAuditLog::kMaxTextBytes, u'\n');
    const QList<QByteArray> lines = MessageLines();
    ASSERT_EQ(lines.size(), 1);
    const QByteArray text = lines[0].mid(lines[0].lastIndexOf(" | ") + 3);
    EXPECT_LE(text.size(), TAuditLog::kMaxTextBytes);
    EXPECT_GT(text.size(), TAuditLog::kMaxTextBytes - 10);
    // The capped text ends on a whole \n escape followed by the marker, close to the cap but never
    // over it.
    EXPECT_TRUE(text.endsWith("\\n [cut]")) << text.right(20).constData();
}

// --- the file ---------------------------------------------------------------------------------

TEST_F(AuditLogTest, ADaysFileStopsAtItsLimitWithOneLineSayingSo)
{
    Install();
    EXPECT_EQ(log->DailyLimit(), TAuditLog::kDefaultDailyLimit);
    // A hundred 100-byte warnings reach well past 2000 bytes.
    constexpr qint64 limit = 2000;
    log->SetDailyLimit(limit);
    for (int i = 0; i < 100; ++i)
        qCWarning(lcMarket, "%s", QByteArray(100, 'x').constData());
    const qint64 size = QFileInfo(DayFile(clock.now.date())).size();
    // The file may run past the limit by at most 100 bytes.
    EXPECT_LE(size, limit + 100);
    qCInfo(lcAutoBuy, "bought after the limit");
    // Once stopped, the file takes nothing more that day, not even an audit category's info line.
    EXPECT_EQ(QFileInfo(DayFile(clock.now.date())).size(), size);

    const QList<QByteArray> lines = MessageLines();
    EXPECT_EQ(lines.last(), "Logging stopped for today: this file reached its limit of 2000 bytes");
    // The lines written before it still read back; the closing line is none of them.
    EXPECT_EQ(log->ReadToday(QString()).size(), lines.size() - 1);
}

TEST_F(AuditLogTest, FileAndFolderAreTheUsersOnlyInTheStateFolderByDefault)
{
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.Path() + QStringLiteral("/state")));
    TAuditLog byDefault(QString(), clock.Function(), std::make_unique<FakeCleanTimer>(timer));
    byDefault.Write(QtWarningMsg, "quay.market", QStringLiteral("x"));
    // With no folder given, the log goes to XDG_STATE_HOME/orvo; 2009-04-22 is the test clock's
    // date.
    EXPECT_EQ(byDefault.TodaysFile(), DayFile(QDate(2009, 4, 22)));
    EXPECT_EQ(Mode(folder), 0700);
    EXPECT_EQ(Mode(DayFile(clock.now.date())), 0600);
    // No other log folder comes with it.
    EXPECT_EQ(QDir(home.Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("state")});

    qunsetenv("XDG_STATE_HOME");
    // Without XDG_STATE_HOME it falls back to ~/.local/state/orvo.
    EXPECT_EQ(TAuditLog(QString(), clock.Function(), std::make_unique<FakeCleanTimer>(timer)).TodaysFile(),
              home.Path() + QStringLiteral("/.local/state/orvo/quaydesk-2009-04-22.log"));
}

TEST_F(AuditLogTest, FilesOlderThanThirtyDaysGoAtStartAndOnTheHourlyTick)
{
    QDir().mkpath(folder);
    const QDate today = clock.now.date();
    const QString days30 = DayFile(today.addDays(-30));
    const QString days31 = DayFile(today.addDays(-31));
    // Its name lacks the quaydesk- prefix, so no clean-up touches it, however old.
    const QString protocolLog = folder + QStringLiteral("/BUYER1-") + today.addDays(-40).toString(Qt::ISODate)
                                + QStringLiteral(".log");
    for (const QString& file : {days30, days31, protocolLog})
        WriteFile(file, "x");

    // Building the log is enough for the first clean-up: a file 31 days old goes, one of 30 stays.
    log = MakeLog();
    EXPECT_FALSE(QFile::exists(days31));
    EXPECT_TRUE(QFile::exists(days30));
    EXPECT_TRUE(QFile::exists(protocolLog));

    // A day later the 30-day file is 31 days old, and the tick removes it and says so in the new
    // day's file.
    clock.now = clock.now.addDays(1);
    EXPECT_TRUE(timer->enabled);
    timer->tick();
    EXPECT_FALSE(QFile::exists(days30));
    EXPECT_TRUE(QFile::exists(protocolLog));
    EXPECT_TRUE(ReadAll(DayFile(clock.now.date())).contains("Auto Clean - Deleted old log file: " + QFile::encodeName(days30)));
}

// --- reading back -----------------------------------------------------------------------------

TEST_F(AuditLogTest, TodaysLinesOfACategoryReadBackWithoutHeaderOrAHalfLine)
{
    // With no log installed and no file, reading gives nothing.
    EXPECT_TRUE(ReadTodaysAudit(QString::fromLatin1(kAuditAutoBuyCategory)).isEmpty());
    Install();
    EXPECT_TRUE(ReadTodaysAudit(QString::fromLatin1(kAuditAutoBuyCategory)).isEmpty()); // no file yet
    clock.now = QDateTime(clock.now.date(), QTime(9, 1, 2, 3));
    qCInfo(lcAutoBuy, "bought lot 17");
    qCInfo(lcOrder, "order 4 done");
    clock.now = clock.now.addSecs(60);
    qCWarning(lcAutoBuy, "auto-buy rule | with a bar");
    QFile file(DayFile(clock.now.date()));
    ASSERT_TRUE(file.open(QIODevice::Append));
    // An appended line with no line end stands for a write that was cut short; reading must skip
    // it.
    file.write("09:03:00.000 | info     | quay.watch.autobuy | half a li");
    file.close();

    const QList<TAuditLine> expected = {
        {QTime(9, 1, 2, 3), QtInfoMsg, QStringLiteral("quay.watch.autobuy"), QStringLiteral("bought lot 17")},
        {QTime(9, 2, 2, 3), QtWarningMsg, QStringLiteral("quay.watch.autobuy"), QStringLiteral("auto-buy rule | with a bar")},
    };
    // Only the auto-buy category comes back, and a " | " inside the text stays in the text.
    EXPECT_EQ(ReadTodaysAudit(QString::fromLatin1(kAuditAutoBuyCategory)), expected);
    EXPECT_EQ(log->ReadToday(QString::fromLatin1(kAuditOrderCategory)).size(), 1);
    // An empty category reads back every line of the day.
    EXPECT_EQ(log->ReadToday(QString()).size(), 3);

    // Tomorrow starts with nothing.
    clock.now = clock.now.addDays(1);
    EXPECT_TRUE(ReadTodaysAudit(QString()).isEmpty());
}

// --- threads ----------------------------------------------------------------------------------

TEST_F(AuditLogTest, MessagesFromAnotherThreadEachArriveWholeOnTheirOwnLine)
{
    Install();
    constexpr int Count = 300;
    std::thread worker([] {
        for (int i = 0; i < Count; ++i)
            qCInfo(lcAutoBuy, "worker %d\nsecond part", i);
    });
    for (int i = 0; i < Count; ++i)
        qCWarning(lcMarket, "main %d", i);
    worker.join();

    std::set<int> worker_seen;
    std::set<int> main_seen;
    for (const TAuditLine& line : log->ReadToday(QString())) {
        bool ok = false;
        // The worker's embedded newline must come back escaped on the same line; mid(7) drops
        // "worker " and the text up to the backslash is its number, while mid(5) drops "main ".
        if (line.Category == QLatin1String(kAuditAutoBuyCategory) && line.Text.startsWith(QStringLiteral("worker "))
            && line.Text.endsWith(QStringLiteral("\\nsecond part")))
            worker_seen.insert(line.Text.mid(7).section(u'\\', 0, 0).toInt(&ok));
        else if (line.Category == QStringLiteral("quay.market"))
            main_seen.insert(line.Text.mid(5).toInt(&ok));
        EXPECT_TRUE(ok) << line.Text.toStdString();
    }
    // Each number seen once on each side, and exactly 600 lines in all, means no message was lost,
    // torn or written twice.
    EXPECT_EQ(worker_seen.size(), std::size_t(Count));
    EXPECT_EQ(main_seen.size(), std::size_t(Count));
    EXPECT_EQ(MessageLines().size(), 2 * Count);
    const QMutexLocker lock(&RecordedLock);
    EXPECT_EQ(Recorded.size(), 2 * Count);
}

} // namespace
