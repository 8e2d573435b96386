/*
 * Turns a purchase line into the ten texts a buyer reads, and rows back into export bytes.
 * SplitPurchaseFields cuts a line into twelve views, PurchaseRowReadable drops lines whose price
 * or weight the strict parser rejects, and MakePurchaseRow decodes the text fields and formats
 * weight, price and their product as padded amounts. TPurchaseTextCache lets a long history share
 * one QString per distinct text. PurchaseTimeKey folds a time into a sortable integer, and the
 * Windows-1252 pair converts between file bytes and screen text, with a Latin-1 shortcut when no
 * byte needs the table.
 */
#include "purchaserows.h"

#include "creditrules.h"
#include "purchasefile.h"
#include "windows1252.h"

#include <QTimeZone>

#include <cmath>
#include <limits>

// The views point into aLine's bytes, so its buffer must outlive the fields. With fewer than
// eleven separators the remaining fields stay empty ("a|b" gives "a", "b" and ten empty views).
// With more than eleven, the text after the twelfth separator is dropped.
TPurchaseFields SplitPurchaseFields(QByteArrayView aLine, char aSeparator)
{
    TPurchaseFields fields;
    qsizetype start = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const qsizetype end = aLine.indexOf(aSeparator, start);
        if (end < 0) {
            fields[i] = aLine.sliced(start);
            break;
        }
        fields[i] = aLine.sliced(start, end - start);
        start = end + 1;
    }
    return fields;
}

double PurchaseNumber(QByteArrayView aText)
{
    aText = aText.trimmed();
    if (aText.isEmpty())
        return 0.0;
    // Plain digits are nearly every field; skip the general parser for them.
    if (aText.size() <= 15) {
        qint64 value = 0;
        bool digits = true;
        for (const char c : aText) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            value = value * 10 + (c - '0');
        }
        if (digits)
            return static_cast<double>(value);
    }
    return ParsePurchaseNumber(aText).value_or(0.0);
}

bool PurchaseRowReadable(const TPurchaseFields& aFields)
{
    // Fields 3 and 11 (0-based) are the price and weight that PurchaseRow reads, so a line that
    // passes here gives real numbers there.
    return PurchaseNumbersReadable(aFields[3], aFields[11]);
}

