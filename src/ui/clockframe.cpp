#include "clockframe.h"

#include "clockcircle.h"
#include "clocktile.h"
#include "creditamount.h"
#include "fittedtext.h"
#include "notifyvalue.h"
#include "plaintext.h"
#include "quaystyle.h"
#include "uilanguage.h"
#include "buyerselectionframe.h"
#include "windows1252.h"

#include <QColor>
#include <QDragEnterEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr char Context[] = "TClockFrame";
constexpr char NoticeContext[] = "TClockFrameNotice";
constexpr QSize DesignSize{459, 402};
constexpr int CircleSide = 66;
constexpr int ValueHeight = 28;
constexpr int NextLotRowHeight = 20;
constexpr std::array<int, TClockFrame::NextLotColumns> NextLotWidths = {104, 84, 26, 24, 92, 38, 48};
constexpr int ButtonsPerFrame = 8;
constexpr int BuyerButtonWidth = 40;
// The price box's font sizes in pixels: the style sheet's own, and the smallest still readable.
constexpr int PriceLargest = 40;
constexpr int PriceSmallest = 14;
constexpr int PriceAir = 4;

// Numbers on screen always use "." whatever the system's setting; asprintf ignores the locale.
QString Formatted(const char* aPattern, double aValue)
{
    return QString::asprintf(aPattern, aValue);
}

} // namespace

TClockFrame::TClockFrame(QWidget* aParent) : QFrame(aParent)
{
    resize(DesignSize);
    setAcceptDrops(true);
    BuildControls();
    ResetNextLots();
    SwitchLanguage(mLanguage);
}

TClockFrame::~TClockFrame() = default;

QLabel* TClockFrame::AddCaption(const char* aName)
{
    auto* label = PlainText::NewLabel(this);
    label->setObjectName(QString::fromLatin1(aName));
    label->setProperty("role", QStringLiteral("caption"));
    return label;
}

QLabel* TClockFrame::AddValue(const char* aName, Qt::Alignment aAlignment)
{
    auto* panel = PlainText::NewLabel(this);
    panel->setObjectName(QString::fromLatin1(aName));
    panel->setProperty("role", QStringLiteral("value"));
    panel->setFixedHeight(ValueHeight);
    panel->setAlignment(aAlignment);
    QuayStyle::SetLook(panel, "plain");
    return panel;
}

