/*
 * The rules window lists the login's rules followed by the firm's shared orders, with an editor
 * below and the chosen order's automatic buys of today. Choosing a row loads it into the editor
 * through EditRule, which records mEditedRow. Save, On/off and Delete act on that row, write the
 * login's whole list back through the store's Replace, and fill the list again. Rows at or past
 * the store's rule count are shared orders: they show read-only, and only their auto-buy switch is
 * stored, apart, as this login's consent. All texts are sources of the WatchRules context,
 * translated by T() in the window's own language, so SwitchLanguage can set them all again.
 */
#include "watchruleswindow.h"

#include "accessiblenames.h"
#include "autobuyconsent.h"
#include "columnfitter.h"
#include "creditamount.h"
#include "orderbook.h"
#include "plaintext.h"
#include "rulelistrows.h"
#include "watchlanguage.h"
#include "watchruleform.h"
#include "watchrulefile.h"
#include "watchrulestore.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The context of every visible text here; the accessible names use their own,
// WatchRulesAccessible.
constexpr char RulesWindowContext[] = "WatchRules";

// The captions of the list's columns, in column order.
constexpr const char* ColumnCaptions[TWatchRulesWindow::ColumnCount] = {
    QT_TRANSLATE_NOOP("WatchRules", "On"),       QT_TRANSLATE_NOOP("WatchRules", "Name"),
    QT_TRANSLATE_NOOP("WatchRules", "Species"),  QT_TRANSLATE_NOOP("WatchRules", "Size"),
    QT_TRANSLATE_NOOP("WatchRules", "Quality"),  QT_TRANSLATE_NOOP("WatchRules", "Presentation"),
    QT_TRANSLATE_NOOP("WatchRules", "Vessel"),   QT_TRANSLATE_NOOP("WatchRules", "Auction"),
    QT_TRANSLATE_NOOP("WatchRules", "Limit/kg"), QT_TRANSLATE_NOOP("WatchRules", "Per lot"),
    QT_TRANSLATE_NOOP("WatchRules", "Sub-buyer"), QT_TRANSLATE_NOOP("WatchRules", "Auto-buy"),
    QT_TRANSLATE_NOOP("WatchRules", "Ordered"),  QT_TRANSLATE_NOOP("WatchRules", "Period"),
    QT_TRANSLATE_NOOP("WatchRules", "Bought"),   QT_TRANSLATE_NOOP("WatchRules", "Remaining"),
    QT_TRANSLATE_NOOP("WatchRules", "Spent"),    QT_TRANSLATE_NOOP("WatchRules", "Average/kg")};

// The captions of the automatic buys list, in its column order.
constexpr const char* AutoBuyCaptions[TWatchRulesWindow::BuyColumnCount] = {
    QT_TRANSLATE_NOOP("WatchRules", "Time"), QT_TRANSLATE_NOOP("WatchRules", "Clock"),
    QT_TRANSLATE_NOOP("WatchRules", "Lot"), QT_TRANSLATE_NOOP("WatchRules", "Boxes"),
    QT_TRANSLATE_NOOP("WatchRules", "Price/kg")};

// Widgets this window adds to the program's black, yellow and white scheme. The heading's own
// background shows wherever no section covers it (beside the last one, above a scroll bar).
constexpr char WindowSheet[] = R"(
QLabel#lblTitle { color: yellow; font-size: 18px; font-weight: bold; }
QLabel#lblAutoBuyWarning { color: red; font-size: 13px; font-weight: bold; }
QLabel#lblMessage { color: white; font-size: 13px; }
QLabel#lblMessage[look="error"] { color: red; }
QLabel#lblAutoBuys { color: yellow; font-size: 13px; }
QCheckBox { color: white; font-size: 14px; font-weight: bold; }
QCheckBox:disabled { color: gray; }
QCheckBox::indicator { width: 12px; height: 12px; border: 2px solid white; background-color: black; }
QCheckBox::indicator:checked { background-color: yellow; border-color: yellow; }
QCheckBox::indicator:disabled { border-color: gray; }
QCheckBox#chkAutoBuy::indicator:checked { background-color: red; border-color: red; }
QComboBox, QDateEdit { background-color: black; color: white; border: 1px solid yellow; font-size: 14px; padding: 0 4px; }
QComboBox:disabled, QDateEdit:disabled, QLineEdit:disabled, QSpinBox:disabled { color: gray; border-color: rgb(90, 90, 90); }
QComboBox QAbstractItemView { background-color: black; color: white; selection-background-color: yellow;
                              selection-color: black; }
QTableWidget#tblRules, QTableWidget#tblAutoBuys { selection-background-color: rgb(64, 64, 0); selection-color: yellow; font-size: 12px; }
QHeaderView { background-color: black; border: none; border-bottom: 1px solid rgb(162, 162, 0); }
QHeaderView::section { background-color: black; color: yellow; border: none; padding: 2px 2px; font-size: 10px; }
QTableCornerButton::section { background-color: black; border: none; }
QScrollBar { background-color: black; border: 1px solid rgb(90, 90, 90); }
QScrollBar:vertical { width: 12px; }
QScrollBar:horizontal { height: 12px; }
QScrollBar::handle { background-color: rgb(162, 162, 0); min-height: 20px; min-width: 20px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
)";

