// TBuyerSelectionFrame: the row of buttons inside a clock frame with the buyer's number and the
// sub-buyers he may buy for. The chosen one is reported through OnSelect, and so is 0 when none
// is chosen any more; a sub-buyer shown in parentheses is not allowed and cannot be chosen. The
// number the buyer chose himself is chosen again whenever a new list holds it, so a list that is
// announced anew (after a reconnect, one number at a time) gets his choice back.
#pragma once

#include <QFrame>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

class TBuyerSelectionFrame : public QFrame
{
    Q_OBJECT

public:
    static constexpr int MaxButtons = 8;
    using TSelectCallback = std::function<void(TBuyerSelectionFrame* aSender, int aSubNr)>;

    explicit TBuyerSelectionFrame(QWidget* aParent = nullptr);
    ~TBuyerSelectionFrame() override;

    void CreateButtons(int aCount, int aButtonWidth);
    void DestroyButtons();
    void SetOnSelect(TSelectCallback aCallback) { mOnSelect = std::move(aCallback); }
    // "buyer|sub|(refused sub)|..." fills the buttons in order; an empty text hides them all.
    void SetSubnumbers(const QString& aText);
    void SelectNext();
    void SelectPrevious();
    // Chooses nothing and forgets the buyer's own choice (another buyer logged in).
    void Forget();
    // The number the buyer chose himself; 0 when he chose none.
    int WantedNumber() const { return mWantedNumber; }
    void SetLanguage(int aLanguage);

    int ButtonCount() const { return static_cast<int>(mButtons.size()); }
    // Button aNumber, counted from 1.
    QPushButton* Button(int aNumber) const { return mButtons.at(aNumber - 1); }
    int SelectedButton() const { return mSelectedButton; }
    int HighestButton() const { return mHighestButton; }

private:
    void FillButton(int aNumber, const QString& aText);
    // aByBuyer: the buyer chose it, so it is the number to come back to.
    void SelectButton(int aNumber, bool aByBuyer = false);
    // The button showing aSubNr that may be chosen; 0 when there is none.
    int ButtonOf(int aSubNr) const;
    void GiveNormalLook(QPushButton* aButton);
    // What a screen reader says for a button: the buyer's number and whether he may buy.
    void NameButton(QPushButton* aButton) const;
    static bool IsRefused(const QPushButton* aButton);
    // Steps from the selection in aDirection (+1 or -1) to the next button that is not refused.
    void SelectStepping(int aDirection);

    QLabel* pnlBuyer = nullptr;
    QList<QPushButton*> mButtons;
    int mHighestButton = 0;
    int mSelectedButton = 0;
    int mWantedNumber = 0;
    int mLanguage = 0;
    TSelectCallback mOnSelect;
};
