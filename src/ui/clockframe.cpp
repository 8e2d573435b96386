/*
 * Shows one auction clock and keeps it in step with the engine, which calls back through Notify,
 * ShowClockInfo, ClockStateChanged and RequestAmount. AssignClock records the clock and asks the
 * engine for its record; ShowClockInfo fills the panels only when the record's number still
 * matches. The price, the lot's total weight, the reported credit and whether a result is shown
 * together decide the credit-shortfall warning and the price's look. Beside ClockNr and
 * mIsCurrent, the frame keeps mDeskClock and mDeskCurrent through a logout, so ClockStateChanged
 * can show that clock again. Resizes rescale texts in eighths, and every clock or language change
 * renames the controls for screen readers.
 */
#include "clockframe.h"

#include "accessiblenames.h"
#include "amountentry.h"
#include "clockcircle.h"
#include "clocktile.h"
#include "creditamount.h"
#include "framelabels.h"
#include "framemarks.h"
#include "framenotice.h"
#include "notifyvalue.h"
#include "quaystyle.h"
#include "uilanguage.h"
#include "buyerselectionframe.h"
#include "windows1252.h"

#include <QDragEnterEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using FrameLabels::Formatted;
using FrameLabels::NewCaption;
using FrameLabels::NewValue;

namespace {

// Context for the visible captions; the screen-reader names are looked up under
// "TClockFrameAccessible".
constexpr char ClockFrameContext[] = "TClockFrame";
// Side of the circle in pixels at scale 1; ApplyScale multiplies it.
constexpr int CircleSide = 66;
constexpr int ButtonsPerFrame = 8;
// Both are passed to CreateButtons when an engine is attached.
constexpr int BuyerButtonWidth = 40;

} // namespace

TClockFrame::TClockFrame(QWidget* aParent) : QFrame(aParent)
{
    // At the drawn size ScaleFor gives 1.0, the scale mScale starts at, so no style sheet is set
    // until the frame grows.
    resize(NaturalSize);
    setAcceptDrops(true);
    BuildControls();
    lvNextLots->Reset();
    // Sets every caption, the shortfall pattern and the accessible names in the default language.
    SwitchLanguage(mLanguage);
    // The frame's number is the one its object name ends in (ClockFrame3), given by the window.
    connect(this, &QObject::objectNameChanged, this, &TClockFrame::NameControls);
}

TClockFrame::~TClockFrame() = default;

QSpinBox* TClockFrame::AmountEntry() const
{
    return EdEnterAmount;
}

QTimer* TClockFrame::AmountTimeOut() const
{
    return EdEnterAmount->TimeOut();
}

QLabel* TClockFrame::Notice() const
{
    return pnlNotice;
}

QTimer* TClockFrame::NoticeTimeOut() const
{
    return pnlNotice->TimeOut();
}