// Sets the look property read by the sheet's [look="error"] selector. Any other value, such as
// plain, gets the default look.
void SetLook(QWidget* aWidget, const char* aLook)
{
    aWidget->setProperty("look", QString::fromLatin1(aLook));
    // The sheet reads properties when a widget is polished: polish again for the new look.
    aWidget->style()->unpolish(aWidget);
    aWidget->style()->polish(aWidget);
}

} // namespace

// Today is the book's day when it has a valid one, so the editor dates orders as the book counts
// them; without a book, the machine's date is used.
TWatchRulesWindow::TWatchRulesWindow(TWatchRuleStore& aStore, int aLanguage, const TOrderBook* aBook, QWidget* aParent)
    : QDialog(aParent), mStore(aStore), mBook(aBook), mLanguage(WatchLanguage::Normalised(aLanguage)),
      mToday(aBook != nullptr && aBook->Today().isValid() ? aBook->Today() : QDate::currentDate())
{
    setObjectName(QStringLiteral("TfrmWatchRules"));
    setStyleSheet(QString::fromLatin1(WindowSheet));
    // The widgets must exist before ApplyTexts gives them texts, and the list must be filled
    // before the editor starts on an empty new rule.
    BuildControls();
    ApplyTexts();
    FillList();
    NewClick();
    // A count above 0 is told in the message line, with the number put in for %1.
    if (const int upgraded = mStore.TakeUpgradeNotice(); upgraded > 0)
        ShowMessage(T(QT_TRANSLATE_NOOP("WatchRules",
                                        "Rules written before orders (%1) now read their amount as that many boxes in "
                                        "all and at most that many per lot, for the day."))
                        .arg(upgraded),
                    false);
}

QString TWatchRulesWindow::T(const char* aSource) const
{
    // The source text itself is shown when the table has no text of its own for it.
    return WatchLanguage::Text(mLanguage, RulesWindowContext, aSource);
}

