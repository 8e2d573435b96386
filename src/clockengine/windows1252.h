// Windows-1252, the 8-bit character set of the installation files and the protocol texts.
#pragma once

#include <QByteArray>
#include <QString>

// Decodes aText byte by byte. The five bytes that Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the C1 control characters of the same value, as Windows does.
QString FromWindows1252(const QByteArray& aText);
// The reverse: a character the set lacks becomes '?'.
QByteArray ToWindows1252(const QString& aText);
