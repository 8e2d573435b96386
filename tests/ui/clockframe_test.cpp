/*
 * Tests for TClockFrame driven by a FakeClockEngine. The fixture fills clock 5 with one lot and
 * registers two frames as listeners. Each test first drops a clock tile on a frame, because a
 * frame shows nothing until it holds a clock. It then sends notifications through the engine, or
 * clicks and types, and checks the labels, colours, buyer buttons and amount entry.
 */
#include "clockcircle.h"
#include "clocktile.h"
#include "uitestsupport.h"
#include "buyerselectionframe.h"
#include "clockframe.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

class ClockFrame : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Clock returns a reference into the fake, so these values are what the frame reads when
        // the tile is dropped.
        TClockInfo& clock = engine.Clock(5);
        clock.AuctionName = "PENICHE";
        clock.BuyerID = "100";
        clock.Subnumbers = "1|2";
        clock.LotNumber = 42;
        clock.BoxesToSell = 12;
        clock.Weight = 20.5;
        clock.WeightTotal = 246;
        clock.Vessel = "MARIA DO MAR";
        clock.Species = "SARDINHA";
        clock.Size = "2";
        clock.Quality = "E";
        clock.Presentation = "INTEIRO";
        clock.StartPrice = 350;
        // Next lots are seven pipe-separated fields. Slot 1 is left unset, so row 1 must stay
        // empty. Slot 2 holds unreadable numbers, which must show as "0" and "   0.0", while
        // "1605" shows as " 160.5".
        clock.NextLots[0] = "ESPERANCA|CAVALA|1|A|INTEIRO|8|1605";
        clock.NextLots[2] = "LUA|POLVO|x|B|ESVISCERADO|abc|zz";
        // Both frames listen, so tests can check that notifications for clock 5 reach only the
        // frame that shows it.
        engine.AddListener(&frame1);
        engine.AddListener(&frame2);
    }

    // Callers reuse one flag, so after several drops it holds only the last drop's result.
    void Drop(TClockFrame& aFrame, int aClockNr, bool* aAccepted) { *aAccepted = DropClockTile(aFrame, aClockNr); }

    QString NextLotCell(TClockFrame& aFrame, int aRow, int aColumn)
    {
        return aFrame.NextLots()->item(aRow, aColumn)->text();
    }

    FakeClockEngine engine;
    TClockFrame frame1;
    TClockFrame frame2;
};

