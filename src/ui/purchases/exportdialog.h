// Where a window's CSV export goes: the save dialog every export window asks with, starting in
// the user's documents.
#pragma once

#include <QString>

class QWidget;

// The chosen file, or an empty text when the buyer cancelled. aDialogTitle and aFileType ("CSV
// file") come in the asking window's language.
QString AskCsvExportPath(QWidget* aParent, const QString& aDialogTitle, const QString& aFileType);
