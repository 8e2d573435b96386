#include "exportdialog.h"

#include <QFileDialog>
#include <QStandardPaths>

QString AskCsvExportPath(QWidget* aParent, const QString& aDialogTitle, const QString& aFileType)
{
    QFileDialog dialog(aParent, aDialogTitle, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                       aFileType + QStringLiteral(" (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