void TWatchRulesWindow::BuildControls()
{
    // Builds, from top to bottom: the title, the rules list, a five-column editor, the switches
    // beside the automatic buys, the message line and the buttons.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    lblTitle = PlainText::NewLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    column->addWidget(lblTitle);

    tblRules = new QTableWidget(0, ColumnCount, this);
    tblRules->setObjectName(QStringLiteral("tblRules"));
    // When the list is wider than its place, long names and halls are cut short first (the whole
    // text in the tip), so that the order's columns stay in sight.
    mFitter = new TColumnFitter(tblRules, {ColAuction, ColName}, 90);
    tblRules->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblRules->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblRules->setSelectionMode(QAbstractItemView::SingleSelection);
    tblRules->verticalHeader()->hide();
    // Columns as wide as their contents (a stretched last one would keep a width from before a
    // language switch); the heading's own black fills the rest. Long texts end in "...".
    tblRules->horizontalHeader()->setStretchLastSection(false);
    tblRules->setWordWrap(false);
    tblRules->setMinimumHeight(140);
    // Choosing a row loads it into the editor. Every place where the code selects a row itself
    // blocks the list's signals, so this runs only on the buyer's own choice.
    connect(tblRules, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetItem*> selected = tblRules->selectedItems();
        if (!selected.isEmpty())
            EditRule(selected.first()->row());
    });
    column->addWidget(tblRules, 1);

    auto* editor = new QGridLayout;
    editor->setVerticalSpacing(2);
    // aRowOfTwo: a field of two controls in a row, named after aWidget, the first of them.
    auto field = [&](int aRow, int aColumn, const char* aCaption, QWidget* aWidget, QLayout* aRowOfTwo = nullptr) {
        auto* caption = PlainText::NewLabel(this);
        // The caption keeps its untranslated source in a property, and ApplyTexts translates it
        // again on each language switch.
        caption->setProperty("caption", QByteArray(aCaption));
        // The caption names its field for a screen reader too (a label names its buddy among
        // the widgets beside it, hence one parent for all the fields).
        caption->setBuddy(aWidget);
        mCaptions.append(caption);
        // Each editor row takes two grid rows, the caption above and its control below.
        editor->addWidget(caption, aRow * 2, aColumn);
        if (aRowOfTwo != nullptr)
            editor->addLayout(aRowOfTwo, aRow * 2 + 1, aColumn);
        else
            editor->addWidget(aWidget, aRow * 2 + 1, aColumn);
    };
    auto line = [this](const char* aName) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(aName));
        // Line edits take at most 50 characters; the limit, total and budget are cut to 12 below
        // and the sub-buyer to 9.
        edit->setMaxLength(50);
        return edit;
    };
    edName = line("edName");
    edSpecies = line("edSpecies");
    edSize = line("edSize");
    edQuality = line("edQuality");
    edPresentation = line("edPresentation");
    edVessel = line("edVessel");
    edAuction = line("edAuction");
    edLimit = line("edLimit");
    edLimit->setMaxLength(12);
    edSubBuyer = line("edSubBuyer");
    edSubBuyer->setMaxLength(9);
    field(0, 0, ColumnCaptions[ColName], edName);
    field(0, 1, ColumnCaptions[ColSpecies], edSpecies);
    field(0, 2, ColumnCaptions[ColSize], edSize);
    field(0, 3, ColumnCaptions[ColQuality], edQuality);
    field(0, 4, ColumnCaptions[ColPresentation], edPresentation);
    field(1, 0, ColumnCaptions[ColVessel], edVessel);
    field(1, 1, ColumnCaptions[ColAuction], edAuction);
    field(1, 2, ColumnCaptions[ColLimit], edLimit);
    field(1, 3, ColumnCaptions[ColSubBuyer], edSubBuyer);

    // The order: unit, total, cap per lot, period and budget.
    cbUnit = new QComboBox(this);
    cbUnit->setObjectName(QStringLiteral("cbUnit"));
    // Empty items whose index is the unit choice; ApplyTexts gives them their texts.
    cbUnit->addItems({QString(), QString(), QString(), QString()});
    // A change of unit or of period goes to OrderChanged, which enables the fields that choice
    // allows.
    connect(cbUnit, &QComboBox::currentIndexChanged, this, &TWatchRulesWindow::OrderChanged);
    edTotal = line("edTotal");
    edTotal->setMaxLength(12);
    edBudget = line("edBudget");
    edBudget->setMaxLength(12);

    auto* amountRow = new QHBoxLayout;
    cbAmountKind = new QComboBox(this);
    cbAmountKind->setObjectName(QStringLiteral("cbAmountKind"));
    cbAmountKind->addItems({QString(), QString(), QString()});
    spBoxes = new QSpinBox(this);
    spBoxes->setObjectName(QStringLiteral("spBoxes"));
    spBoxes->setRange(1, 9999);
    amountRow->addWidget(cbAmountKind, 1);
    amountRow->addWidget(spBoxes);
    connect(cbAmountKind, &QComboBox::currentIndexChanged, this, &TWatchRulesWindow::AmountKindChanged);

    auto* periodRow = new QHBoxLayout;
    cbPeriod = new QComboBox(this);
    cbPeriod->setObjectName(QStringLiteral("cbPeriod"));
    cbPeriod->addItems({QString(), QString()});
    connect(cbPeriod, &QComboBox::currentIndexChanged, this, &TWatchRulesWindow::OrderChanged);
    dtUntil = new QDateEdit(this);
    dtUntil->setObjectName(QStringLiteral("dtUntil"));
    dtUntil->setCalendarPopup(true);
    // The same day format as the list's Period column.
    dtUntil->setDisplayFormat(QString::fromLatin1(RuleListRows::DateFormat));
    periodRow->addWidget(cbPeriod, 1);
    periodRow->addWidget(dtUntil, 1);

    field(2, 0, QT_TRANSLATE_NOOP("WatchRules", "Order in"), cbUnit);
    field(2, 1, QT_TRANSLATE_NOOP("WatchRules", "Total"), edTotal);
    field(2, 2, ColumnCaptions[ColPerLot], cbAmountKind, amountRow);
    field(2, 3, ColumnCaptions[ColPeriod], cbPeriod, periodRow);
    field(2, 4, QT_TRANSLATE_NOOP("WatchRules", "Budget (empty: none)"), edBudget);
    // The five editor columns share the width equally.
    for (int c = 0; c < 5; ++c)
        editor->setColumnStretch(c, 1);
    column->addLayout(editor);

    // Below the editor: the switches and the warning on the left, the selected order's automatic
    // buys of today on the right.
    auto* below = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    chkActive = new QCheckBox(this);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    chkAutoBuy = new QCheckBox(this);
    chkAutoBuy->setObjectName(QStringLiteral("chkAutoBuy"));
    connect(chkAutoBuy, &QCheckBox::toggled, this, &TWatchRulesWindow::AutoBuyToggled);
    chkLastBoxMayPass = new QCheckBox(this);
    chkLastBoxMayPass->setObjectName(QStringLiteral("chkLastBoxMayPass"));
    left->addWidget(chkActive);
    left->addWidget(chkAutoBuy);
    left->addWidget(chkLastBoxMayPass);
    lblAutoBuyWarning = PlainText::NewLabel(this);
    lblAutoBuyWarning->setObjectName(QStringLiteral("lblAutoBuyWarning"));
    lblAutoBuyWarning->setWordWrap(true);
    left->addWidget(lblAutoBuyWarning);
    left->addStretch(1);
    below->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    lblAutoBuys = PlainText::NewLabel(this);
    lblAutoBuys->setObjectName(QStringLiteral("lblAutoBuys"));
    lblAutoBuys->setWordWrap(true);
    tblAutoBuys = new QTableWidget(0, BuyColumnCount, this);
    tblAutoBuys->setObjectName(QStringLiteral("tblAutoBuys"));
    tblAutoBuys->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblAutoBuys->setSelectionMode(QAbstractItemView::NoSelection);
    tblAutoBuys->setFocusPolicy(Qt::NoFocus);
    tblAutoBuys->verticalHeader()->hide();
    tblAutoBuys->verticalHeader()->setDefaultSectionSize(22);
    tblAutoBuys->horizontalHeader()->setStretchLastSection(true);
    tblAutoBuys->setFixedHeight(120);
    right->addWidget(lblAutoBuys);
    right->addWidget(tblAutoBuys);
    right->addStretch(1);
    below->addLayout(right, 1);
    column->addLayout(below);

    lblMessage = PlainText::NewLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setMinimumHeight(20);
    column->addWidget(lblMessage);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* aName, void (TWatchRulesWindow::*aSlot)()) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(aName));
        b->setMinimumHeight(28);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, aSlot);
        buttons->addWidget(b);
        return b;
    };
    // Save is built by hand and not through button(): SaveClick returns bool and the helper takes
    // only void slots, so a lambda calls it.
    btnNew = button("btnNew", &TWatchRulesWindow::NewClick);
    btnSave = new QPushButton(this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setMinimumHeight(28);
    btnSave->setAutoDefault(false);
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
    buttons->addWidget(btnSave);
    btnToggle = button("btnToggle", &TWatchRulesWindow::ToggleClick);
    btnDelete = button("btnDelete", &TWatchRulesWindow::DeleteClick);
    buttons->addStretch(1);
    // Close only accepts the dialog; what is in the editor and not saved is dropped with the
    // window.
    btnClose = button("btnClose", &QDialog::accept);
    column->addLayout(buttons);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // 1280x1024 is assumed when there is no primary screen.
    const QSize size = DefaultSize(screen != nullptr ? screen->availableGeometry().size() : QSize(1280, 1024));
    // The minimum of 900x600 never goes above the default size, so the window still fits a small
    // screen.
    setMinimumSize(QSize(900, 600).boundedTo(size));
    resize(size);
}

