/*
 * Checks the free helpers used to read and write message fields against fixed inputs. These are
 * the text-to-number and text-to-bool conversions, the checksum, padding and log template,
 * control-byte escaping, date parsing, Getitem splitting and command-line matching. The only state
 * shared with other tests is the global report hook, which the last test installs and then
 * restores.
 */
#include "orvoutil.h"
#include "orvohelper.h"
#include "orvoreport.h"

#include <gtest/gtest.h>

TEST(FieldConversion, IntegersConvertOnlyWhenPlainDecimal)
{
    // A value converts only when it is an optional "-" followed by digits; a sign "+", spaces or a
    // fraction give 0. FieldToInt also gives 0 outside the 32-bit range, as for 2147483648, which
    // FieldToInt64 still reads. A value outside 64 bits gives 0 for both. -2147483648 is written
    // as -2147483647 - 1 because 2147483648 does not fit an int literal.
    const struct
    {
        const char* text;
        std::int64_t asInt64;
        std::int32_t asInt;
    } cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"-5", -5, -5},
        {"125", 125, 125},
        {"+5", 0, 0},
        {" 5", 0, 0},
        {"5 ", 0, 0},
        {"12abc", 0, 0},
        {"1.5", 0, 0},
        {"-", 0, 0},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", 2147483648LL, 0},
        {"-2147483648", -2147483648LL, -2147483647 - 1},
        {"9223372036854775808", 0, 0},
        {"4294967295", 4294967295LL, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FieldToInt64(c.text), c.asInt64) << c.text;
        EXPECT_EQ(FieldToInt(c.text), c.asInt) << c.text;
    }
}

TEST(FieldConversion, BoolIsTrueOnlyForTOrTrue)
{
    // True only for "t" or "true" in any case. "1", "Y", a leading space and an ETX-plus-byte
    // closing pair all read as false.
    for (const char* t : {"t", "T", "True", "TRUE", "true"})
        EXPECT_TRUE(FieldToBool(t)) << t;
    for (const char* f : {"1", "Y", " T", "", "F", "\x03\x9f"})
        EXPECT_FALSE(FieldToBool(f)) << f;
}

TEST(FieldHelpers, ChecksumPadAndTemplate)
{
    // These checksum values are pinned so that frames built elsewhere stay byte-compatible.
    EXPECT_EQ(MessageChecksum("abc"), 0x9F);
    EXPECT_EQ(MessageChecksum(""), 0xFF);

    // PadFields appends empty strings up to the count but never removes fields.
    const TVariantArray padded = PadFields({"a"}, 3);
    EXPECT_EQ(padded, (TVariantArray{"a", "", ""}));
    EXPECT_EQ(PadFields({"a", "b"}, 1).size(), 2); // never shortened

    // %n% takes the n-th value, counting from 1. A placeholder with no value stays in the text.
    EXPECT_EQ(FormatLogTemplate("ClockID=%1% Price=%2%", {"3", "125"}), "ClockID=3 Price=125");
    EXPECT_EQ(FormatLogTemplate("A=%1% B=%2% C=%3%", {"x"}), "A=x B=%2% C=%3%");
    // %1% must not eat the start of %12%
    TVariantArray twelve;
    // Builds v1 to v12, so a substitution that matched %1% inside %12% would produce "v12%"
    // instead of "v12".
    for (int i = 1; i <= 12; ++i)
        twelve.append("v" + QByteArray::number(i));
    EXPECT_EQ(FormatLogTemplate("%1%|%12%", twelve), "v1|v12");
}

TEST(FieldHelpers, EscapeAndReplace)
{
    // A DLE goes in front of each 0x01, 0x02, 0x03 and 0x10. Four bytes are escaped here, so 6
    // bytes become 10.
    EXPECT_EQ(EscapeControlChars(QByteArray("a\x01\x02\x03\x10z", 6)), QByteArray("a\x10\x01\x10\x02\x10\x03\x10\x10z", 10));
    EXPECT_EQ(ReplaceChar("a;b;c", ';', "--"), "a--b--c");
}

TEST(ParseDateTime, ReadsFixedFormatAndRejectsOthers)
{
    // Accepts "yyyy-MM-dd HH:mm:ss", or the date alone, which gives midnight. A month of 13 or an
    // hour of 25 is rejected even though the shape fits.
    EXPECT_EQ(ParseDateTime("2026-12-13 09:05:07"), QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)));
    EXPECT_EQ(ParseDateTime("2026-01-02"), QDateTime(QDate(2026, 1, 2), QTime(0, 0)));
    for (const char* bad : {"", "13/12/2026", "2026-13-01 00:00:00", "2026-12-13 25:00:00", "x"}) {
        try {
            ParseDateTime(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid date and time");
        }
    }
}

TEST(Getitem, BothFormsCutTheFirstItem)
{
    QByteArray text = "ab;cd";
    QByteArray item;
    bool last = false;
    // Getitem removes the first item and its separator from the text. When no separator remains,
    // the whole rest is the item, the text becomes empty and last is set.
    Getitem(text, ";", last, item);
    EXPECT_EQ(item, "ab");
    EXPECT_EQ(text, "cd");
    EXPECT_FALSE(last);
    Getitem(text, ";", last, item);
    EXPECT_EQ(item, "cd");
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(last);

    text = "x;";
    last = false;
    // A trailing separator leaves nothing after it, so "x" is already the last item.
    Getitem(text, ";", last, item); // separator at the end: nothing left
    EXPECT_EQ(item, "x");
    EXPECT_TRUE(last);

    text = "multi::sep";
    // The overload without the flag accepts a separator of several characters.
    Getitem(text, "::", item);
    EXPECT_EQ(item, "multi");
    EXPECT_EQ(text, "sep");
}

TEST(CommandLine, ParamCheckMatchesContainedNamesIgnoringCase)
{
    // ParamCheck returns the 1-based position of the first parameter that contains the name,
    // ignoring case, or 0 if none does. DELAY200 therefore matches "/x=DELAY2000" at position 2.
    EXPECT_EQ(ParamCheck("DELAY200", {}), 0);
    const QStringList params{"zentarlogging", "/x=DELAY2000"};
    EXPECT_EQ(ParamCheck("ZENTARLOGGING", params), 1);
    EXPECT_EQ(ParamCheck("DELAY200", params), 2); // contained in DELAY2000
    EXPECT_EQ(ParamCheck("DELAY2000", params), 2);
    EXPECT_EQ(ParamCheck("DELAY500", params), 0);
    EXPECT_TRUE(ParamBool("delay2000", params));
    EXPECT_FALSE(ParamBool("DELAY1000", params));
    EXPECT_TRUE(InString("abc", "xxABCxx"));
    EXPECT_FALSE(InString("abd", "xxABCxx"));
}

TEST(ReportHook, TextHelpersReportThroughTheInstalledHook)
{
    QStringList seen;
    // The previous hook is returned and put back afterwards, so later tests report through
    // whatever was installed before.
    const OrvoReportHook previous = SetOrvoReportHook([&](const QString& t) { seen << t; });
    OrvoReportError("ORVOUTIL:function Getitem : Error: x");
    SetOrvoReportHook(previous);
    EXPECT_EQ(seen, QStringList{"ORVOUTIL:function Getitem : Error: x"});
}
