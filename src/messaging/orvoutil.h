// General string and command-line helpers.
#pragma once

#include <QByteArray>
#include <QStringList>

// Cuts the first item off aText at aSeparator; sets aLast when nothing is left. aLast is never
// cleared here: the caller initialises it.
void Getitem(QByteArray& aText, const QByteArray& aSeparator, bool& aLast, QByteArray& aItem);

// aSub occurs in aText, letter case ignored.
bool InString(const QString& aSub, const QString& aText);

// 1-based index of the first command-line parameter that CONTAINS aName (letter case ignored),
// 0 when none does. The program's own path is not a parameter.
int ParamCheck(const QString& aName);
int ParamCheck(const QString& aName, const QStringList& aParameters);
bool ParamBool(const QString& aName);
bool ParamBool(const QString& aName, const QStringList& aParameters);
