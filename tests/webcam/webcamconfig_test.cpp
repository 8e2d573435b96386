/*
 * Checks the helpers behind the webcam window without any browser: reading the positional
 * command-line arguments, looking up a clock's camera address in an INI file, and accepting only
 * web addresses as pages. Each test walks a table of cases. SCOPED_TRACE names the failing row.
 */
#include "webcamconfig.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(WebcamArguments, ReadsThePositionalArguments)
{
    struct Case
    {
        QStringList Arguments;
        std::optional<int> ClockNr;
        std::optional<int> Language;
        std::optional<QString> Description;
    };
    // The rows require the following. A clock number that is not a plain decimal int reads as 0,
    // including hex, a fraction, or "99999999999", which overflows int. Blanks around it are
    // accepted, and "-4" stays negative. A second argument that does not parse, even an empty one,
    // reads as language 1. The description exists only when there is a third argument, even an
    // empty one. A fourth argument is ignored.
    const Case cases[] = {
        {{}, {}, {}, {}},
        {{"3", "2", "Lota de Matosinhos"}, 3, 2, "Lota de Matosinhos"},
        {{"0"}, 0, {}, {}},
        {{"abc"}, 0, {}, {}},
        {{"3.5", "x"}, 0, 1, {}},
        {{"0x3", ""}, 0, 1, {}},
        {{"99999999999", "3"}, 0, 3, {}},
        {{"-4", "3", ""}, -4, 3, ""},
        {{" 7 ", "2", "Peniche", "extra"}, 7, 2, "Peniche"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments.join(u'|').toStdString());
        const TWebcamArguments read = ReadWebcamArguments(c.Arguments);
        EXPECT_EQ(read.ClockNr, c.ClockNr);
        EXPECT_EQ(read.Language, c.Language);
        EXPECT_EQ(read.Description, c.Description);
    }
}

TEST(CameraFile, LooksUpTheAddressOfAClock)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cameras.ini"));
    {
        // The inner scope closes the file, which flushes it before ReadCameraAddress opens the
        // same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[other]\r\nclock1=http://wrong/\r\n"
                   "[CAMERAS]\r\nCLOCK3 = http://cam/3 \r\nclock5=   \r\nclock6=http://lota/c\xe2mara\r\n"
                   "clock10=http://cam/10\r\n");
    }
    // Clocks 0 and 7 have no key at all, so they read as empty just like the rows commented below.
    const struct
    {
        int ClockNr;
        QString Expected;
    } cases[] = {
        {3, "http://cam/3"},             // section and key in any letter case, blanks trimmed
        {1, ""},                         // key only in another section
        {5, ""},                         // a value of blanks is no camera
        {6, QStringLiteral("http://lota/c\u00e2mara")}, // the installation file is Windows-1252
        {10, "http://cam/10"},
        {0, ""},
        {7, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ClockNr);
        EXPECT_EQ(ReadCameraAddress(path, c.ClockNr), c.Expected);
    }
    // A camera file that does not exist gives an empty string rather than an error.
    EXPECT_EQ(ReadCameraAddress(dir.filePath(QStringLiteral("missing.ini")), 3), QString());
}

TEST(CameraFile, OnlyWebAddressesArePages)
{
    const struct
    {
        const char* Address;
        bool Page;
    } cases[] = {
        {"http://127.0.0.1:8080/cam.html", true},
        {"HTTPS://camera.example/live?x=1", true},
        {" http://cam/3 ", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"ftp://cam/3", false},
        {"camera3", false},
        {"http://", false},
        {"", false},
    };
    // Only http and https count, in any letter case and with blanks around them. Other schemes, an
    // http address with no host, a bare word and the empty string give no value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Address);
        EXPECT_EQ(CameraPageUrl(QString::fromLatin1(c.Address)).has_value(), c.Page);
    }
}

} // namespace
