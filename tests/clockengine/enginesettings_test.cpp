/*
 * Tests for TSettingsFile, which reads an ini file from a folder into TEngineSettings and writes
 * it back. Each test writes raw text with Prepare, reads it through TSettingsFile, then checks the
 * parsed fields or the exact bytes on disk through OnDisk. They cover defaults, letter case,
 * out-of-range values, the retired server address, and the writers that change one part of the
 * file while keeping the rest.
 */
#include "enginesettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// mFolder is a member, so each test gets its own empty temporary folder.
class SettingsFile : public testing::Test
{
protected:
    // IniPath appends the file name directly, so the folder string must end in a slash.
    QString Folder() const { return mFolder.path() + '/'; }
    QString IniPath() const { return Folder() + "farbid.ini"; }

    void Prepare(const QByteArray& aText) const
    {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(aText);
    }

    // A missing file also yields an empty array.
    QByteArray OnDisk() const
    {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir mFolder;
};

TEST_F(SettingsFile, FirstStartGivesTheDefaultsAndWritesThemAtTheEnd)
{
    TSettingsFile file(Folder());
    const TEngineSettings settings = file.Read();
    EXPECT_EQ(settings.AmountKeys, (TAmountKeys{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, -1}));
    EXPECT_EQ(settings.Language, 3);
    EXPECT_EQ(settings.ServerIP, "127.0.0.1");
    EXPECT_TRUE(settings.InternetBuyer);
    EXPECT_EQ(settings.LoginID, "");
    // The written file has sections in a fixed order with CRLF line ends.
    EXPECT_FALSE(QFile::exists(IniPath())) << "reading creates nothing";

    file.WriteAll(settings);
    EXPECT_EQ(OnDisk(), "[AMOUNTKEYS]\r\nKEY1=1\r\nKEY2=2\r\nKEY3=3\r\nKEY4=4\r\nKEY5=5\r\nKEY6=6\r\n"
                        "KEY7=7\r\nKEY8=8\r\nKEY9=9\r\nKEY10=10\r\nKEY11=0\r\nKEY12=-1\r\n"
                        "[SETTINGS]\r\nLANGUAGE=3\r\n"
                        "[LOGIN]\r\nMARRIP=127.0.0.1\r\nINTERNETBUYER=1\r\nLOGINID=\r\n");
}

TEST_F(SettingsFile, InternetBuyerIsOnOnlyForOne)
{
    // Only the value 1 counts as on, so 2 reads as false and is written back as 0.
    Prepare("[LOGIN]\r\nINTERNETBUYER=2\r\n");
    TSettingsFile file(Folder());
    const TEngineSettings settings = file.Read();
    EXPECT_FALSE(settings.InternetBuyer);
    file.WriteAll(settings);
    EXPECT_TRUE(OnDisk().contains("INTERNETBUYER=0\r\n"));
}

TEST_F(SettingsFile, ReadsAnInstallerFileInAnyLetterCase)
{
    // Keys match in any case and LF line ends are accepted; "Key11=abc" is not a number, so key 11
    // keeps its default of 0.
    Prepare("[amountkeys]\nkey3=30\nKey11=abc\n[Settings]\nLanguage=1\n"
            "[login]\nmarrip=10.20.30.40\nloginid=buyer7\n");
    const TEngineSettings settings = TSettingsFile(Folder()).Read();
    EXPECT_EQ(settings.AmountKeys, (TAmountKeys{1, 2, 30, 4, 5, 6, 7, 8, 9, 10, 0, -1}));
    EXPECT_EQ(settings.Language, 1);
    EXPECT_EQ(settings.ServerIP, "10.20.30.40");
    EXPECT_EQ(settings.LoginID, "BUYER7");
}

TEST_F(SettingsFile, TheRetiredServerAddressBecomesTheDefault)
{
    // This address is replaced on reading by DefaultServerAddress.
    Prepare("[LOGIN]\r\nMARRIP=192.0.2.10\r\n");
    EXPECT_EQ(TSettingsFile(Folder()).Read().ServerIP, DefaultServerAddress);
}

TEST_F(SettingsFile, AmountKeysAreWrittenAloneAndAtOnce)
{
    Prepare("[LOGIN]\r\nLOGINID=KEEP\r\n");
    TSettingsFile file(Folder());
    TAmountKeys keys = DefaultAmountKeys;
    // Index 11 is the twelfth key, KEY12.
    keys[11] = 99;
    // The LOGIN section already in the file must survive this write.
    file.WriteAmountKeys(keys);
    const TEngineSettings settings = TSettingsFile(Folder()).Read();
    EXPECT_EQ(settings.AmountKeys[11], 99);
    EXPECT_EQ(settings.LoginID, "KEEP");
}

TEST_F(SettingsFile, WritesTheLoginIdentityInUpperCase)
{
    TSettingsFile file(Folder());
    TEngineSettings settings;
    settings.LoginID = "buyer7";
    settings.Language = 2;
    settings.ServerIP = "10.0.0.1";
    file.WriteAll(settings);
    const TEngineSettings reread = file.Read();
    EXPECT_EQ(reread.LoginID, "BUYER7");
    EXPECT_EQ(reread.Language, 2);
    EXPECT_EQ(reread.ServerIP, "10.0.0.1");
    EXPECT_TRUE(OnDisk().contains("LOGINID=BUYER7\r\n"));
}

TEST_F(SettingsFile, TheNumberOfClockFramesIsOneToFourAndSurvivesTheEnginesRewrite)
{
    // An empty entry means no DISPLAY section and gives 2; numbers are held to 1..4 and a
    // non-number gives 2.
    const struct
    {
        QByteArray Stored;
        int Read;
    } cases[] = {{"", 2}, {"3", 3}, {"4", 4}, {"0", 1}, {"9", 4}, {"-2", 1}, {"many", 2}};
    for (const auto& test : cases) {
        Prepare(test.Stored.isEmpty() ? QByteArray() : "[DISPLAY]\r\nCLOCKFRAMES=" + test.Stored + "\r\n");
        EXPECT_EQ(TSettingsFile(Folder()).Read().ClockFrames, test.Read) << test.Stored.constData();
    }
    TSettingsFile file(Folder());
    // Seven is stored but reads back as 4.
    file.WriteClockFrames(7);
    EXPECT_EQ(file.Read().ClockFrames, 4);
    file.WriteClockFrames(3);
    // The engine's rewrite at its end keeps what it does not know of.
    file.WriteAll(file.Read());
    EXPECT_EQ(file.Read().ClockFrames, 3);
    EXPECT_TRUE(OnDisk().contains("[DISPLAY]\r\nCLOCKFRAMES=3\r\n")) << OnDisk().constData();
}

} // namespace