QSize TWatchRulesWindow::DefaultSize(const QSize& aAvailable)
{
    // Room left for the window's frame and title bar.
    return QSize(1274, 880).boundedTo(aAvailable - QSize(6, 40));
}

void TWatchRulesWindow::SwitchLanguage(int aLanguage)
{
    mLanguage = WatchLanguage::Normalised(aLanguage);
    // Texts first, then the list, whose rows carry translated texts of their own.
    ApplyTexts();
    FillList();
}

void TWatchRulesWindow::ApplyTexts()
{
    // This may run any number of times: every text is set again from its source. The combos'
    // signals are blocked while their items are renamed.
    setWindowTitle(T(QT_TRANSLATE_NOOP("WatchRules", "Lots to watch")));
    lblTitle->setText(T(QT_TRANSLATE_NOOP("WatchRules", "Lots to watch")));
    QStringList headers;
    for (const char* caption : ColumnCaptions)
        headers.append(TwoLineCaption(T(caption)));
    tblRules->setHorizontalHeaderLabels(headers);
    QStringList buyHeaders;
    for (const char* caption : AutoBuyCaptions)
        buyHeaders.append(T(caption));
    tblAutoBuys->setHorizontalHeaderLabels(buyHeaders);
    for (QLabel* caption : mCaptions)
        caption->setText(T(caption->property("caption").toByteArray().constData()));
    {
        const QSignalBlocker blocker(cbAmountKind);
        cbAmountKind->setItemText(AmountNone, T(QT_TRANSLATE_NOOP("WatchRules", "no cap")));
        cbAmountKind->setItemText(AmountBoxes, T(QT_TRANSLATE_NOOP("WatchRules", "at most")));
        cbAmountKind->setItemText(AmountWholeLot, T(QT_TRANSLATE_NOOP("WatchRules", "whole lot")));
    }
    spBoxes->setSuffix(T(QT_TRANSLATE_NOOP("WatchRules", " boxes")));
    {
        const QSignalBlocker blocker(cbUnit);
        cbUnit->setItemText(UnitNone, T(QT_TRANSLATE_NOOP("WatchRules", "none (only watch)")));
        cbUnit->setItemText(UnitBoxes, T(QT_TRANSLATE_NOOP("WatchRules", "boxes")));
        cbUnit->setItemText(UnitKilograms, T(QT_TRANSLATE_NOOP("WatchRules", "kilograms")));
        cbUnit->setItemText(UnitLots, T(QT_TRANSLATE_NOOP("WatchRules", "whole lots")));
    }
    {
        const QSignalBlocker blocker(cbPeriod);
        cbPeriod->setItemText(PeriodToday, T(QT_TRANSLATE_NOOP("WatchRules", "today")));
        cbPeriod->setItemText(PeriodUntil, T(QT_TRANSLATE_NOOP("WatchRules", "until")));
    }
    // The "any" placeholder is translated once and copied to the other condition fields.
    edSpecies->setPlaceholderText(T(QT_TRANSLATE_NOOP("WatchRules", "any")));
    for (QLineEdit* edit : {edSize, edQuality, edPresentation, edVessel, edAuction})
        edit->setPlaceholderText(edSpecies->placeholderText());
    chkActive->setText(T(QT_TRANSLATE_NOOP("WatchRules", "Rule on")));
    chkAutoBuy->setText(T(QT_TRANSLATE_NOOP("WatchRules", "Auto-buy at the limit")));
    chkLastBoxMayPass->setText(T(QT_TRANSLATE_NOOP("WatchRules", "The last box may pass the total (kilograms)")));
    lblAutoBuyWarning->setText(T(QT_TRANSLATE_NOOP(
        "WatchRules", "Auto-buy spends money: the program buys by itself, without a key press, at the first price "
                      "at or below the limit. Esc stops every auto-buy.")));
    btnNew->setText(T(QT_TRANSLATE_NOOP("WatchRules", "New")));
    btnSave->setText(T(QT_TRANSLATE_NOOP("WatchRules", "Save")));
    btnToggle->setText(T(QT_TRANSLATE_NOOP("WatchRules", "On / off")));
    btnDelete->setText(T(QT_TRANSLATE_NOOP("WatchRules", "Delete")));
    btnClose->setText(T(QT_TRANSLATE_NOOP("WatchRules", "Close")));
    // The automatic buys label is also translated text, so it is shown again last.
    NameControls();
    ShowAutoBuys();
}

