/*
 * Tests the message text codec. BuildMessageText and BuildDataText frame and escape fields, and
 * ParseMessageText reads a frame back. Between them sits Transport, a local model of how a TCP
 * stream removes the escapes and cuts frames. RoundTrip chains build, Transport and parse, so the
 * tests compare sent fields with the fields received. SplitFields is checked against
 * ReferenceSplit, a slow replace-based version. The random tests use fixed seeds, so a failing
 * input can be reproduced.
 */
#include "orvomessagetext.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A TCP connection with serial numbers off, which means the parser expects no serial prefix.
const TOrvoConnectionFacts kPlainTcp{TOrvoConnectionType::ctTCP, false};

// Lets tests write control bytes and bytes above 0x7F as numbers. Each int is narrowed to a char.
QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(static_cast<char>(b));
    return out;
}

// What the transport does with a frame on a TCP stream: DLE makes the next byte plain data, the
// DLE in front of 0x01, 0x02, 0x03 and 0x10 is removed, an unescaped ETX and one more byte end
// the frame. Returns the frames found.
QList<QByteArray> Transport(const QByteArray& stream)
{
    QList<QByteArray> frames;
    QByteArray frame;
    bool inFrame = false;
    for (qsizetype i = 0; i < stream.size(); ++i) {
        const char b = stream[i];
        // Bytes before a SOH are dropped, so any noise between frames is ignored.
        if (!inFrame) {
            if (b == 0x01) {
                inFrame = true;
                frame = QByteArray(1, b);
            }
            continue;
        }
        // A DLE needs a following byte. A DLE as the last byte of the stream is appended as plain
        // data.
        if (b == 0x10 && i + 1 < stream.size()) {
            const char next = stream[++i];
            // The DLE is kept for any other byte, so "DLE A" reaches the parser as two bytes.
            if (next != 0x01 && next != 0x02 && next != 0x03 && next != 0x10)
                frame.append(b);
            frame.append(next);
        } else if (b == 0x03 && i + 1 < stream.size()) {
            frame.append(b);
            frame.append(stream[++i]);
            frames.append(frame);
            inFrame = false;
        } else {
            frame.append(b);
        }
    }
    return frames;
}

TVariantArray RoundTrip(const TVariantArray& fields, const TOrvoOutgoingFacts& facts, const TOrvoTextForm& form,
                        const TOrvoConnectionFacts& conn = kPlainTcp)
{
    // Exactly one frame is expected. On any other count, an empty result is returned so the
    // caller's comparison fails too.
    const QList<QByteArray> frames = Transport(BuildMessageText("xx", fields, facts, form));
    EXPECT_EQ(frames.size(), 1);
    if (frames.size() != 1)
        return {};
    // The trigger is fixed as "xx", so only the fields differ between calls.
    const TOrvoParsedText parsed = ParseMessageText(4, frames[0], conn, form);
    EXPECT_TRUE(parsed.valid);
    EXPECT_EQ(parsed.trigger, "xx");
    TVariantArray received = parsed.fields;
    if (!received.isEmpty())
        received.removeLast(); // the ETX-and-checksum pair
    return received;
}

// The field splitter as literal search-and-replace passes: the reference that the single-pass
// splitter must match.
TVariantArray ReferenceSplit(QByteArray text, char d, bool useDLE)
{
    const QByteArray dle(1, 0x10);
    // In DLE mode, DLE plus delimiter first becomes DLE DLE 0xC9, so that Getitem does not split
    // at an escaped delimiter.
    if (useDLE)
        text.replace(dle + d, Bytes({0x10, 0x10, 0xC9}));
    TVariantArray out;
    // A text that ends in a delimiter gives no empty last item, because Getitem empties the text
    // along with the last separator.
    while (!text.isEmpty()) {
        QByteArray item;
        Getitem(text, QByteArray(1, d), item);
        // 0xC9, 0xCA and 0xCB stand for the delimiter, CR and LF. The doubled-DLE form is replaced
        // before the single-DLE form, so the longer match is taken first.
        item.replace(Bytes({0x10, 0x10, 0xC9}), QByteArray(1, d));
        item.replace(Bytes({0x10, 0xC9}), QByteArray(1, d));
        item.replace(Bytes({0x10, 0x10, 0xCA}), "\r");
        item.replace(Bytes({0x10, 0xCA}), "\r");
        item.replace(Bytes({0x10, 0x10, 0xCB}), "\n");
        item.replace(Bytes({0x10, 0xCB}), "\n");
        out.append(item);
    }
    return out;
}

} // namespace