void TClockFrame::BuildControls()
{
    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    jvCircle = new TClockCircle(this);
    jvCircle->setFixedSize(CircleSide, CircleSide);
    connect(jvCircle, &TClockCircle::clicked, this, &TClockFrame::lblClockNrClick);

    lblBuyerID = AddCaption("lblBuyerID");
    lblBuyBuyerType = AddCaption("lblBuyBuyerType");
    lblBoxes = AddCaption("lblBoxes");
    lblBuyPrice = AddCaption("lblBuyPrice");
    pnlBuyBuyerID = AddValue("pnlBuyBuyerID", centred);
    pnlBuyBuyerType = AddValue("pnlBuyBuyerType", centred);
    pnlBuyBoxes = AddValue("pnlBuyBoxes", centred);
    pnlBuyPrice = AddValue("pnlBuyPrice", right);
    pnlBuyPrice->setFixedHeight(CircleSide - 18);
    pnlBuyPrice->setMinimumWidth(160);
    // Its width comes from the layout alone, never from the price it shows, and the price is
    // sized to that width: no price can widen the box and then shrink itself again.
    pnlBuyPrice->setSizePolicy(QSizePolicy::Ignored, pnlBuyPrice->sizePolicy().verticalPolicy());
    pnlBuyPrice->installEventFilter(this); // a new width may need another size

    lblLotNumber = AddCaption("lblLotNumber");
    lblBoxesToSell = AddCaption("lblBoxesToSell");
    lblWeight = AddCaption("lblWeight");
    lblWeightTotal = AddCaption("lblWeightTotal");
    lblVessel = AddCaption("lblVessel");
    lblSpecie = AddCaption("lblSpecie");
    lblSize = AddCaption("lblSize");
    lblQuality = AddCaption("lblQuality");
    lblPresentation = AddCaption("lblPresentation");
    pnlLotNumber = AddValue("pnlLotNumber", right);
    pnlBoxesToSell = AddValue("pnlBoxesToSell", right);
    pnlWeight = AddValue("pnlWeight", right);
    pnlWeightTotal = AddValue("pnlWeightTotal", right);
    pnlVessel = AddValue("pnlVessel");
    pnlSpecie = AddValue("pnlSpecie");
    pnlSize = AddValue("pnlSize", centred);
    pnlQuality = AddValue("pnlQuality", centred);
    pnlPresentation = AddValue("pnlPresentation");

    auto* result = new QGridLayout;
    result->setHorizontalSpacing(4);
    result->setVerticalSpacing(1);
    result->addWidget(jvCircle, 0, 0, 2, 1);
    result->addWidget(lblBuyerID, 0, 1);
    result->addWidget(lblBuyBuyerType, 0, 2);
    result->addWidget(lblBoxes, 0, 3);
    result->addWidget(lblBuyPrice, 0, 4);
    result->addWidget(pnlBuyBuyerID, 1, 1, Qt::AlignTop);
    result->addWidget(pnlBuyBuyerType, 1, 2, Qt::AlignTop);
    result->addWidget(pnlBuyBoxes, 1, 3, Qt::AlignTop);
    result->addWidget(pnlBuyPrice, 1, 4);
    result->setColumnStretch(1, 3);
    result->setColumnStretch(2, 2);
    result->setColumnStretch(3, 2);
    result->setColumnStretch(4, 6);
    lblMarketLine = new QLabel(this);
    lblMarketLine->setObjectName(QStringLiteral("lblMarketLine"));
    lblMarketLine->setTextFormat(Qt::PlainText); // species names come from the wire
    lblMarketLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblMarketLine->setFixedHeight(15); // the frame does not jump when a line appears
    lblMarketLine->setStyleSheet(QStringLiteral("color: rgb(255, 255, 160); font-size: 12px;"));
    result->addWidget(lblMarketLine, 2, 1, 1, 4);
    // Under the circle, left of the credit warning: the watched lot's limit and what its order
    // still takes, "AUTO" while a rule can buy it, or what stops it. It spans three columns and
    // never widens them: a long mark must not squeeze the price box.
    lblWatchMark = PlainText::NewLabel(this);
    lblWatchMark->setObjectName(QStringLiteral("lblWatchMark"));
    lblWatchMark->setAlignment(Qt::AlignCenter);
    lblWatchMark->setFixedHeight(15);
    lblWatchMark->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lblWatchMark->hide();
    result->addWidget(lblWatchMark, 3, 0, 1, 3, Qt::AlignLeft);
    // Under the going-price line, right under the price it speaks of. Its row is always kept, so
    // nothing below moves while the price runs across the credit line.
    lblCreditShortfall = PlainText::NewLabel(this);
    lblCreditShortfall->setObjectName(QStringLiteral("lblCreditShortfall"));
    lblCreditShortfall->setAlignment(Qt::AlignCenter);
    lblCreditShortfall->setFixedHeight(15);
    QSizePolicy keepRow = lblCreditShortfall->sizePolicy();
    keepRow.setRetainSizeWhenHidden(true);
    lblCreditShortfall->setSizePolicy(keepRow);
    lblCreditShortfall->hide();
    result->addWidget(lblCreditShortfall, 3, 3, 1, 2, Qt::AlignRight);

    auto* lot = new QGridLayout;
    lot->setHorizontalSpacing(4);
    lot->setVerticalSpacing(1);
    lot->addWidget(lblLotNumber, 0, 0);
    lot->addWidget(lblBoxesToSell, 0, 1);
    lot->addWidget(lblWeight, 0, 2);
    lot->addWidget(lblWeightTotal, 0, 3);
    lot->addWidget(pnlLotNumber, 1, 0);
    lot->addWidget(pnlBoxesToSell, 1, 1);
    lot->addWidget(pnlWeight, 1, 2);
    lot->addWidget(pnlWeightTotal, 1, 3);
    lot->addWidget(lblVessel, 2, 0, 1, 2);
    lot->addWidget(lblSpecie, 2, 2, 1, 2);
    lot->addWidget(pnlVessel, 3, 0, 1, 2);
    lot->addWidget(pnlSpecie, 3, 2, 1, 2);
    lot->addWidget(lblSize, 4, 0);
    lot->addWidget(lblQuality, 4, 1);
    lot->addWidget(lblPresentation, 4, 2, 1, 2);
    lot->addWidget(pnlSize, 5, 0);
    lot->addWidget(pnlQuality, 5, 1);
    lot->addWidget(pnlPresentation, 5, 2, 1, 2);
    for (int column = 0; column < 4; ++column)
        lot->setColumnStretch(column, 1);

    BuyerSelection = new TBuyerSelectionFrame(this);

    lvNextLots = new QTableWidget(NextLotCount, NextLotColumns, this);
    lvNextLots->setObjectName(QStringLiteral("lvNextLots"));
    lvNextLots->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvNextLots->setSelectionMode(QAbstractItemView::NoSelection);
    lvNextLots->setFocusPolicy(Qt::NoFocus);
    lvNextLots->verticalHeader()->hide();
    lvNextLots->verticalHeader()->setDefaultSectionSize(NextLotRowHeight);
    lvNextLots->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lvNextLots->horizontalHeader()->setStretchLastSection(true);
    lvNextLots->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lvNextLots->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int column = 0; column < NextLotColumns; ++column)
        lvNextLots->setColumnWidth(column, NextLotWidths[static_cast<std::size_t>(column)]);
    lvNextLots->setFixedHeight(NextLotRowHeight * (NextLotCount + 1) + 6);
    lvNextLots->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvNextLots, &QWidget::customContextMenuRequested, this, [this](const QPoint& aPos) {
        const int row = lvNextLots->rowAt(aPos.y());
        if (row >= 0 && !lvNextLots->item(row, 1)->text().isEmpty())
            ShowLotMenu(lvNextLots->viewport()->mapToGlobal(aPos), row);
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& aPos) { ShowLotMenu(mapToGlobal(aPos), -1); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(6);
    column->addLayout(result);
    column->addLayout(lot);
    column->addWidget(BuyerSelection);
    column->addWidget(lvNextLots);
    column->addStretch(1);

    // The amount box lies over the boxes panel while the auction waits for a typed amount.
    EdEnterAmount = new QSpinBox(this);
    EdEnterAmount->setObjectName(QStringLiteral("EdEnterAmount"));
    EdEnterAmount->setButtonSymbols(QAbstractSpinBox::NoButtons);
    EdEnterAmount->setAlignment(Qt::AlignCenter);
    EdEnterAmount->setAcceptDrops(false);
    EdEnterAmount->hide();
    EdEnterAmount->installEventFilter(this);
    EnterAmountTimeOut = new QTimer(this);
    EnterAmountTimeOut->setObjectName(QStringLiteral("EnterAmountTimeOut"));
    connect(EnterAmountTimeOut, &QTimer::timeout, this, &TClockFrame::SubmitTypedAmount);

    // The notice lies over the next lots, the part of the frame a buyer needs least at a buy.
    // It takes no mouse and no focus: a buyer's next key press must still reach the engine.
    pnlNotice = new QLabel(this);
    pnlNotice->setObjectName(QStringLiteral("pnlNotice"));
    pnlNotice->setAlignment(Qt::AlignCenter);
    pnlNotice->setWordWrap(true);
    pnlNotice->setTextFormat(Qt::PlainText);
    pnlNotice->setFocusPolicy(Qt::NoFocus);
    pnlNotice->setAttribute(Qt::WA_TransparentForMouseEvents);
    pnlNotice->hide();
    mNoticeTimeOut = new QTimer(this);
    mNoticeTimeOut->setObjectName(QStringLiteral("NoticeTimeOut"));
    mNoticeTimeOut->setSingleShot(true);
    connect(mNoticeTimeOut, &QTimer::timeout, pnlNotice, &QLabel::hide);
}

