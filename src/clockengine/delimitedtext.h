// The delimited-text form in which a clock's sub-buyer list is kept and shown: entries joined by
// a delimiter, entries that need it between double quotes.
#pragma once

#include <QByteArray>
#include <QList>

// Entries joined by aDelimiter with nothing after the last. An entry holding a character of code
// 32 or lower, a double quote or the delimiter is quoted, inner quotes doubled; a list of one
// empty entry is written as two double quotes so that it reads back as one entry.
QByteArray WriteDelimitedText(const QList<QByteArray>& aEntries, char aDelimiter = '|');

// The reverse, lenient as the stored texts have always been read: leading blanks and control
// characters are skipped, an unquoted entry also ends at a blank, a quoted one at its closing
// quote (a doubled quote stands for one), and a delimiter at the very end adds an empty entry.
QList<QByteArray> ReadDelimitedText(const QByteArray& aText, char aDelimiter = '|');
