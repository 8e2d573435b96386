// The buyer's watch rules: a list of rules and an editor below it to add, change, switch on or
// off and delete them. Every change is written to the login's rule file before the list shows
// it; a change that could not be written is undone and said in red. Switching a rule's auto-buy
// on asks the buyer's consent once per run, with the warning that it spends money.
#pragma once

#include "watchrule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

class TWatchRuleStore;

class TWatchRulesWindow final : public QDialog
{
    Q_OBJECT

public:
    enum TColumn { ColActive, ColName, ColSpecies, ColSize, ColQuality, ColPresentation, ColVessel, ColAuction,
                   ColLimit, ColAmount, ColSubBuyer, ColAutoBuy, ColumnCount };

    // aStore must have a login (its rules are shown) and outlive the window.
    TWatchRulesWindow(TWatchRuleStore& aStore, int aLanguage, QWidget* aParent = nullptr);

    void SwitchLanguage(int aLanguage);

    // Starts a new rule in the editor, its fields taken from aRule (the frame's "watch lots like
    // this"); nothing is saved until the buyer saves.
    void EditNewRule(const TWatchRule& aRule);
    // Loads row aRow into the editor (the list's selection does the same).
    void EditRule(int aRow);
    // The editor's rule, or nullopt with the reason shown in the message line.
    std::optional<TWatchRule> EditedRule();

    // --- The window's operations ---
    void NewClick();
    // Adds the edited rule, or replaces the one being edited.
    bool SaveClick();
    void ToggleClick();
    void DeleteClick();

    int EditedRow() const { return mEditedRow; }
    QString Message() const { return lblMessage->text(); }

    // Controls, for tests.
    QLabel* lblTitle = nullptr;
    QTableWidget* tblRules = nullptr;
    QLineEdit* edName = nullptr;
    QLineEdit* edSpecies = nullptr;
    QLineEdit* edSize = nullptr;
    QLineEdit* edQuality = nullptr;
    QLineEdit* edPresentation = nullptr;
    QLineEdit* edVessel = nullptr;
    QLineEdit* edAuction = nullptr;
    QLineEdit* edLimit = nullptr;
    QComboBox* cbAmountKind = nullptr;
    QSpinBox* spBoxes = nullptr;
    QLineEdit* edSubBuyer = nullptr;
    QCheckBox* chkActive = nullptr;
    QCheckBox* chkAutoBuy = nullptr;
    QLabel* lblAutoBuyWarning = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnToggle = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;

    // Amount kinds in the order of the drop-down list.
    enum TAmountChoice { AmountNone, AmountBoxes, AmountWholeLot };

private:
    void BuildControls();
    void ApplyTexts();
    void FillList();
    void ShowMessage(const QString& aText, bool aError);
    // Writes aRules through the store; false (and the message shown) when that failed.
    bool Store(const QList<TWatchRule>& aRules);
    void AutoBuyToggled(bool aOn);
    void AmountKindChanged();
    QString T(const char* aSource) const;

    TWatchRuleStore& mStore;
    int mLanguage;
    int mEditedRow = -1; // -1: the editor holds a new rule
    QList<QLabel*> mCaptions;
};
