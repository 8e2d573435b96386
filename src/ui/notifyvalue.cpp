#include "notifyvalue.h"

#include "windows1252.h"

#include <QByteArray>

QString NotifyText(const QVariant& aValue)
{
    if (aValue.typeId() == QMetaType::QByteArray)
        return FromWindows1252(aValue.toByteArray());
    return aValue.toString();
}

int NotifyInt(const QVariant& aValue)
{
    if (aValue.typeId() == QMetaType::Int || aValue.typeId() == QMetaType::LongLong)
        return aValue.toInt();
    return TextToInt(NotifyText(aValue));
}

double NotifyNumber(const QVariant& aValue)
{
    bool ok = false;
    const double number = NotifyText(aValue).trimmed().toDouble(&ok);
    return ok ? number : 0.0;
}

int TextToInt(const QString& aText)
{
    bool ok = false;
    const int number = aText.trimmed().toInt(&ok);
    return ok ? number : 0;
}

QByteArray ToWindows1252(const QString& aText)
{
    // The characters Windows-1252 places at 0x80..0x9F; zero where the code is undefined.
    static constexpr char16_t High[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray bytes;
    bytes.reserve(aText.size());
    for (const QChar character : aText) {
        const char16_t code = character.unicode();
        char byte = '?';
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            byte = static_cast<char>(code);
        } else {
            for (int i = 0; i < 32; ++i)
                if (High[i] != 0 && High[i] == code)
                    byte = static_cast<char>(0x80 + i);
        }
        bytes.append(byte);
    }
    return bytes;
}
