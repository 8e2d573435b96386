/*
 * Command-line helpers built in layers: ParamBool asks ParamCheck, which scans the parameters with
 * InString's case-insensitive substring test. Each layer catches std::exception, reports it
 * through OrvoReportError and returns its neutral result (0 or false). The overloads without a
 * list read the program's own arguments.
 */
#include "orvoutil.h"

#include "orvohelper.h"
#include "orvoreport.h"

#include <QCoreApplication>

#include <exception>

void Getitem(QByteArray& aText, const QByteArray& aSeparator, bool& aLast, QByteArray& aItem)
{
    // aLast is only ever set here, once the cut leaves aText empty, so the caller's starting value
    // survives every earlier item.
    Getitem(aText, aSeparator, aItem);
    if (aText.isEmpty())
        aLast = true;
}

bool InString(const QString& aSub, const QString& aText)
{
    try {
        return aText.toUpper().contains(aSub.toUpper());
    } catch (const std::exception& e) {
        OrvoReportError(QStringLiteral("ORVOUTIL:function InString : Error: ") + QString::fromLocal8Bit(e.what()));
        return false;
    }
}

static QStringList ProgramParameters()
{
    QStringList arguments = QCoreApplication::arguments();
    // Dropping the program path keeps the returned indices 1-based over real parameters.
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return arguments;
}

int ParamCheck(const QString& aName, const QStringList& aParameters)
{
    try {
        for (int i = 0; i < aParameters.size(); ++i) {
            // A substring match, and the first hit wins: with parameters "-verbose" and "-log",
            // ParamCheck("LOG") returns 2, and "logfile" would also match "log".
            if (InString(aName.toUpper(), aParameters[i].toUpper()))
                return i + 1;
        }
        return 0;
    } catch (const std::exception& e) {
        OrvoReportError(QStringLiteral("ORVOUTIL:function ParamCheck : Error: ") + QString::fromLocal8Bit(e.what()));
        return 0;
    }
}

int ParamCheck(const QString& aName)
{
    return ParamCheck(aName, ProgramParameters());
}

bool ParamBool(const QString& aName, const QStringList& aParameters)
{
    try {
        return ParamCheck(aName, aParameters) > 0;
    } catch (const std::exception& e) {
        OrvoReportError(QStringLiteral("ORVOUTIL:function ParamBool : Error: ") + QString::fromLocal8Bit(e.what()));
        return false;
    }
}

bool ParamBool(const QString& aName)
{
    return ParamBool(aName, ProgramParameters());
}