void TWatchRulesWindow::NameControls()
{
    // The fields' names come from their captions (their buddies); the second part of a two-part
    // field and the lists are named here.
    constexpr char any[] = QT_TRANSLATE_NOOP("WatchRulesAccessible", "Empty: any");
    AccessibleNames::Apply(
        [this](const char* aSource) { return WatchLanguage::Text(mLanguage, "WatchRulesAccessible", aSource); },
        {
            {tblRules, nullptr, QT_TRANSLATE_NOOP("WatchRulesAccessible", "Rules"),
             QT_TRANSLATE_NOOP("WatchRulesAccessible", "The buyer's watch rules, then the firm's orders; a rule chosen can be changed below")},
            {edName, nullptr, nullptr, QT_TRANSLATE_NOOP("WatchRulesAccessible", "The rule's own name")},
            {edSpecies, nullptr, nullptr, any},
            {edSize, nullptr, nullptr, any},
            {edQuality, nullptr, nullptr, any},
            {edPresentation, nullptr, nullptr, any},
            {edVessel, nullptr, nullptr, any},
            {edAuction, nullptr, nullptr, any},
            {edLimit, nullptr, nullptr,
             QT_TRANSLATE_NOOP("WatchRulesAccessible", "The price per kilogram at or below which a lot is announced or bought")},
            {edSubBuyer, nullptr, nullptr, QT_TRANSLATE_NOOP("WatchRulesAccessible", "The sub-buyer an automatic buy is made for")},
            {cbUnit, nullptr, nullptr,
             QT_TRANSLATE_NOOP("WatchRulesAccessible", "What the order counts: boxes, kilograms or whole lots; none only watches")},
            {edTotal, nullptr, nullptr, QT_TRANSLATE_NOOP("WatchRulesAccessible", "How much the order buys in all")},
            {cbAmountKind, nullptr, nullptr,
             QT_TRANSLATE_NOOP("WatchRulesAccessible", "How much of one lot an automatic buy takes")},
            {spBoxes, nullptr, QT_TRANSLATE_NOOP("WatchRulesAccessible", "Boxes per lot"),
             QT_TRANSLATE_NOOP("WatchRulesAccessible", "At most this many boxes of one lot")},
            {cbPeriod, nullptr, nullptr,
             QT_TRANSLATE_NOOP("WatchRulesAccessible", "How long the order lasts")},
            {dtUntil, nullptr, QT_TRANSLATE_NOOP("WatchRulesAccessible", "Last day"),
             QT_TRANSLATE_NOOP("WatchRulesAccessible", "The last day of the order")},
            {edBudget, nullptr, nullptr, QT_TRANSLATE_NOOP("WatchRulesAccessible", "The most the order may spend")},
            {chkActive, nullptr, nullptr, QT_TRANSLATE_NOOP("WatchRulesAccessible", "The rule watches the lots that come")},
            {chkAutoBuy, nullptr, nullptr,
             QT_TRANSLATE_NOOP("WatchRulesAccessible", "The program buys by itself at the limit, once the buyer agreed")},
            {chkLastBoxMayPass, nullptr, nullptr,
             QT_TRANSLATE_NOOP("WatchRulesAccessible", "An order in kilograms may end a little above its total")},
            {tblAutoBuys, nullptr, QT_TRANSLATE_NOOP("WatchRulesAccessible", "Automatic buys today"),
             QT_TRANSLATE_NOOP("WatchRulesAccessible", "What the chosen rule's order bought by itself today")},
            {btnNew, nullptr, nullptr, QT_TRANSLATE_NOOP("WatchRulesAccessible", "Starts a new rule")},
            {btnSave, nullptr, nullptr, QT_TRANSLATE_NOOP("WatchRulesAccessible", "Keeps the rule as it stands")},
            {btnToggle, nullptr, nullptr, QT_TRANSLATE_NOOP("WatchRulesAccessible", "Switches the chosen rule on or off")},
            {btnDelete, nullptr, nullptr, QT_TRANSLATE_NOOP("WatchRulesAccessible", "Deletes the chosen rule")},
            {btnClose, nullptr, nullptr, QT_TRANSLATE_NOOP("WatchRulesAccessible", "Closes the window")},
        });
}

void TWatchRulesWindow::FillList()
{
    // Rows are rebuilt with the list's signals blocked, so filling it loads no rule into the
    // editor.
    const QSignalBlocker blocker(tblRules);
    const QList<TWatchRule> rules = ListedRules();
    tblRules->setRowCount(static_cast<int>(rules.size()));
    for (int row = 0; row < rules.size(); ++row) {
        RuleListRows::ShowRule(*tblRules, row, rules[row], mBook, mToday, mLanguage);
        // A firm's order gets its name prefixed after ShowRule has filled the row, with the whole
        // name as the tip.
        if (rules[row].Shared) {
            QTableWidgetItem* name = tblRules->item(row, ColName);
            name->setText(T(QT_TRANSLATE_NOOP("WatchRules", "Firm: %1")).arg(rules[row].Name));
            name->setToolTip(name->text());
        }
    }
    // The fitter runs last, on the filled columns.
    mFitter->Fit();
}

