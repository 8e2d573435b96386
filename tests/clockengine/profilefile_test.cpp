/*
 * Tests the ini-style profile layer. TProfileDocument parses bytes into sections and keys, answers
 * lookups regardless of case, and rewrites only the lines it sets when serialised; ProfileInteger
 * turns an optional text into an int with a default. TProfileFile reads and writes such a file on
 * disk, and DataFolderPath derives the data folder from XDG_DATA_HOME. The lookup suite and the
 * rewrite test share one installer-style file whose duplicates, blanks, quotes and comment line
 * probe the parsing rules. The file tests use a temporary folder, so each write can be checked by
 * reading the bytes back.
 */
#include "profilefile.h"

#include "atomicfile.h"
#include "datafolder.h"
#include "readableparamname.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds blanks around a value, a quoted value, an empty line, two spellings of one key and a
// second section whose name differs only in case; the lookup cases and the rewrite test both
// depend on exactly these lines.
const QByteArray InstallerFile = "; prepared by the installer\r\n"
                                 "[Login]\r\n"
                                 "  MarrIP = 10.0.0.5  \r\n"
                                 "LoginID=\"buyer7\"\r\n"
                                 "\r\n"
                                 "[AMOUNTKEYS]\r\n"
                                 "key1=5\r\n"
                                 "KEY1=6\r\n"
                                 "[login]\r\n"
                                 "MARRIP=shadowed\r\n";

struct TLookupCase
{
    const char* Section;
    const char* Key;
    // nullopt when the lookup must find nothing, as for a missing key or section.
    std::optional<QByteArray> Expected;
};

// The case's name: the section and the key.
void PrintTo(const TLookupCase& c, std::ostream* os)
{
    *os << c.Section << ' ' << c.Key;
}

class ProfileLookup : public testing::TestWithParam<TLookupCase>
{
};

TEST_P(ProfileLookup, FindsValuesAsTheProfileFunctionsDo)
{
    // Parsed afresh for each case, so no case sees another's changes.
    const TProfileDocument document = TProfileDocument::Parse(InstallerFile);
    EXPECT_EQ(document.Value(GetParam().Section, GetParam().Key), GetParam().Expected);
}

// Sections and keys match regardless of case, and the first occurrence answers, so the later
// [login] section and KEY1=6 are never read; the comment line is never a key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileLookup,
    testing::Values(TLookupCase{"LOGIN", "MARRIP", QByteArray("10.0.0.5")},      // case, blanks trimmed
                    TLookupCase{"login", "marrip", QByteArray("10.0.0.5")},      // first section wins
                    TLookupCase{"LOGIN", "LOGINID", QByteArray("buyer7")},       // one pair of quotes removed
                    TLookupCase{"AmountKeys", "KEY1", QByteArray("5")},          // first key wins
                    TLookupCase{"AMOUNTKEYS", "KEY2", std::nullopt},
                    TLookupCase{"SETTINGS", "LANGUAGE", std::nullopt},
                    TLookupCase{"LOGIN", "; prepared by the installer", std::nullopt}),
    testsupport::ReadableParamName);

TEST(ProfileDocument, RewritesOnlyTheLinesItSets)
{
    TProfileDocument document = TProfileDocument::Parse(InstallerFile);
    document.SetValue("login", "marrip", "10.0.0.9");   // replaced in place, spelling kept
    document.SetValue("LOGIN", "INTERNETBUYER", "0");  // added after the section's last key
    document.SetValue("SETTINGS", "LANGUAGE", "2");    // new section at the end
    // Untouched lines keep their bytes, including the comment, the blank line and the shadowing
    // [login]; only the replaced line loses its blanks, being rewritten as key=value, and the
    // added key lands before the blank line.
    EXPECT_EQ(document.Serialise(), "; prepared by the installer\r\n"
                                    "[Login]\r\n"
                                    "MarrIP=10.0.0.9\r\n"
                                    "LoginID=\"buyer7\"\r\n"
                                    "INTERNETBUYER=0\r\n"
                                    "\r\n"
                                    "[AMOUNTKEYS]\r\n"
                                    "key1=5\r\n"
                                    "KEY1=6\r\n"
                                    "[login]\r\n"
                                    "MARRIP=shadowed\r\n"
                                    "[SETTINGS]\r\n"
                                    "LANGUAGE=2\r\n");
}

TEST(ProfileDocument, KeepsTheLineEndOfAFilePreparedWithLineFeeds)
{
    TProfileDocument document = TProfileDocument::Parse("[A]\nX=1\n");
    EXPECT_EQ(document.Serialise(), "[A]\nX=1\n");
    // The line end is taken from the parsed text, so the added key ends with a line feed alone.
    document.SetValue("A", "Y", "2");
    EXPECT_EQ(document.Serialise(), "[A]\nX=1\nY=2\n");
    // An empty document serialises to nothing, not to a lone line end.
    EXPECT_EQ(TProfileDocument().Serialise(), "");
}

