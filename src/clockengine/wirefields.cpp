/*
 * A strict reader of decimal fields and a trim of blanks and control bytes.
 */
#include "wirefields.h"

#include "orvohelper.h"

std::optional<std::int32_t> DecimalValue(const QByteArray& aText)
{
    const std::int32_t value = FieldToInt(aText);
    // A 0 from FieldToInt is believed only for "0" and "-0"; any other text giving 0 counts as
    // unreadable.
    if (value == 0 && aText != "0" && aText != "-0")
        return std::nullopt;
    return value;
}

QByteArray TrimBlanks(const QByteArray& aText)
{
    qsizetype first = 0;
    qsizetype last = aText.size();
    while (first < last && static_cast<unsigned char>(aText[first]) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(aText[last - 1]) <= 32)
        --last;
    return aText.mid(first, last - first);
}
