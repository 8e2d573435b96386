// TClockFrame: one auction clock: the lot on offer and the next four, the price as the engine
// runs it down, the result of the sale, the sub-buyer buttons and, when the auction asks for it,
// a box for a typed amount. A clock tile dropped on the frame makes it show that clock; a click
// on the clock number makes that clock the one the function keys buy at. A notice across the
// frame says for a few seconds why a buy key sent nothing, that a buy was not confirmed, or that
// the lot went on without the buyer. The frame remembers its clock, whether it was current and
// the chosen buyer number, and takes them up again when the same buyer is logged in again.
// Before a buy key is pressed it warns when the whole lot at the price on screen would cost more
// than the available credit the auction reported: the buy still goes out, the buyer decides.
#pragma once

#include "buyfeedback.h"
#include "clockcommon.h"
#include "lotpanel.h"
#include "nextlotstable.h"
#include "pricebox.h"

#include <QFrame>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMimeData;
class QSpinBox;
class QTableWidget;
class QTimer;
class TAmountEntry;
class TBuyerSelectionFrame;
class TClockCircle;
class TFrameNotice;

class TClockFrame : public QFrame, public IClockListener
{
    Q_OBJECT

public:
    static constexpr int NextLotColumns = TNextLotsTable::Columns;
    // Shown in the price box instead of a price that does not fit it whole, even in its smallest
    // size: a price cut at the left would read as a lower one.
    static constexpr const auto& PriceDoesNotFit = TPriceBox::DoesNotFit;
    // How long a notice stays: a reason for a key that did nothing, and the news that a buy was
    // not confirmed or not bought.
    static constexpr int ReasonNoticeMs = 4000;
    static constexpr int AlarmNoticeMs = 8000;
    // The size the frame was drawn for; it grows and shrinks from there with the window.
    static constexpr QSize NaturalSize{459, 402};
    // The least the frame shows everything in, at its drawn size and in every language; its
    // texts only grow beyond that.
    static constexpr QSize MinimumSize{453, 380};

    // How much larger than drawn the frame's texts are at aSize: never smaller than drawn, in
    // eighths, at most three times.
    static double ScaleFor(QSize aSize);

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
    // Leaves the buyer's sight: shows no clock and forgets it for the next login.
    void Release();
    // Shows aClockNr and makes it the current clock (another frame that had it went away).
    void TakeOverCurrentClock(int aClockNr);
    // Whether a drag carrying this data may be dropped here.
    bool AcceptsDrop(const QMimeData* aData) const;
    // The going-price line under the price: what the lot's kind of fish fetched today (empty: none).
    void SetMarketLine(const QString& aLine);
    // A watched lot's limit beside the price (empty aText: none). While aLimit (hundredths) is
    // above 0 the price changes its look at or below it; aArmed gives the mark the auto-buy look.
    void SetWatchMark(const QString& aText, std::int32_t aLimit, bool aArmed);
    // Next-lot rows that match a watch rule stand out.
    void MarkNextLots(const std::array<bool, NextLotCount>& aMarked);
    // The context menu's one entry on the lot (aRow -1) and on a next-lot row (0..3): made a
    // watch rule from that lot by the handler. No handler: no menu.
    using TWatchLotHandler = std::function<void(int aClockNr, int aRow)>;
    void SetOnWatchLot(TWatchLotHandler aHandler, const QString& aCaption);
    // Opens the watch entry as the context menu would (tests; the menu itself is modal).
    void WatchLot(int aRow);