TEST(BuildMessageText, LogoutExampleIsByteExact)
{
    // With default facts there is no serial prefix. Each field is followed by ";", and the ETX
    // closes the body. The checksum covers the body and ETX, not the SOH, trigger or STX.
    const QByteArray frame = BuildMessageText("lo", {"ABC", "1"}, {});
    const QByteArray body = QByteArray("ABC;1;") + '\x03';
    EXPECT_EQ(frame, QByteArray("\x01lo\x02", 4) + body + static_cast<char>(MessageChecksum(body)));
}

// A delimiter in a field becomes DLE DLE 0xC9, or DLE ";" in DLE mode, and CR and LF become DLE
// DLE 0xCA and DLE DLE 0xCB. A DLE before ordinary text is doubled. A DLE that would merge with a
// following placeholder, or with the field's ";" in DLE mode, is sent as "?". Every expected value
// ends with the field's ";".
TEST(BuildMessageText, FieldEscapes)
{
    const struct
    {
        const char* name;
        QByteArray field;
        bool useDLE;
        QByteArray sent;
    } cases[] = {
        {"delimiter", ";", false, Bytes({0x10, 0x10, 0xC9})},
        {"delimiter with DLE mode", ";", true, Bytes({0x10, ';'})},
        {"CR LF", "\r\n", false, Bytes({0x10, 0x10, 0xCA, 0x10, 0x10, 0xCB})},
        {"STX", Bytes({0x02}), false, Bytes({0x10, 0x02})},
        {"DLE before text", Bytes({0x10, 'A'}), false, Bytes({0x10, 0x10, 'A'})},
        {"DLE before placeholder", Bytes({0x10, 0xC9}), false, Bytes({'?', 0xC9})},
        {"DLE at field end", Bytes({'A', 0x10}), true, Bytes({'A', '?'})},
    };
    for (const auto& c : cases) {
        TOrvoTextForm form;
        form.useMessageDelimiterDLE = c.useDLE;
        EXPECT_EQ(BuildDataText({c.field}, form), c.sent + ';') << c.name;
    }
}

// UDP unicast sends "destination;serial;resend;", and TCP sends "serial;resend;". Multicast and
// custom connections send "0;0;" even with serial numbers on.
TEST(BuildMessageText, SerialPrefixPerConnectionType)
{
    const struct
    {
        TOrvoConnectionType type;
        const char* prefix;
    } cases[] = {
        {TOrvoConnectionType::ctUDPUnicast, "7;42;1;"},
        {TOrvoConnectionType::ctTCP, "42;1;"},
        {TOrvoConnectionType::ctMultiCast, "0;0;"},
        {TOrvoConnectionType::ctCustom, "0;0;"},
    };
    for (const auto& c : cases) {
        TOrvoOutgoingFacts facts;
        facts.connectionType = c.type;
        facts.useSerialNumbers = true;
        facts.destinationUserNumber = 7;
        facts.serialNumber = 42;
        facts.resendCount = 1;
        const QByteArray body = QByteArray(c.prefix) + "A;" + '\x03';
        EXPECT_EQ(BuildMessageText("t", {"A"}, facts), QByteArray("\x01t\x02", 3) + body + char(MessageChecksum(body)));

        // When parsed, the user number is read only on unicast and the serial only on unicast or
        // TCP. checkSerial is set only on unicast.
        const TOrvoParsedText parsed = ParseMessageText(1, BuildMessageText("t", {"A"}, facts), {c.type, true});
        ASSERT_TRUE(parsed.valid);
        const bool unicast = c.type == TOrvoConnectionType::ctUDPUnicast;
        EXPECT_EQ(parsed.userNumber, unicast ? 7 : 0);
        EXPECT_EQ(parsed.serialNumber, (unicast || c.type == TOrvoConnectionType::ctTCP) ? 42 : 0);
        EXPECT_EQ(parsed.checkSerial, unicast);
        EXPECT_EQ(parsed.fields.first(), "A");
    }
}

