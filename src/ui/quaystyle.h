// The program's one style sheet: black backgrounds, yellow frames on buttons, white text, red for
// errors and "not connected", yellow for the selected item. Widgets whose look changes at run
// time carry a "look" property that the sheet matches; SetLook re-applies the sheet to them.
#pragma once

#include <QColor>
#include <QString>

class QApplication;
class QWidget;

namespace QuayStyle {

QString SheetText();
// Sets the sheet on the whole application (every window, the dialogs included).
void Apply(QApplication& aApplication);
// Changes a widget's "look" property and makes the sheet take the new value into account.
void SetLook(QWidget* aWidget, const char* aLook);
QString Look(const QWidget* aWidget);

// A colour given as the auction's 24-bit colour number (blue in the high byte, red in the low),
// as the engine sends it with the credit and as the clock frame's highlight is defined.
QColor FromColourNumber(int aNumber);

inline const QColor Yellow{255, 255, 0};
inline const QColor Red{255, 0, 0};
inline const QColor Olive{162, 162, 0};          // frames of value panels and of the selector
inline const QColor HighlightPen = FromColourNumber(9119328);
inline const QColor HighlightBrush = FromColourNumber(12566463);

} // namespace QuayStyle
