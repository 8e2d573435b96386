/*
 * Tests TZentarFileLog, which writes one file per name and day into a set folder, together with
 * the free helpers it applies to message text. Each fixture test runs with HOME redirected into a
 * temporary folder, a clock fixed at 10:00 on 2009-04-22 and a fake clean-up timer, and reads back
 * the day's file named by FileNameFor. FormatMessageLine builds fixed-width columns that are
 * written behind the time. Messages of kinds 0 and 1 pass through MaskFrameSecrets, control bytes
 * are written as escapes, and a day's file stops at DailyLimit bytes with one closing notice.
 */
#include "loggingtestsupport.h"
#include "orvoglobal.h"
#include "readableparamname.h"
#include "zentarfilelog.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace OrvoControl;

// Gives fixed texts so that the version banner can be checked word for word.
class FakeComponent final : public IOrvoBaseZentar
{
public:
    void GetConnectionsText(QByteArray& Text) override { Text = "connections"; }
    void GetVersionText(QByteArray& Text) override { Text = "Zentar v2.00 - Orvo Communicationengine v3.1"; }
};

class ZentarFileLogTest : public ::testing::Test
{
protected:
    // The file name is built from this name and the day, for example BUYER1-2009-04-22.log in this
    // folder.
    ZentarFileLogTest()
    {
        log.SetName("BUYER1");
        log.SetLogFolder(folder);
    }
    QList<QByteArray> Lines() { return ReadLines(log.Logger().FileNameFor(clock.now)); }

    // Declaration order matters: home must exist before folder reads its path, and clock must
    // exist before log, whose clock function refers back to it. Tests move time by changing
    // clock.now.
    RedirectedHome home;
    QString folder = home.Path() + QStringLiteral("/orvo");
    TestClock clock;
    TZentarFileLog log{false, clock.Function(), std::make_unique<FakeCleanTimer>(std::make_shared<FakeCleanTimer::State>())};
};

struct LineCase
{
    int connection;
    int kind;
    QByteArray networkID;
    QByteArray host;
    int port;
    QByteArray expected;
};

// The case's name: the connection and the kind of line.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << "connection " << c.connection << " kind " << c.kind;
}

class MessageLineTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(MessageLineTest, ColumnsAreFittedAndBlanked)
{
    const LineCase c = GetParam();
    EXPECT_EQ(TZentarFileLog::FormatMessageLine(c.connection, c.kind, c.networkID, c.host, c.port, "text"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MessageLineTest,
    ::testing::Values(
        LineCase{4, 0, "4467YR62", "127.0.0.1", 8003, "4  | 4467YR62             | <-- | 127.0.0.1      :8003  | text"},
        LineCase{12, 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "127.0.0.2", 8003,
                 "12 | ABCDEFGHIJKLMNOPQRST | --> | 127.0.0.2      :8003  | text"},
        LineCase{-1, 4, "", "ERROR", 0, "   |                      | ERR | ERROR                 | text"},
        LineCase{123, 2, "X", "a-very-long-host-name", 123456, "12 | X                    | CON | a-very-long-hos:12345 | text"},
        LineCase{0, 3, "X", "h", 1, "0  | X                    | DSC | h              :1     | text"},
        LineCase{0, 5, "X", "h", 1, "0  | X                    | INF | h              :1     | text"},
        LineCase{0, 6, "X", "h", 1, "0  | X                    | <== | h              :1     | text"},
        LineCase{0, 7, "X", "h", 1, "0  | X                    | ==> | h              :1     | text"},
        LineCase{0, 9, "X", "h", 1, "0  | X                    | ??? | h              :1     | text"}),
    testsupport::ReadableParamName);

TEST_F(ZentarFileLogTest, MessageLineGoesToTheFileBehindTimeAndBar)
{
    // The third argument picks the kind column, and 0 gives "<--".
    log.LogMessage(4, 7, 0, "4467YR62", "127.0.0.1", 8003, "hello");
    const QList<QByteArray> lines = Lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "10:00:00.000 | 4  | 4467YR62             | <-- | 127.0.0.1      :8003  | hello");
    // The "== Application: " header follows the first line of a new file.
    EXPECT_TRUE(lines[1].contains("== Application: "));
    EXPECT_EQ(log.Logger().FileNameFor(clock.now), folder + QStringLiteral("/BUYER1-2009-04-22.log"));
}

TEST_F(ZentarFileLogTest, VersionBannerComesFirstThenHeaderThenBannersWithTime)
{
    FakeComponent component;
    log.SetVersionSource(&component);
    EXPECT_EQ(log.VersionSource(), &component);
    // The version banner still shows 10:00:00, so it is written when the source is set, before the
    // clock moves on. The later banners carry the new time both in front and inside.
    clock.now = clock.now.addSecs(5);
    log.LogStarted();
    log.LogEnded();
    log.WriteLog(3, "plain");

    const QList<QByteArray> lines = Lines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "10:00:00.000 | ====================[ VERSIE : Zentar v2.00 - Orvo Communicationengine v3.1 "
                        "]====================");
    EXPECT_TRUE(lines[1].contains("== Application: "));
    EXPECT_EQ(lines[2], "10:00:05.000 | ====================[ LOG STARTED : 10:00:05 ]====================");
    EXPECT_EQ(lines[3], "10:00:05.000 | ====================[ LOG ENDED   : 10:00:05 ]====================");
    EXPECT_EQ(lines[4], "10:00:05.000 | plain");
}

