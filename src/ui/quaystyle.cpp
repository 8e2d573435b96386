/*
 * Holds the program's one application-wide Qt style sheet and the helpers that pick its variants.
 * Widgets are styled by type, by object name, by a "role" property and by a dynamic "look"
 * property. SetLook changes that property and restyles the widget at once, and Look reads it back.
 * FromColourNumber unpacks a colour stored as one integer with red in its low byte.
 */
#include "quaystyle.h"

#include <QApplication>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace QuayStyle {

namespace {

// Looks: "error" red text; "message" / "hint" the selector's line for the auction's words and
// for a short hint to the buyer; "busy" red button frame; "quality1".."quality4" and "offline" the
// connection square; "stop127" / "stop128" the buyer number of a stopped clock; "normal",
// "selected", "refused" the buyer buttons; "loggedOut" the selector's grey title; "current" the
// clock frame the function keys buy at.
// "creditShort" the price while the whole lot would pass the credit: violet, apart from the watch
// limit's orange, the alarms' red, the price's own yellow and the watch marks' blues and magenta.
constexpr char Sheet[] = R"(
* { font-family: Arial; }
QMainWindow, QDialog, TfrmMain, TClockFrame, TClockSelectorFrame, TMainToolbarFrame,
TBuyerSelectionFrame, QFrame#pnlInner { background-color: black; }
QDialog#TfrmLogin, QDialog#TfrmSettings { background-color: white; }
QLabel { color: white; background-color: transparent; }

QPushButton {
    background-color: black; color: white; border: 1px solid yellow;
    font-size: 16px; padding: 0 4px;
}
QPushButton:hover { color: yellow; }
QPushButton:pressed { background-color: #333300; }
QPushButton:disabled { color: #c0c0c0; }
QPushButton[look="busy"] { border-color: red; }

QLabel#pnlMessage {
    color: white; background-color: black; border: 1px solid yellow; font-size: 16px;
}
QLabel#pnlMessage[look="error"] { color: red; }
QLabel#pnlMessage[look="unsaved"] { color: red; font-size: 10px; font-weight: bold; }
QFrame#pnlConnection { background-color: black; border: 1px solid yellow; }
QFrame#pnlConnection[look="quality1"] { background-color: rgb(141, 248, 78); }
QFrame#pnlConnection[look="quality2"] { background-color: yellow; }
QFrame#pnlConnection[look="quality3"] { background-color: rgb(245, 165, 14); }
QFrame#pnlConnection[look="quality4"] { background-color: red; }

TClockSelectorFrame { border: 1px solid rgb(162, 162, 0); }
QLabel#lblTRClock { color: white; font-size: 20px; }
QLabel#lblTRClock[look="loggedOut"] { color: gray; }
QLabel#RzClockStatus1 { color: white; font-size: 16px; }
QLabel#LblInfo { color: white; font-size: 16px; font-weight: bold; }
QLabel#LblInfo[look="hint"] { color: yellow; }
TClockTile {
    color: white; background-color: black; border: 1px solid yellow;
    font-size: 13px; font-weight: bold; qproperty-alignment: AlignCenter;
}
TClockTile:hover { color: yellow; }

QLabel#pnlBuyer {
    color: yellow; background-color: black; font-size: 12px; font-weight: bold;
    border: 1px solid rgb(162, 162, 0); border-bottom: none;
}
QPushButton[look="normal"], QPushButton[look="selected"], QPushButton[look="refused"] {
    font-family: Arial; font-weight: bold; padding: 0;
    border-style: solid; border-width: 1px;
}
QPushButton[look="normal"] { color: rgb(0, 128, 255); border-color: rgb(0, 128, 255); font-size: 8pt; }
QPushButton[look="selected"] { color: yellow; border-color: yellow; font-size: 11pt; }
QPushButton[look="refused"] { color: red; border-color: red; font-size: 8pt; }

TClockFrame { border: 2px solid black; }
TClockFrame[look="current"] { border-color: yellow; }
TClockFrame QLabel[role="caption"] { color: white; font-size: 12px; }
TClockFrame QLabel[role="value"] {
    color: white; background-color: black; border: 1px solid rgb(162, 162, 0);
    font-size: 16px; padding: 0 3px;
}
TClockFrame QLabel#pnlBuyBuyerID[look="stop127"] {
    background-color: yellow; color: black; border-color: white;
}
TClockFrame QLabel#pnlBuyBuyerID[look="stop128"] {
    background-color: red; color: white; border-color: white;
}
TClockFrame QLabel#pnlBuyPrice {
    color: yellow; font-family: "Liberation Mono", "DejaVu Sans Mono", monospace;
    font-size: 40px; font-weight: bold;
}
TClockFrame QLabel#pnlBuyPrice[look="atLimit"] { color: black; background-color: rgb(255, 170, 0); }
TClockFrame QLabel#pnlBuyPrice[look="creditShort"] { color: white; background-color: rgb(120, 50, 220); }
TClockFrame QLabel#lblCreditShortfall {
    color: white; background-color: rgb(120, 50, 220); font-size: 12px; font-weight: bold; padding: 0 4px;
}
TClockFrame QLabel#lblWatchMark { color: black; background-color: rgb(120, 200, 255); font-size: 11px; font-weight: bold; }
TClockFrame QLabel#lblWatchMark[look="armed"] { color: white; background-color: rgb(200, 0, 160); }
TClockTile[look="watched"] { background-color: rgb(0, 90, 160); border-color: rgb(120, 200, 255); }
QSpinBox#EdEnterAmount {
    background-color: yellow; color: black; font-size: 18px; font-weight: bold;
    border: 1px solid white;
}
TClockFrame QLabel#pnlNotice {
    background-color: yellow; color: black; border: 2px solid white;
    font-size: 17px; font-weight: bold; padding: 0 6px;
}
TClockFrame QLabel#pnlNotice[look="alarm"] { background-color: red; color: white; }
QTableWidget {
    background-color: black; color: white; gridline-color: rgb(90, 90, 90);
    border: 1px solid rgb(162, 162, 0); font-size: 13px;
    selection-background-color: black; selection-color: white;
}
QHeaderView::section {
    background-color: black; color: white; border: none; font-size: 11px;
}

