#include "watchruleswindow.h"

#include "autobuyconsent.h"
#include "plaintext.h"
#include "watchlanguage.h"
#include "watchrulefile.h"
#include "watchrulestore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr char Context[] = "WatchRules";

// The captions of the list's columns and of the editor's fields, in column order.
constexpr const char* ColumnCaptions[TWatchRulesWindow::ColumnCount] = {
    QT_TRANSLATE_NOOP("WatchRules", "On"),       QT_TRANSLATE_NOOP("WatchRules", "Name"),
    QT_TRANSLATE_NOOP("WatchRules", "Species"),  QT_TRANSLATE_NOOP("WatchRules", "Size"),
    QT_TRANSLATE_NOOP("WatchRules", "Quality"),  QT_TRANSLATE_NOOP("WatchRules", "Presentation"),
    QT_TRANSLATE_NOOP("WatchRules", "Vessel"),   QT_TRANSLATE_NOOP("WatchRules", "Auction"),
    QT_TRANSLATE_NOOP("WatchRules", "Limit/kg"), QT_TRANSLATE_NOOP("WatchRules", "Amount"),
    QT_TRANSLATE_NOOP("WatchRules", "Sub-buyer"), QT_TRANSLATE_NOOP("WatchRules", "Auto-buy")};

// Widgets this window adds to the program's black, yellow and white scheme.
constexpr char WindowSheet[] = R"(
QLabel#lblTitle { color: yellow; font-size: 18px; font-weight: bold; }
QLabel#lblAutoBuyWarning { color: red; font-size: 13px; font-weight: bold; }
QLabel#lblMessage { color: white; font-size: 13px; }
QLabel#lblMessage[look="error"] { color: red; }
QCheckBox { color: white; font-size: 14px; font-weight: bold; }
QCheckBox::indicator { width: 12px; height: 12px; border: 2px solid white; background-color: black; }
QCheckBox::indicator:checked { background-color: yellow; border-color: yellow; }
QCheckBox#chkAutoBuy::indicator:checked { background-color: red; border-color: red; }
QComboBox { background-color: black; color: white; border: 1px solid yellow; font-size: 14px; padding: 0 4px; }
QComboBox QAbstractItemView { background-color: black; color: white; selection-background-color: yellow;
                              selection-color: black; }
QTableWidget#tblRules { selection-background-color: rgb(64, 64, 0); selection-color: yellow; }
)";

void SetLook(QWidget* aWidget, const char* aLook)
{
    aWidget->setProperty("look", QString::fromLatin1(aLook));
    // The sheet reads properties when a widget is polished: polish again for the new look.
    aWidget->style()->unpolish(aWidget);
    aWidget->style()->polish(aWidget);
}

} // namespace

TWatchRulesWindow::TWatchRulesWindow(TWatchRuleStore& aStore, int aLanguage, QWidget* aParent)
    : QDialog(aParent), mStore(aStore), mLanguage(WatchLanguage::Normalised(aLanguage))
{
    setObjectName(QStringLiteral("TfrmWatchRules"));
    setStyleSheet(QString::fromLatin1(WindowSheet));
    BuildControls();
    ApplyTexts();
    FillList();
    NewClick();
}

QString TWatchRulesWindow::T(const char* aSource) const
{
    return WatchLanguage::Text(mLanguage, Context, aSource);
}

