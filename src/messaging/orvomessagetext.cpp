#include "orvomessagetext.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

bool IsControlByte(char b)
{
    using namespace OrvoControl;
    return b == SOH || b == STX || b == ETX || b == DLE;
}

bool IsPlaceholder(char b)
{
    using namespace OrvoControl;
    return b == DelimiterPlaceholder || b == CrPlaceholder || b == LfPlaceholder;
}

// A raw DLE in a field that stands before a placeholder byte, a delimiter, CR, LF or the end of
// the field would be read back as something else (the pair decodes as ";", CR or LF, or eats the
// field's closing delimiter). It carries no meaning in a text, so it is sent as "?".
bool IsAmbiguousDle(const QByteArray& aField, qsizetype i, char aDelimiter)
{
    if (i + 1 >= aField.size())
        return true;
    const char next = aField[i + 1];
    return IsPlaceholder(next) || next == aDelimiter || next == '\r' || next == '\n';
}

// Bytes that need more than a plain copy in a field: control bytes, DLE, CR, LF and the
// delimiter.
struct SpecialBytes
{
    bool table[256] = {};
    explicit SpecialBytes(char delimiter)
    {
        for (char b : {OrvoControl::SOH, OrvoControl::STX, OrvoControl::ETX, OrvoControl::DLE, '\r', '\n', delimiter})
            table[static_cast<std::uint8_t>(b)] = true;
    }
    bool operator()(char b) const { return table[static_cast<std::uint8_t>(b)]; }
};

// Writes one escaped field and its delimiter at out; returns the new end. Needs room for
// 3 bytes per input byte plus one.
char* WriteEscapedField(char* out, const QByteArray& field, const TOrvoTextForm& form, const SpecialBytes& special)
{
    using namespace OrvoControl;
    const char d = form.delimiter;
    const char* in = field.constData();
    const qsizetype n = field.size();
    for (qsizetype i = 0; i < n; ++i) {
        char b = in[i];
        if (!special(b)) {
            *out++ = b;
            continue;
        }
        if (b == DLE && IsAmbiguousDle(field, i, d))
            b = '?';
        if (IsControlByte(b))
            *out++ = DLE;
        if (b == d) {
            *out++ = DLE;
            if (form.useMessageDelimiterDLE) {
                *out++ = d;
            } else {
                *out++ = DLE;
                *out++ = DelimiterPlaceholder;
            }
        } else if (b == '\r' || b == '\n') {
            *out++ = DLE;
            *out++ = DLE;
            *out++ = b == '\r' ? CrPlaceholder : LfPlaceholder;
        } else {
            *out++ = b;
        }
    }
    *out++ = d;
    return out;
}

qsizetype EscapedCapacity(const TVariantArray& fields)
{
    qsizetype capacity = 0;
    for (const QByteArray& f : fields)
        capacity += 3 * f.size() + 1;
    return capacity;
}

char* WriteDataText(char* out, const TVariantArray& fields, const TOrvoTextForm& form)
{
    static const SpecialBytes standard(OrvoControl::DefaultDelimiter);
    const SpecialBytes custom = form.delimiter == OrvoControl::DefaultDelimiter ? SpecialBytes('\r') : SpecialBytes(form.delimiter);
    const SpecialBytes& special = form.delimiter == OrvoControl::DefaultDelimiter ? standard : custom;
    for (const QByteArray& f : fields)
        out = WriteEscapedField(out, f, form, special);
    return out;
}

// XOR with the key, then stuff any control byte the XOR produced: the transport removes that
// DLE again before the receiver unscrambles, and an unstuffed ETX would end the frame early.
QByteArray Scramble(const QByteArray& data, std::uint8_t key)
{
    QByteArray out;
    out.reserve(data.size() + 8);
    out.append(OrvoControl::ESC);
    for (char b : data) {
        const char x = static_cast<char>(static_cast<std::uint8_t>(b) ^ key);
        if (IsControlByte(x))
            out.append(OrvoControl::DLE);
        out.append(x);
    }
    return out;
}

// The serial prefix, written on the stack: at most three numbers and their delimiters.
struct SerialPrefix
{
    char text[3 * 12];
    int size = 0;

    void Append(int value, char delimiter)
    {
        size = int(std::to_chars(text + size, text + sizeof text - 1, value).ptr - text);
        text[size++] = delimiter;
    }
};

} // namespace

QByteArray BuildDataText(const TVariantArray& aFields, const TOrvoTextForm& aForm)
{
    QByteArray data(EscapedCapacity(aFields), Qt::Uninitialized);
    data.truncate(WriteDataText(data.data(), aFields, aForm) - data.constData());
    return data;
}

