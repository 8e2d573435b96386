// TClockFrame: one auction clock: the lot on offer and the next four, the price as the engine
// runs it down, the result of the sale, the sub-buyer buttons and, when the auction asks for it,
// a box for a typed amount. A clock tile dropped on the frame makes it show that clock; a click
// on the clock number makes that clock the one the function keys buy at.
#pragma once

#include "unCommon.h"

#include <QFrame>
#include <QString>

class QLabel;
class QMimeData;
class QSpinBox;
class QTableWidget;
class QTimer;
class TBuyerSelectionFrame;
class TClockCircle;

class TClockFrame : public QFrame, public IClockListener
{
    Q_OBJECT

public:
    static constexpr int NextLotColumns = 7;

    explicit TClockFrame(QWidget* aParent = nullptr);
    ~TClockFrame() override;

    // IClockListener
    void ClearDisplay() override;
    void AttachEngine(TCallbackInterfaceObject* aEngine) override;
    void DetachEngine() override;
    void Notify(int aCode, const QVariant& aValue) override;
    void ShowClockInfo(const TClockInfo& aInfo) override;
    void ClockStateChanged(int aClockNr, const QByteArray& aAuctionName, bool aActive) override;
    int GetClockNr() const override { return ClockNr; }
    void RequestAmount(int aTimeoutMs, int aMaxAmount) override;

    // Shows clock aClockNr (0: none), keeping the frame current if it was.
    void AssignClock(int aClockNr);
    bool IsCurrent() const { return mIsCurrent; }
    // Whether a drag carrying this data may be dropped here.
    bool AcceptsDrop(const QMimeData* aData) const;
    // The going-price line under the price: what the lot's kind of fish fetched today (empty: none).
    void SetMarketLine(const QString& aLine);

    // The parts a test or the main window looks at.
    TClockCircle* Circle() const { return jvCircle; }
    QLabel* BuyerNumber() const { return pnlBuyBuyerID; }
    QLabel* BuyerType() const { return pnlBuyBuyerType; }
    QLabel* BoxesBought() const { return pnlBuyBoxes; }
    QLabel* Price() const { return pnlBuyPrice; }
    QLabel* LotNumber() const { return pnlLotNumber; }
    QLabel* BoxesToSell() const { return pnlBoxesToSell; }
    QLabel* Weight() const { return pnlWeight; }
    QLabel* WeightTotal() const { return pnlWeightTotal; }
    QLabel* Vessel() const { return pnlVessel; }
    QLabel* Species() const { return pnlSpecie; }
    QLabel* Size() const { return pnlSize; }
    QLabel* Quality() const { return pnlQuality; }
    QLabel* Presentation() const { return pnlPresentation; }
    QTableWidget* NextLots() const { return lvNextLots; }
    TBuyerSelectionFrame* Buyers() const { return BuyerSelection; }
    QSpinBox* AmountEntry() const { return EdEnterAmount; }
    QTimer* AmountTimeOut() const { return EnterAmountTimeOut; }
    QLabel* MarketLine() const { return lblMarketLine; }

protected:
    void dragEnterEvent(QDragEnterEvent* aEvent) override;
    void dragMoveEvent(QDragMoveEvent* aEvent) override;
    void dropEvent(QDropEvent* aEvent) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void BuildControls();
    QLabel* AddCaption(const char* aName);
    QLabel* AddValue(const char* aName, Qt::Alignment aAlignment = Qt::AlignLeft | Qt::AlignVCenter);
    void ResetNextLots();
    void ShowNextLot(int aRow, const QString& aText);
    void ShowBuyerNumber(int aBuyerNr);
    void SetCurrent(bool aOn);
    void SwitchLanguage(int aLanguage);
    void lblClockNrClick();
    void SubmitTypedAmount();

    int ClockNr = 0;
    bool mIsCurrent = false;
    TCallbackInterfaceObject* Engine = nullptr;
    int mLanguage = LanguageIndex::Portuguese;

    TClockCircle* jvCircle = nullptr;
    QLabel* lblBuyerID = nullptr;
    QLabel* lblBuyBuyerType = nullptr;
    QLabel* lblBoxes = nullptr;
    QLabel* lblBuyPrice = nullptr;
    QLabel* lblLotNumber = nullptr;
    QLabel* lblBoxesToSell = nullptr;
    QLabel* lblWeight = nullptr;
    QLabel* lblWeightTotal = nullptr;
    QLabel* lblVessel = nullptr;
    QLabel* lblSpecie = nullptr;
    QLabel* lblSize = nullptr;
    QLabel* lblQuality = nullptr;
    QLabel* lblPresentation = nullptr;
    QLabel* pnlBuyBuyerID = nullptr;
    QLabel* pnlBuyBuyerType = nullptr;
    QLabel* pnlBuyBoxes = nullptr;
    QLabel* pnlBuyPrice = nullptr;
    QLabel* pnlLotNumber = nullptr;
    QLabel* pnlBoxesToSell = nullptr;
    QLabel* pnlWeight = nullptr;
    QLabel* pnlWeightTotal = nullptr;
    QLabel* pnlVessel = nullptr;
    QLabel* pnlSpecie = nullptr;
    QLabel* pnlSize = nullptr;
    QLabel* pnlQuality = nullptr;
    QLabel* pnlPresentation = nullptr;
    QTableWidget* lvNextLots = nullptr;
    TBuyerSelectionFrame* BuyerSelection = nullptr;
    QSpinBox* EdEnterAmount = nullptr;
    QTimer* EnterAmountTimeOut = nullptr;
    QLabel* lblMarketLine = nullptr;
};