// The serial prefix stays plain and the ESC marker starts the scrambled part. Every data byte,
// including the last ";", is XORed with the key. ETX and the checksum are not scrambled, and the
// checksum is taken over the scrambled body.
TEST(BuildMessageText, ScramblingCoversTheDataPartOnly)
{
    TOrvoOutgoingFacts facts;
    facts.connectionType = TOrvoConnectionType::ctTCP;
    facts.useSerialNumbers = true;
    facts.serialNumber = 3;
    facts.scramble = true;
    TOrvoTextForm form;
    const QByteArray frame = BuildMessageText("li", {"AB"}, facts, form);
    QByteArray expectedBody = "3;0;";
    expectedBody += '\x1B';
    for (char b : QByteArray("AB;"))
        expectedBody += char(std::uint8_t(b) ^ form.scrambleKey);
    expectedBody += '\x03';
    EXPECT_EQ(frame, QByteArray("\x01li\x02", 4) + expectedBody + char(MessageChecksum(expectedBody)));
}

TEST(BuildMessageText, ScrambledBytesThatBecomeControlBytesSurviveTheStream)
{
    TOrvoOutgoingFacts facts;
    facts.scramble = true;
    TOrvoTextForm form;
    // Each of these scrambles into SOH, STX, ETX or DLE.
    QByteArray nasty;
    // XORing each control byte with the key gives a data byte that scrambles back into that
    // control byte. Round-tripping it shows such bytes are escaped on the wire and restored after
    // unscrambling.
    for (int control : {0x01, 0x02, 0x03, 0x10})
        nasty.append(char(control ^ form.scrambleKey));
    const TVariantArray login{"BUYER1", "pw" + nasty + "x", "3", "1000", "T"};
    EXPECT_EQ(RoundTrip(login, facts, form), login);
}

TEST(ParseMessageText, Fields)
{
    TOrvoTextForm dleForm;
    dleForm.useMessageDelimiterDLE = true;
    // A delimiter inside a field survives in both modes, as do CR LF, STX and empty fields.
    EXPECT_EQ(RoundTrip({"a;b", "x"}, {}, {}), (TVariantArray{"a;b", "x"}));
    EXPECT_EQ(RoundTrip({"a;b", "x"}, {}, dleForm), (TVariantArray{"a;b", "x"}));
    EXPECT_EQ(RoundTrip({"l1\r\nl2"}, {}, {}), TVariantArray{"l1\r\nl2"});
    EXPECT_EQ(RoundTrip({Bytes({'a', 0x02, 'b'})}, {}, {}), TVariantArray{Bytes({'a', 0x02, 'b'})});
    EXPECT_EQ(RoundTrip({"", "", "z"}, {}, {}), (TVariantArray{"", "", "z"}));
}

TEST(ParseMessageText, MessageWithoutFieldsHasOnlyTheClosingPair)
{
    const QByteArray frame = BuildMessageText("OS", {}, {});
    const TOrvoParsedText parsed = ParseMessageText(0, frame, kPlainTcp);
    ASSERT_TRUE(parsed.valid);
    EXPECT_EQ(parsed.trigger, "OS");
    // With no fields, the list holds only the closing pair, which is the frame's last two bytes.
    EXPECT_EQ(parsed.fields, TVariantArray{frame.right(2)});
}

TEST(ParseMessageText, ShortMessageGivesTheClosingPairToTheFirstMissingField)
{
    const QByteArray frame = BuildMessageText("ba", {"3", "CLUSTER"}, {});
    // A short message padded to five fields hands the closing pair to the third field. A text
    // field gets it unchanged, while number and bool conversions read it as 0 and false. The
    // fields after it are empty padding.
    const TVariantArray fields = PadFields(ParseMessageText(0, frame, kPlainTcp).fields, 5);
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[2], frame.right(2)); // a text field receives it unchanged
    EXPECT_EQ(FieldToInt(fields[2]), 0);
    EXPECT_FALSE(FieldToBool(fields[2]));
    EXPECT_EQ(fields[3], "");
}

