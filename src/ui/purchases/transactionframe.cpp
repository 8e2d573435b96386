/*
 * The purchases frame: a black panel with a title, the credit line, two buttons, and the
 * latest-purchases list under its heading labels. The engine drives it through Notify. Purchase
 * lines are split, checked and pushed on top of a list held at RowCapacity rows. Credit values of
 * the form "amount|colour" set the credit label's text and colour. A language code re-captions
 * every text, accessible names included. ClearDisplay and AttachEngine both reset the list to
 * blank rows.
 */
#include "transactionframe.h"
#include "accessiblenames.h"

#include "creditamount.h"
#include "plaintext.h"
#include "purchasefile.h"
#include "purchaseslanguage.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr char TransactionFrameContext[] = "TTransactionFrame";

constexpr std::array<const char*, PurchaseColumn::Count> FrameHeadingTexts = {
    QT_TRANSLATE_NOOP("TTransactionFrame", "CLOCK"),        QT_TRANSLATE_NOOP("TTransactionFrame", "VESSEL"),
    QT_TRANSLATE_NOOP("TTransactionFrame", "SPECIES"),      QT_TRANSLATE_NOOP("TTransactionFrame", "S"),
    QT_TRANSLATE_NOOP("TTransactionFrame", "Q"),            QT_TRANSLATE_NOOP("TTransactionFrame", "PRESENTATION"),
    QT_TRANSLATE_NOOP("TTransactionFrame", "BOXES"),        QT_TRANSLATE_NOOP("TTransactionFrame", "KG"),
    QT_TRANSLATE_NOOP("TTransactionFrame", "PRICE/KG"),     QT_TRANSLATE_NOOP("TTransactionFrame", "TOTAL PRICE"),
};

const QColor Lime{0, 255, 0};

QString NotifyText(const QVariant& aValue)
{
    // A byte array is read as Windows-1252, like the purchase lines; anything else goes through
    // QVariant's own conversion to text.
    return aValue.typeId() == QMetaType::QByteArray ? DecodeWindows1252(aValue.toByteArray()) : aValue.toString();
}

void SetTextColour(QLabel* aLabel, const QColor& aColour)
{
    aLabel->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: bold;").arg(aColour.name()));
}

} // namespace

QColor CreditLineColour(int aColourCode)
{
    // Red comes from the low byte, green from the next and blue from the third: 255 gives pure
    // red, and 65280 gives lime.
    return QColor(aColourCode & 0xFF, (aColourCode >> 8) & 0xFF, (aColourCode >> 16) & 0xFF);
}

TTransactionFrame::TTransactionFrame(QWidget* aParent)
    : QFrame(aParent)
{
    setObjectName(QStringLiteral("TransactionFrame"));
    setStyleSheet(QStringLiteral("QFrame#TransactionFrame { background-color: black; }"));
    setAutoFillBackground(true);
    resize(DrawnSize);

    lblTitle = PlainText::NewLabel(this);
    lblTitle->setStyleSheet(QStringLiteral("color: yellow; font-size: 14px; font-weight: bold;"));
    LblCreditInfo = PlainText::NewLabel(this);
    LblCreditInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetTextColour(LblCreditInfo, Lime);
    PnlTransactionOverview = new QPushButton(this);
    PnlTransactionOverview->setStyleSheet(PurchasesLook::ButtonSheet());
    PnlTransactionOverview->setFocusPolicy(Qt::NoFocus); // the function keys belong to the clocks
    connect(PnlTransactionOverview, &QPushButton::clicked, this, &TTransactionFrame::TransactionOverviewClicked);
    PnlMarket = new QPushButton(this);
    PnlMarket->setStyleSheet(PurchasesLook::ButtonSheet());
    PnlMarket->setFocusPolicy(Qt::NoFocus);
    connect(PnlMarket, &QPushButton::clicked, this, &TTransactionFrame::MarketClicked);

    lvTransactions = new TPurchaseListView(this);
    // The headings are built from the list, so the list must exist first.
    Headings = new TPurchaseHeadings(*lvTransactions, this);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(lblTitle);
    top->addStretch();
    top->addWidget(LblCreditInfo);
    top->addSpacing(12);
    top->addWidget(PnlMarket);
    top->addWidget(PnlTransactionOverview);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(Headings);
    layout->addWidget(lvTransactions, 1);

    // Runs last, because it writes into every label, button and heading made above.
    SetLanguage(mLanguage);
}

void TTransactionFrame::ClearDisplay()
{
    ResetList();
}

void TTransactionFrame::AttachEngine(TCallbackInterfaceObject* /*aEngine*/)
{
    ResetList();
}

void TTransactionFrame::ResetList()
{
    // RowCapacity blank rows keep the list at its full height. Each purchase then goes on top, and
    // PushFront drops the bottom row.
    lvTransactions->Model().SetRows(TPurchaseRows(RowCapacity));
}

void TTransactionFrame::Notify(int aCode, const QVariant& aValue)
{
    switch (aCode) {
    case NotifyCode::Purchase: ShowPurchase(aValue); break;
    case NotifyCode::Credit: ShowCredit(aValue); break;
    case NotifyCode::Language: SetLanguage(aValue.toInt()); break;
    // Other codes are ignored.
    default: break;
    }
}