// Captions sit over values in a grid beside the circle, and the lot panel, buyer buttons and next
// lots follow in one column. The amount entry and the notice belong to no layout: they are made
// last, so as later siblings they are drawn above the controls they cover.
void TClockFrame::BuildControls()
{
    const Qt::Alignment centred = Qt::AlignCenter;

    jvCircle = new TClockCircle(this);
    jvCircle->setFixedSize(CircleSide, CircleSide);
    connect(jvCircle, &TClockCircle::clicked, this, &TClockFrame::lblClockNrClick);

    lblBuyerID = NewCaption(this, "lblBuyerID");
    lblBuyBuyerType = NewCaption(this, "lblBuyBuyerType");
    lblBoxes = NewCaption(this, "lblBoxes");
    lblBuyPrice = NewCaption(this, "lblBuyPrice");
    pnlBuyBuyerID = NewValue(this, "pnlBuyBuyerID", centred);
    pnlBuyBuyerType = NewValue(this, "pnlBuyBuyerType", centred);
    pnlBuyBoxes = NewValue(this, "pnlBuyBoxes", centred);
    pnlBuyPrice = new TPriceBox(this, CircleSide - 18);
    // Widgets are made in the order of the focus chain and of their stacking: the lot's labels
    // come between the price and the marks.
    mLot = new TLotPanel(this);

    auto* result = new QGridLayout;
    result->setHorizontalSpacing(4);
    result->setVerticalSpacing(1);
    // Row 0 holds the captions and row 1 the values; the circle spans both rows in column 0.
    result->addWidget(jvCircle, 0, 0, 2, 1);
    result->addWidget(lblBuyerID, 0, 1);
    result->addWidget(lblBuyBuyerType, 0, 2);
    result->addWidget(lblBoxes, 0, 3);
    result->addWidget(lblBuyPrice, 0, 4);
    result->addWidget(pnlBuyBuyerID, 1, 1, Qt::AlignTop);
    result->addWidget(pnlBuyBuyerType, 1, 2, Qt::AlignTop);
    result->addWidget(pnlBuyBoxes, 1, 3, Qt::AlignTop);
    result->addWidget(pnlBuyPrice, 1, 4);
    // The columns share spare width 3:2:2:6, so the price column takes half of it.
    result->setColumnStretch(1, 3);
    result->setColumnStretch(2, 2);
    result->setColumnStretch(3, 2);
    result->setColumnStretch(4, 6);
    lblMarketLine = FrameMarks::NewMarketLine(this);
    result->addWidget(lblMarketLine, 2, 1, 1, 4);
    // Under the circle, left of the credit warning, over three columns.
    lblWatchMark = FrameMarks::NewWatchMark(this);
    result->addWidget(lblWatchMark, 3, 0, 1, 3, Qt::AlignLeft);
    // Under the going-price line, right under the price it speaks of.
    lblCreditShortfall = FrameMarks::NewCreditShortfall(this);
    result->addWidget(lblCreditShortfall, 3, 3, 1, 2, Qt::AlignRight);

    BuyerSelection = new TBuyerSelectionFrame(this);

    lvNextLots = new TNextLotsTable(this);
    connect(lvNextLots, &TNextLotsTable::LotMenuRequested, this, &TClockFrame::ShowLotMenu);
    // A right-click anywhere on the frame opens the menu for the lot on offer (row -1); the
    // next-lots table asks for it with its own row.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& aPos) { ShowLotMenu(mapToGlobal(aPos), -1); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 3, 4, 3);
    column->setSpacing(4);
    column->addLayout(result);
    column->addWidget(mLot);
    column->addWidget(BuyerSelection);
    column->addWidget(lvNextLots);
    column->addStretch(1);

    // The amount box lies over the boxes panel while the auction waits for a typed amount.
    EdEnterAmount = new TAmountEntry(this);
    // With no engine attached a typed amount is dropped.
    connect(EdEnterAmount, &TAmountEntry::Submitted, this, [this](int aAmount) {
        if (Engine)
            Engine->SubmitAmount(aAmount);
    });
    // The notice lies over the next lots, the part of the frame a buyer needs least at a buy.
    pnlNotice = new TFrameNotice(this, lvNextLots);
}

QString TClockFrame::RefusalText(int aLanguage, TBuyRefusal aRefusal)
{
    return TFrameNotice::RefusalText(aLanguage, aRefusal);
}

// Example: at 700×600 the ratios are 1.525 and 1.4925; the smaller, 1.4925, floors to 11/8 =
// 1.375. Any size below the drawn one clamps to 1.0, and the result never passes 3.0.
double TClockFrame::ScaleFor(QSize aSize)
{
    const double scale = std::min(static_cast<double>(aSize.width()) / NaturalSize.width(),
                                  static_cast<double>(aSize.height()) / NaturalSize.height());
    return std::clamp(std::floor(scale * 8.0) / 8.0, 1.0, 3.0);
}

void TClockFrame::resizeEvent(QResizeEvent* aEvent)
{
    QFrame::resizeEvent(aEvent);
    // The notice is in no layout, so it is placed again after each resize.
    ApplyScale(ScaleFor(size()));
    pnlNotice->Place();
}

