#include "datafolder.h"

#include <QStandardPaths>

QString DataFolderPath()
{
    // GenericDataLocation is $XDG_DATA_HOME when set (and absolute), else ~/.local/share.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("OrvoFarbidBrel/");
}
