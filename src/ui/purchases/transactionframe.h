// The purchases frame at the bottom of the main window: the buyer's purchases since the program
// started, newest on top, and his available credit. It listens to the engine: notification 21
// brings a purchase line, 33 the credit, 25 the language. Its history button is only announced
// (TransactionOverviewClicked); the main window decides whether the history opens.
#pragma once

#include "purchaselistview.h"
#include "clockcommon.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVariant>

class TTransactionFrame final : public QFrame, public IClockListener
{
    Q_OBJECT

public:
    // The list always holds this many rows once the engine has attached the frame.
    static constexpr int RowCapacity = 999;

    // The height it was drawn at: a heading and the last purchases. It gives way to the clock
    // frames of a smaller window, down to its layout's minimum.
    static constexpr QSize DrawnSize{914, 162};

    explicit TTransactionFrame(QWidget* aParent = nullptr);

    QSize sizeHint() const override { return DrawnSize; }

    // --- IClockListener ---
    void ClearDisplay() override;
    void AttachEngine(TCallbackInterfaceObject* aEngine) override;
    void DetachEngine() override {}
    void Notify(int aCode, const QVariant& aValue) override;
    void ShowClockInfo(const TClockInfo& /*aInfo*/) override {}
    void ClockStateChanged(int /*aClockNr*/, const QByteArray& /*aAuctionName*/, bool /*aActive*/) override {}
    int GetClockNr() const override { return 0; } // no clock: clock notifications never come here
    void RequestAmount(int /*aTimeoutMs*/, int /*aMaxAmount*/) override {}

    int Language() const { return mLanguage; }

    // Controls, for the main window and for tests.
    TPurchaseListView* lvTransactions = nullptr;
    TPurchaseHeadings* Headings = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* LblCreditInfo = nullptr;
    QPushButton* PnlTransactionOverview = nullptr;
    QPushButton* PnlMarket = nullptr;

signals:
    void TransactionOverviewClicked();
    void MarketClicked();

private:
    void ResetList();
    // What a screen reader says for the buttons and the list, in the frame's language.
    void NameControls();
    void ShowPurchase(const QVariant& aLine);
    void ShowCredit(const QVariant& aValue);
    void SetLanguage(int aLanguage);
    void ShowCreditLine();

    int mLanguage = LanguageIndex::Portuguese;
    // The last credit notification's amount and colour; kept so a language switch shows it again.
    bool mHasCredit = false;
    QString mCreditAmount;
    QColor mCreditColour;
};

// A colour code of notification 33 (blue in the high byte, red in the low) as a colour.
QColor CreditLineColour(int aColourCode);
