// TBuyerSelectionFrame: the row of buttons inside a clock frame with the buyer's number and the
// sub-buyers he may buy for. The chosen one is reported through OnSelect; a sub-buyer shown in
// parentheses is not allowed and cannot be chosen.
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
    void SetLanguage(int aLanguage);

    int ButtonCount() const { return static_cast<int>(mButtons.size()); }
    // Button aNumber, counted from 1.
    QPushButton* Button(int aNumber) const { return mButtons.at(aNumber - 1); }
    int SelectedButton() const { return mSelectedButton; }
    int HighestButton() const { return mHighestButton; }

private:
    void FillButton(int aNumber, const QString& aText);
    void SelectButton(int aNumber);
    void GiveNormalLook(QPushButton* aButton);
    static bool IsRefused(const QPushButton* aButton);
    // Steps from the selection in aDirection (+1 or -1) to the next button that is not refused.
    void SelectStepping(int aDirection);

    QLabel* pnlBuyer = nullptr;
    QList<QPushButton*> mButtons;
    int mHighestButton = 0;
    int mSelectedButton = 0;
    TSelectCallback mOnSelect;
};
