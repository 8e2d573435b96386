// The buyer's watch rules: a list of rules and an editor below it to add, change, switch on or
// off and delete them. Every change is written to the login's rule file before the list shows
// it; a change that could not be written is undone and said in red. Switching a rule's auto-buy
// on asks the buyer's consent once per run, with the warning that it spends money. Each rule's
// order shows what it asked, what has been bought against it, what remains and what it cost; the
// selected rule lists today's automatic buys of its order. On a team desk the firm's orders follow
// the login's rules, marked as the firm's and read only but for their auto-buy, which is this
// login's own consent, kept on this desk.
#pragma once

#include "watchrule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

class TColumnFitter;
class TOrderBook;
class TWatchRuleStore;

class TWatchRulesWindow final : public QDialog
{
    Q_OBJECT

public:
    enum TColumn { ColActive, ColName, ColSpecies, ColSize, ColQuality, ColPresentation, ColVessel, ColAuction,
                   ColLimit, ColPerLot, ColSubBuyer, ColAutoBuy, ColOrdered, ColPeriod, ColBought,
                   ColRemaining, ColSpent, ColAverage, ColumnCount };
    enum TAutoBuyColumn { BuyColTime, BuyColClock, BuyColLot, BuyColBoxes, BuyColPrice, BuyColumnCount };

    // aStore must have a login (its rules are shown) and outlive the window. aBook, when given,
    // holds what each order has been given (its day is the window's today); it must outlive the
    // window too.
    TWatchRulesWindow(TWatchRuleStore& aStore, int aLanguage, const TOrderBook* aBook = nullptr,
                      QWidget* aParent = nullptr);

    void SwitchLanguage(int aLanguage);
    // The window's size on a screen with aAvailable room: every column readable at 1280 x 1024,
    // smaller screens get what fits (the list then scrolls).
    static QSize DefaultSize(const QSize& aAvailable);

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
    // The day a new order until a date starts counting from, and against which orders end.
    const QDate& Today() const { return mToday; }
    // Shows the book's progress again (after purchases came in).
    void Refresh();
    // The firm's orders from the team server, listed after the login's rules.
    void SetSharedOrders(const QList<TWatchRule>& aOrders);
    // Row aRow holds one of the firm's orders.
    bool IsSharedRow(int aRow) const;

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
    QComboBox* cbUnit = nullptr;
    QLineEdit* edTotal = nullptr;
    QComboBox* cbAmountKind = nullptr; // the cap per lot
    QSpinBox* spBoxes = nullptr;
    QComboBox* cbPeriod = nullptr;
    QDateEdit* dtUntil = nullptr;
    QLineEdit* edBudget = nullptr;
    QCheckBox* chkLastBoxMayPass = nullptr;
    QLineEdit* edSubBuyer = nullptr;
    QCheckBox* chkActive = nullptr;
    QCheckBox* chkAutoBuy = nullptr;
    QLabel* lblAutoBuyWarning = nullptr;
    QLabel* lblAutoBuys = nullptr; // today's automatic buys of the selected order, or that there were none
    QTableWidget* tblAutoBuys = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnToggle = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnClose = nullptr;

    // Caps per lot in the order of the drop-down list.
    enum TAmountChoice { AmountNone, AmountBoxes, AmountWholeLot };
    // Order units in the order of the drop-down list; none: the rule only watches.
    enum TUnitChoice { UnitNone, UnitBoxes, UnitKilograms, UnitLots };
    enum TPeriodChoice { PeriodToday, PeriodUntil };

private:
    void BuildControls();
    void ApplyTexts();
    // What a screen reader says for the window's controls, in its language.
    void NameControls();
    void FillList();
    void ShowAutoBuys();
    void OrderChanged();
    void ShowMessage(const QString& aText, bool aError);
    // Writes aRules through the store; false (and the message shown) when that failed.
    bool Store(const QList<TWatchRule>& aRules);
    void AutoBuyToggled(bool aOn);
    // The login's rules, then the firm's orders with this login's auto-buy on them.
    QList<TWatchRule> ListedRules() const;
    // A firm's order in the editor: only its auto-buy may change.
    void SetEditorReadOnly(bool aReadOnly);
    void StoreSharedAutoBuy(bool aOn);
    void AmountKindChanged();
    QString T(const char* aSource) const;

    TWatchRuleStore& mStore;
    const TOrderBook* mBook;
    QList<TWatchRule> mShared;
    int mLanguage;
    QDate mToday;
    int mEditedRow = -1; // -1: the editor holds a new rule
    // The order the editor was loaded with: its first day is kept while it stays an order until a date.
    std::optional<TWatchOrder> mLoadedOrder;
    QList<QLabel*> mCaptions;
    // Fits the list's columns to its place whenever that changes.
    TColumnFitter* mFitter = nullptr;
};