TEST_F(ZentarFileLogTest, InactiveLogWritesNothingNotEvenBanners)
{
    FakeComponent component;
    log.SetActive(false);
    log.SetVersionSource(&component);
    log.LogStarted();
    log.LogEnded();
    log.WriteLog(5, "info");
    log.LogMessage(1, 1, 0, "N", "h", 1, "msg");
    // While inactive, the log does not even create the day's file.
    EXPECT_FALSE(QFile::exists(log.Logger().FileNameFor(clock.now)));

    log.SetActive(true);
    log.WriteLog(5, "back");
    // Nothing is held back while inactive: the first line after reactivating is the new text.
    EXPECT_EQ(Lines().first(), "10:00:00.000 | back");
}

TEST_F(ZentarFileLogTest, SetUpOfTheCommunicationModuleLogsIntoTheStateFolder)
{
    // RedirectedHome restores XDG_STATE_HOME afterwards, so setting it here does not reach other
    // tests.
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.Path() + QStringLiteral("/state")));
    TZentarFileLog protocolLog(false, clock.Function(), std::make_unique<FakeCleanTimer>(std::make_shared<FakeCleanTimer::State>()));
    protocolLog.SetName("BUYER7");
    protocolLog.SetAutoCleanEnabled(true);
    protocolLog.SetAutoCleanDays(7);
    protocolLog.SetLogFolder(OrvoProtocolLogFolder());
    protocolLog.LogStarted();

    const QString expected = home.Path() + QStringLiteral("/state/orvo/BUYER7-2009-04-22.log");
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_EQ(protocolLog.Logger().AutoCleanDays(), 7);
    // The created folder is not readable by other users.
    EXPECT_FALSE(QFileInfo(home.Path() + QStringLiteral("/state/orvo")).permissions() & QFileDevice::ReadOther);

    // A relative XDG_STATE_HOME is ignored, and the folder falls back to .local/state/orvo under
    // HOME.
    qputenv("XDG_STATE_HOME", "relative/path");
    EXPECT_EQ(OrvoProtocolLogFolder(), home.Path() + QStringLiteral("/.local/state/orvo/"));
}

// --- passwords in frames ---

QByteArray Frame(const QByteArray& aTrigger, const QList<QByteArray>& aFields)
{
    QByteArray data;
    for (const QByteArray& field : aFields)
        data += field + ';';
    // The frame is SOH, the trigger, STX, each field followed by ';', then ETX and one fixed
    // trailing byte, which masking turns into '*'.
    return SOH + aTrigger + STX + data + ETX + char(0x5A);
}