// With buyer "100" and sub-numbers "1|2", buttons 1 to 3 are shown and button 4 is hidden.
TEST_F(ClockFrame, ADroppedClockShowsItsLotNextLotsAndBuyers)
{
    bool accepted = false;
    Drop(frame1, 5, &accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(frame1.GetClockNr(), 5);
    EXPECT_EQ(frame1.Circle()->NumberText(), QStringLiteral("5"));
    EXPECT_EQ(frame1.LotNumber()->text(), QStringLiteral("42"));
    EXPECT_EQ(frame1.BoxesToSell()->text(), QStringLiteral("12"));
    EXPECT_EQ(frame1.Weight()->text(), QStringLiteral(" 20.5"));
    EXPECT_EQ(frame1.WeightTotal()->text(), QStringLiteral(" 246.0"));
    EXPECT_EQ(frame1.Vessel()->text(), QStringLiteral("MARIA DO MAR"));
    EXPECT_EQ(frame1.Species()->text(), QStringLiteral("SARDINHA"));
    EXPECT_EQ(frame1.Size()->text(), QStringLiteral("2"));
    EXPECT_EQ(frame1.Quality()->text(), QStringLiteral("E"));
    EXPECT_EQ(frame1.Presentation()->text(), QStringLiteral("INTEIRO"));
    // StartPrice 350 is in hundredths and is right-aligned: 350 gives "   3.50".
    EXPECT_EQ(frame1.Price()->text(), QStringLiteral("   3.50"));

    const QStringList row0 = {"ESPERANCA", "CAVALA", "1", "A", "INTEIRO", "8", " 160.5"};
    const QStringList row2 = {"LUA", "POLVO", "x", "B", "ESVISCERADO", "0", "   0.0"};
    for (int column = 0; column < TClockFrame::NextLotColumns; ++column) {
        EXPECT_EQ(NextLotCell(frame1, 0, column), row0.at(column));
        EXPECT_EQ(NextLotCell(frame1, 1, column), QString());
        EXPECT_EQ(NextLotCell(frame1, 2, column), row2.at(column));
    }
    EXPECT_EQ(frame1.Buyers()->Button(1)->text(), QStringLiteral("100"));
    EXPECT_FALSE(frame1.Buyers()->Button(3)->isHidden());
    EXPECT_TRUE(frame1.Buyers()->Button(4)->isHidden());
}

// Prices arrive either as int or as text. "abc" reads as 0 and gives "   0.00". 1234567 is wider
// than the padding and shows with no leading blanks.
TEST_F(ClockFrame, ARunningPriceAndAResultWithTheStopReasonsInColour)
{
    bool accepted = false;
    Drop(frame1, 5, &accepted);
    struct PriceCase { QVariant Value; const char* Shown; };
    const PriceCase prices[] = {
        {45678, " 456.78"}, {QByteArray("45678"), " 456.78"}, {340, "   3.40"}, {5, "   0.05"},
        {QByteArray("abc"), "   0.00"}, {1234567, "12345.67"},
    };
    for (const PriceCase& c : prices) {
        engine.NotifyClock(5, NotifyCode::Price, c.Value);
        EXPECT_EQ(frame1.Price()->text(), QString::fromLatin1(c.Shown)) << c.Value.toString().toStdString();
    }

    struct ResultCase { QVariant Buyer; const char* Shown; const char* Look; QColor Background; };
    // Buyer 127 and buyer 128 are stop reasons with their own looks, yellow and red. Any other
    // buyer is plain black, and buyer 0 shows no text.
    const ResultCase results[] = {
        {127, "127", "stop127", QColor(Qt::yellow)},
        {QByteArray("128"), "128", "stop128", QColor(Qt::red)},
        {315, "315", "plain", QColor(Qt::black)},
        {0, "", "plain", QColor(Qt::black)},
    };
    for (const ResultCase& c : results) {
        engine.NotifyClock(5, NotifyCode::BuyerNumber, c.Buyer);
        EXPECT_EQ(frame1.BuyerNumber()->text(), QString::fromLatin1(c.Shown));
        EXPECT_EQ(QuayStyle::Look(frame1.BuyerNumber()), QString::fromLatin1(c.Look));
        EXPECT_EQ(PaintedColour(frame1.BuyerNumber(), QPoint(5, 5)), c.Background) << c.Shown;
    }
    engine.NotifyClock(5, NotifyCode::BuyerType, QByteArray("C"));
    engine.NotifyClock(5, NotifyCode::BoxesBought, QByteArray("7"));
    EXPECT_EQ(frame1.BuyerType()->text(), QStringLiteral("C"));
    EXPECT_EQ(frame1.BoxesBought()->text(), QStringLiteral("7"));
    // The other frame shows no clock and heard nothing.
    EXPECT_TRUE(frame2.Price()->text().isEmpty());
}

// The frame ignores a record for another clock, here clock 6 with lot 9, and keeps lot 42. A lot
// number of 0 empties the lot and the price but leaves the next lots as they were.
TEST_F(ClockFrame, RecordsOfOtherClocksAndEmptyLotsAreHandledAsShown)
{
    bool accepted = false;
    Drop(frame1, 5, &accepted);
    // A copy, so changing LotNumber here leaves the engine's clock 6 untouched.
    TClockInfo other = engine.Clock(6);
    other.LotNumber = 9;
    frame1.ShowClockInfo(other);
    EXPECT_EQ(frame1.LotNumber()->text(), QStringLiteral("42"));

    engine.Clock(5).LotNumber = 0;
    frame1.ShowClockInfo(engine.Clock(5));
    EXPECT_TRUE(frame1.LotNumber()->text().isEmpty());
    EXPECT_TRUE(frame1.Price()->text().isEmpty());
    EXPECT_EQ(NextLotCell(frame1, 0, 0), QStringLiteral("ESPERANCA"));
}

// While frame1 shows clock 5, frame2 refuses it and keeps clock number 0.
TEST_F(ClockFrame, AClockShownInTheOtherFrameCannotBeDropped)
{
    bool accepted = false;
    Drop(frame1, 5, &accepted);
    Drop(frame2, 5, &accepted);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(frame2.GetClockNr(), 0);

    // Anything that is not a clock tile is refused as well.
    QMimeData text;
    text.setText(QStringLiteral("5"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame2, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// A click on the circle makes the frame current and highlighted. A new clock dropped on the
// current frame becomes the engine's current clock, here 8.
TEST_F(ClockFrame, AThirdClockDroppedOnTheCurrentFrameBecomesCurrent)
{
    bool accepted = false;
    Drop(frame1, 5, &accepted);
    QTest::mouseClick(frame1.Circle(), Qt::LeftButton);
    EXPECT_TRUE(frame1.IsCurrent());
    EXPECT_TRUE(frame1.Circle()->Highlighted());
    Drop(frame1, 8, &accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(engine.Current, 8);
    EXPECT_TRUE(frame1.IsCurrent());
    // A click on the number of the current frame asks nothing more.
    engine.Calls.clear();
    QTest::mouseClick(frame1.Circle(), Qt::LeftButton);
    EXPECT_TRUE(engine.Calls.isEmpty());
}

// Button 2 is the first sub-number. The engine's PageUp then steps to sub-number 2, which needs
// Current set to this clock.
TEST_F(ClockFrame, ChoosingASubBuyerReachesTheEngine)
{
    bool accepted = false;
    Drop(frame1, 5, &accepted);
    frame1.Buyers()->Button(2)->click();
    EXPECT_EQ(engine.Subnumber, 1);
    engine.Current = 5;
    engine.PageUp();
    EXPECT_EQ(engine.Subnumber, 2);
}

// A first argument of 60000 leaves time to type. Backspace and then 9 replace the starting value
// 1, and Return sends 9, hides the box and stops its timer.
TEST_F(ClockFrame, TheAmountEntrySendsOnEnterOrOnItsTimeOut)
{
    bool accepted = false;
    Drop(frame1, 5, &accepted);
    frame1.show();
    frame1.RequestAmount(60000, 12);
    ASSERT_TRUE(frame1.AmountEntry()->isVisible());
    EXPECT_EQ(frame1.AmountEntry()->value(), 1);
    QTest::keyClicks(frame1.AmountEntry(), QStringLiteral("\b9"));
    QTest::keyClick(frame1.AmountEntry(), Qt::Key_Return);
    EXPECT_FALSE(frame1.AmountEntry()->isVisible());
    EXPECT_FALSE(frame1.AmountTimeOut()->isActive());
    EXPECT_EQ(engine.Calls.last(), QStringLiteral("SubmitAmount 9"));

    // Left alone, the box sends what it holds when the time is up.
    frame1.RequestAmount(5, 12);
    // A first argument of 5 lets the timer fire well within the 5000 ms wait, so the untouched 1
    // is sent.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame1.AmountEntry()->isVisible(); }, 5000));
    EXPECT_EQ(engine.Calls.last(), QStringLiteral("SubmitAmount 1"));
}

// A logout forgets the clock and current state and hides the buttons, but the circle stays
// highlighted.
TEST_F(ClockFrame, ALogoutEmptiesTheFrameButKeepsTheCircleLook)
{
    bool accepted = false;
    Drop(frame1, 5, &accepted);
    QTest::mouseClick(frame1.Circle(), Qt::LeftButton);
    engine.NotifyAll(NotifyCode::LoggedIn, false);
    EXPECT_EQ(frame1.GetClockNr(), 0);
    EXPECT_FALSE(frame1.IsCurrent());
    EXPECT_TRUE(frame1.Circle()->Highlighted());
    EXPECT_TRUE(frame1.LotNumber()->text().isEmpty());
    EXPECT_TRUE(frame1.Circle()->NumberText().isEmpty());
    EXPECT_TRUE(frame1.Buyers()->Button(1)->isHidden());
}

// A clock going inactive empties the frame that shows it.
TEST_F(ClockFrame, AClockGoingDownEmptiesItsFrame)
{
    bool accepted = false;
    Drop(frame1, 5, &accepted);
    engine.SetClockActive(5, "PENICHE", false);
    EXPECT_EQ(frame1.GetClockNr(), 0);
    EXPECT_TRUE(frame1.Vessel()->text().isEmpty());
}

} // namespace
