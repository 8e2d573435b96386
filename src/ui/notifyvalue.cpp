/*
 * Converts notification values for the screen: byte arrays are decoded from Windows-1252, integers
 * pass through, and anything else is parsed from its trimmed text, with 0 for text that is no
 * number.
 */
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