void TClockFrame::ApplyScale(double aScale)
{
    // Scales are whole eighths, so comparing exactly holds, and resizes within the same eighth
    // leave the sheet alone.
    if (aScale == mScale)
        return;
    mScale = aScale;
    // At 1.375 the caption size 12 becomes lround(16.5) = 17 pixels and the value size 16 becomes
    // 22.
    const auto pixels = [aScale](int aDrawn) { return static_cast<int>(std::lround(aDrawn * aScale)); };
    // The frame's own sheet takes precedence over the program's for its labels' sizes only;
    // colours and faces stay the program's. At the drawn size there is none to look up.
    setStyleSheet(aScale == 1.0 ? QString()
                                : QStringLiteral("QLabel[role=\"caption\"] { font-size: %1px; }"
                                                 "QLabel[role=\"value\"] { font-size: %2px; }")
                                      .arg(pixels(12))
                                      .arg(pixels(16)));
    // findChildren searches all descendants, so value labels inside the lot panel are resized too;
    // the price box is left out because SetScale sizes it.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label != pnlBuyPrice && label->property("role").toString() == QLatin1String("value"))
            label->setFixedHeight(pixels(FrameLabels::ValueHeight));
    }
    jvCircle->setFixedSize(pixels(CircleSide), pixels(CircleSide));
    pnlBuyPrice->SetScale(aScale);
}

void TClockFrame::SetMarketLine(const QString& aLine)
{
    lblMarketLine->setText(aLine);
}

void TClockFrame::AttachEngine(TCallbackInterfaceObject* aEngine)
{
    // Next lots and the current look are cleared before the callback is wired. The callback checks
    // Engine when it fires, not when it is set.
    Engine = aEngine;
    lvNextLots->Reset();
    SetCurrent(false);
    BuyerSelection->SetOnSelect([this](TBuyerSelectionFrame*, int aSubNr) {
        if (Engine)
            Engine->SetSubnumber(this, aSubNr);
    });
    BuyerSelection->CreateButtons(ButtonsPerFrame, BuyerButtonWidth);
}

void TClockFrame::DetachEngine()
{
    lvNextLots->Reset();
    SetCurrent(false);
    // Without buttons and callback, no sub-number choice reaches the engine any more.
    BuyerSelection->DestroyButtons();
    BuyerSelection->SetOnSelect({});
}

// Price, weight and result are zeroed before the shortfall is recounted. The reported credit
// stays: it belongs to the login and is reset only at a logout.
void TClockFrame::ClearDisplay()
{
    lvNextLots->Reset();
    BuyerSelection->SetSubnumbers(QString());
    jvCircle->SetNumberText(QString());
    pnlBuyPrice->ForgetPrice();
    mPriceHundredths = 0;
    mLotWeightTenths = 0;
    mResultShown = false;
    UpdateCreditShortfall();
    // The price look is set plain after the recount, which may have set another look.
    QuayStyle::SetLook(pnlBuyPrice, "plain");
    for (QLabel* panel : {pnlBuyBuyerID, pnlBuyBoxes, pnlBuyBuyerType})
        panel->clear();
    pnlBuyPrice->clear();
    mLot->Clear();
    QuayStyle::SetLook(pnlBuyBuyerID, "plain");
}

void TClockFrame::AssignClock(int aClockNr)
{
    const bool wasCurrent = mIsCurrent;
    // mDeskClock only ever takes a positive number here, so AssignClock(0) after a clock stops
    // keeps the clock that ClockStateChanged can bring back.
    if (aClockNr > 0)
        mDeskClock = aClockNr;
    // A notice speaks of the clock it came from, never of the next one.
    if (aClockNr != ClockNr)
        pnlNotice->Dismiss();
    // Assigning the same clock again keeps the highlight. wasCurrent was read first, so the new
    // clock can be activated below.
    if (wasCurrent && aClockNr != ClockNr)
        SetCurrent(false);
    ClockNr = aClockNr;
    NameControls();
    if (Engine) {
        // The engine's answer arrives through ShowClockInfo, which drops it if the frame has moved
        // on to another clock meanwhile.
        Engine->RequestClockInfo(aClockNr, this);
        // The frame stays the buyer's current one: its new clock becomes the current clock.
        if (wasCurrent)
            Engine->ActivateClock(ClockNr, this);
    }
}

void TClockFrame::Release()
{
    // The desk memory is cleared first, so no later ClockStateChanged brings the clock back to
    // this frame.
    mDeskClock = 0;
    mDeskCurrent = false;
    AssignClock(0);
    ClearDisplay();
    lblMarketLine->clear();
}

void TClockFrame::TakeOverCurrentClock(int aClockNr)
{
    AssignClock(aClockNr);
    if (Engine)
        Engine->ActivateClock(aClockNr, this);
}

