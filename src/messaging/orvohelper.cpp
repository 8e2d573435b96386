/*
 * Field-level helpers for the Zentar text form: DLE stuffing of framing bytes, the XOR checksum,
 * cutting items, splitting a data part into fields and converting field text to bool, integers and
 * dates. SplitFields is the receiving path: with aUseDLE it first hides stuffed delimiters, then
 * cuts at each raw delimiter and sends every piece through UnescapeField to restore delimiter, CR
 * and LF. The conversions ignore the user's locale; the integer parsers answer 0 for text they
 * refuse, while ParseDateTime throws EConvertError.
 */
#include "orvohelper.h"

#include "orvoreport.h"

#include <QRegularExpression>

#include <charconv>
#include <cstring>
#include <exception>

QByteArray ReplaceChar(const QByteArray& aText, char aChar, const QByteArray& aReplacement)
{
    QByteArray result = aText;
    result.replace(aChar, aReplacement);
    return result;
}

static bool NeedsEscape(char b)
{
    using namespace OrvoControl;
    return b == SOH || b == STX || b == ETX || b == DLE;
}

QByteArray EscapeControlChars(const QByteArray& aText)
{
    QByteArray result;
    // Only a size hint; each escape beyond four extra bytes simply grows the array.
    result.reserve(aText.size() + 4);
    for (char b : aText) {
        if (NeedsEscape(b))
            result.append(OrvoControl::DLE);
        result.append(b);
    }
    return result;
}

std::uint8_t MessageChecksum(const QByteArray& aText)
{
    // Starts at 0xFF and XORs every byte, so empty text gives 0xFF and "A" (0x41) gives 0xBE.
    std::uint8_t sum = 0xFF;
    for (char b : aText)
        sum ^= static_cast<std::uint8_t>(b);
    return sum;
}

void Getitem(QByteArray& aText, const QByteArray& aSeparator, QByteArray& aItem)
{
    try {
        // An empty separator counts as not found, so the whole text becomes the item and aText is
        // emptied; "ab;cd" with ";" gives item "ab" and leaves "cd".
        const qsizetype p = aSeparator.isEmpty() ? -1 : aText.indexOf(aSeparator);
        if (p >= 0) {
            aItem = aText.left(p);
            aText = aText.mid(p + aSeparator.size());
        } else {
            aItem = aText;
            aText.clear();
        }
    } catch (const std::exception& e) {
        OrvoReportError(QStringLiteral("ORVOUTIL:function Getitem : Error: ") + QString::fromLocal8Bit(e.what()));
    }
}

// Turns the placeholders of one field back into the bytes they stand for. A single left-to-right
// pass; it gives the same text as replacing, in turn, DLE DLE C9, DLE C9, DLE DLE CA, DLE CA,
// DLE DLE CB and DLE CB over the whole field, because no replacement can form a new match.
static QByteArray UnescapeField(const char* p, qsizetype n, char aDelimiter)
{
    using namespace OrvoControl;
    // Without any DLE there is nothing to turn back, so the field is copied as it is.
    if (!std::memchr(p, DLE, static_cast<size_t>(n)))
        return QByteArray(p, n);

    auto placeholderValue = [aDelimiter](char c, char& out) {
        if (c == DelimiterPlaceholder)
            out = aDelimiter;
        else if (c == CrPlaceholder)
            out = '\r';
        else if (c == LfPlaceholder)
            out = '\n';
        else
            return false;
        return true;
    };

    QByteArray out;
    out.reserve(n);
    for (qsizetype i = 0; i < n;) {
        char value;
        // The doubled form is tried first; otherwise DLE DLE C9 would keep the first DLE and
        // decode only the second pair, giving DLE plus the delimiter instead of the delimiter
        // alone.
        if (p[i] == DLE && i + 2 < n && p[i + 1] == DLE && placeholderValue(p[i + 2], value)) {
            out.append(value);
            i += 3;
        } else if (p[i] == DLE && i + 1 < n && placeholderValue(p[i + 1], value)) {
            out.append(value);
            i += 2;
        } else {
            out.append(p[i]);
            ++i;
        }
    }
    return out;
}

