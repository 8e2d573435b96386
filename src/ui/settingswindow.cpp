/*
 * Builds and runs a frameless settings dialog for the amount keys, the daily auto-buy budget, the
 * clock count, the language and the team database text. BuildControls creates every widget once,
 * and the constructor then fills in the texts through SetLanguage. The Load methods copy stored
 * values into both the m fields and the widgets. pnlSaveClick checks the budget and then the team
 * text, and only when both pass copies every widget back into the m fields and accepts. Cancel
 * rejects and leaves the m fields as they were loaded, so callers read the getters only after an
 * accepted dialog.
 */
#include "settingswindow.h"

#include "accessiblenames.h"
#include "amountspinbox.h"
#include "creditamount.h"
#include "plaintext.h"
#include "teamsetting.h"
#include "uilanguage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Translation context for every visible text, matching the QT_TRANSLATE_NOOP context of the
// language names so that they are found in the same table.
constexpr char SettingsContext[] = "TfrmSettings";
constexpr QSize SettingsSize{757, 600};
// Shared height of the key names, spin boxes, fixed panels, budget edit, team edit and combo box,
// so that the rows line up.
constexpr int SettingsRowHeight = 34;

// The choices in the order of the login window, each in its own language in every table.
struct TLanguageChoice
{
    // A LanguageIndex value, used both as the button's id in the group and, minus one, as its
    // index into rbLanguages, so it must lie in 1..3.
    int Language;
    const char* Name;
    const char* ObjectName;
};
// The array order is the left-to-right order of the radio buttons.
constexpr std::array<TLanguageChoice, 3> LanguageChoices = {{
    {LanguageIndex::Portuguese, QT_TRANSLATE_NOOP("TfrmSettings", "PORTUGUÊS"), "rbPortuguese"},
    {LanguageIndex::English, QT_TRANSLATE_NOOP("TfrmSettings", "ENGLISH"), "rbEnglish"},
    {LanguageIndex::Dutch, QT_TRANSLATE_NOOP("TfrmSettings", "NEDERLANDS"), "rbDutch"},
}};

// Makes the "F<n>" caption for one key row, tagged with role keyName in the same way as the two
// fixed panels are tagged fixedAmount.
QLabel* KeyName(QWidget* aParent, int aNumber)
{
    auto* label = PlainText::NewLabel(aParent);
    label->setText(QStringLiteral("F%1").arg(aNumber));
    label->setObjectName(QStringLiteral("pnlF%1").arg(aNumber));
    label->setProperty("role", QStringLiteral("keyName"));
    label->setFixedSize(70, SettingsRowHeight);
    return label;
}

} // namespace

// Qt::FramelessWindowHint drops the title bar; the 3-pixel outer margin in BuildControls frames
// pnlInner inside the dialog.
TfrmSettings::TfrmSettings(QWidget* aParent) : QDialog(aParent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TfrmSettings"));
    setFixedSize(SettingsSize);
    BuildControls();
    // Until LoadAmountKeys is called, each edit shows its own key number, so F4 starts at 4.
    for (int key = 1; key <= EditableKeys; ++key)
        KeyEdit(key)->setValue(key);
    // This must come after BuildControls, because ApplyLanguage sets texts on the widgets it
    // creates and would otherwise dereference null pointers.
    SetLanguage(LanguageIndex::Portuguese);
}

TfrmSettings::~TfrmSettings() = default;