void TWatchRulesWindow::BuildControls()
{
    auto* column = new QVBoxLayout(this);
    lblTitle = PlainText::NewLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    column->addWidget(lblTitle);

    tblRules = new QTableWidget(0, ColumnCount, this);
    tblRules->setObjectName(QStringLiteral("tblRules"));
    tblRules->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblRules->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblRules->setSelectionMode(QAbstractItemView::SingleSelection);
    tblRules->verticalHeader()->hide();
    tblRules->horizontalHeader()->setStretchLastSection(true);
    tblRules->setMinimumHeight(180);
    connect(tblRules, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetItem*> selected = tblRules->selectedItems();
        if (!selected.isEmpty())
            EditRule(selected.first()->row());
    });
    column->addWidget(tblRules, 1);

    auto* editor = new QGridLayout;
    auto field = [&](int aRow, int aColumn, TColumn aCaption, QWidget* aWidget) {
        auto* caption = PlainText::NewLabel(this);
        caption->setProperty("caption", int(aCaption));
        mCaptions.append(caption);
        editor->addWidget(caption, aRow * 2, aColumn);
        editor->addWidget(aWidget, aRow * 2 + 1, aColumn);
    };
    auto line = [this](const char* aName) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(aName));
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
    field(0, 0, ColName, edName);
    field(0, 1, ColSpecies, edSpecies);
    field(0, 2, ColSize, edSize);
    field(0, 3, ColQuality, edQuality);
    field(0, 4, ColPresentation, edPresentation);
    field(1, 0, ColVessel, edVessel);
    field(1, 1, ColAuction, edAuction);
    field(1, 2, ColLimit, edLimit);

    auto* amount = new QWidget(this);
    auto* amountRow = new QHBoxLayout(amount);
    amountRow->setContentsMargins(0, 0, 0, 0);
    cbAmountKind = new QComboBox(amount);
    cbAmountKind->setObjectName(QStringLiteral("cbAmountKind"));
    cbAmountKind->addItems({QString(), QString(), QString()});
    spBoxes = new QSpinBox(amount);
    spBoxes->setObjectName(QStringLiteral("spBoxes"));
    spBoxes->setRange(1, 9999);
    amountRow->addWidget(cbAmountKind, 1);
    amountRow->addWidget(spBoxes);
    connect(cbAmountKind, &QComboBox::currentIndexChanged, this, &TWatchRulesWindow::AmountKindChanged);
    field(1, 3, ColAmount, amount);
    field(1, 4, ColSubBuyer, edSubBuyer);
    column->addLayout(editor);

    auto* switches = new QHBoxLayout;
    chkActive = new QCheckBox(this);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    chkAutoBuy = new QCheckBox(this);
    chkAutoBuy->setObjectName(QStringLiteral("chkAutoBuy"));
    connect(chkAutoBuy, &QCheckBox::toggled, this, &TWatchRulesWindow::AutoBuyToggled);
    switches->addWidget(chkActive);
    switches->addWidget(chkAutoBuy);
    switches->addStretch(1);
    column->addLayout(switches);

    lblAutoBuyWarning = PlainText::NewLabel(this);
    lblAutoBuyWarning->setObjectName(QStringLiteral("lblAutoBuyWarning"));
    lblAutoBuyWarning->setWordWrap(true);
    column->addWidget(lblAutoBuyWarning);

    lblMessage = PlainText::NewLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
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
    btnClose = button("btnClose", &QDialog::accept);
    column->addLayout(buttons);
    resize(980, 520);
}

void TWatchRulesWindow::SwitchLanguage(int aLanguage)
{
    mLanguage = WatchLanguage::Normalised(aLanguage);
    ApplyTexts();
    FillList();
}

void TWatchRulesWindow::ApplyTexts()
{
    setWindowTitle(T(QT_TRANSLATE_NOOP("WatchRules", "Lots to watch")));
    lblTitle->setText(T(QT_TRANSLATE_NOOP("WatchRules", "Lots to watch")));
    QStringList headers;
    for (const char* caption : ColumnCaptions)
        headers.append(T(caption));
    tblRules->setHorizontalHeaderLabels(headers);
    for (QLabel* caption : mCaptions)
        caption->setText(T(ColumnCaptions[caption->property("caption").toInt()]));
    const QSignalBlocker blocker(cbAmountKind);
    cbAmountKind->setItemText(AmountNone, T(QT_TRANSLATE_NOOP("WatchRules", "none")));
    cbAmountKind->setItemText(AmountBoxes, T(QT_TRANSLATE_NOOP("WatchRules", "boxes")));
    cbAmountKind->setItemText(AmountWholeLot, T(QT_TRANSLATE_NOOP("WatchRules", "whole lot")));
    edSpecies->setPlaceholderText(T(QT_TRANSLATE_NOOP("WatchRules", "any")));
    for (QLineEdit* edit : {edSize, edQuality, edPresentation, edVessel, edAuction})
        edit->setPlaceholderText(edSpecies->placeholderText());
    chkActive->setText(T(QT_TRANSLATE_NOOP("WatchRules", "Rule on")));
    chkAutoBuy->setText(T(QT_TRANSLATE_NOOP("WatchRules", "Auto-buy at the limit")));
    lblAutoBuyWarning->setText(T(QT_TRANSLATE_NOOP(
        "WatchRules", "Auto-buy spends money: the program buys by itself, without a key press, at the first price "
                      "at or below the limit. Esc stops every auto-buy.")));
    btnNew->setText(T(QT_TRANSLATE_NOOP("WatchRules", "New")));
    btnSave->setText(T(QT_TRANSLATE_NOOP("WatchRules", "Save")));
    btnToggle->setText(T(QT_TRANSLATE_NOOP("WatchRules", "On / off")));
    btnDelete->setText(T(QT_TRANSLATE_NOOP("WatchRules", "Delete")));
    btnClose->setText(T(QT_TRANSLATE_NOOP("WatchRules", "Close")));
}