QList<TWatchRule> TWatchRulesWindow::ListedRules() const
{
    // The store's rules come first, so a row below their count is also the store's index. The loop
    // works on copies: mShared keeps the orders as they came, and each copy gets Shared and this
    // login's consent.
    QList<TWatchRule> rules = mStore.Rules();
    for (TWatchRule order : mShared) {
        order.Shared = true;
        order.AutoBuy = mStore.SharedAutoBuy().contains(order.Id);
        rules.append(order);
    }
    return rules;
}

bool TWatchRulesWindow::IsSharedRow(int aRow) const
{
    // With 3 own rules and 2 orders, rows 3 and 4 are shared; -1 for a new rule and row 5 are not.
    const qsizetype own = mStore.Rules().size();
    return aRow >= own && aRow < own + mShared.size();
}

void TWatchRulesWindow::SetSharedOrders(const QList<TWatchRule>& aOrders)
{
    if (aOrders == mShared)
        return;
    // The firm's order being looked at may have gone: the editor starts afresh then.
    const bool lookingAtShared = IsSharedRow(mEditedRow);
    // The id is taken before mShared changes, because after that the same row may name another
    // order.
    const int editedId = lookingAtShared ? ListedRules()[mEditedRow].Id : 0;
    mShared = aOrders;
    FillList();
    if (!lookingAtShared)
        return;
    const QList<TWatchRule> rules = ListedRules();
    // The order is looked up again by id among the shared rows, since its row may have moved. If
    // it has gone, the editor starts a new rule.
    for (int row = static_cast<int>(mStore.Rules().size()); row < rules.size(); ++row) {
        if (rules[row].Id == editedId) {
            EditRule(row);
            return;
        }
    }
    NewClick();
}

void TWatchRulesWindow::ShowAutoBuys()
{
    const QList<TWatchRule> rules = ListedRules();
    // With no book, or with a new rule (mEditedRow -1), neither the label nor the buys are shown.
    const bool known = mBook != nullptr && mEditedRow >= 0 && mEditedRow < rules.size();
    lblAutoBuys->setVisible(known);
    // The buys list is emptied and hidden each time, and it shows again only when the order has
    // automatic buys today.
    tblAutoBuys->setRowCount(0);
    tblAutoBuys->setVisible(false);
    if (!known)
        return;
    const TWatchRule& rule = rules[mEditedRow];
    if (!EffectiveOrder(rule)) {
        lblAutoBuys->setText(T(QT_TRANSLATE_NOOP("WatchRules", "This rule only watches: it has no order.")));
        return;
    }
    // The automatic buys of today, from the book's progress for this rule's id.
    const QList<TOrderPurchase> buys = mBook->Progress(rule.Id).AutoBuysToday;
    if (buys.isEmpty()) {
        lblAutoBuys->setText(T(QT_TRANSLATE_NOOP("WatchRules", "No automatic buys of this order today.")));
        return;
    }
    lblAutoBuys->setText(T(QT_TRANSLATE_NOOP("WatchRules", "Today's automatic buys of this order:")));
    tblAutoBuys->setRowCount(static_cast<int>(buys.size()));
    for (int row = 0; row < buys.size(); ++row)
        RuleListRows::ShowAutoBuy(*tblAutoBuys, row, buys[row]);
    // Column widths are fitted once the rows are in.
    tblAutoBuys->resizeColumnsToContents();
    tblAutoBuys->setVisible(true);
}

void TWatchRulesWindow::Refresh()
{
    // The edited row is kept across the refill. It is selected again with signals blocked, so the
    // editor keeps what is being typed and only the list's numbers and the automatic buys change.
    const int row = mEditedRow;
    FillList();
    // The row may no longer exist if the list has shrunk.
    if (row >= 0 && row < tblRules->rowCount()) {
        const QSignalBlocker blocker(tblRules);
        tblRules->selectRow(row);
    }
    ShowAutoBuys();
}

void TWatchRulesWindow::ShowMessage(const QString& aText, bool aError)
{
    lblMessage->setText(aText);
    // SetLook polishes the label again, so the colour follows the error flag at once.
    SetLook(lblMessage, aError ? "error" : "plain");
}

void TWatchRulesWindow::NewClick()
{
    EditNewRule(TWatchRule{});
}

