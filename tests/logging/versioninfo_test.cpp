/*
 * Tests how TOrvo_VersionInfo_V100 finds and parses a version record inside a program file.
 * SetEXEName keeps only paths to existing files. ReadVersionInfo then fills eleven items, with
 * FileVersion first and Language last. The static ReadItems runs the same parse on any path and
 * returns the items as a list. The parameterised cases surround the marker from RecordMarker with
 * chosen bytes and expect either the full list or nothing, so a malformed record never gives
 * partial items.
 */
#include "versioninfo.h"
#include "loggingtestsupport.h"
#include "readableparamname.h"

#include <QCoreApplication>

namespace {

QString ExpectedFileVersion()
{
    QStringList parts = QStringLiteral(QUAY_TEST_PROJECT_VERSION).split(u'.');
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    return parts.join(u'.');
}

TEST(VersionInfo, ReadsTheRecordOfABuiltProgram)
{
    TOrvo_VersionInfo_V100 info;
    info.SetEXEName(QCoreApplication::applicationFilePath());
    ASSERT_FALSE(info.EXEName().isEmpty());
    info.ReadVersionInfo();

    EXPECT_EQ(info.FileVersion(), ExpectedFileVersion());
    EXPECT_EQ(info.FileDescription(), QStringLiteral("Quaydesk logging tests"));
    EXPECT_EQ(info.LegalCopyright(), QStringLiteral("Copyright (C) Quaydesk developers; all rights reserved"));
    // Items the record does not give come back as "LEEG", as Comments and LegalTrademarks do here.
    EXPECT_EQ(info.Comments(), QStringLiteral("LEEG"));
    EXPECT_EQ(info.CompanyName(), QStringLiteral("Quaydesk developers"));
    EXPECT_EQ(info.InternalName(), QStringLiteral("logging_test"));
    EXPECT_EQ(info.LegalTrademarks(), QStringLiteral("LEEG"));
    EXPECT_EQ(info.OriginalFilename(), QStringLiteral("logging_test"));
    EXPECT_EQ(info.ProductName(), QStringLiteral("Quaydesk"));
    EXPECT_EQ(info.ProductVersion(), QStringLiteral(QUAY_TEST_PROJECT_VERSION));
    EXPECT_EQ(info.Language(), QStringLiteral("Dutch (Netherlands)"));
    ASSERT_EQ(info.AllItems().size(), 11);
    EXPECT_EQ(info.AllItems().first(), info.FileVersion());
    EXPECT_EQ(info.AllItems().last(), info.Language());
}

TEST(VersionInfo, FileWithoutRecordSetsNothing)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    WriteFile(plain, QByteArray(4096, 'x'));

    TOrvo_VersionInfo_V100 info;
    // A value set before reading survives when the file holds no record, so a failed read leaves
    // earlier values alone.
    info.SetComments(QStringLiteral("kept"));
    info.SetEXEName(plain);
    ASSERT_EQ(info.EXEName(), plain);
    info.ReadVersionInfo();
    EXPECT_EQ(info.Comments(), QStringLiteral("kept"));
    EXPECT_TRUE(info.FileVersion().isEmpty());
    EXPECT_TRUE(info.AllItems().isEmpty());
}

TEST(VersionInfo, MissingFileLeavesEXENameEmpty)
{
    QTemporaryDir dir;
    TOrvo_VersionInfo_V100 info;
    info.SetEXEName(QCoreApplication::applicationFilePath());
    // A missing path clears a name that was set earlier instead of keeping it, and a folder path
    // is treated the same way.
    info.SetEXEName(dir.filePath(QStringLiteral("absent")));
    EXPECT_TRUE(info.EXEName().isEmpty());
    info.SetEXEName(dir.path());
    EXPECT_TRUE(info.EXEName().isEmpty());
    info.ReadVersionInfo();
    EXPECT_TRUE(info.AllItems().isEmpty());
}