struct MaskCase
{
    const char* name;
    QByteArray frame;
    QList<QByteArray> secrets;
    QList<QByteArray> visible;
};

QList<QByteArray> LoginResponse(const QList<QByteArray>& aPrefix, int aFieldCount)
{
    QList<QByteArray> fields = aPrefix;
    const QList<QByteArray> all = {"4467YR62", "1", "100", "120", "http://u", "ftp.host", "21", "ftpuser", "FtpGeheim",
                                   "239.1.1.0", "8002", "239.1.1.1", "10.0.0.1", "10.0.0.2", "weblogin", "WebGeheim"};
    // A count of 14 leaves out the last two values, the web login and its password.
    fields += all.first(aFieldCount);
    return fields;
}

// Password positions depend on the trigger and on the two- or three-field prefix, so each case
// checks that the secret is gone while a neighbouring field stays. The last cases are malformed: a
// DLE inside or before a delimiter, an ESC, a missing STX or closing pair, or bytes after the end.
// For these the cases name few or no visible fields, so more may be masked.
const MaskCase MaskCases[] = {
    {"LoginWithoutPrefix", Frame("li", {"BUYER1", "Geheim", "3", "1000", "T"}), {"Geheim"}, {"BUYER1", ";3;"}},
    {"LoginTcpPrefix", Frame("li", {"17", "0", "BUYER1", "Geheim", "3", "1000", "T"}), {"Geheim"}, {"BUYER1", "1000"}},
    {"LoginUdpPrefix", Frame("li", {"2", "17", "0", "BUYER1", "Geheim", "3", "1000", "T"}), {"Geheim"}, {"1000"}},
    {"PasswordUpdate", Frame("upw", {"17", "0", "BUYER1", "NieuwGeheim", "OudGeheim"}), {"NieuwGeheim", "OudGeheim"},
     {"17;"}},
    {"LoginResponseTcp", Frame("lr", LoginResponse({"5", "0"}, 16)), {"FtpGeheim", "WebGeheim"},
     {"ftpuser", "weblogin", "ftp.host"}},
    {"LoginResponseUdp", Frame("lr", LoginResponse({"1", "5", "0"}, 16)), {"FtpGeheim", "WebGeheim"}, {"http://u"}},
    {"ShortLoginResponse", Frame("lr", LoginResponse({"5", "0"}, 14)), {"FtpGeheim"}, {"ftpuser"}},
    {"PasswordStatus", Frame("ups", {"5", "0", "BUYER1", "NieuwGeheim", "T"}), {"NieuwGeheim"}, {"BUYER1"}},
    {"PasswordWithPlaceholder", Frame("li", {"17", "0", "BUYER1", "Ge" + QByteArray(1, DLE) + "\xC9heim", "3"}),
     {"heim"}, {"BUYER1"}},
    {"PasswordWithControlByte", Frame("li", {"17", "0", "BUYER1", "Ge" + QByteArray(1, DLE) + ETX + "heim", "3"}),
     {"heim"}, {}},
    {"Scrambled", SOH + QByteArray("li") + STX + "17;0;" + ESC + "Xbuyer;Geheim;" + ETX + 'c', {"Geheim", "buyer"}, {}},
    {"NoClosingPair", SOH + QByteArray("li") + STX + "17;0;BUYER1;Geheim;", {"Geheim"}, {}},
    {"TrailingBytes", Frame("li", {"BUYER1", "Geheim"}) + "xx", {"Geheim"}, {}},
    {"NoStx", SOH + QByteArray("li;BUYER1;Geheim;") + ETX + 'c', {"Geheim", "BUYER1"}, {}},
    {"DleHidesDelimiter", Frame("li", {"17", "0", "B" + QByteArray(1, DLE), "Geheim"}), {"Geheim"}, {}},
};