void TWatchRulesWindow::EditNewRule(const TWatchRule& aRule)
{
    {
        const QSignalBlocker blocker(tblRules);
        // Cleared without running the row handler.
        tblRules->clearSelection();
    }
    // -1 marks a rule that is not yet in the store; SaveClick appends it.
    mEditedRow = -1;
    SetEditorReadOnly(false);
    TWatchRule rule = aRule;
    // A rule made from a lot starts without auto-buy: switching it on is the buyer's own act.
    rule.AutoBuy = false;
    edName->setText(rule.Name);
    edSpecies->setText(rule.Species);
    edSize->setText(rule.Size);
    edQuality->setText(rule.Quality);
    edPresentation->setText(rule.Presentation);
    edVessel->setText(rule.Vessel);
    edAuction->setText(rule.Auction);
    edLimit->setText(rule.LimitPrice ? PriceText(*rule.LimitPrice) : QString());
    cbAmountKind->setCurrentIndex(!rule.Amount ? AmountNone
                                  : rule.Amount->Kind == TWatchAmount::TKind::WholeLot ? AmountWholeLot : AmountBoxes);
    // The spin box starts at 1 at least, its lowest value, so a whole-lot amount with 0 boxes
    // shows 1.
    spBoxes->setValue(rule.Amount ? std::max(1, rule.Amount->Boxes) : 1);

    // Kept for ReadWatchRuleForm, so an order keeps its first day and a past until-day it already
    // had.
    mLoadedOrder = EffectiveOrder(rule);
    const std::optional<TWatchOrder>& order = mLoadedOrder;
    cbUnit->setCurrentIndex(!order                                            ? UnitNone
                            : order->Unit == TWatchOrder::TUnit::Kilograms ? UnitKilograms
                            : order->Unit == TWatchOrder::TUnit::Lots      ? UnitLots
                                                                           : UnitBoxes);
    edTotal->setText(order ? QString::number(order->Total) : QString());
    cbPeriod->setCurrentIndex(order && order->Until ? PeriodUntil : PeriodToday);
    // Without an until-day the date starts at today, so a switch to "until" offers a day that is
    // not refused.
    dtUntil->setDate(order && order->Until ? *order->Until : mToday);
    edBudget->setText(order && order->Budget ? QString::fromLatin1(FormatCreditCents(*order->Budget)) : QString());
    chkLastBoxMayPass->setChecked(order && order->LastBoxMayPass);
    // Called by hand because setCurrentIndex emits nothing when the index stays the same, and the
    // fields would then keep the previous rule's state.
    OrderChanged();

    edSubBuyer->setText(rule.SubBuyer ? QString::number(*rule.SubBuyer) : QString());
    chkActive->setChecked(rule.Active);
    const QSignalBlocker blocker(chkAutoBuy);
    // Set off with the signal blocked, so no consent question is asked and no shared auto-buy is
    // stored.
    chkAutoBuy->setChecked(false);
    ShowMessage(QString(), false);
    ShowAutoBuys();
}

void TWatchRulesWindow::EditRule(int aRow)
{
    const QList<TWatchRule> rules = ListedRules();
    if (aRow < 0 || aRow >= rules.size())
        return;
    // EditNewRule sets mEditedRow to -1, so the row is recorded only after it.
    EditNewRule(rules[aRow]);
    mEditedRow = aRow;
    if (rules[aRow].Shared) {
        // A firm's order is shown read-only; its auto-buy box stays usable.
        SetEditorReadOnly(true);
        ShowMessage(T(QT_TRANSLATE_NOOP("WatchRules", "The firm's order, from the team server: only its auto-buy can be "
                                                      "switched here, for this login.")),
                    false);
    }
    {
        const QSignalBlocker blocker(tblRules);
        tblRules->selectRow(aRow);
    }
    // Already consented when it was switched on; showing it needs no new question.
    const QSignalBlocker blocker(chkAutoBuy);
    // The box shows the rule's stored consent.
    chkAutoBuy->setChecked(rules[aRow].AutoBuy);
    ShowAutoBuys();
}

void TWatchRulesWindow::OrderChanged()
{
    // With kilograms, the total, cap, period, budget and last-box tick are all on. With whole lots
    // the cap is off, and so is the spin box, through AmountKindChanged.
    const int unit = cbUnit->currentIndex();
    const bool ordering = unit != UnitNone;
    edTotal->setEnabled(ordering);
    // Whole lots take each lot whole: no cap per lot.
    cbAmountKind->setEnabled(ordering && unit != UnitLots);
    cbPeriod->setEnabled(ordering);
    dtUntil->setEnabled(ordering && cbPeriod->currentIndex() == PeriodUntil);
    edBudget->setEnabled(ordering);
    chkLastBoxMayPass->setEnabled(unit == UnitKilograms);
    AmountKindChanged();
}

void TWatchRulesWindow::AmountKindChanged()
{
    // The box count is editable only while the cap choice is itself enabled and set to "at most".
    spBoxes->setEnabled(cbAmountKind->isEnabled() && cbAmountKind->currentIndex() == AmountBoxes);
}

void TWatchRulesWindow::AutoBuyToggled(bool aOn)
{
    // Switching off never asks anything.
    if (aOn && !AutoBuyConsent::Given()) {
        // Not ticked while the question is open: the box shows consent only once it is given.
        const QSignalBlocker blocker(chkAutoBuy);
        chkAutoBuy->setChecked(false);
        if (!AutoBuyConsent::Obtain(this, mLanguage))
            return;
        // Still inside the blocker, so ticking the box here starts no second toggle, and the store
        // below runs once.
        chkAutoBuy->setChecked(true);
    }
    // A firm's order takes its auto-buy at once: there is nothing else of it to save.
    if (IsSharedRow(mEditedRow))
        StoreSharedAutoBuy(aOn);
}