void TfrmSettings::BuildControls()
{
    auto* inner = new QFrame(this);
    inner->setObjectName(QStringLiteral("pnlInner"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    outer->addWidget(inner);

    pnlHeader = PlainText::NewLabel(inner);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    pnlHeader->setAlignment(Qt::AlignCenter);

    auto* keys = new QGridLayout;
    keys->setHorizontalSpacing(10);
    keys->setVerticalSpacing(6);
    // Side 0 puts its heading pair in columns 0 and 1, and side 1 in columns 3 and 4; column 2
    // stays empty as the gap between them.
    for (int side = 0; side < 2; ++side) {
        lblKey[static_cast<std::size_t>(side)] = PlainText::NewLabel(inner);
        lblKey[static_cast<std::size_t>(side)]->setObjectName(QStringLiteral("lblKey%1").arg(side + 1));
        lblNrOfBoxesBought[static_cast<std::size_t>(side)] = PlainText::NewLabel(inner);
        lblNrOfBoxesBought[static_cast<std::size_t>(side)]->setObjectName(
            QStringLiteral("lblNrOfBoxesBought%1").arg(side + 1));
        keys->addWidget(lblKey[static_cast<std::size_t>(side)], 0, side * 3, Qt::AlignCenter);
        keys->addWidget(lblNrOfBoxesBought[static_cast<std::size_t>(side)], 0, side * 3 + 1, Qt::AlignCenter);
    }
    keys->setColumnMinimumWidth(2, 40);
    for (int key = 1; key <= EditableKeys; ++key) {
        // F1..F6 fill rows 1..6 on the left and F7..F10 fill rows 1..4 on the right. For example,
        // key 8 gives side 1 and row 2, so it lands in columns 3 and 4 of row 2.
        const int side = key <= 6 ? 0 : 1;
        const int row = side == 0 ? key : key - 6;
        auto* edit = new TAmountSpinBox(inner);
        edit->setObjectName(QStringLiteral("rneF%1").arg(key));
        // The tag is later used as Tag() - 1 to index mAmountKeys, so edits 1..10 map to the first
        // ten of the twelve entries; F11 and F12 are never written from an edit.
        edit->SetTag(key);
        // A key buys a number of boxes: less than one box would be refused by the auction or
        // read as one of the fixed meanings of F11 and F12.
        edit->setRange(MinAmountKeyBoxes, MaxAmountKeyBoxes);
        edit->setFixedHeight(SettingsRowHeight);
        // KeyEdit relies on this index of key - 1.
        mEdits[static_cast<std::size_t>(key - 1)] = edit;
        keys->addWidget(KeyName(inner, key), row, side * 3);
        keys->addWidget(edit, row, side * 3 + 1);
    }
    pnlOther = PlainText::NewLabel(inner);
    pnlOther->setObjectName(QStringLiteral("pnlOther"));
    RzPanel1 = PlainText::NewLabel(inner);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    for (QLabel* fixed : {pnlOther, RzPanel1}) {
        fixed->setProperty("role", QStringLiteral("fixedAmount"));
        fixed->setFixedHeight(SettingsRowHeight);
    }
    // F11 and F12 take rows 5 and 6 under F7..F10, so both sides end at row 6.
    keys->addWidget(KeyName(inner, 11), 5, 3);
    keys->addWidget(pnlOther, 5, 4);
    keys->addWidget(KeyName(inner, 12), 6, 3);
    keys->addWidget(RzPanel1, 6, 4);

    pnlSave = new QPushButton(inner);
    pnlSave->setObjectName(QStringLiteral("pnlSave"));
    pnlCancel = new QPushButton(inner);
    pnlCancel->setObjectName(QStringLiteral("pnlCancel"));
    for (QPushButton* button : {pnlSave, pnlCancel}) {
        button->setFixedSize(140, 38);
        // Without autoDefault, Enter typed in an edit finds no button to press, so it neither
        // saves nor cancels.
        button->setAutoDefault(false);
    }
    connect(pnlSave, &QPushButton::clicked, this, &TfrmSettings::pnlSaveClick);
    // Cancel goes straight to reject, so none of the m fields change.
    connect(pnlCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The daily auto-buy budget, typed as money like the limits; a refusal says why under it.
    lblDailyBudget = PlainText::NewLabel(inner);
    lblDailyBudget->setObjectName(QStringLiteral("lblDailyBudget"));
    edDailyBudget = new QLineEdit(inner);
    edDailyBudget->setObjectName(QStringLiteral("edDailyBudget"));
    edDailyBudget->setMaxLength(13);
    edDailyBudget->setAlignment(Qt::AlignCenter);
    edDailyBudget->setFixedSize(160, SettingsRowHeight);
    auto* budget = new QHBoxLayout;
    budget->addWidget(lblDailyBudget);
    budget->addSpacing(10);
    budget->addWidget(edDailyBudget);
    budget->addStretch(1);
    lblBudgetMessage = PlainText::NewLabel(inner);
    lblBudgetMessage->setObjectName(QStringLiteral("lblBudgetMessage"));
    // This local style sheet overrides the application's sheet for the refusal text only.
    lblBudgetMessage->setStyleSheet(QStringLiteral("color: red; font-size: 12px;"));
    lblBudgetMessage->setWordWrap(true);
    // textEdited fires only on typing and not on setText, so a refusal disappears as soon as the
    // user changes the text; the Load methods therefore clear the message themselves.
    connect(edDailyBudget, &QLineEdit::textEdited, lblBudgetMessage, &QLabel::clear);

    // How many clock frames the main window shows.
    lblClockFrames = PlainText::NewLabel(inner);
    lblClockFrames->setObjectName(QStringLiteral("lblClockFrames"));
    cbClockFrames = new QComboBox(inner);
    cbClockFrames->setObjectName(QStringLiteral("cbClockFrames"));
    lblClockFrames->setBuddy(cbClockFrames); // a screen reader names a combo box after its label
    // Row index is count - 1 and the item data is the count itself, which Save reads back through
    // currentData.
    for (int count = 1; count <= MaxClockFrames; ++count)
        cbClockFrames->addItem(QString::number(count), count);
    cbClockFrames->setFixedSize(80, SettingsRowHeight);
    cbClockFrames->setCurrentIndex(DefaultClockFrames - 1);
    auto* frames = new QHBoxLayout;
    frames->addWidget(lblClockFrames);
    frames->addSpacing(10);
    frames->addWidget(cbClockFrames);
    frames->addStretch(1);
    lblLanguage = PlainText::NewLabel(inner);
    lblLanguage->setObjectName(QStringLiteral("lblLanguage"));
    auto* languages = new QHBoxLayout;
    languages->addWidget(lblLanguage);
    languages->addSpacing(10);
    // A QButtonGroup is exclusive by default, and using the LanguageIndex as the id lets idClicked
    // hand over the language directly.
    auto* languageGroup = new QButtonGroup(this);
    for (const TLanguageChoice& choice : LanguageChoices) {
        auto* button = new QRadioButton(inner);
        button->setObjectName(QString::fromLatin1(choice.ObjectName));
        rbLanguages[static_cast<std::size_t>(choice.Language - 1)] = button;
        languageGroup->addButton(button, choice.Language);
        languages->addWidget(button);
    }
    languages->addStretch(1);
    // The language changes, and the window is redrawn in it, at the click rather than at Save.
    // Cancel does not undo it.
    connect(languageGroup, &QButtonGroup::idClicked, this, [this](int aLanguage) {
        mLanguage = aLanguage;
        ApplyLanguage();
    });

    // The team server a firm's desks share; the text only, the password stays in ~/.pgpass.
    lblTeamDatabase = PlainText::NewLabel(inner);
    lblTeamDatabase->setObjectName(QStringLiteral("lblTeamDatabase"));
    edTeamDatabase = new QLineEdit(inner);
    edTeamDatabase->setObjectName(QStringLiteral("edTeamDatabase"));
    edTeamDatabase->setMaxLength(400);
    edTeamDatabase->setFixedHeight(SettingsRowHeight);
    lblTeamDatabase->setBuddy(edTeamDatabase);
    auto* team = new QHBoxLayout;
    team->addWidget(lblTeamDatabase);
    team->addSpacing(10);
    team->addWidget(edTeamDatabase, 1);
    lblTeamMessage = PlainText::NewLabel(inner);
    lblTeamMessage->setObjectName(QStringLiteral("lblTeamMessage"));
    lblTeamMessage->setStyleSheet(QStringLiteral("color: red; font-size: 12px;"));
    lblTeamMessage->setWordWrap(true);
    connect(edTeamDatabase, &QLineEdit::textEdited, lblTeamMessage, &QLabel::clear);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pnlSave);
    buttons->addWidget(pnlCancel);

    // The order of the adds below is the top-to-bottom order of the window.
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(20, 14, 20, 16);
    column->addWidget(pnlHeader);
    column->addSpacing(14);
    column->addLayout(keys);
    column->addSpacing(12);
    column->addLayout(budget);
    column->addWidget(lblBudgetMessage);
    column->addLayout(frames);
    column->addSpacing(6);
    column->addLayout(languages);
    column->addSpacing(6);
    column->addLayout(team);
    column->addWidget(lblTeamMessage);
    // The stretch pushes the Save and Cancel row to the bottom edge.
    column->addStretch(1);
    column->addLayout(buttons);
}

void TfrmSettings::showEvent(QShowEvent* aEvent)
{
    QDialog::showEvent(aEvent);
    // Every time the window opens, focus starts on Cancel rather than on the first key edit.
    pnlCancel->setFocus();
}

void TfrmSettings::LoadAmountKeys(const TAmountKeys& aKeys)
{
    // A stored value out of range shows, and is saved, as that key's default.
    mAmountKeys = ValidAmountKeys(aKeys);
    // Each edit takes the entry of its own tag; entries 11 and 12 stay in mAmountKeys as
    // validated, with no edit of their own.
    for (TAmountSpinBox* edit : mEdits)
        edit->setValue(mAmountKeys[static_cast<std::size_t>(edit->Tag() - 1)]);
}

void TfrmSettings::LoadDailyAutoBuyBudget(const std::optional<std::int64_t>& aBudget)
{
    mDailyAutoBuyBudget = aBudget;
    // No budget shows as empty text, which lets the "NONE" placeholder appear.
    edDailyBudget->setText(aBudget ? QString::fromLatin1(FormatCreditCents(*aBudget)) : QString());
    lblBudgetMessage->clear();
}

void TfrmSettings::LoadClockFrames(int aCount, int aMost)
{
    // For example, a stored 0 becomes 1, and anything above MaxClockFrames becomes MaxClockFrames.
    mClockFrames = std::clamp(aCount, 1, MaxClockFrames);
    // The count in force stays a choice even where it does not fit (a hand-edited file).
    aMost = std::clamp(std::max(aMost, mClockFrames), 1, MaxClockFrames);
    // A QComboBox's default model is a QStandardItemModel, and a disabled item there cannot be
    // chosen.
    auto* items = qobject_cast<QStandardItemModel*>(cbClockFrames->model());
    for (int row = 0; row < cbClockFrames->count(); ++row)
        items->item(row)->setEnabled(row < aMost);
    cbClockFrames->setCurrentIndex(mClockFrames - 1);
}

void TfrmSettings::LoadTeamDatabase(const QString& aDatabase)
{
    // Trimmed here as at Save, so that the loaded value and a saved one compare alike.
    mTeamDatabase = aDatabase.trimmed();
    edTeamDatabase->setText(mTeamDatabase);
    lblTeamMessage->clear();
}

QString TfrmSettings::TeamDatabaseMessage() const
{
    // This is read back from the label, which Load, a language change and typing all clear, so it
    // is empty unless the last Save was refused.
    return lblTeamMessage->text();
}

QString TfrmSettings::BudgetMessage() const
{
    return lblBudgetMessage->text();
}

void TfrmSettings::pnlSaveClick()
{
    // The budget first: a refused one keeps the window open with nothing taken over.
    std::optional<std::int64_t> budget;
    // Empty text leaves budget empty, which means no budget.
    if (const QString typed = edDailyBudget->text().trimmed(); !typed.isEmpty()) {
        // A 0 is a budget too: no automatic buy today.
        budget = ParseTypedCents(typed.toLatin1());
        if (!budget) {
            lblBudgetMessage->setText(UiLanguage::Text(
                mLanguage, SettingsContext, "THE BUDGET IS AN AMOUNT, E.G. 800.00, OR EMPTY FOR NONE"));
            edDailyBudget->setFocus();
            // The whole text is selected so that the next typing replaces it.
            edDailyBudget->selectAll();
            return;
        }
    }
    // The team text next, read as libpq reads it: one with a password is refused, and the
    // setting's own reason (which never repeats the text's values) says why.
    const QString team = edTeamDatabase->text().trimmed();
    // The text is parsed as UTF-8, and any non-empty Error refuses it; the reason is inserted into
    // the translated sentence.
    if (const TTeamSetting setting = TTeamSetting::Parse(team.toUtf8()); !setting.Error().isEmpty()) {
        lblTeamMessage->setText(
            UiLanguage::Text(mLanguage, SettingsContext, "THE TEAM DATABASE IS REFUSED: %1").arg(setting.Error()));
        edTeamDatabase->setFocus();
        return;
    }
    // Fields change only past both checks, so a refused Save leaves every m field as it was
    // loaded.
    mDailyAutoBuyBudget = budget;
    mTeamDatabase = team;
    mClockFrames = cbClockFrames->currentData().toInt();
    for (TAmountSpinBox* edit : mEdits) {
        // interpretText commits text still being typed in a spin box, so a value entered without
        // leaving the box is not lost.
        edit->interpretText();
        mAmountKeys[static_cast<std::size_t>(edit->Tag() - 1)] = edit->value();
    }
    // This validates again so that all twelve entries keep the range rule after an edit.
    mAmountKeys = ValidAmountKeys(mAmountKeys);
    accept();
}

QRadioButton* TfrmSettings::LanguageButton(int aLanguage) const
{
    // The number is passed through UiLanguage::Normalised and then indexes the three buttons by
    // LanguageIndex - 1.
    return rbLanguages[static_cast<std::size_t>(UiLanguage::Normalised(aLanguage) - 1)];
}

void TfrmSettings::SetLanguage(int aLanguage)
{
    // setChecked does not emit idClicked, so ApplyLanguage is called here explicitly.
    mLanguage = UiLanguage::Normalised(aLanguage);
    LanguageButton(mLanguage)->setChecked(true);
    ApplyLanguage();
}

void TfrmSettings::ApplyLanguage()
{
    const int language = mLanguage;
    // The language is copied into the lambda; each call looks its source text up in the current
    // language.
    auto text = [language](const char* aSource) { return UiLanguage::Text(language, SettingsContext, aSource); };
    pnlHeader->setText(text("CONFIGURATION OF AMOUNT KEYS"));
    for (QLabel* label : lblKey)
        label->setText(text("KEY"));
    for (QLabel* label : lblNrOfBoxesBought)
        label->setText(text("# BOXES BOUGHT"));
    pnlOther->setText(text("MANUAL"));
    RzPanel1->setText(text("ENTIRE LOT"));
    pnlSave->setText(text("SAVE"));
    pnlCancel->setText(text("CANCEL"));
    lblDailyBudget->setText(text("DAILY AUTO-BUY BUDGET"));
    edDailyBudget->setPlaceholderText(text("NONE"));
    // Switching language drops any refusal shown, since it was written in the old language.
    lblBudgetMessage->clear();
    lblClockFrames->setText(text("CLOCKS ON SCREEN"));
    lblLanguage->setText(text("LANGUAGE"));
    lblTeamDatabase->setText(text("TEAM DATABASE"));
    edTeamDatabase->setPlaceholderText(text("NONE: THIS DESK WORKS ALONE"));
    lblTeamMessage->clear();
    // Each button's Name goes through the same lookup, so every table keeps each language named in
    // itself.
    for (const TLanguageChoice& choice : LanguageChoices)
        LanguageButton(choice.Language)->setText(text(choice.Name));
    // This runs last so that the screen-reader names follow the new language too.
    NameControls();
}

void TfrmSettings::NameControls()
{
    // This uses its own context, separate from the visible texts, and reads mLanguage at each
    // call.
    const auto text = [this](const char* aSource) { return UiLanguage::Text(mLanguage, "TfrmSettingsAccessible", aSource); };
    for (TAmountSpinBox* edit : mEdits) {
        // For example, tag 3 gives "Key F3" and "The number of boxes the key F3 buys".
        const QString key = QStringLiteral("F%1").arg(edit->Tag());
        AccessibleNames::Set(edit, text(QT_TRANSLATE_NOOP("TfrmSettingsAccessible", "Key %1")).arg(key),
                             text(QT_TRANSLATE_NOOP("TfrmSettingsAccessible", "The number of boxes the key %1 buys")).arg(key));
    }
    // The lookup function is passed along so that each entry's strings are translated into the
    // current language.
    AccessibleNames::Apply(
        text, {
                  {edDailyBudget, nullptr, QT_TRANSLATE_NOOP("TfrmSettingsAccessible", "Daily auto-buy budget"),
                   QT_TRANSLATE_NOOP("TfrmSettingsAccessible", "The most auto-buy may spend in one day; empty: no budget")},
                  {edTeamDatabase, nullptr, QT_TRANSLATE_NOOP("TfrmSettingsAccessible", "Team database"),
                   QT_TRANSLATE_NOOP("TfrmSettingsAccessible",
                                     "The firm's team server shared by its desks, as a service name or host, port, "
                                     "database and user; the password only in the .pgpass file; empty: no team; "
                                     "in force from the next start")},
                  {cbClockFrames, nullptr, nullptr,
                   QT_TRANSLATE_NOOP("TfrmSettingsAccessible", "How many clock frames the main window shows")},
                  {LanguageButton(LanguageIndex::Portuguese), nullptr, nullptr,
                   QT_TRANSLATE_NOOP("TfrmSettingsAccessible", "Shows the program in Portuguese")},
                  {LanguageButton(LanguageIndex::English), nullptr, nullptr,
                   QT_TRANSLATE_NOOP("TfrmSettingsAccessible", "Shows the program in English")},
                  {LanguageButton(LanguageIndex::Dutch), nullptr, nullptr,
                   QT_TRANSLATE_NOOP("TfrmSettingsAccessible", "Shows the program in Dutch")},
                  {pnlSave, nullptr, nullptr, QT_TRANSLATE_NOOP("TfrmSettingsAccessible", "Keeps the settings and closes the window")},
                  {pnlCancel, nullptr, nullptr, QT_TRANSLATE_NOOP("TfrmSettingsAccessible", "Closes the window without keeping the changes")},
              });
}
