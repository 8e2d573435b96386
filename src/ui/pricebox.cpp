#include "pricebox.h"

#include "fittedtext.h"
#include "framelabels.h"
#include "plaintext.h"

#include <QFont>

#include <algorithm>
#include <cmath>

namespace {

// The font sizes in pixels: the style sheet's own, and the smallest still readable.
constexpr int PriceLargest = 40;
constexpr int PriceSmallest = 14;
constexpr int PriceAir = 4;

} // namespace

TPriceBox::TPriceBox(QWidget* aParent, int aHeight) : QLabel(aParent), mBaseHeight(aHeight), mLargest(PriceLargest)
{
    PlainText::MakePlain(this);
    FrameLabels::SetUpValue(this, "pnlBuyPrice", Qt::AlignRight | Qt::AlignVCenter);
    setFixedHeight(aHeight);
    setMinimumWidth(160);
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

void TPriceBox::ShowPrice(const QString& aText)
{
    mPriceText = aText;
    FitPrice();
}

void TPriceBox::SetScale(double aScale)
{
    const int largest = static_cast<int>(std::lround(PriceLargest * aScale));
    if (largest == mLargest)
        return;
    mLargest = largest;
    mPriceSize = 0; // the sheet must be written again for the new largest size
    setFixedHeight(static_cast<int>(std::lround(mBaseHeight * aScale)));
    FitPrice();
}

void TPriceBox::resizeEvent(QResizeEvent* aEvent)
{
    FitPrice(); // a new width may need another size
    QLabel::resizeEvent(aEvent);
}

void TPriceBox::FitPrice()
{
    if (mPriceText.isEmpty())
        return clear();
    ensurePolished();
    QFont fitted = font();
    fitted.setPixelSize(mLargest);
    // Some air on both sides, so a price that fits never touches the box's frame.
    const int width = contentsRect().width() - (margin() + PriceAir) * 2;
    // The blanks in front only right-align short prices; they may fall off the left edge.
    int size = FittingPixelSize(fitted, mPriceText.trimmed(), width, mLargest, PriceSmallest);
    QString shown = mPriceText;
    if (size == 0) {
        shown = QString::fromLatin1(DoesNotFit);
        size = std::max(FittingPixelSize(fitted, shown, width, mLargest, PriceSmallest), PriceSmallest);
    }
    if (size != mPriceSize) {
        mPriceSize = size;
        // The box's own sheet changes only the size; colour and face stay the program's.
        setStyleSheet(size == PriceLargest ? QString() : QStringLiteral("font-size: %1px;").arg(size));
    }
    setText(shown);
}
