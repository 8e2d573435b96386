// Text from outside shown as the characters it holds. Qt guesses rich text from a leading tag in
// labels, tool tips and message boxes; a peer's "<table>" nested thousands deep or an
// "<img src='/dev/zero'>" would then be laid out or loaded. Every window builds its labels, tool
// tips and message boxes through these helpers, so no text is ever interpreted.
#pragma once

#include <QMessageBox>
#include <QString>

#include <memory>

class QLabel;
class QWidget;

namespace PlainText {

// A label that shows its text literally.
QLabel* NewLabel(QWidget* aParent);
// Makes an existing label (or one of a subclass) show its text literally.
void MakePlain(QLabel* aLabel);

// A tool tip that shows aText literally. Qt renders a tool tip as rich text when it looks like
// some, so the text is escaped into a paragraph; an empty text stays empty (no tool tip).
QString ToolTip(const QString& aText);

// A message box whose texts show literally; the caller decides when to run it.
std::unique_ptr<QMessageBox> NewMessageBox(QMessageBox::Icon aIcon, QWidget* aParent, const QString& aTitle,
                                           const QString& aText);
// Runs such a message box with an OK button.
void ShowMessage(QMessageBox::Icon aIcon, QWidget* aParent, const QString& aTitle, const QString& aText);

} // namespace PlainText