QString TClockFrame::RefusalText(int aLanguage, TBuyRefusal aRefusal)
{
    const char* source = nullptr;
    switch (aRefusal) {
    case TBuyRefusal::None: return QString();
    case TBuyRefusal::NotLoggedIn: source = QT_TRANSLATE_NOOP("TClockFrameNotice", "Not logged in"); break;
    case TBuyRefusal::NoCurrentClock: source = QT_TRANSLATE_NOOP("TClockFrameNotice", "Click a clock first"); break;
    case TBuyRefusal::LineUnusable: source = QT_TRANSLATE_NOOP("TClockFrameNotice", "Line too poor to buy"); break;
    case TBuyRefusal::InvalidAmount:
        source = QT_TRANSLATE_NOOP("TClockFrameNotice", "This key has no valid amount");
        break;
    case TBuyRefusal::NoBuyerNumber: source = QT_TRANSLATE_NOOP("TClockFrameNotice", "Choose a buyer number"); break;
    case TBuyRefusal::AlreadyBought:
        source = QT_TRANSLATE_NOOP("TClockFrameNotice", "Already bought on this start");
        break;
    case TBuyRefusal::ClockNotRunning: source = QT_TRANSLATE_NOOP("TClockFrameNotice", "Clock not running"); break;
    }
    return source ? UiLanguage::Text(UiLanguage::Normalised(aLanguage), NoticeContext, source) : QString();
}