void TClockFrame::ShowClockInfo(const TClockInfo& aInfo)
{
    // A record for a clock the frame no longer shows is ignored. The panels are cleared even for
    // clock 0, and ClockShown is emitted in both cases.
    if (aInfo.ClockNr != ClockNr)
        return;
    ClearDisplay();
    if (ClockNr < 1) {
        emit ClockShown();
        return;
    }
    jvCircle->SetNumberText(QString::number(ClockNr));
    // The buyer number is joined to the sub-numbers in the "buyer|sub|..." form SetSubnumbers
    // reads, decoded from Windows-1252.
    BuyerSelection->SetSubnumbers(FromWindows1252(aInfo.BuyerID.Text() + '|' + aInfo.Subnumbers.Text()));
    // The lot's fields, codes 7 to 15, and its start price are shown only for a real lot number;
    // the next-lot rows, codes 16 onward, are always sent.
    if (aInfo.LotNumber >= 1) {
        Notify(7, aInfo.LotNumber);
        Notify(8, aInfo.BoxesToSell);
        Notify(9, aInfo.Weight);
        Notify(10, aInfo.WeightTotal);
        Notify(11, aInfo.Vessel.Text());
        Notify(12, aInfo.Species.Text());
        Notify(13, aInfo.Size.Text());
        Notify(14, aInfo.Quality.Text());
        Notify(15, aInfo.Presentation.Text());
        Notify(NotifyCode::Price, aInfo.StartPrice);
    }
    for (int row = 0; row < NextLotCount; ++row)
        Notify(16 + row, aInfo.NextLots[static_cast<std::size_t>(row)].Text());
    emit ClockShown();
}

// Each code goes to its panel; any other code within the lot panel's range is passed to the lot
// panel.
void TClockFrame::Notify(int aCode, const QVariant& aValue)
{
    switch (aCode) {
    case NotifyCode::BuyerNumber: ShowBuyerNumber(NotifyInt(aValue)); break;
    case NotifyCode::BuyerType: pnlBuyBuyerType->setText(NotifyText(aValue)); break;
    case NotifyCode::BoxesBought: pnlBuyBoxes->setText(NotifyText(aValue)); break;
    case NotifyCode::Price: ShowPrice(aValue); break;
    case TLotPanel::WeightTotalCode: {
        mLot->Show(aCode, aValue);
        const double weight = NotifyNumber(aValue);
        // Kilograms with one decimal: tenths again, as the wire and the credit count them.
        const double tenths = std::isfinite(weight) ? std::round(weight * 10.0) : 0.0;
        mLotWeightTenths = tenths > 0.0 ? static_cast<std::int32_t>(std::min(tenths, 2147483647.0)) : 0;
        UpdateCreditShortfall();
        break;
    }
    case 16:
    case 17:
    case 18:
    // Codes 16 to 19 are next-lot rows 0 to 3.
    case 19: lvNextLots->ShowLot(aCode - 16, NotifyText(aValue)); break;
    case NotifyCode::CurrentClock: {
        const int current = NotifyInt(aValue);
        // The frame is highlighted only when the current clock is its own. Clock 0 removes the
        // highlight but leaves mDeskCurrent as it was.
        SetCurrent(current != 0 && current == ClockNr);
        // No current clock at a logout: the frame keeps whether it was the current one.
        if (current != 0)
            mDeskCurrent = current == ClockNr;
        break;
    }
    case NotifyCode::Language: SwitchLanguage(NotifyInt(aValue)); break;
    case NotifyCode::PageUp: BuyerSelection->SelectNext(); break;
    case NotifyCode::PageDown: BuyerSelection->SelectPrevious(); break;
    case NotifyCode::Subnumbers: BuyerSelection->SetSubnumbers(NotifyText(aValue)); break;
    case NotifyCode::LoggedIn:
        // At a logout ClockNr is zeroed directly, not through AssignClock: the desk memory
        // survives and no request goes to the engine.
        if (!aValue.toBool()) {
            // The circle keeps its look until the next highlight change.
            EdEnterAmount->Cancel();
            mCreditCents.reset(); // the next login's credit is not this one's
            ClockNr = 0;
            mIsCurrent = false;
            NameControls();
            ClearDisplay();
            lblMarketLine->clear(); // today's prices were of a lot that the line loss took away
        }
        break;
    case NotifyCode::BuyRefused:
        // The value is the refusal's code, cast to TBuyRefusal for its text.
        pnlNotice->Show(RefusalText(mLanguage, static_cast<TBuyRefusal>(NotifyInt(aValue))), "reason", ReasonNoticeMs);
        break;
    case NotifyCode::BuyUnconfirmed:
        pnlNotice->Show(TFrameNotice::UnconfirmedText(mLanguage), "alarm", AlarmNoticeMs);
        break;
    case NotifyCode::NotBought:
        // The lot went on, so a pending typed amount is withdrawn.
        EdEnterAmount->Cancel();
        pnlNotice->Show(TFrameNotice::NotBoughtText(mLanguage), "alarm", AlarmNoticeMs);
        break;
    case NotifyCode::DeskReset: ForgetDesk(); break;
    case NotifyCode::Credit: ShowCredit(aValue); break;
    default:
        if (aCode >= TLotPanel::FirstCode && aCode <= TLotPanel::LastCode)
            mLot->Show(aCode, aValue);
        break;
    }
}

