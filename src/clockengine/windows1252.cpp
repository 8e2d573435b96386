/*
 * Converts between Windows-1252 bytes and QString; the encoder is the decoder turned round, so
 * both directions agree for every byte.
 */
#include "windows1252.h"

#include <QHash>

#include <array>

namespace {

// 0x80..0x9F; every other byte equals its Unicode code point.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString FromWindows1252(const QByteArray& aText)
{
    QString result;
    result.reserve(aText.size());
    for (const char c : aText) {
        const auto byte = static_cast<unsigned char>(c);
        // Only 0x80..0x9F go through the table: byte 0x85, for one, reads entry 0x85 - 0x80 = 5.
        if (byte >= 0x80 && byte <= 0x9F)
            result += QChar(HighControlRange[byte - 0x80]);
        else
            result += QChar(byte);
    }
    return result;
}

QByteArray ToWindows1252(const QString& aText)
{
    // Built once, on the first call, by decoding each of the 256 bytes and keeping every
    // one-character result.
    static const QHash<QChar, char> table = [] {
        QHash<QChar, char> reverse;
        for (int byte = 0; byte < 256; ++byte) {
            const QString decoded = FromWindows1252(QByteArray(1, static_cast<char>(byte)));
            if (decoded.size() == 1)
                reverse.insert(decoded.front(), static_cast<char>(byte));
        }
        return reverse;
    }();
    QByteArray bytes;
    bytes.reserve(aText.size());
    // Any character with no entry becomes '?'; one byte is written per QChar, so the output is as
    // long as the text.
    for (QChar c : aText)
        bytes.append(table.value(c, '?'));
    return bytes;
}
