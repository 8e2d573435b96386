// The price box of a clock frame shows every price the program can receive whole, in a smaller
// size where it must, and a marker where even the smallest size cannot hold it: never a price cut
// at the left, which would read as a lower one.
#include "uitestsupport.h"
#include "clockframe.h"

#include <QFontMetrics>
#include <QLabel>

namespace {

class PriceBox : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        engine.Clock(5).LotNumber = 1;
        engine.AddListener(&frame);
        // The place the main window gives a clock frame.
        frame.setGeometry(8, 107, 448, 390);
        frame.show();
        ASSERT_TRUE(DropClockTile(frame, 5));
    }

    // Whether the box's text fits inside it in the font it is drawn with.
    bool Fits() const
    {
        QLabel* box = frame.Price();
        box->ensurePolished();
        const QFontMetrics metrics(box->font());
        const QString text = box->text().trimmed(); // blanks in front only align short prices
        const int needed = std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
        // The box itself lies inside the frame, so nothing of it is cut off at the frame's edge.
        return needed <= box->contentsRect().width() && frame.rect().contains(box->geometry());
    }

    FakeClockEngine engine;
    TClockFrame frame;
};

TEST_F(PriceBox, EveryPriceIsShownWhole)
{
    struct TCase
    {
        QVariant Price; // in cents, as the engine sends it
        const char* Shown;
    };
    const TCase cases[] = {
        {0, "0.00"},
        {350, "3.50"},
        {99999, "999.99"},
        {100000, "1000.00"},
        {999999, "9999.99"},
        {12345678, "123456.78"},
        {2147483647, "21474836.47"},
        {-2147483647 - 1, "-21474836.48"},
        {QByteArray("100000"), "1000.00"},
    };
    int largestSize = 0;
    for (const TCase& c : cases) {
        engine.NotifyClock(5, NotifyCode::Price, c.Price);
        EXPECT_EQ(frame.Price()->text().trimmed(), QLatin1String(c.Shown));
        EXPECT_TRUE(Fits()) << c.Shown << " in " << frame.Price()->font().pixelSize() << " px";
        largestSize = std::max(largestSize, frame.Price()->font().pixelSize());
        if (c.Price == 350) {
            EXPECT_EQ(frame.Price()->font().pixelSize(), 40) << "a short price keeps the full size";
        }
    }
    EXPECT_EQ(largestSize, 40);
}

TEST_F(PriceBox, APriceThatCannotBeShownWholeShowsTheMarker)
{
    const QVariant unshowable[] = {QByteArray("1e300"), QByteArray("nan"), QByteArray("-inf")};
    for (const QVariant& price : unshowable) {
        engine.NotifyClock(5, NotifyCode::Price, price);
        EXPECT_EQ(frame.Price()->text(), QLatin1String(TClockFrame::PriceDoesNotFit)) << price.toByteArray().data();
        EXPECT_TRUE(Fits());
    }

    // A box too narrow for the price shows the marker, and the price again once it is wide again.
    engine.NotifyClock(5, NotifyCode::Price, 999999);
    const int width = frame.Price()->width();
    frame.Price()->setFixedWidth(40);
    EXPECT_EQ(frame.Price()->text(), QLatin1String(TClockFrame::PriceDoesNotFit));
    frame.Price()->setMinimumWidth(width);
    frame.Price()->setMaximumWidth(QWIDGETSIZE_MAX);
    frame.Price()->resize(width, frame.Price()->height());
    EXPECT_EQ(frame.Price()->text().trimmed(), QStringLiteral("9999.99"));
    EXPECT_TRUE(Fits());
}

} // namespace
