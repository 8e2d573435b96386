#include "exportdialog.h"

#include <QFileDialog>
#include <QStandardPaths>

QString AskCsvExportPath(QWidget* aParent, const QString& aDialogTitle)
{
    QFileDialog dialog(aParent, aDialogTitle, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                       QStringLiteral("CSV file (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
