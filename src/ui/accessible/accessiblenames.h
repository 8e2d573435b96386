// The names and descriptions a screen reader says for a window's controls, and the stable object
// names tests and the accessibility bridge find them by. Each window keeps one table of its
// controls and applies it whenever it takes a language, so what is said follows what is shown.
// A row without a name keeps the name Qt takes from the control's own caption (a button's or a
// check box's text) or from the label whose buddy it is: that name follows the caption as it
// changes face and language, and is what a sighted buyer reads too. A combo box is always named by
// its label: on Linux Qt reports its current item as its name and its label as "labelled by".
#pragma once

#include <QString>

#include <functional>
#include <initializer_list>

class QWidget;

namespace AccessibleNames {

struct TRow
{
    QWidget* Widget;
    const char* ObjectName;  // null: the widget keeps the object name it has
    const char* Name;        // null: the control's caption names it
    const char* Description; // null: none
};

// A text of the window's table in the window's language (the sources are marked for the
// translation tables by the caller).
using TText = std::function<QString(const char* aSource)>;

// Names and describes each row's widget through aText; rows whose widget is null are passed by.
void Apply(const TText& aText, std::initializer_list<TRow> aRows);

// For a name made at run time (a buyer's number, a clock's); an unchanged text is not set again,
// so a screen reader hears no name change that is none.
void Set(QWidget* aWidget, const QString& aName, const QString& aDescription);

} // namespace AccessibleNames
