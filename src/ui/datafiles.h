// Where the program's own data files (the connecting animation) are found: in an installed
// program under share/quaydesk beside its bin folder (/usr/share/quaydesk for /usr/bin), in a
// build tree beside the program itself.
#pragma once

#include <QString>

// The path of aName for a program in aProgramFolder: the first that exists of
// aProgramFolder/../share/quaydesk/aName and aProgramFolder/aName; the latter when neither does.
QString ProgramDataFile(const QString& aProgramFolder, const QString& aName);