class MaskTest : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(MaskTest, NoPasswordSurvivesAndOtherFieldsStay)
{
    const MaskCase& c = GetParam();
    const QByteArray masked = MaskFrameSecrets(c.frame);
    for (const QByteArray& secret : c.secrets)
        EXPECT_FALSE(masked.contains(secret)) << masked.toStdString();
    for (const QByteArray& kept : c.visible)
        EXPECT_TRUE(masked.contains(kept)) << masked.toStdString();
    // Everything up to STX must stay as sent. When STX is missing, indexOf gives -1, and the first
    // three bytes, SOH and the two-letter trigger, must stay instead.
    EXPECT_TRUE(masked.startsWith(c.frame.left(c.frame.indexOf(STX) > 0 ? c.frame.indexOf(STX) : 3)));
}

INSTANTIATE_TEST_SUITE_P(Frames, MaskTest, ::testing::ValuesIn(MaskCases),
                         testsupport::ReadableParamName);

TEST(MaskFrameSecrets, MasksInPlaceAndHidesTheChecksum)
{
    // With the three-field prefix, the second prefix field and the field after the password are
    // masked as well, each as five asterisks, and the trailing byte becomes '*'.
    EXPECT_EQ(MaskFrameSecrets(Frame("li", {"17", "0", "BUYER1", "Geheim", "3", "1000", "T"})),
              SOH + QByteArray("li") + STX + "17;*****;BUYER1;*****;*****;1000;T;" + ETX + '*');
    // A frame scrambled with ESC loses everything after STX, ETX and the trailing byte included,
    // to a single "*****".
    EXPECT_EQ(MaskFrameSecrets(SOH + QByteArray("li") + STX + ESC + "xyz" + ETX + 'c'),
              SOH + QByteArray("li") + STX + "*****");
}

TEST(MaskFrameSecrets, OtherFramesAreUnchanged)
{
    // "bi", "lo", the upper-case "Li", a login with only one field, text without a frame and empty
    // input all come back byte for byte.
    for (const QByteArray& frame :
         {Frame("bi", {"1", "CHK", "BUYER1", "B1", "0", "125"}), Frame("Li", {"BUYER1", "10.0.0.1", "F"}),
          Frame("lo", {"BUYER1", "3"}), Frame("li", {"BUYER1"}), QByteArray("lines without a frame"), QByteArray()})
        EXPECT_EQ(MaskFrameSecrets(frame), frame);
}

TEST_F(ZentarFileLogTest, FramesInAndOutAreMaskedOtherKindsPassAsGiven)
{
    const QByteArray login = Frame("li", {"17", "0", "BUYER1", "Geheim", "3", "1000", "T"});
    log.LogMessage(4, 4, 0, "4467YR62", "127.0.0.1", 8003, login);
    log.LogMessage(4, 4, 1, "", "127.0.0.1", 8003, login);
    // A kind-5 text is written as given, even though it starts with "li".
    log.LogMessage(-1, -1, 5, "", "CONUSER", 0, "li registered");
    const QByteArray file = ReadAll(log.Logger().FileNameFor(clock.now));
    EXPECT_FALSE(file.contains("Geheim"));
    // Both the incoming and the outgoing copy of the login are masked.
    EXPECT_EQ(file.count("*****;BUYER1;"), 2);
    EXPECT_TRUE(file.contains("| li registered\r\n"));
}

// --- escaping: a received text cannot start a line of its own ---------------------------------

struct EscapeCase
{
    QByteArray Text;
    QByteArray Logged;
};

// The case's name: the text as logged.
void PrintTo(const EscapeCase& c, std::ostream* os)
{
    *os << "logged " << c.Logged.toStdString();
}

class EscapeTest : public ::testing::TestWithParam<EscapeCase>
{
};

TEST_P(EscapeTest, ControlBytesAndTheBackslashAreWrittenAsEscapes)
{
    EXPECT_EQ(EscapeControlCharacters(GetParam().Text), GetParam().Logged);
}