QFrame#pnlInner { border: none; }
QLabel#pnlHeader, QLabel#pnlVersionInformation { color: yellow; font-size: 18px; font-weight: bold; }
QDialog QLabel { font-size: 14px; font-weight: bold; }
QLineEdit, QSpinBox {
    background-color: black; color: white; border: 1px solid yellow;
    font-size: 16px; selection-background-color: yellow; selection-color: black;
}
QLineEdit:focus, QSpinBox:focus { border: 2px solid yellow; }
QRadioButton { color: white; font-size: 14px; font-weight: bold; }
QRadioButton::indicator {
    width: 10px; height: 10px; border: 2px solid white; border-radius: 7px; background-color: black;
}
QRadioButton::indicator:checked { background-color: yellow; border-color: yellow; }
QLabel[role="keyName"] {
    color: yellow; border: 1px solid yellow; font-size: 16px; qproperty-alignment: AlignCenter;
}
QLabel[role="fixedAmount"] {
    color: white; border: 1px solid rgb(162, 162, 0); font-size: 14px;
    qproperty-alignment: AlignCenter;
}
)";

} // namespace

QString SheetText()
{
    // The sheet is plain ASCII, so reading it as Latin-1 gives the same text.
    return QString::fromLatin1(Sheet);
}

void Apply(QApplication& aApplication)
{
    // Set on the application, the sheet reaches every widget, including ones created later. A
    // widget's own sheet, such as the purchase history's, adds its rules on top.
    aApplication.setStyleSheet(SheetText());
}

void SetLook(QWidget* aWidget, const char* aLook)
{
    // Skipping an unchanged look saves the unpolish, polish and repaint below.
    if (aWidget->property("look").toString() == QLatin1String(aLook))
        return;
    aWidget->setProperty("look", QString::fromLatin1(aLook));
    // Qt does not apply property selectors again when a dynamic property changes. Unpolishing and
    // polishing makes it read the [look="..."] rules once more, and update repaints the widget
    // with them.
    aWidget->style()->unpolish(aWidget);
    aWidget->style()->polish(aWidget);
    aWidget->update();
}

QString Look(const QWidget* aWidget)
{
    // Empty when no look has been set, because an unset property converts to an empty string.
    return aWidget->property("look").toString();
}

QColor FromColourNumber(int aNumber)
{
    // Red is the low byte, then green, then blue, and bits above 24 are ignored. For example,
    // 0x0080FF gives red 255, green 128 and blue 0.
    return QColor(aNumber & 0xFF, (aNumber >> 8) & 0xFF, (aNumber >> 16) & 0xFF);
}

} // namespace QuayStyle
