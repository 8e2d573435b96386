/*
 * Prefers the installed share/quaydesk copy of a data file and otherwise falls back to the
 * program's folder.
 */
#include "datafiles.h"

#include <QDir>
#include <QFileInfo>

QString ProgramDataFile(const QString& aProgramFolder, const QString& aName)
{
    const QDir program(aProgramFolder);
    const QString installed = QDir::cleanPath(program.filePath(QStringLiteral("../share/quaydesk/") + aName));
    if (QFileInfo::exists(installed))
        return installed;
    return QDir::cleanPath(program.filePath(aName));
}