void TWatchRulesWindow::StoreSharedAutoBuy(bool aOn)
{
    // The row is kept in a local; FillList leaves mEditedRow as it is, and the row is selected
    // again below.
    const int row = mEditedRow;
    try {
        mStore.SetSharedAutoBuy(ListedRules()[row].Id, aOn);
    } catch (const EFileError& error) {
        const QSignalBlocker blocker(chkAutoBuy);
        // On a write error the box goes back to the stored state, with its signal blocked so
        // nothing is stored again.
        chkAutoBuy->setChecked(!aOn);
        ShowMessage(T(QT_TRANSLATE_NOOP("WatchRules", "Rules not saved: %1")).arg(QString::fromLocal8Bit(error.what())),
                    true);
        return;
    }
    // The list is filled again to show the new consent, and the row is selected with signals
    // blocked so the editor is not reloaded.
    FillList();
    const QSignalBlocker blocker(tblRules);
    tblRules->selectRow(row);
}

void TWatchRulesWindow::SetEditorReadOnly(bool aReadOnly)
{
    // chkAutoBuy is not in this list, so it stays usable on a firm's order, the one thing that can
    // be switched there.
    for (QWidget* field : std::initializer_list<QWidget*>{
             edName, edSpecies, edSize, edQuality, edPresentation, edVessel, edAuction, edLimit, edSubBuyer, cbUnit,
             edTotal, cbAmountKind, spBoxes, cbPeriod, dtUntil, edBudget, chkLastBoxMayPass, chkActive, btnSave,
             btnToggle, btnDelete})
        field->setEnabled(!aReadOnly);
    if (!aReadOnly)
        OrderChanged(); // the order's fields as its unit allows
}

std::optional<TWatchRule> TWatchRulesWindow::EditedRule()
{
    // The controls are copied as typed, disabled ones included; ReadWatchRuleForm decides by the
    // unit what counts. A refusal is shown translated in the message line and gives no rule.
    TWatchRuleForm form;
    form.Name = edName->text();
    form.Species = edSpecies->text();
    form.Size = edSize->text();
    form.Quality = edQuality->text();
    form.Presentation = edPresentation->text();
    form.Vessel = edVessel->text();
    form.Auction = edAuction->text();
    form.Limit = edLimit->text();
    form.Unit = cbUnit->currentIndex();
    form.Total = edTotal->text();
    form.AmountKind = cbAmountKind->currentIndex();
    form.Boxes = spBoxes->value();
    form.Period = cbPeriod->currentIndex();
    form.Until = dtUntil->date();
    form.Budget = edBudget->text();
    form.LastBoxMayPass = chkLastBoxMayPass->isChecked();
    form.SubBuyer = edSubBuyer->text();
    form.Active = chkActive->isChecked();
    form.AutoBuy = chkAutoBuy->isChecked();
    TWatchRuleReading reading = ReadWatchRuleForm(form, mLoadedOrder, mToday);
    if (reading.Error != nullptr)
        ShowMessage(T(reading.Error), true);
    return std::move(reading.Rule);
}

bool TWatchRulesWindow::Store(const QList<TWatchRule>& aRules)
{
    try {
        // The whole list is written at once.
        mStore.Replace(aRules);
    } catch (const EFileError& error) {
        ShowMessage(T(QT_TRANSLATE_NOOP("WatchRules", "Rules not saved: %1")).arg(QString::fromLocal8Bit(error.what())),
                    true);
        // The list is filled either way, so it shows the rules the store holds.
        FillList();
        return false;
    }
    FillList();
    return true;
}

bool TWatchRulesWindow::SaveClick()
{
    if (IsSharedRow(mEditedRow))
        return false; // the firm's order is the office's to change
    const std::optional<TWatchRule> rule = EditedRule();
    if (!rule)
        return false;
    QList<TWatchRule> rules = mStore.Rules();
    // A row outside the store's own rules counts as a new rule.
    const bool added = mEditedRow < 0 || mEditedRow >= rules.size();
    if (added) {
        rules.append(*rule);
    } else {
        // The same rule, changed: its purchases and automatic buys stay its own.
        const int id = rules[mEditedRow].Id;
        rules[mEditedRow] = *rule;
        rules[mEditedRow].Id = id;
    }
    if (!Store(rules))
        return false;
    // The saved rule is chosen again, which loads the editor and mLoadedOrder from what was
    // stored; a new rule is the last of the own rules.
    EditRule(added ? static_cast<int>(rules.size()) - 1 : mEditedRow);
    // Shown after EditRule, since EditNewRule clears the message line.
    ShowMessage(T(QT_TRANSLATE_NOOP("WatchRules", "Saved.")), false);
    return true;
}

void TWatchRulesWindow::ToggleClick()
{
    if (IsSharedRow(mEditedRow))
        return; // the firm's order is the office's to change
    QList<TWatchRule> rules = mStore.Rules();
    if (mEditedRow < 0 || mEditedRow >= rules.size())
        return;
    // Only the on/off state changes, on the stored rule; the editor's unsaved fields are not read.
    rules[mEditedRow].Active = !rules[mEditedRow].Active;
    const int row = mEditedRow;
    // Choosing the row again shows the new state in the editor and drops any unsaved edits.
    if (Store(rules))
        EditRule(row);
}

void TWatchRulesWindow::DeleteClick()
{
    if (IsSharedRow(mEditedRow))
        return; // the firm's order is the office's to change
    QList<TWatchRule> rules = mStore.Rules();
    if (mEditedRow < 0 || mEditedRow >= rules.size())
        return;
    // Later rows move up by one, so the editor starts afresh with a new rule.
    rules.removeAt(mEditedRow);
    if (Store(rules))
        NewClick();
}