// CR, LF and tab become \r, \n and \t. Other bytes below 0x20, and 0x7F, become \x with two
// upper-case hex digits. A backslash is doubled so that a logged "\n" cannot pass for an escape,
// and bytes from 0x80 up stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeTest,
    ::testing::Values(EscapeCase{"plain text; 12|3", "plain text; 12|3"},
                      EscapeCase{"a\r\nb", "a\\r\\nb"},
                      EscapeCase{"\tx", "\\tx"},
                      EscapeCase{"\x01li\x02", "\\x01li\\x02"},
                      EscapeCase{QByteArray("\x00\x0B\x1B\x1F\x7F", 5), "\\x00\\x0B\\x1B\\x1F\\x7F"},
                      EscapeCase{"C:\\orvo\\n", "C:\\\\orvo\\\\n"},
                      EscapeCase{"caf\xE9 \x80\xFF", "caf\xE9 \x80\xFF"},
                      EscapeCase{"", ""}), testsupport::ReadableParamName);

TEST_F(ZentarFileLogTest, ACrLfInAReceivedFieldStaysInsideItsLine)
{
    // The forged text copies a whole log line behind a CR LF. Once escaped, it stays inside the
    // first line instead of looking like a message of its own.
    const QByteArray forged = "\r\n10:00:00.000 | 4  | 4467YR62             | <-- | 127.0.0.1      :8003  | TR";
    log.LogMessage(4, 7, 0, "4467YR62", "127.0.0.1", 8003, Frame("dm", {"1", "MESSAGE", forged}));
    log.LogMessage(4, 7, 0, "4467YR62", "127.0.0.1", 8003, Frame("li", {"17", "0", "BUYER1", "Ge\r\nheim", "3"}));
    const QList<QByteArray> lines = Lines();
    ASSERT_EQ(lines.size(), 3); // two messages and the header after the first
    EXPECT_TRUE(lines[0].startsWith("10:00:00.000 | 4  | 4467YR62             | <-- | 127.0.0.1      :8003  | \\x01dm\\x02"));
    EXPECT_TRUE(lines[0].contains(";\\r\\n10:00:00.000 | 4  | "));
    // Index 1 is the header. The password holding CR LF is still masked here.
    EXPECT_TRUE(lines[2].contains("*****;BUYER1;")) << lines[2].constData();
    EXPECT_FALSE(lines[2].contains("heim"));
}

// --- a day's file has a limit ------------------------------------------------------------------

TEST_F(ZentarFileLogTest, ADaysFileStopsAtItsLimitWithOneLineSayingSo)
{
    EXPECT_EQ(log.Logger().DailyLimit(), TZentarFileLog::kDefaultDailyLimit);
    constexpr qint64 limit = 2000;
    log.SetDailyLimit(limit);
    const QByteArray text(100, 'x');
    for (int i = 0; i < 100; ++i)
        log.LogMessage(4, 7, 0, "4467YR62", "127.0.0.1", 8003, text);
    const QString today = log.Logger().FileNameFor(clock.now);
    const qint64 size = QFileInfo(today).size();
    // The file may pass the limit by at most 100 bytes, whereas 100 lines of 100 bytes of text
    // would come to more than 10000.
    EXPECT_LE(size, limit + 100);
    QList<QByteArray> lines = Lines();
    ASSERT_GT(lines.size(), 3);
    // The stop notice has the time but no column bar, names the limit in bytes, and appears
    // exactly once.
    EXPECT_EQ(lines.last(), "10:00:00.000 Logging stopped for today: this file reached its limit of 2000 bytes");
    EXPECT_EQ(lines.count(lines.last()), 1);
    for (const QByteArray& line : lines.first(lines.size() - 1))
        EXPECT_FALSE(line.contains("Logging stopped"));

    // The rest of the day writes nothing; the next day has a file of its own.
    log.LogMessage(-1, -1, 5, "", "CONUSER", 0, "later");
    EXPECT_EQ(QFileInfo(today).size(), size);
    // The next day has a new date and so a new file name, and writing starts again there.
    clock.now = clock.now.addDays(1);
    log.LogMessage(-1, -1, 5, "", "CONUSER", 0, "next day");
    lines = Lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].endsWith("| next day"));
}

} // namespace