    // The parts a test or the main window looks at.
    TClockCircle* Circle() const { return jvCircle; }
    QLabel* BuyerNumber() const { return pnlBuyBuyerID; }
    QLabel* BuyerType() const { return pnlBuyBuyerType; }
    QLabel* BoxesBought() const { return pnlBuyBoxes; }
    QLabel* Price() const { return pnlBuyPrice; }
    QLabel* LotNumber() const { return mLot->LotNumber(); }
    QLabel* BoxesToSell() const { return mLot->BoxesToSell(); }
    QLabel* Weight() const { return mLot->Weight(); }
    QLabel* WeightTotal() const { return mLot->WeightTotal(); }
    QLabel* Vessel() const { return mLot->Vessel(); }
    QLabel* Species() const { return mLot->Species(); }
    QLabel* Size() const { return mLot->Size(); }
    QLabel* Quality() const { return mLot->Quality(); }
    QLabel* Presentation() const { return mLot->Presentation(); }
    QTableWidget* NextLots() const { return lvNextLots; }
    TBuyerSelectionFrame* Buyers() const { return BuyerSelection; }
    QSpinBox* AmountEntry() const;
    QTimer* AmountTimeOut() const;
    QLabel* Notice() const;
    QTimer* NoticeTimeOut() const;
    // How far the whole lot at the price on screen passes the available credit; hidden when it
    // does not, or while no credit was reported.
    QLabel* CreditShortfall() const { return lblCreditShortfall; }
    // The buyer's text for a refusal in aLanguage.
    static QString RefusalText(int aLanguage, TBuyRefusal aRefusal);
    QLabel* MarketLine() const { return lblMarketLine; }
    QLabel* WatchMark() const { return lblWatchMark; }
    double Scale() const { return mScale; }

signals:
    // The frame shows a clock's record afresh (another clock, or the same one again).
    void ClockShown();

protected:
    void dragEnterEvent(QDragEnterEvent* aEvent) override;
    void dragMoveEvent(QDragMoveEvent* aEvent) override;
    void dropEvent(QDropEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void BuildControls();
    void ApplyScale(double aScale);
    void ShowBuyerNumber(int aBuyerNr);
    void ShowPrice(const QVariant& aValue);
    void SetCurrent(bool aOn);
    void SwitchLanguage(int aLanguage);
    // What a screen reader says for the frame and its controls: which frame, which clock.
    void NameControls();
    void lblClockNrClick();
    void ShowLotMenu(const QPoint& aGlobalPos, int aRow);
    void ShowPriceLook();
    void ForgetDesk();
    void ShowCredit(const QVariant& aValue);
    // Weighs the lot on offer at the price on screen against the credit; on every price step.
    void UpdateCreditShortfall();
    void ShowCreditShortfallText();

    int ClockNr = 0;
    bool mIsCurrent = false;
    double mScale = 1.0;
    // The clock the frame showed and whether it was current, kept through a logout.
    int mDeskClock = 0;
    bool mDeskCurrent = false;
    TCallbackInterfaceObject* Engine = nullptr;
    int mLanguage = LanguageIndex::Portuguese;
    // The last available credit the auction reported (hundredths), the lot's total weight and
    // how far the one passes the other at the price on screen (hundredths, 0: not at all).
    std::optional<std::int64_t> mCreditCents;
    std::int32_t mLotWeightTenths = 0;
    bool mResultShown = false; // a buyer number or stop reason: the lot is no longer on offer
    std::int64_t mShortfallCents = 0;
    QString mShortfallPattern;
    QLabel* lblCreditShortfall = nullptr;

    TClockCircle* jvCircle = nullptr;
    QLabel* lblBuyerID = nullptr;
    QLabel* lblBuyBuyerType = nullptr;
    QLabel* lblBoxes = nullptr;
    QLabel* lblBuyPrice = nullptr;
    QLabel* pnlBuyBuyerID = nullptr;
    QLabel* pnlBuyBuyerType = nullptr;
    QLabel* pnlBuyBoxes = nullptr;
    TPriceBox* pnlBuyPrice = nullptr;
    TLotPanel* mLot = nullptr;
    TNextLotsTable* lvNextLots = nullptr;
    TBuyerSelectionFrame* BuyerSelection = nullptr;
    TAmountEntry* EdEnterAmount = nullptr;
    TFrameNotice* pnlNotice = nullptr;
    QLabel* lblMarketLine = nullptr;
    QLabel* lblWatchMark = nullptr;
    std::int32_t mWatchLimit = 0;
    std::int32_t mPriceHundredths = 0;
    TWatchLotHandler mOnWatchLot;
    QString mWatchLotCaption;
};
