#include "orvomessagetext.h"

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

void AppendEscapedField(QByteArray& out, const QByteArray& field, const TOrvoTextForm& form)
{
    using namespace OrvoControl;
    const char d = form.delimiter;
    for (qsizetype i = 0; i < field.size(); ++i) {
        char b = field[i];
        if (b == DLE && IsAmbiguousDle(field, i, d))
            b = '?';
        if (IsControlByte(b))
            out.append(DLE);
        if (b == d) {
            if (form.useMessageDelimiterDLE) {
                out.append(DLE);
                out.append(d);
            } else {
                out.append(DLE);
                out.append(DLE);
                out.append(DelimiterPlaceholder);
            }
        } else if (b == '\r') {
            out.append(DLE);
            out.append(DLE);
            out.append(CrPlaceholder);
        } else if (b == '\n') {
            out.append(DLE);
            out.append(DLE);
            out.append(LfPlaceholder);
        } else {
            out.append(b);
        }
    }
    out.append(d);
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

void AppendNumberAndDelimiter(QByteArray& body, int value, char delimiter)
{
    body.append(QByteArray::number(value));
    body.append(delimiter);
}

} // namespace

QByteArray BuildDataText(const TVariantArray& aFields, const TOrvoTextForm& aForm)
{
    qsizetype estimate = 0;
    for (const QByteArray& f : aFields)
        estimate += f.size() + 4;
    QByteArray data;
    data.reserve(estimate);
    for (const QByteArray& f : aFields)
        AppendEscapedField(data, f, aForm);
    return data;
}

QByteArray BuildMessageText(const QByteArray& aTrigger, const TVariantArray& aFields,
                            const TOrvoOutgoingFacts& aFacts, const TOrvoTextForm& aForm)
{
    QByteArray data = BuildDataText(aFields, aForm);
    if (aFacts.scramble)
        data = Scramble(data, aForm.scrambleKey);
    else if (data.startsWith(OrvoControl::ESC))
        data[0] = '?'; // a leading ESC would make the receiver unscramble a plain text

    QByteArray frame;
    frame.reserve(aTrigger.size() + data.size() + 24);
    frame.append(OrvoControl::SOH);
    frame.append(aTrigger);
    frame.append(OrvoControl::STX);
    const qsizetype bodyStart = frame.size();
    if (aFacts.useSerialNumbers) {
        const char d = aForm.delimiter;
        switch (aFacts.connectionType) {
        case TOrvoConnectionType::ctUDPUnicast:
            AppendNumberAndDelimiter(frame, aFacts.destinationUserNumber, d);
            AppendNumberAndDelimiter(frame, aFacts.serialNumber, d);
            AppendNumberAndDelimiter(frame, aFacts.resendCount, d);
            break;
        case TOrvoConnectionType::ctTCP:
            AppendNumberAndDelimiter(frame, aFacts.serialNumber, d);
            AppendNumberAndDelimiter(frame, aFacts.resendCount, d);
            break;
        default:
            AppendNumberAndDelimiter(frame, 0, d);
            AppendNumberAndDelimiter(frame, 0, d);
            break;
        }
    }
    frame.append(data);
    frame.append(OrvoControl::ETX);
    std::uint8_t sum = 0xFF;
    for (qsizetype i = bodyStart; i < frame.size(); ++i)
        sum ^= static_cast<std::uint8_t>(frame[i]);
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
