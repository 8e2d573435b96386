/*
 * Builds the offered file name from cleaned parts and opens a save dialog in the documents folder
 * with it. The chosen file is then written atomically, and the buyer is told either the line count
 * or the failure. WriteCsvExport calls ShowCsvExported only after the write succeeded.
 */
#include "exportdialog.h"

#include "atomicfile.h"
#include "plaintext.h"
#include "purchaseslanguage.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr char ExportContext[] = "CsvExport";

// A run of other characters collapses into one underscore, because one is added only when the part
// does not already end in one: "Hall A/B" gives "Hall_A_B".
QString FileNamePart(const QString& aText)
{
    QString part;
    for (const QChar c : aText) {
        if (c.isLetterOrNumber() || c == QLatin1Char('-'))
            part += c;
        else if (!part.endsWith(QLatin1Char('_')))
            part += QLatin1Char('_');
    }
    // Leading and trailing hyphens and underscores are trimmed, so a text made only of such
    // characters yields an empty part.
    while (!part.isEmpty() && (part.front() == QLatin1Char('-') || part.front() == QLatin1Char('_')))
        part.remove(0, 1);
    while (!part.isEmpty() && (part.back() == QLatin1Char('-') || part.back() == QLatin1Char('_')))
        part.chop(1);
    return part;
}

} // namespace

QString CsvExportFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString CsvExportFileName(const QString& aWhat, const QDate& aFrom, const QDate& aTil, const QString& aHall)
{
    const QString day = QStringLiteral("yyyy-MM-dd");
    QStringList parts;
    // An invalid date gives an empty text and so no part; FileNamePart keeps the day format's
    // hyphens, so a date stays whole.
    for (const QString& text : {aWhat, aFrom.toString(day), aTil.toString(day), aHall})
        if (const QString part = FileNamePart(text); !part.isEmpty())
            parts.append(part);
    // When every part is empty the name falls back to "export.csv".
    return (parts.isEmpty() ? QStringLiteral("export") : parts.join(QLatin1Char('_'))) + QStringLiteral(".csv");
}

QString AskCsvExportPath(QWidget* aParent, const QString& aDialogTitle, const QString& aFileType,
                         const QString& aFileName)
{
    QFileDialog dialog(aParent, aDialogTitle, QDir(CsvExportFolder()).filePath(aFileName),
                       aFileType + QStringLiteral(" (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The default suffix adds ".csv" when the buyer types a name without one.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void ShowCsvExported(QWidget* aParent, int aLanguage, const QString& aTitle, const QString& aPath, int aLines)
{
    // Only exactly one line takes the singular; zero uses the plural sentence.
    const char* text = aLines == 1 ? QT_TRANSLATE_NOOP("CsvExport", "%1 line was written to %2.")
                                   : QT_TRANSLATE_NOOP("CsvExport", "%1 lines were written to %2.");
    PlainText::ShowMessage(QMessageBox::Information, aParent, aTitle,
                           PurchasesLanguage::Text(aLanguage, ExportContext, text)
                               .arg(QString::number(aLines), QDir::toNativeSeparators(aPath)));
}

void WriteCsvExport(QWidget* aParent, int aLanguage, const QString& aTitle, const QString& aPath,
                    const QByteArray& aText, int aLines, const QString& aFailure)
{
    try {
        WriteFileAtomically(aPath, aText);
    } catch (const EFileError& error) {
        PlainText::ShowMessage(QMessageBox::Critical, aParent, aTitle,
                               aFailure + QLatin1Char('\n') + QString::fromLocal8Bit(error.what()));
        return;
    }
    ShowCsvExported(aParent, aLanguage, aTitle, aPath, aLines);
}