// A number below 1 clears the panel. 127 and 128 still show their digits, but with stop looks, and
// like any number of 1 or more they count as a result shown.
void TClockFrame::ShowBuyerNumber(int aBuyerNr)
{
    pnlBuyBuyerID->setText(aBuyerNr >= 1 ? QString::number(aBuyerNr) : QString());
    // 127 and 128 are not buyers but the reasons a clock stopped.
    QuayStyle::SetLook(pnlBuyBuyerID, aBuyerNr == 127 ? "stop127" : aBuyerNr == 128 ? "stop128" : "plain");
    mResultShown = aBuyerNr >= 1;
    UpdateCreditShortfall();
}

// Example: "12345|red" parses only "12345"; without a '|' the whole value is parsed.
void TClockFrame::ShowCredit(const QVariant& aValue)
{
    // "amount|colour"; the colour is the purchases frame's business.
    const QByteArray value = aValue.typeId() == QMetaType::QByteArray ? aValue.toByteArray() : aValue.toString().toLatin1();
    const qsizetype separator = value.indexOf('|');
    mCreditCents = ParseCreditCents(QByteArrayView(value).first(separator < 0 ? value.size() : separator));
    UpdateCreditShortfall();
}

void TClockFrame::UpdateCreditShortfall()
{
    // Once the clock shows a result the lot is no longer on offer at that price: the buyer's own
    // purchase lowers the credit, and the sold lot must not then read as one he cannot afford.
    const std::int64_t cents = mCreditCents && !mResultShown
                                   ? CreditShortfallCents(mPriceHundredths, mLotWeightTenths, *mCreditCents)
                                   : 0;
    // Text, visibility and price look change only when the shortfall does, which happens at most
    // once for each price step.
    if (cents == mShortfallCents)
        return;
    mShortfallCents = cents;
    ShowCreditShortfallText();
    lblCreditShortfall->setVisible(cents > 0);
    ShowPriceLook();
}

void TClockFrame::ShowCreditShortfallText()
{
    // The pattern's %1 takes the formatted shortfall; no shortfall leaves the label empty.
    lblCreditShortfall->setText(
        mShortfallCents > 0
            ? mShortfallPattern.arg(QLatin1String(FormatCreditCents(mShortfallCents)))
            : QString());
}

void TClockFrame::ShowPrice(const QVariant& aValue)
{
    // The stored price is in hundredths; the text divides by 100, so 1250 reads 12.50. A value
    // that is not finite shows the does-not-fit marker instead.
    mPriceHundredths = NotifyInt(aValue);
    const double price = NotifyNumber(aValue) / 100.0;
    pnlBuyPrice->ShowPrice(std::isfinite(price) ? Formatted("%7.2f", price) : QString::fromLatin1(PriceDoesNotFit));
    UpdateCreditShortfall();
    // After the text: the look needs to know that a price is shown, the first one of a lot too.
    ShowPriceLook();
}