TEST(ProfileDocument, RefusesWhatWouldBreakTheLineStructure)
{
    TProfileDocument document;
    // A value with line breaks, a key containing an equals sign, a section name with a bracket and
    // an empty key all throw EProfileError; the final check shows none of them left a partial
    // change.
    EXPECT_THROW(document.SetValue("LOGIN", "LOGINID", "A\r\n[LOGIN]\r\nMARRIP=1.2.3.4"), EProfileError);
    EXPECT_THROW(document.SetValue("LOGIN", "A=B", "1"), EProfileError);
    EXPECT_THROW(document.SetValue("LO]GIN", "A", "1"), EProfileError);
    EXPECT_THROW(document.SetValue("LOGIN", "", "1"), EProfileError);
    EXPECT_EQ(document.Serialise(), "");
}

struct TIntegerCase
{
    // nullopt stands for an absent key; an Expected of 42 means the default passed by the test
    // came back.
    std::optional<QByteArray> Text;
    int Expected;
};

// The case's name: the value's text.
void PrintTo(const TIntegerCase& c, std::ostream* os)
{
    // Names an empty text explicitly, so it differs from a missing one.
    if (!c.Text)
        *os << "missing";
    else
        *os << "text " << (c.Text->isEmpty() ? "empty" : c.Text->toStdString());
}

class ProfileIntegerValue : public testing::TestWithParam<TIntegerCase>
{
};

TEST_P(ProfileIntegerValue, IsTheDefaultUnlessADecimalInteger)
{
    // Only a whole decimal integer within int's range counts: blanks around it and a leading sign
    // are accepted, while empty text, trailing letters, a fraction, a hex prefix or 99999999999
    // (beyond 2147483647) give the default 42.
    EXPECT_EQ(ProfileInteger(GetParam().Text, 42), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileIntegerValue,
                         testing::Values(TIntegerCase{QByteArray("7"), 7}, TIntegerCase{QByteArray(" -1 "), -1},
                                         TIntegerCase{QByteArray("+3"), 3}, TIntegerCase{QByteArray("0"), 0},
                                         TIntegerCase{QByteArray(""), 42}, TIntegerCase{QByteArray("abc"), 42},
                                         TIntegerCase{QByteArray("12abc"), 42}, TIntegerCase{QByteArray("1.5"), 42},
                                         TIntegerCase{QByteArray("0x10"), 42},
                                         TIntegerCase{QByteArray("99999999999"), 42},
                                         TIntegerCase{std::nullopt, 42}),
                         testsupport::ReadableParamName);

QByteArray FileBytes(const QString& aPath)
{
    QFile file(aPath);
    // A missing or unreadable file yields a marker text, so a failed comparison shows a readable
    // value rather than empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(ProfileFile, EachWriteIsOnDiskWhenItReturns)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("farbid.ini");
    // Two objects on one path: the reader must see each write at once, so its reads go to the file
    // rather than to anything held from before the write.
    TProfileFile writer(path);
    const TProfileFile reader(path);

    EXPECT_EQ(reader.ReadInteger("SETTINGS", "LANGUAGE", 3), 3);
    writer.WriteInteger("SETTINGS", "LANGUAGE", 1);
    EXPECT_EQ(FileBytes(path), "[SETTINGS]\r\nLANGUAGE=1\r\n");
    EXPECT_EQ(reader.ReadInteger("settings", "language", 3), 1);

    // LANGUAGE is updated in place and the new LOGIN section is appended after SETTINGS.
    writer.WriteEntries({{"LOGIN", "MARRIP", "10.1.1.1"}, {"SETTINGS", "LANGUAGE", "2"}});
    EXPECT_EQ(FileBytes(path), "[SETTINGS]\r\nLANGUAGE=2\r\n[LOGIN]\r\nMARRIP=10.1.1.1\r\n");
    EXPECT_EQ(reader.ReadString("Login", "MarrIP", "none"), "10.1.1.1");
    EXPECT_EQ(reader.ReadString("Login", "LoginID", "none"), "none");
}

TEST(ProfileFile, AWriteThatCannotBeDoneRaisesAndChangesNothing)
{
    QTemporaryDir folder;
    // The parent folder does not exist, so the write must throw EFileError and leave no file
    // behind.
    TProfileFile file(folder.filePath("no-such-folder/farbid.ini"));
    EXPECT_THROW(file.WriteInteger("SETTINGS", "LANGUAGE", 1), EFileError);
    EXPECT_FALSE(QFile::exists(file.Path()));
}

TEST(DataFolder, LiesInTheUsersDataHome)
{
    // The variable is saved and afterwards restored or unset again, so the test leaves the process
    // environment as it found it.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/srv/buyer/data");
    const QString folder = DataFolderPath();
    if (wasSet)
        qputenv("XDG_DATA_HOME", saved);
    else
        qunsetenv("XDG_DATA_HOME");
    // The data home followed by the program's folder name and a trailing slash.
    EXPECT_EQ(folder, "/srv/buyer/data/OrvoFarbidBrel/");
}

} // namespace