void TClockFrame::ShowNotice(const QString& aText, const char* aLook, int aMilliseconds)
{
    if (aText.isEmpty())
        return;
    pnlNotice->setText(aText);
    QuayStyle::SetLook(pnlNotice, aLook);
    PlaceNotice();
    pnlNotice->show();
    pnlNotice->raise();
    mNoticeTimeOut->start(aMilliseconds);
}

void TClockFrame::PlaceNotice()
{
    // The whole table, so that no row shows half hidden beside the notice.
    pnlNotice->setGeometry(lvNextLots->geometry());
}

void TClockFrame::resizeEvent(QResizeEvent* aEvent)
{
    QFrame::resizeEvent(aEvent);
    PlaceNotice();
}

void TClockFrame::SetMarketLine(const QString& aLine)
{
    lblMarketLine->setText(aLine);
}

void TClockFrame::AttachEngine(TCallbackInterfaceObject* aEngine)
{
    Engine = aEngine;
    ResetNextLots();
    SetCurrent(false);
    BuyerSelection->SetOnSelect([this](TBuyerSelectionFrame*, int aSubNr) {
        if (Engine)
            Engine->SetSubnumber(this, aSubNr);
    });
    BuyerSelection->CreateButtons(ButtonsPerFrame, BuyerButtonWidth);
}

void TClockFrame::DetachEngine()
{
    ResetNextLots();
    SetCurrent(false);
    BuyerSelection->DestroyButtons();
    BuyerSelection->SetOnSelect({});
}

