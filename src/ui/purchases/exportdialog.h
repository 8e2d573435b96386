// Where a window's CSV export goes and what the buyer hears of it: the save dialog every export
// window asks with, offering a file name that says what the file holds, and the word after.
#pragma once

#include <QDate>
#include <QString>

class QWidget;

// The folder the dialog starts in: the user's documents, or his home while he has no documents
// folder (a dialog started in a missing folder offers that folder's name as the file's).
QString CsvExportFolder();

// The file name an export offers, "<what>_<from>_<til>_<hall>.csv": the file says by its name
// what it holds, and its contents stay the bare rows that others read. Days as year-month-day,
// so that the names sort by date in any file list. Halls come from files: each part keeps
// letters, digits and inner hyphens, anything else becomes "_", so the name never leaves the
// chosen folder nor needs quoting ("--TODOS--" reads "TODOS").
QString CsvExportFileName(const QString& aWhat, const QDate& aFrom, const QDate& aTil, const QString& aHall);

// The chosen file, or an empty text when the buyer cancelled. aDialogTitle and aFileType ("CSV
// file") come in the asking window's language; aFileName is offered in CsvExportFolder().
QString AskCsvExportPath(QWidget* aParent, const QString& aDialogTitle, const QString& aFileType,
                         const QString& aFileName);

// Tells the buyer, in aLanguage (1..3), that aLines lines were written to aPath.
void ShowCsvExported(QWidget* aParent, int aLanguage, const QString& aTitle, const QString& aPath, int aLines);

// Writes aText to aPath through a temporary file and tells the buyer that aLines lines went there;
// when the file cannot be written it says so instead: aFailure (in the window's language) above
// the system's reason. aTitle titles either message.
void WriteCsvExport(QWidget* aParent, int aLanguage, const QString& aTitle, const QString& aPath,
                    const QByteArray& aText, int aLines, const QString& aFailure);
