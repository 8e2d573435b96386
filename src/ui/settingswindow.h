// TfrmSettings: edits how many boxes each amount key F1..F10 buys, 1 to 9999. F11 (typed amount)
// and F12 (the entire lot) have fixed meanings and are only shown. Below the keys, what automatic
// buys may spend in one day: empty for no such budget. Then how many clocks the main window shows
// and, last, the language of the program, each choice named in its own language so that a buyer
// finds his own whatever the screen shows. Last, the team database a firm's desks share (a libpq
// connection text; never a password, which belongs in ~/.pgpass), in force from the next start.
#pragma once

#include "enginesettings.h"
#include "clockcommon.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TAmountSpinBox;

class TfrmSettings : public QDialog
{
    Q_OBJECT

public:
    static constexpr int EditableKeys = 10;

    explicit TfrmSettings(QWidget* aParent = nullptr);
    ~TfrmSettings() override;

    // Shows the window in aLanguage with that language chosen.
    void SetLanguage(int aLanguage);
    // The language chosen; a choice shows the window in it at once, and Save keeps it.
    int Language() const { return mLanguage; }
    void LoadAmountKeys(const TAmountKeys& aKeys);
    // The window's copy of the twelve keys; after Save it holds the edited values.
    const TAmountKeys& AmountKeys() const { return mAmountKeys; }

    // The daily auto-buy budget in hundredths; none: no budget. After Save it holds the edited one.
    void LoadDailyAutoBuyBudget(const std::optional<std::int64_t>& aBudget);
    const std::optional<std::int64_t>& DailyAutoBuyBudget() const { return mDailyAutoBuyBudget; }

    // "[TEAM] DATABASE": the team server's connection text; empty for no team. After Save it holds
    // the edited one, trimmed. A text holding a password (or one libpq cannot read) is refused.
    void LoadTeamDatabase(const QString& aDatabase);
    const QString& TeamDatabase() const { return mTeamDatabase; }
    QLineEdit* TeamDatabaseEdit() const { return edTeamDatabase; }
    // Why the team database was refused; empty while it is not.
    QString TeamDatabaseMessage() const;

    // How many clock frames the main window shows (1..4), and the most the screen has room for:
    // more are offered but cannot be chosen, unless in force already. After Save it holds the
    // chosen one.
    void LoadClockFrames(int aCount, int aMost = MaxClockFrames);
    int ClockFrames() const { return mClockFrames; }
    QComboBox* ClockFramesEdit() const { return cbClockFrames; }

    // The edit of key aNumber (1..10).
    TAmountSpinBox* KeyEdit(int aNumber) const { return mEdits[static_cast<std::size_t>(aNumber - 1)]; }
    QPushButton* SaveButton() const { return pnlSave; }
    QPushButton* CancelButton() const { return pnlCancel; }
    QLineEdit* DailyBudgetEdit() const { return edDailyBudget; }
    // The choice of aLanguage (LanguageIndex).
    QRadioButton* LanguageButton(int aLanguage) const;
    // Why the budget was refused; empty while it is not.
    QString BudgetMessage() const;

protected:
    void showEvent(QShowEvent* aEvent) override;

private:
    void BuildControls();
    // What a screen reader says for the window's controls, in its language.
    void NameControls();
    void pnlSaveClick();
    void ApplyLanguage();

    TAmountKeys mAmountKeys = DefaultAmountKeys;
    std::optional<std::int64_t> mDailyAutoBuyBudget;
    int mClockFrames = DefaultClockFrames;
    QString mTeamDatabase;
    int mLanguage = LanguageIndex::Portuguese;
    std::array<TAmountSpinBox*, EditableKeys> mEdits{};
    QLabel* pnlHeader = nullptr;
    std::array<QLabel*, 2> lblKey{};
    std::array<QLabel*, 2> lblNrOfBoxesBought{};
    QLabel* pnlOther = nullptr;
    QLabel* RzPanel1 = nullptr;
    QPushButton* pnlSave = nullptr;
    QPushButton* pnlCancel = nullptr;
    QLabel* lblDailyBudget = nullptr;
    QLineEdit* edDailyBudget = nullptr;
    QLabel* lblBudgetMessage = nullptr;
    QLabel* lblClockFrames = nullptr;
    QComboBox* cbClockFrames = nullptr;
    QLabel* lblLanguage = nullptr;
    QLabel* lblTeamDatabase = nullptr;
    QLineEdit* edTeamDatabase = nullptr;
    QLabel* lblTeamMessage = nullptr;
    std::array<QRadioButton*, 3> rbLanguages{}; // by LanguageIndex - 1
};