void TWatchRulesWindow::FillList()
{
    const QSignalBlocker blocker(tblRules);
    const QList<TWatchRule>& rules = mStore.Rules();
    tblRules->setRowCount(static_cast<int>(rules.size()));
    for (int row = 0; row < rules.size(); ++row) {
        const TWatchRule& rule = rules[row];
        QString amount;
        if (rule.Amount)
            amount = rule.Amount->Kind == TWatchAmount::TKind::WholeLot ? T(QT_TRANSLATE_NOOP("WatchRules", "whole lot"))
                                                                         : QString::number(rule.Amount->Boxes);
        const QString any = T(QT_TRANSLATE_NOOP("WatchRules", "any"));
        auto condition = [&any](const QString& aText) { return IsAnyCondition(aText) ? any : aText.trimmed(); };
        const QString cells[ColumnCount] = {
            rule.Active ? T(QT_TRANSLATE_NOOP("WatchRules", "on")) : T(QT_TRANSLATE_NOOP("WatchRules", "off")),
            rule.Name, condition(rule.Species), condition(rule.Size), condition(rule.Quality),
            condition(rule.Presentation), condition(rule.Vessel), condition(rule.Auction),
            rule.LimitPrice ? PriceText(*rule.LimitPrice) : QString(), amount,
            rule.SubBuyer ? QString::number(*rule.SubBuyer) : QString(),
            rule.AutoBuy ? QStringLiteral("AUTO") : QString()};
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column == ColAutoBuy && rule.AutoBuy)
                item->setForeground(Qt::red);
            if (!rule.Active || (column >= ColSpecies && column <= ColAuction && cells[column] == any))
                item->setForeground(Qt::gray);
            tblRules->setItem(row, column, item);
        }
    }
    tblRules->resizeColumnsToContents();
}

void TWatchRulesWindow::ShowMessage(const QString& aText, bool aError)
{
    lblMessage->setText(aText);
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
        tblRules->clearSelection();
    }
    mEditedRow = -1;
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
    spBoxes->setValue(rule.Amount ? std::max(1, rule.Amount->Boxes) : 1);
    AmountKindChanged();
    edSubBuyer->setText(rule.SubBuyer ? QString::number(*rule.SubBuyer) : QString());
    chkActive->setChecked(rule.Active);
    const QSignalBlocker blocker(chkAutoBuy);
    chkAutoBuy->setChecked(false);
    ShowMessage(QString(), false);
}

void TWatchRulesWindow::EditRule(int aRow)
{
    const QList<TWatchRule>& rules = mStore.Rules();
    if (aRow < 0 || aRow >= rules.size())
        return;
    EditNewRule(rules[aRow]);
    mEditedRow = aRow;
    {
        const QSignalBlocker blocker(tblRules);
        tblRules->selectRow(aRow);
    }
    // Already consented when it was switched on; showing it needs no new question.
    const QSignalBlocker blocker(chkAutoBuy);
    chkAutoBuy->setChecked(rules[aRow].AutoBuy);
}

void TWatchRulesWindow::AmountKindChanged()
{
    spBoxes->setEnabled(cbAmountKind->currentIndex() == AmountBoxes);
}