QString FormatPurchaseAmount(double aValue)
{
    constexpr int Width = 7;
    // NaN and infinities print as 0.00 rather than reaching llround.
    if (!std::isfinite(aValue))
        aValue = 0.0;
    const double scaled = aValue * 100.0;
    // From 1e15 cents upward the amount goes to printf's own rounding, which keeps llround far
    // inside qint64.
    if (std::fabs(scaled) >= 1e15)
        return QString::asprintf("%7.2f", aValue);
    // Far below a cent, far above the binary error of a product of two decimal texts.
    const double nudge = std::fabs(scaled) * 1e-12 + 1e-9;
    // Example: 1.005 is stored as 1.00499999…, scaled is 100.4999999…, and the nudge of about
    // 1.1e-9 lifts it past 100.5, so llround gives 101 cents. A negative amount is nudged
    // downwards, so halves go away from zero there too.
    const qint64 cents = std::llround(scaled < 0 ? scaled - nudge : scaled + nudge);

    // Written from the right into a small buffer: one string per amount.
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* text = end;
    qint64 rest = cents < 0 ? -cents : cents;
    // The loop runs at least three times, so at least "0.0x" is written; 5 cents gives "0.05". The
    // '.' goes in after the two cent digits. At most 16 digits, the point and a sign fit in the 24
    // bytes. Example: 101 cents gives "1.01", which the blanks below pad to "   1.01".
    for (int digits = 0; digits < 3 || rest > 0; ++digits) {
        if (digits == 2)
            *--text = '.';
        *--text = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    if (cents < 0)
        *--text = '-';
    while (end - text < Width)
        *--text = ' ';
    return QString::fromLatin1(text, end - text);
}

QString TPurchaseTextCache::Text(QByteArrayView aText)
{
    // Keys are views into the caller's bytes: a hit returns the stored, implicitly shared QString
    // without decoding again.
    const auto found = mTexts.constFind(aText);
    if (found != mTexts.constEnd())
        return *found;
    const QString text = DecodeWindows1252(aText);
    mTexts.insert(aText, text);
    return text;
}

namespace {

// One layout serves both MakePurchaseRow overloads; aDecode is either plain decoding or the cache.
// Column 0 always bypasses the cache. Field order differs from column order: Boxes comes from
// field 5, after the vessel field 6 in the list. Example: field 3 "1250" and field 11 "37" give
// price 12.50, weight 3.70 and total 46.25, each padded to seven characters.
template <typename TDecode>
TPurchaseRow PurchaseRow(const TPurchaseFields& aFields, int aFirstField, TDecode aDecode)
{
    const double price = PurchaseNumber(aFields[3]) / 100.0;
    const double weight = PurchaseNumber(aFields[11]) / 10.0;

    TPurchaseRow row;
    row[PurchaseColumn::Clock] = DecodeWindows1252(aFields[static_cast<std::size_t>(aFirstField)]);
    row[PurchaseColumn::Vessel] = aDecode(aFields[6]);
    row[PurchaseColumn::Specie] = aDecode(aFields[7]);
    row[PurchaseColumn::Size] = aDecode(aFields[8]);
    row[PurchaseColumn::Quality] = aDecode(aFields[9]);
    row[PurchaseColumn::Presentation] = aDecode(aFields[10]);
    row[PurchaseColumn::Boxes] = aDecode(aFields[5]);
    row[PurchaseColumn::TotalWeight] = FormatPurchaseAmount(weight);
    row[PurchaseColumn::PricePerBox] = FormatPurchaseAmount(price);
    row[PurchaseColumn::TotalPrice] = FormatPurchaseAmount(weight * price);
    return row;
}

} // namespace

TPurchaseRow MakePurchaseRow(const TPurchaseFields& aFields, int aFirstField)
{
    return PurchaseRow(aFields, aFirstField, [](QByteArrayView aText) { return DecodeWindows1252(aText); });
}

TPurchaseRow MakePurchaseRow(const TPurchaseFields& aFields, int aFirstField, TPurchaseTextCache& aCache)
{
    return PurchaseRow(aFields, aFirstField, [&aCache](QByteArrayView aText) { return aCache.Text(aText); });
}

qint64 PurchaseTimeKey(QDate aDate, int aHour, int aMinute, int aSecond)
{
    // Each of month, day, hour, minute and second gets two decimal places below the year, so
    // comparing keys compares times while every part stays in its range.
    return ((((static_cast<qint64>(aDate.year()) * 100 + aDate.month()) * 100 + aDate.day()) * 100 + aHour) * 100
            + aMinute)
           * 100
           + aSecond;
}

std::optional<qint64> PurchaseTimeKey(QByteArrayView aText)
{
    // The engine writes "dd/MM/yyyy HH:mm:ss"; read that form directly.
    const auto digit = [&aText](qsizetype aIndex) { return aText[aIndex] >= '0' && aText[aIndex] <= '9'; };
    const auto number = [&aText](qsizetype aIndex, int aCount) {
        int value = 0;
        for (int i = 0; i < aCount; ++i)
            value = value * 10 + (aText[aIndex + i] - '0');
        return value;
    };
    // The fast path takes only exactly 19 characters with the separators in place and digits
    // everywhere else. A text that is well formed but names no real date or time, such as day 31
    // of February, also falls through to the general reader below.
    if (aText.size() == 19 && aText[2] == '/' && aText[5] == '/' && aText[10] == ' ' && aText[13] == ':'
        && aText[16] == ':') {
        bool digits = true;
        for (const qsizetype i : {0, 1, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15, 17, 18})
            digits = digits && digit(i);
        if (digits) {
            const int day = number(0, 2), month = number(3, 2), year = number(6, 4);
            const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
            if (QDate::isValid(year, month, day) && hour < 24 && minute < 60 && second < 60)
                return PurchaseTimeKey(QDate(year, month, day), hour, minute, second);
        }
    }
    // Older files may hold one-digit parts or no seconds: the engine's own reader decides.
    const std::optional<QDateTime> time = PurchaseWallTime(aText.toByteArray());
    // The general reader has the last word: anything it cannot read gives nullopt.
    if (!time)
        return std::nullopt;
    return PurchaseTimeKey(time->date(), time->time().hour(), time->time().minute(), time->time().second());
}

QByteArray PurchaseExportText(const TPurchaseRows& aRows)
{
    QString text;
    // 80 characters per row is only a reservation; longer rows still grow the string.
    text.reserve(static_cast<qsizetype>(aRows.size()) * 80);
    for (const TPurchaseRow& row : aRows) {
        for (const QString& cell : row) {
            // Trimming strips the blanks that FormatPurchaseAmount puts in front. Every cell, the
            // last included, ends in ';'. An empty list gives empty bytes.
            text += cell.trimmed();
            text += QLatin1Char(';');
        }
        text += QLatin1String("\r\n");
    }
    return EncodeWindows1252(text);
}

QString DecodeWindows1252(QByteArrayView aText)
{
    // Bytes 0x80..0x9F are the only ones that differ from Latin-1.
    for (const char c : aText) {
        const auto byte = static_cast<unsigned char>(c);
        // Outside 0x80..0x9F, Windows-1252 and Latin-1 agree, so the table lookup is needed only
        // when one of those bytes appears.
        if (byte >= 0x80 && byte <= 0x9F)
            return FromWindows1252(aText.toByteArray());
    }
    return QString::fromLatin1(aText);
}

QByteArray EncodeWindows1252(const QString& aText)
{
    // Built once, on the first call: position i holds the character that the decoder gives for
    // byte 0x80 + i, and the search below maps it back.
    static const QString highRange = [] {
        QByteArray bytes;
        for (int byte = 0x80; byte <= 0x9F; ++byte)
            bytes += static_cast<char>(byte);
        return FromWindows1252(bytes);
    }();
    QByteArray result;
    result.reserve(aText.size());
    for (const QChar c : aText) {
        const char16_t code = c.unicode();
        // ASCII and U+00A0..U+00FF have the same byte values in Windows-1252 and are copied as
        // they are. U+0080..U+009F are not in this range and go through the lookup like any other
        // character.
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            result += static_cast<char>(code);
            continue;
        }
        const qsizetype index = highRange.indexOf(c);
        // A character that is not in highRange becomes '?'. This includes each half of a surrogate
        // pair, since the loop sees one QChar at a time.
        result += index >= 0 ? static_cast<char>(0x80 + index) : '?';
    }
    return result;
}