void TClockFrame::ClearDisplay()
{
    ResetNextLots();
    BuyerSelection->SetSubnumbers(QString());
    jvCircle->SetNumberText(QString());
    mPriceText.clear();
    mPriceHundredths = 0;
    mLotWeightTenths = 0;
    mResultShown = false;
    UpdateCreditShortfall();
    QuayStyle::SetLook(pnlBuyPrice, "plain");
    for (QLabel* panel : {pnlBuyBuyerID, pnlBuyBoxes, pnlBuyBuyerType, pnlBuyPrice, pnlLotNumber, pnlBoxesToSell,
                          pnlWeight, pnlWeightTotal, pnlVessel, pnlSpecie, pnlSize, pnlQuality, pnlPresentation})
        panel->clear();
    QuayStyle::SetLook(pnlBuyBuyerID, "plain");
}

void TClockFrame::ResetNextLots()
{
    lvNextLots->clearContents();
    lvNextLots->setRowCount(NextLotCount);
    for (int row = 0; row < NextLotCount; ++row)
        for (int column = 0; column < NextLotColumns; ++column) {
            auto* item = new QTableWidgetItem;
            if (column >= 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            lvNextLots->setItem(row, column, item);
        }
}

void TClockFrame::AssignClock(int aClockNr)
{
    const bool wasCurrent = mIsCurrent;
    if (aClockNr > 0)
        mDeskClock = aClockNr;
    // A notice speaks of the clock it came from, never of the next one.
    if (aClockNr != ClockNr) {
        mNoticeTimeOut->stop();
        pnlNotice->hide();
    }
    if (wasCurrent && aClockNr != ClockNr)
        SetCurrent(false);
    ClockNr = aClockNr;
    if (Engine) {
        Engine->RequestClockInfo(aClockNr, this);
        // The frame stays the buyer's current one: its new clock becomes the current clock.
        if (wasCurrent)
            Engine->ActivateClock(ClockNr, this);
    }
}

void TClockFrame::ShowClockInfo(const TClockInfo& aInfo)
{
    if (aInfo.ClockNr != ClockNr)
        return;
    ClearDisplay();
    if (ClockNr < 1) {
        emit ClockShown();
        return;
    }
    jvCircle->SetNumberText(QString::number(ClockNr));
    BuyerSelection->SetSubnumbers(FromWindows1252(aInfo.BuyerID.Text() + '|' + aInfo.Subnumbers.Text()));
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

void TClockFrame::Notify(int aCode, const QVariant& aValue)
{
    switch (aCode) {
    case NotifyCode::BuyerNumber: ShowBuyerNumber(NotifyInt(aValue)); break;
    case NotifyCode::BuyerType: pnlBuyBuyerType->setText(NotifyText(aValue)); break;
    case NotifyCode::BoxesBought: pnlBuyBoxes->setText(NotifyText(aValue)); break;
    case NotifyCode::Price: ShowPrice(aValue); break;
    case 7: pnlLotNumber->setText(NotifyText(aValue)); break;
    case 8: pnlBoxesToSell->setText(NotifyText(aValue)); break;
    case 9: pnlWeight->setText(Formatted("%5.1f", NotifyNumber(aValue))); break;
    case 10: {
        const double weight = NotifyNumber(aValue);
        pnlWeightTotal->setText(Formatted("%6.1f", weight));
        // Kilograms with one decimal: tenths again, as the wire and the credit count them.
        const double tenths = std::isfinite(weight) ? std::round(weight * 10.0) : 0.0;
        mLotWeightTenths = tenths > 0.0 ? static_cast<std::int32_t>(std::min(tenths, 2147483647.0)) : 0;
        UpdateCreditShortfall();
        break;
    }
    case 11: pnlVessel->setText(NotifyText(aValue)); break;
    case 12: pnlSpecie->setText(NotifyText(aValue)); break;
    case 13: pnlSize->setText(NotifyText(aValue)); break;
    case 14: pnlQuality->setText(NotifyText(aValue)); break;
    case 15: pnlPresentation->setText(NotifyText(aValue)); break;
    case 16:
    case 17:
    case 18:
    case 19: ShowNextLot(aCode - 16, NotifyText(aValue)); break;
    case NotifyCode::CurrentClock: {
        const int current = NotifyInt(aValue);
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
        if (!aValue.toBool()) {
            // The circle keeps its look until the next highlight change.
            CancelTypedAmount();
            mCreditCents.reset(); // the next login's credit is not this one's
            ClockNr = 0;
            mIsCurrent = false;
            ClearDisplay();
        }
        break;
    case NotifyCode::BuyRefused:
        ShowNotice(RefusalText(mLanguage, static_cast<TBuyRefusal>(NotifyInt(aValue))), "reason", ReasonNoticeMs);
        break;
    case NotifyCode::BuyUnconfirmed:
        ShowNotice(UiLanguage::Text(mLanguage, NoticeContext, "Buy not confirmed") + QLatin1Char('\n')
                       + UiLanguage::Text(mLanguage, NoticeContext, "The price follows the clock again"),
                   "alarm", AlarmNoticeMs);
        break;
    case NotifyCode::NotBought:
        CancelTypedAmount();
        ShowNotice(UiLanguage::Text(mLanguage, NoticeContext, "Not bought") + QLatin1Char('\n')
                       + UiLanguage::Text(mLanguage, NoticeContext, "The lot went on without you"),
                   "alarm", AlarmNoticeMs);
        break;
    case NotifyCode::DeskReset: ForgetDesk(); break;
    case NotifyCode::Credit: ShowCredit(aValue); break;
    default: break;
    }
}

void TClockFrame::ShowNextLot(int aRow, const QString& aText)
{
    const QStringList fields = aText.isEmpty() ? QStringList() : aText.split(QLatin1Char('|'));
    auto field = [&](int aIndex) { return aIndex < fields.size() ? fields.at(aIndex) : QString(); };
    for (int column = 0; column < NextLotColumns; ++column) {
        QString text;
        if (!aText.isEmpty()) {
            if (column < 5)
                text = field(column);
            else if (column == 5)
                text = QString::number(TextToInt(field(5)));
            else
                text = Formatted("%6.1f", NotifyNumber(field(6)) / 10.0);
        }
        lvNextLots->item(aRow, column)->setText(text);
    }
}

void TClockFrame::ShowBuyerNumber(int aBuyerNr)
{
    pnlBuyBuyerID->setText(aBuyerNr >= 1 ? QString::number(aBuyerNr) : QString());
    // 127 and 128 are not buyers but the reasons a clock stopped.
    QuayStyle::SetLook(pnlBuyBuyerID, aBuyerNr == 127 ? "stop127" : aBuyerNr == 128 ? "stop128" : "plain");
    mResultShown = aBuyerNr >= 1;
    UpdateCreditShortfall();
}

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
    if (cents == mShortfallCents)
        return;
    mShortfallCents = cents;
    ShowCreditShortfallText();
    lblCreditShortfall->setVisible(cents > 0);
    ShowPriceLook();
}

void TClockFrame::ShowCreditShortfallText()
{
    lblCreditShortfall->setText(
        mShortfallCents > 0
            ? mShortfallPattern.arg(QLatin1String(FormatCreditCents(mShortfallCents)))
            : QString());
}

void TClockFrame::ShowPrice(const QVariant& aValue)
{
    mPriceHundredths = NotifyInt(aValue);
    const double price = NotifyNumber(aValue) / 100.0;
    mPriceText = std::isfinite(price) ? Formatted("%7.2f", price) : QString::fromLatin1(PriceDoesNotFit);
    UpdateCreditShortfall();
    // After the text: the look needs to know that a price is shown, the first one of a lot too.
    ShowPriceLook();
    FitPrice();
}

void TClockFrame::FitPrice()
{
    if (mPriceText.isEmpty())
        return pnlBuyPrice->clear();
    pnlBuyPrice->ensurePolished();
    QFont font = pnlBuyPrice->font();
    font.setPixelSize(PriceLargest);
    // Some air on both sides, so a price that fits never touches the box's frame.
    const int width = pnlBuyPrice->contentsRect().width() - (pnlBuyPrice->margin() + PriceAir) * 2;
    // The blanks in front only right-align short prices; they may fall off the left edge.
    int size = FittingPixelSize(font, mPriceText.trimmed(), width, PriceLargest, PriceSmallest);
    QString shown = mPriceText;
    if (size == 0) {
        shown = QString::fromLatin1(PriceDoesNotFit);
        size = std::max(FittingPixelSize(font, shown, width, PriceLargest, PriceSmallest), PriceSmallest);
    }
    if (size != mPriceSize) {
        mPriceSize = size;
        // The box's own sheet changes only the size; colour and face stay the program's.
        pnlBuyPrice->setStyleSheet(size == PriceLargest ? QString()
                                                        : QStringLiteral("font-size: %1px;").arg(size));
    }
    pnlBuyPrice->setText(shown);
}

void TClockFrame::ShowPriceLook()
{
    const bool atLimit = mWatchLimit > 0 && !mPriceText.isEmpty() && mPriceHundredths > 0
                         && mPriceHundredths <= mWatchLimit;
    // Past the credit outranks the watch limit: the limit is the buyer's own, the credit is news.
    QuayStyle::SetLook(pnlBuyPrice, mShortfallCents > 0 ? "creditShort" : atLimit ? "atLimit" : "plain");
}

void TClockFrame::SetWatchMark(const QString& aText, std::int32_t aLimit, bool aArmed)
{
    lblWatchMark->setText(aText);
    lblWatchMark->setVisible(!aText.isEmpty());
    QuayStyle::SetLook(lblWatchMark, aArmed ? "armed" : "watched");
    mWatchLimit = aText.isEmpty() ? 0 : aLimit;
    ShowPriceLook();
}

void TClockFrame::MarkNextLots(const std::array<bool, NextLotCount>& aMarked)
{
    for (int row = 0; row < NextLotCount; ++row) {
        const bool marked = aMarked[static_cast<std::size_t>(row)];
        for (int column = 0; column < NextLotColumns; ++column) {
            QTableWidgetItem* item = lvNextLots->item(row, column);
            item->setData(Qt::BackgroundRole, marked ? QVariant(QColor(0, 90, 160)) : QVariant());
        }
    }
}

void TClockFrame::SetOnWatchLot(TWatchLotHandler aHandler, const QString& aCaption)
{
    mOnWatchLot = std::move(aHandler);
    mWatchLotCaption = aCaption;
}

void TClockFrame::WatchLot(int aRow)
{
    if (mOnWatchLot && ClockNr > 0)
        mOnWatchLot(ClockNr, aRow);
}

void TClockFrame::ShowLotMenu(const QPoint& aGlobalPos, int aRow)
{
    if (!mOnWatchLot || ClockNr < 1 || (aRow < 0 && pnlLotNumber->text().isEmpty()))
        return;
    QMenu menu(this);
    QAction* watch = menu.addAction(mWatchLotCaption);
    if (menu.exec(aGlobalPos) == watch)
        WatchLot(aRow);
}

void TClockFrame::SetCurrent(bool aOn)
{
    mIsCurrent = aOn;
    jvCircle->SetHighlighted(aOn);
}

void TClockFrame::ClockStateChanged(int aClockNr, const QByteArray&, bool aActive)
{
    if (aClockNr == ClockNr && !aActive) {
        AssignClock(0);
        return;
    }
    // The clock this frame showed is back (a reconnect, or a new login of the same buyer): show
    // it again, current again if it was. The buyer number follows once it is announced again.
    if (aActive && ClockNr == 0 && aClockNr == mDeskClock && Engine && Engine->IsLoggedIn()
        && !Engine->IsClockShown(aClockNr)) {
        const bool wasCurrent = mDeskCurrent;
        AssignClock(aClockNr);
        if (wasCurrent)
            Engine->ActivateClock(aClockNr, this);
    }
}

void TClockFrame::ForgetDesk()
{
    mDeskClock = 0;
    mDeskCurrent = false;
    BuyerSelection->Forget();
}

void TClockFrame::lblClockNrClick()
{
    if (ClockNr > 0 && !mIsCurrent && Engine)
        Engine->ActivateClock(ClockNr, this);
}

bool TClockFrame::AcceptsDrop(const QMimeData* aData) const
{
    const int clockNr = TClockTile::ClockNrOf(aData);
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
    if (!AcceptsDrop(aEvent->mimeData()))
        return aEvent->ignore();
    aEvent->acceptProposedAction();
    AssignClock(TClockTile::ClockNrOf(aEvent->mimeData()));
}

void TClockFrame::RequestAmount(int aTimeoutMs, int aMaxAmount)
{
    EnterAmountTimeOut->setInterval(std::max(0, aTimeoutMs));
    EdEnterAmount->setRange(0, std::max(0, aMaxAmount));
    EdEnterAmount->setValue(1);
    QRect place = pnlBuyBoxes->geometry();
    place.setWidth(std::max(place.width(), 70));
    EdEnterAmount->setGeometry(place);
    EdEnterAmount->show();
    EdEnterAmount->raise();
    EdEnterAmount->setFocus();
    EdEnterAmount->selectAll();
    EnterAmountTimeOut->start();
}

void TClockFrame::CancelTypedAmount()
{
    EnterAmountTimeOut->stop();
    EdEnterAmount->hide();
}

void TClockFrame::SubmitTypedAmount()
{
    EnterAmountTimeOut->stop();
    EdEnterAmount->interpretText();
    const int amount = EdEnterAmount->value();
    EdEnterAmount->hide();
    if (Engine)
        Engine->SubmitAmount(amount);
}

bool TClockFrame::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == pnlBuyPrice && aEvent->type() == QEvent::Resize)
        FitPrice();
    if (aWatched == EdEnterAmount) {
        if (aEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(aEvent)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                SubmitTypedAmount();
                return true;
            }
        } else if (aEvent->type() == QEvent::FocusOut && EdEnterAmount->isVisible()) {
            // The auction waits for this amount: the box keeps the focus until it is sent.
            QTimer::singleShot(0, EdEnterAmount, [box = EdEnterAmount] {
                if (box->isVisible())
                    box->setFocus();
            });
        }
    }
    return QFrame::eventFilter(aWatched, aEvent);
}