void TClockFrame::ShowPriceLook()
{
    // Example: with a limit of 800, a shown price of 750 is at the limit and 850 is not. A price
    // of 0, or no price shown, never is.
    const bool atLimit = mWatchLimit > 0 && pnlBuyPrice->HasPrice() && mPriceHundredths > 0
                         && mPriceHundredths <= mWatchLimit;
    // Past the credit outranks the watch limit: the limit is the buyer's own, the credit is news.
    QuayStyle::SetLook(pnlBuyPrice, mShortfallCents > 0 ? "creditShort" : atLimit ? "atLimit" : "plain");
}

void TClockFrame::SetWatchMark(const QString& aText, std::int32_t aLimit, bool aArmed)
{
    lblWatchMark->setText(aText);
    lblWatchMark->setVisible(!aText.isEmpty());
    QuayStyle::SetLook(lblWatchMark, aArmed ? "armed" : "watched");
    // The limit counts only while the mark is shown; empty text turns it off.
    mWatchLimit = aText.isEmpty() ? 0 : aLimit;
    ShowPriceLook();
}

void TClockFrame::MarkNextLots(const std::array<bool, NextLotCount>& aMarked)
{
    lvNextLots->Mark(aMarked);
}

void TClockFrame::SetOnWatchLot(TWatchLotHandler aHandler, const QString& aCaption)
{
    mOnWatchLot = std::move(aHandler);
    mWatchLotCaption = aCaption;
}

void TClockFrame::WatchLot(int aRow)
{
    // Ignored without a handler or without a clock.
    if (mOnWatchLot && ClockNr > 0)
        mOnWatchLot(ClockNr, aRow);
}

void TClockFrame::ShowLotMenu(const QPoint& aGlobalPos, int aRow)
{
    // On the lot itself (row -1) the menu opens only while a lot number is shown; rows 0 and up
    // need only a handler and a clock.
    if (!mOnWatchLot || ClockNr < 1 || (aRow < 0 && LotNumber()->text().isEmpty()))
        return;
    QMenu menu(this);
    QAction* watch = menu.addAction(mWatchLotCaption);
    // exec blocks until the menu closes and returns the action chosen, or null if none was.
    if (menu.exec(aGlobalPos) == watch)
        WatchLot(aRow);
}

// Only the look and mIsCurrent change here; mDeskCurrent is kept by Notify.
void TClockFrame::SetCurrent(bool aOn)
{
    mIsCurrent = aOn;
    jvCircle->SetHighlighted(aOn);
    // With four frames the circle alone is too little to find the one the keys buy at.
    QuayStyle::SetLook(this, aOn ? "current" : "plain");
}

void TClockFrame::ClockStateChanged(int aClockNr, const QByteArray&, bool aActive)
{
    // A stopped clock empties the frame through AssignClock(0), which keeps mDeskClock for a later
    // return.
    if (aClockNr == ClockNr && !aActive) {
        AssignClock(0);
        return;
    }
    // The clock this frame showed is back (a reconnect, or a new login of the same buyer): show
    // it again, current again if it was. The buyer number follows once it is announced again.
    if (aActive && ClockNr == 0 && aClockNr == mDeskClock && Engine && Engine->IsLoggedIn()
        && !Engine->IsClockShown(aClockNr)) {
        // The flag is read before AssignClock, and the clock is made current again only if it was
        // current before.
        const bool wasCurrent = mDeskCurrent;
        AssignClock(aClockNr);
        if (wasCurrent)
            Engine->ActivateClock(aClockNr, this);
    }
}

// Runs on a desk reset: the frame no longer brings its clock back, and the buyer's own sub-number
// choice is forgotten.
void TClockFrame::ForgetDesk()
{
    mDeskClock = 0;
    mDeskCurrent = false;
    BuyerSelection->Forget();
}

void TClockFrame::lblClockNrClick()
{
    // A click does nothing without a clock or an engine, or when the clock is current already.
    if (ClockNr > 0 && !mIsCurrent && Engine)
        Engine->ActivateClock(ClockNr, this);
}

bool TClockFrame::AcceptsDrop(const QMimeData* aData) const
{
    const int clockNr = TClockTile::ClockNrOf(aData);
    // A tile is accepted only if the engine reports its clock shown in no frame, this one
    // included.
    return clockNr > 0 && Engine && !Engine->IsClockShown(clockNr);
}

void TClockFrame::dragEnterEvent(QDragEnterEvent* aEvent)
{
    if (AcceptsDrop(aEvent->mimeData()))
        aEvent->acceptProposedAction();
    else
        aEvent->ignore();
}