QByteArray BuildMessageText(const QByteArray& aTrigger, const TVariantArray& aFields,
                            const TOrvoOutgoingFacts& aFacts, const TOrvoTextForm& aForm)
{
    SerialPrefix prefix;
    if (aFacts.useSerialNumbers) {
        const char d = aForm.delimiter;
        switch (aFacts.connectionType) {
        case TOrvoConnectionType::ctUDPUnicast:
            prefix.Append(aFacts.destinationUserNumber, d);
            prefix.Append(aFacts.serialNumber, d);
            prefix.Append(aFacts.resendCount, d);
            break;
        case TOrvoConnectionType::ctTCP:
            prefix.Append(aFacts.serialNumber, d);
            prefix.Append(aFacts.resendCount, d);
            break;
        default:
            prefix.Append(0, d);
            prefix.Append(0, d);
            break;
        }
    }

    // One allocation: header, prefix, the data written in place, ETX and checksum.
    const qsizetype dataCapacity = EscapedCapacity(aFields);
    QByteArray frame(2 + aTrigger.size() + prefix.size + dataCapacity + 2, Qt::Uninitialized);
    char* out = frame.data();
    *out++ = OrvoControl::SOH;
    out = std::copy(aTrigger.cbegin(), aTrigger.cend(), out);
    *out++ = OrvoControl::STX;
    const qsizetype bodyStart = out - frame.constData();
    out = std::copy(prefix.text, prefix.text + prefix.size, out);
    const qsizetype dataStart = out - frame.constData();
    out = WriteDataText(out, aFields, aForm);
    frame.truncate(out - frame.constData());

    if (aFacts.scramble) {
        const QByteArray scrambled = Scramble(frame.mid(dataStart), aForm.scrambleKey);
        frame.truncate(dataStart);
        frame.append(scrambled);
    } else if (frame.size() > dataStart && frame[dataStart] == OrvoControl::ESC) {
        frame[dataStart] = '?'; // a leading ESC would make the receiver unscramble a plain text
    }

    frame.append(OrvoControl::ETX);
    std::uint8_t sum = 0xFF;
    for (const char* p = frame.constData() + bodyStart; p < frame.constData() + frame.size(); ++p)
        sum ^= static_cast<std::uint8_t>(*p);
    frame.append(static_cast<char>(sum));
    return frame;
}

TOrvoParsedText ParseMessageText(int aConnectionID, const QByteArray& aDataGram,
                                 const TOrvoConnectionFacts& aConnection, const TOrvoTextForm& aForm)
{
    using namespace OrvoControl;
    TOrvoParsedText msg;
    if (!aDataGram.contains(ETX))
        return msg;

    const char* data = aDataGram.constData();
    const qsizetype size = aDataGram.size();
    const void* stx = std::memchr(data, STX, static_cast<size_t>(size));
    const qsizetype headerEnd = stx ? static_cast<const char*>(stx) - data : size;
    if (headerEnd <= 1)
        return msg; // empty trigger (the first byte is the SOH, not checked)
    msg.trigger = QByteArray(data + 1, headerEnd - 1);
    qsizetype pos = stx ? headerEnd + 1 : size;

    // Serial prefix: items cut at the delimiter; a missing item reads as 0.
    auto nextNumber = [&]() {
        if (pos >= size)
            return 0;
        const void* hit = std::memchr(data + pos, aForm.delimiter, static_cast<size_t>(size - pos));
        const qsizetype end = hit ? static_cast<const char*>(hit) - data : size;
        const int value = FieldToInt(QByteArray::fromRawData(data + pos, end - pos));
        pos = hit ? end + 1 : size;
        return value;
    };
    if (!msg.trigger.startsWith('_') && aConnection.useSerialNumbers) {
        if (aConnection.connectionType == TOrvoConnectionType::ctUDPUnicast)
            msg.userNumber = nextNumber();
        msg.serialNumber = nextNumber();
        msg.resendCount = nextNumber();
    }

    if (pos < size) {
        if (data[pos] == ESC) {
            QByteArray rest(data + pos + 1, size - pos - 1);
            for (char& b : rest)
                b = static_cast<char>(static_cast<std::uint8_t>(b) ^ aForm.scrambleKey);
            msg.fields = SplitFields(rest, aForm.delimiter, aForm.useMessageDelimiterDLE);
        } else {
            msg.fields = SplitFields(QByteArray::fromRawData(data + pos, size - pos), aForm.delimiter,
                                     aForm.useMessageDelimiterDLE);
        }
    } else {
        msg.fields = SplitFields(QByteArray(1, aForm.delimiter), aForm.delimiter, aForm.useMessageDelimiterDLE);
    }

    msg.connectionID = aConnectionID;
    msg.connectionType = aConnection.connectionType;
    msg.checkSerial = aConnection.connectionType == TOrvoConnectionType::ctUDPUnicast && aConnection.useSerialNumbers;
    msg.scramble = false;
    msg.valid = true;
    return msg;
}