void TWatchRulesWindow::AutoBuyToggled(bool aOn)
{
    if (aOn && !AutoBuyConsent::Obtain(this, mLanguage)) {
        const QSignalBlocker blocker(chkAutoBuy);
        chkAutoBuy->setChecked(false);
    }
}

std::optional<TWatchRule> TWatchRulesWindow::EditedRule()
{
    TWatchRule rule;
    rule.Name = edName->text().trimmed();
    rule.Species = edSpecies->text().trimmed();
    rule.Size = edSize->text().trimmed();
    rule.Quality = edQuality->text().trimmed();
    rule.Presentation = edPresentation->text().trimmed();
    rule.Vessel = edVessel->text().trimmed();
    rule.Auction = edAuction->text().trimmed();
    if (rule.Name.isEmpty())
        rule.Name = ShortLotText({rule.Species, rule.Size, rule.Quality, {}, {}, {}, {}});
    if (rule.Name.isEmpty()) {
        ShowMessage(T(QT_TRANSLATE_NOOP("WatchRules", "Give the rule a name or a species.")), true);
        return std::nullopt;
    }
    if (!edLimit->text().trimmed().isEmpty()) {
        rule.LimitPrice = ParsePriceText(edLimit->text());
        if (!rule.LimitPrice) {
            ShowMessage(T(QT_TRANSLATE_NOOP("WatchRules", "The limit is no price per kilogram, e.g. 4.20.")), true);
            return std::nullopt;
        }
    }
    switch (cbAmountKind->currentIndex()) {
    case AmountBoxes: rule.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, spBoxes->value()}; break;
    case AmountWholeLot: rule.Amount = TWatchAmount{TWatchAmount::TKind::WholeLot, 0}; break;
    default: break;
    }
    if (const QString sub = edSubBuyer->text().trimmed(); !sub.isEmpty()) {
        bool ok = false;
        const int number = sub.toInt(&ok);
        if (!ok || number <= 0) {
            ShowMessage(T(QT_TRANSLATE_NOOP("WatchRules", "The sub-buyer is a number, or empty for the frame's.")), true);
            return std::nullopt;
        }
        rule.SubBuyer = number;
    }
    rule.Active = chkActive->isChecked();
    rule.AutoBuy = chkAutoBuy->isChecked();
    if (rule.AutoBuy && (rule.LimitPrice.value_or(0) <= 0 || !rule.Amount)) {
        ShowMessage(T(QT_TRANSLATE_NOOP("WatchRules", "Auto-buy needs a limit above 0 and an amount.")), true);
        return std::nullopt;
    }
    return rule;
}

bool TWatchRulesWindow::Store(const QList<TWatchRule>& aRules)
{
    try {
        mStore.Replace(aRules);
    } catch (const EFileError& error) {
        ShowMessage(T(QT_TRANSLATE_NOOP("WatchRules", "Rules not saved: %1")).arg(QString::fromLocal8Bit(error.what())),
                    true);
        FillList();
        return false;
    }
    FillList();
    return true;
}

bool TWatchRulesWindow::SaveClick()
{
    const std::optional<TWatchRule> rule = EditedRule();
    if (!rule)
        return false;
    QList<TWatchRule> rules = mStore.Rules();
    const bool added = mEditedRow < 0 || mEditedRow >= rules.size();
    if (added)
        rules.append(*rule);
    else
        rules[mEditedRow] = *rule;
    if (!Store(rules))
        return false;
    EditRule(added ? static_cast<int>(rules.size()) - 1 : mEditedRow);
    ShowMessage(T(QT_TRANSLATE_NOOP("WatchRules", "Saved.")), false);
    return true;
}

void TWatchRulesWindow::ToggleClick()
{
    QList<TWatchRule> rules = mStore.Rules();
    if (mEditedRow < 0 || mEditedRow >= rules.size())
        return;
    rules[mEditedRow].Active = !rules[mEditedRow].Active;
    const int row = mEditedRow;
    if (Store(rules))
        EditRule(row);
}

void TWatchRulesWindow::DeleteClick()
{
    QList<TWatchRule> rules = mStore.Rules();
    if (mEditedRow < 0 || mEditedRow >= rules.size())
        return;
    rules.removeAt(mEditedRow);
    if (Store(rules))
        NewClick();
}