void TClockFrame::dragMoveEvent(QDragMoveEvent* aEvent)
{
    if (AcceptsDrop(aEvent->mimeData()))
        aEvent->acceptProposedAction();
    else
        aEvent->ignore();
}

void TClockFrame::dropEvent(QDropEvent* aEvent)
{
    // The drop data is checked again, since the clock may have been taken by another frame during
    // the drag.
    if (!AcceptsDrop(aEvent->mimeData()))
        return aEvent->ignore();
    aEvent->acceptProposedAction();
    AssignClock(TClockTile::ClockNrOf(aEvent->mimeData()));
}

void TClockFrame::RequestAmount(int aTimeoutMs, int aMaxAmount)
{
    // The amount box is laid over the boxes panel, at its present geometry.
    EdEnterAmount->Request(aTimeoutMs, aMaxAmount, pnlBuyBoxes->geometry());
}

void TClockFrame::SwitchLanguage(int aLanguage)
{
    mLanguage = UiLanguage::Normalised(aLanguage);
    auto text = [this](const char* aSource, const char* aDisambiguation = nullptr) {
        return UiLanguage::Text(mLanguage, ClockFrameContext, aSource, aDisambiguation);
    };
    lblBuyerID->setText(text("BUYER"));
    lblBuyBuyerType->setText(text("TYPE"));
    lblBoxes->setText(text("BOXES"));
    lblBuyPrice->setText(text("PRICE"));
    mLot->SetCaptions([&text](const char* aSource) { return text(aSource); });
    lvNextLots->SetCaptions({text("VESSEL"), text("SPECIE"), text("S"), text("Q"), text("PRESENTATION"),
                             text("BOXES", "next lots"), text("WEIGHT")});
    BuyerSelection->SetLanguage(mLanguage);
    mShortfallPattern = text("Credit: %1 short");
    // The shown shortfall is rewritten in the new language's pattern.
    ShowCreditShortfallText();
    NameControls();
}

void TClockFrame::NameControls()
{
    const auto text = [this](const char* aSource) {
        return UiLanguage::Text(mLanguage, "TClockFrameAccessible", aSource);
    };
    // The frame number is the run of trailing digits in the object name: "ClockFrame3" gives "3",
    // and a name without trailing digits gives an empty number.
    qsizetype digits = objectName().size();
    while (digits > 0 && objectName().at(digits - 1).isDigit())
        --digits;
    const QString frameNr = objectName().mid(digits);
    const QString clockNr = QString::number(ClockNr);
    AccessibleNames::Set(this,
                         ClockNr > 0 ? text(QT_TRANSLATE_NOOP("TClockFrameAccessible", "Frame %1: clock %2")).arg(frameNr, clockNr)
                                     : text(QT_TRANSLATE_NOOP("TClockFrameAccessible", "Frame %1: no clock")).arg(frameNr),
                         text(QT_TRANSLATE_NOOP("TClockFrameAccessible",
                                                "A clock's lot, price and result; drop a clock tile here to follow that clock")));
    AccessibleNames::Set(jvCircle,
                         ClockNr > 0 ? text(QT_TRANSLATE_NOOP("TClockFrameAccessible", "Clock number %1")).arg(clockNr)
                                     : text(QT_TRANSLATE_NOOP("TClockFrameAccessible", "Clock number")),
                         text(QT_TRANSLATE_NOOP("TClockFrameAccessible",
                                                "Makes this clock the current one, the one the function keys buy on")));
    AccessibleNames::Apply(
        text, {
                  {pnlBuyPrice, nullptr, QT_TRANSLATE_NOOP("TClockFrameAccessible", "Price"),
                   QT_TRANSLATE_NOOP("TClockFrameAccessible", "The clock's price per kilogram as it runs down")},
                  {EdEnterAmount, nullptr, QT_TRANSLATE_NOOP("TClockFrameAccessible", "Amount"),
                   QT_TRANSLATE_NOOP("TClockFrameAccessible", "Type the number of boxes to buy and press Enter")},
                  {lvNextLots, nullptr, QT_TRANSLATE_NOOP("TClockFrameAccessible", "Next lots"),
                   QT_TRANSLATE_NOOP("TClockFrameAccessible", "The lots that come next on this clock")},
              });
}
