// Reading the value of a notification: protocol texts arrive as Windows-1252 byte strings,
// numbers as integers or as texts holding them.
#pragma once

#include "windows1252.h" // ToWindows1252: a text leaving the screen for the engine

#include <QByteArray>
#include <QString>
#include <QVariant>

// The value as a text for the screen.
QString NotifyText(const QVariant& aValue);
// The value as an integer; 0 when it is no number.
int NotifyInt(const QVariant& aValue);
// The value as a number; 0 when it is no number.
double NotifyNumber(const QVariant& aValue);
// Text read as an integer the way the buttons and tiles do: 0 when it is not one.
int TextToInt(const QString& aText);