void TClockFrame::SwitchLanguage(int aLanguage)
{
    mLanguage = UiLanguage::Normalised(aLanguage);
    auto text = [this](const char* aSource, const char* aDisambiguation = nullptr) {
        return UiLanguage::Text(mLanguage, Context, aSource, aDisambiguation);
    };
    lblBuyerID->setText(text("BUYER"));
    lblBuyBuyerType->setText(text("TYPE"));
    lblBoxes->setText(text("BOXES"));
    lblBoxesToSell->setText(text("BOXES"));
    lblBuyPrice->setText(text("PRICE"));
    lblLotNumber->setText(text("LOT"));
    lblWeight->setText(text("WEIGHT"));
    lblWeightTotal->setText(text("TOTAL WEIGHT"));
    lblVessel->setText(text("VESSEL"));
    lblSpecie->setText(text("SPECIE"));
    lblSize->setText(text("S"));
    lblQuality->setText(text("Q"));
    lblPresentation->setText(text("PRESENTATION"));
    lvNextLots->setHorizontalHeaderLabels({text("VESSEL"), text("SPECIE"), text("S"), text("Q"), text("PRESENTATION"),
                                           text("BOXES", "next lots"), text("WEIGHT")});
    BuyerSelection->SetLanguage(mLanguage);
    mShortfallPattern = text("Credit: %1 short");
    ShowCreditShortfallText();
}
