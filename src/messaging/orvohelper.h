// Field helpers and the two text-form algorithms of a Zentar message: building a frame from a
// trigger and fields, and parsing a received frame back. Wire texts are Windows-1252 byte
// strings (QByteArray); nothing here converts them to QString.
#pragma once

#include "orvoglobal.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <cstdint>
#include <stdexcept>

// The fields of one message, in wire order.
using TVariantArray = QList<QByteArray>;

QByteArray ReplaceChar(const QByteArray& aText, char aChar, const QByteArray& aReplacement);
QByteArray EscapeControlChars(const QByteArray& aText);
std::uint8_t MessageChecksum(const QByteArray& aText);

// Cuts the first item off aText at aSeparator.
void Getitem(QByteArray& aText, const QByteArray& aSeparator, QByteArray& aItem);

TVariantArray SplitFields(const QByteArray& aText, char aDelimiter, bool aUseDLE);
TVariantArray PadFields(const TVariantArray& aFields, int aCount);
bool FieldToBool(const QByteArray& aField);
std::int32_t FieldToInt(const QByteArray& aField);
std::int64_t FieldToInt64(const QByteArray& aField);
QByteArray FormatLogTemplate(const QByteArray& aTemplate, const TVariantArray& aFields);

// Raised by ParseDateTime; what() is "'<text>' is not a valid date and time".
class EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// "yyyy-mm-dd hh:nn:ss" regardless of locale; raises EConvertError otherwise.
QDateTime ParseDateTime(const QByteArray& aText);
