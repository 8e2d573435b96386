// Reading the auction's '|'-separated texts: the fields, the numbers in them, and the clamp that
// keeps a 64-bit result inside the 32 bits a message or a price carries. Shared by the engine's
// parts that take such texts apart.
#pragma once

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

// A plain decimal integer of 32 bits with an optional minus; nullopt for anything else.
std::optional<std::int32_t> DecimalValue(const QByteArray& aText);

// The fields of a '|'-separated text; fields that are not there read as empty.
inline QList<QByteArray> Fields(const QByteArray& aText, int aCount, char aSeparator = '|')
{
    QList<QByteArray> fields = aText.split(aSeparator);
    fields.resize(std::max<qsizetype>(fields.size(), aCount));
    return fields;
}

// Blanks and control characters off both ends, as the purchase line has always been trimmed.
QByteArray TrimBlanks(const QByteArray& aText);

inline std::int32_t ClampedInt32(std::int64_t aValue)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(aValue, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
