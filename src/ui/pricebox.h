// TPriceBox: the clock frame's price, as large as its box allows. The box's width comes from the
// frame's layout alone, never from the price it shows, and the price is sized to that width: no
// price can widen the box and then shrink itself again. A price that does not fit whole even in
// the smallest size shows as a marker, because a price cut at the left would read as a lower one.
#pragma once

#include <QLabel>
#include <QString>

class TPriceBox final : public QLabel
{
    Q_OBJECT

public:
    // Shown instead of a price that does not fit the box whole, even in its smallest size.
    static constexpr char DoesNotFit[] = "######";

    // aHeight: the box's fixed height, set by the frame's grid.
    TPriceBox(QWidget* aParent, int aHeight);

    // Shows aText (a right-aligned price, or DoesNotFit) in the largest size that fits.
    void ShowPrice(const QString& aText);
    // Forgets the price; the box is emptied by its owner.
    void ForgetPrice() { mPriceText.clear(); }
    bool HasPrice() const { return !mPriceText.isEmpty(); }
    // The box's height and largest price size grow by aScale (1: as drawn) with its frame.
    void SetScale(double aScale);
    int LargestPixelSize() const { return mLargest; }

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void FitPrice();

    QString mPriceText;
    int mPriceSize = 0;
    int mBaseHeight;
    int mLargest;
};