TEST(ParseMessageText, MalformedTexts)
{
    EXPECT_FALSE(ParseMessageText(0, QByteArray("\x01lo\x02" "ABC;", 8), kPlainTcp).valid) << "no ETX";
    EXPECT_FALSE(ParseMessageText(0, QByteArray("\x01\x02" "A;\x03\x00", 7), kPlainTcp).valid) << "empty trigger";
    EXPECT_FALSE(ParseMessageText(0, QByteArray("\x02" "A;\x03\x00", 6), kPlainTcp).valid) << "no header";

    // Without an STX, the trigger runs to the end of the frame, including ETX and checksum, and a
    // single empty field is left.
    const TOrvoParsedText noStx = ParseMessageText(0, QByteArray("\x01lo\x03\x7f", 5), kPlainTcp);
    ASSERT_TRUE(noStx.valid);
    EXPECT_EQ(noStx.trigger, QByteArray("lo\x03\x7f", 4));
    EXPECT_EQ(noStx.fields, TVariantArray{""});
}

TEST(ParseMessageText, HandshakeTriggersCarryNoPrefix)
{
    const QByteArray frame = BuildMessageText("_UCC", {"NET1"}, {});
    // Even with serial numbers on, "NET1" is not taken as a serial for this trigger, so the frame
    // is read without a prefix.
    const TOrvoParsedText parsed = ParseMessageText(0, frame, {TOrvoConnectionType::ctTCP, true});
    ASSERT_TRUE(parsed.valid);
    EXPECT_EQ(parsed.fields.first(), "NET1");
    EXPECT_EQ(parsed.serialNumber, 0);
}

TEST(SplitFields, SinglePassMatchesTheReplacePasses)
{
    std::mt19937 rng(12345);
    // The alphabet is mostly DLE, placeholders, delimiter and CR, so escapes and collisions appear
    // in almost every text. The hex dump shows the failing input.
    const char alphabet[] = {0x10, char(0xC9), char(0xCA), char(0xCB), ';', 'a', '\r'};
    for (int round = 0; round < 20000; ++round) {
        QByteArray text;
        const int length = int(rng() % 12);
        for (int i = 0; i < length; ++i)
            text.append(alphabet[rng() % sizeof alphabet]);
        for (bool useDLE : {false, true})
            ASSERT_EQ(SplitFields(text, ';', useDLE), ReferenceSplit(text, ';', useDLE)) << text.toHex().constData();
    }
}

TEST(MessageText, RandomFieldsSurviveTheRoundTrip)
{
    std::mt19937 rng(777);
    const char alphabet[] = {0x01, 0x02, 0x03, 0x10, 0x1B, char(0xC9), char(0xCA), char(0xCB), ';', '\r', '\n', 'a', char(0xE9)};
    for (int round = 0; round < 3000; ++round) {
        TVariantArray fields;
        // Up to four fields of up to seven bytes each, from an alphabet that includes every
        // control byte, every placeholder and a high byte.
        const int count = int(rng() % 5);
        for (int f = 0; f < count; ++f) {
            QByteArray field;
            const int length = int(rng() % 8);
            for (int i = 0; i < length; ++i)
                field.append(alphabet[rng() % sizeof alphabet]);
            fields.append(field);
        }
        // A DLE that would be misread on the way is sent as "?"; everything else arrives unchanged.
        TVariantArray expected = fields;
        for (QByteArray& field : expected) {
            for (qsizetype i = 0; i < field.size(); ++i) {
                if (field[i] != 0x10)
                    continue;
                // A DLE at the field end is followed by the field's ";", so it is treated like a
                // DLE before a delimiter.
                const char next = i + 1 < field.size() ? field[i + 1] : ';';
                if (next == ';' || next == '\r' || next == '\n' || next == char(0xC9) || next == char(0xCA) || next == char(0xCB))
                    field[i] = '?';
            }
        }
        if (!expected.isEmpty() && expected[0].startsWith('\x1B'))
            expected[0][0] = '?'; // would read as a scrambled text
        for (bool useDLE : {false, true}) {
            TOrvoTextForm form;
            form.useMessageDelimiterDLE = useDLE;
            ASSERT_EQ(RoundTrip(fields, {}, form), expected) << round;
        }
    }
}