TVariantArray SplitFields(const QByteArray& aText, char aDelimiter, bool aUseDLE)
{
    using namespace OrvoControl;
    QByteArray text = aText;
    if (aUseDLE) {
        const char pair[2] = {DLE, aDelimiter};
        const char stuffed[3] = {DLE, DLE, DelimiterPlaceholder};
        // A delimiter stuffed as DLE plus delimiter is field content, not a boundary; rewriting it
        // to DLE DLE C9 hides it from the cut below and UnescapeField restores it. "a", DLE, ";b;"
        // becomes the single field "a;b".
        text.replace(QByteArray(pair, 2), QByteArray(stuffed, 3));
    }

    TVariantArray fields;
    const char* data = text.constData();
    const qsizetype size = text.size();
    fields.reserve(16);
    qsizetype pos = 0;
    // A trailing delimiter adds no empty field: "a;;b" gives "a", "", "b", "a;" gives just "a",
    // and empty text gives no fields.
    while (pos < size) {
        const void* hit = std::memchr(data + pos, aDelimiter, static_cast<size_t>(size - pos));
        const qsizetype end = hit ? static_cast<const char*>(hit) - data : size;
        fields.append(UnescapeField(data + pos, end - pos, aDelimiter));
        pos = hit ? end + 1 : size;
    }
    return fields;
}

TVariantArray PadFields(const TVariantArray& aFields, int aCount)
{
    TVariantArray result = aFields;
    // Only pads; a longer list is kept whole.
    while (result.size() < aCount)
        result.append(QByteArray());
    return result;
}

bool FieldToBool(const QByteArray& aField)
{
    // Case-insensitive, so "t" and "True" are true; any other text, including "1", is false.
    const QByteArray upper = aField.toUpper();
    return upper == "T" || upper == "TRUE";
}

// Only plain decimal integers with an optional leading minus convert: "+5", " 5", "12abc",
// "1.5", "1,000" and values outside the type's range all give 0.
template <typename Int> static Int ParsePlainInteger(const QByteArray& aField)
{
    const char* first = aField.constData();
    const char* last = first + aField.size();
    if (first == last)
        return 0;
    if (*first == '-' && (last - first < 2 || first[1] < '0' || first[1] > '9'))
        return 0;
    Int value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, 10);
    // A partial parse and an out-of-range value both end here: "12abc" stops at 'a', and
    // "3000000000" is out of range for the 32-bit type.
    if (ec != std::errc() || ptr != last)
        return 0;
    return value;
}

std::int32_t FieldToInt(const QByteArray& aField)
{
    return ParsePlainInteger<std::int32_t>(aField);
}

std::int64_t FieldToInt64(const QByteArray& aField)
{
    return ParsePlainInteger<std::int64_t>(aField);
}

QByteArray FormatLogTemplate(const QByteArray& aTemplate, const TVariantArray& aFields)
{
    QByteArray result = aTemplate;
    for (qsizetype i = 0; i < aFields.size(); ++i)
        result.replace("%" + QByteArray::number(i + 1) + "%", aFields[i]);
    return result;
}

QDateTime ParseDateTime(const QByteArray& aText)
{
    // Date with an optional time, fixed separators, independent of the user's locale.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{1,4})-(\d{1,2})-(\d{1,2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    // Latin-1 maps each byte to one character, so the digits match and any other byte makes the
    // pattern fail.
    const QString text = QString::fromLatin1(aText);
    const QRegularExpressionMatch m = pattern.match(text);
    if (m.hasMatch()) {
        // QDate and QTime are invalid for values such as month 13, February 30 or hour 24, which
        // fall through to the throw; a missing time is midnight and missing seconds are 0.
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const QTime time = m.captured(4).isEmpty()
                               ? QTime(0, 0)
                               : QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                                       m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    throw EConvertError("'" + aText.toStdString() + "' is not a valid date and time");
}