void TTransactionFrame::ShowPurchase(const QVariant& aLine)
{
    // A QString value is first encoded to Windows-1252, so both forms go through the same
    // byte-level split and decoding. The fields are separated by '|', and field 0 fills the clock
    // column.
    const QByteArray line = aLine.typeId() == QMetaType::QByteArray ? aLine.toByteArray()
                                                                     : EncodeWindows1252(aLine.toString());
    const TPurchaseFields fields = SplitPurchaseFields(line, '|');
    // A line that fails is logged and left out, so no unreadable amount reaches the list.
    if (!PurchaseRowReadable(fields)) {
        LogUnreadablePurchaseLine(line, "its price or weight is no number (not listed)");
        return;
    }
    lvTransactions->Model().PushFront(MakePurchaseRow(fields, 0), RowCapacity);
    // Keeps the newest purchase in view, even if the buyer had scrolled down.
    lvTransactions->scrollToTop();
}

void TTransactionFrame::ShowCredit(const QVariant& aValue)
{
    const QString value = NotifyText(aValue);
    const qsizetype separator = value.indexOf(QLatin1Char('|'));
    const QString amount = separator < 0 ? value : value.left(separator);
    bool isNumber = false;
    // Without a '|', the whole text is the amount and no colour is read. Example: "125.50|255"
    // gives the amount "125.50" in red, while "125.50|x" keeps the amount and falls back to lime.
    const int colour = separator < 0 ? 0 : value.mid(separator + 1).trimmed().toInt(&isNumber);
    // From now on ShowCreditLine shows the amount form, even after a change of language.
    mHasCredit = true;
    mCreditAmount = amount;
    // Without a readable colour the label keeps its own lime rather than turning black on black.
    mCreditColour = isNumber ? CreditLineColour(colour) : Lime;
    ShowCreditLine();
}

void TTransactionFrame::ShowCreditLine()
{
    const auto text = [this](const char* aSource) { return PurchasesLanguage::Text(mLanguage, TransactionFrameContext, aSource); };
    if (!mHasCredit) {
        // Before the first credit notification only the caption shows, in lime.
        LblCreditInfo->setText(text(QT_TRANSLATE_NOOP("TTransactionFrame", "AVAILABLE CREDIT")));
        SetTextColour(LblCreditInfo, Lime);
        return;
    }
    QString line = text(QT_TRANSLATE_NOOP("TTransactionFrame", "AVAILABLE CREDIT: %1")).arg(mCreditAmount);
    // A buy past the credit went out: say in words how far below zero it left the buyer.
    const std::optional<std::int64_t> cents = ParseCreditCents(mCreditAmount.toLatin1());
    // The shortfall is shown as a positive amount, so the caption reads "below zero" rather than
    // giving a minus sign. An amount that does not parse as cents shows only the plain caption.
    if (cents && *cents < 0)
        line += QLatin1Char(' ')
                + text(QT_TRANSLATE_NOOP("TTransactionFrame", "(%1 below zero)"))
                      .arg(QLatin1String(FormatCreditCents(-*cents)));
    LblCreditInfo->setText(line);
    SetTextColour(LblCreditInfo, mCreditColour);
}

void TTransactionFrame::SetLanguage(int aLanguage)
{
    // Normalised first, so that every later lookup, and ShowCreditLine and NameControls, use a
    // valid index.
    mLanguage = PurchasesLanguage::Normalised(aLanguage);
    const auto text = [this](const char* aSource) { return PurchasesLanguage::Text(mLanguage, TransactionFrameContext, aSource); };
    for (int column = 0; column < PurchaseColumn::Count; ++column)
        Headings->Heading(column)->setText(text(FrameHeadingTexts[static_cast<std::size_t>(column)]));
    lblTitle->setText(text(QT_TRANSLATE_NOOP("TTransactionFrame", "LATEST PURCHASES")));
    PnlTransactionOverview->setText(text(QT_TRANSLATE_NOOP("TTransactionFrame", "TRANSACTION OVERVIEW")));
    // The credit stays in view, its caption in the new language.
    ShowCreditLine();
    // The button's caption has its own translation context.
    PnlMarket->setText(PurchasesLanguage::Text(mLanguage, "TTransactionFrameMarket",
                                               QT_TRANSLATE_NOOP("TTransactionFrameMarket", "MARKET")));
    // Accessible names are renewed on every change of language, after the visible captions.
    NameControls();
}

void TTransactionFrame::NameControls()
{
    // Each entry gives the widget, its object name, an optional accessible name and a description.
    // The texts are translated in the accessible context, in the frame's current language.
    AccessibleNames::Apply(
        [this](const char* aSource) { return PurchasesLanguage::Text(mLanguage, "TTransactionFrameAccessible", aSource); },
        {
            {PnlTransactionOverview, "PnlTransactionOverview", nullptr,
             QT_TRANSLATE_NOOP("TTransactionFrameAccessible", "Opens the purchase history, to print or export it")},
            {PnlMarket, "PnlMarket", nullptr,
             QT_TRANSLATE_NOOP("TTransactionFrameAccessible", "Opens the market: what each species fetched")},
            {lvTransactions, "lvTransactions", QT_TRANSLATE_NOOP("TTransactionFrameAccessible", "Latest purchases"),
             QT_TRANSLATE_NOOP("TTransactionFrameAccessible", "The buyer's latest purchases")},
        });
}