struct RecordCase
{
    const char* name;
    QByteArray before; // bytes ahead of the record
    QByteArray record; // after the marker
    QByteArray after;
    QString fileVersion; // empty: no record found
    QString comments;
};

QByteArray Marker()
{
    return TOrvo_VersionInfo_V100::RecordMarker();
}

// A well-formed record holds the format line "1", a Translation, a Key=Value item and a closing
// empty line. Each failing case below breaks one of these.
const QByteArray Valid = "1\nTranslation=081604E4\nFileVersion=1.2.3.4\n\n";

// WithComments shows that a value runs from the first '=' on. A four-digit Translation, a format
// line other than 1, a missing closing empty line or a line without '=' each reject the whole
// record. BrokenThenValid expects the search to go on to a later marker. AcrossChunkBoundary
// starts the marker seven bytes before offset 1048576 so that it straddles that offset. Oversized
// carries a 10000-byte value and is rejected.
const RecordCase RecordCases[] = {
    {"Plain", "head", Valid, "tail", "1.2.3.4", "LEEG"},
    {"WithComments", "", "1\nTranslation=041304E4\nFileVersion=9.9.9.9\nComments=a=b\n\n", "", "9.9.9.9", "a=b"},
    {"NoTranslation", "", "1\nFileVersion=1.2.3.4\n\n", "", "", ""},
    {"BadTranslation", "", "1\nTranslation=0816\nFileVersion=1.2.3.4\n\n", "", "", ""},
    {"UnknownFormat", "", "2\nTranslation=081604E4\nFileVersion=1.2.3.4\n\n", "", "", ""},
    {"Unterminated", "", "1\nTranslation=081604E4\nFileVersion=1.2.3.4\n", "", "", ""},
    {"LineWithoutValue", "", "1\nTranslation=081604E4\ngarbage\n\n", "", "", ""},
    {"BrokenThenValid", "", "garbage", Marker() + Valid, "1.2.3.4", "LEEG"},
    {"AcrossChunkBoundary", QByteArray((1 << 20) - 7, '\0'), Valid, "", "1.2.3.4", "LEEG"},
    {"Oversized", "", "1\nTranslation=081604E4\nComments=" + QByteArray(10000, 'c') + "\n\n", "", "", ""},
};

class RecordTest : public ::testing::TestWithParam<RecordCase>
{
};

TEST_P(RecordTest, FindsOnlyWellFormedRecords)
{
    const RecordCase& c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("program"));
    WriteFile(file, c.before + Marker() + c.record + c.after);

    const QStringList items = TOrvo_VersionInfo_V100::ReadItems(file);
    if (c.fileVersion.isEmpty()) {
        EXPECT_TRUE(items.isEmpty()) << items.join(u'|').toStdString();
        return;
    }
    // In the eleven-item list, index 0 is FileVersion and index 3 is Comments.
    ASSERT_EQ(items.size(), 11);
    EXPECT_EQ(items[0], c.fileVersion);
    EXPECT_EQ(items[3], c.comments);
}

INSTANTIATE_TEST_SUITE_P(Records, RecordTest, ::testing::ValuesIn(RecordCases),
                         testsupport::ReadableParamName);

TEST(VersionInfo, LanguageNames)
{
    EXPECT_EQ(TOrvo_VersionInfo_V100::LanguageName(0x0413), QStringLiteral("Dutch (Netherlands)"));
    EXPECT_EQ(TOrvo_VersionInfo_V100::LanguageName(0x0409), QStringLiteral("English (United States)"));
    EXPECT_EQ(TOrvo_VersionInfo_V100::LanguageName(0x0816), QStringLiteral("Portuguese (Portugal)"));
    EXPECT_EQ(TOrvo_VersionInfo_V100::LanguageName(0x0000), QStringLiteral("Language Neutral"));
    // A code without a name falls back to "Language 0x" followed by the code in four upper-case
    // hex digits.
    EXPECT_EQ(TOrvo_VersionInfo_V100::LanguageName(0x0C1A), QStringLiteral("Language 0x0C1A"));
}

} // namespace
