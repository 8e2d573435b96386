// What a clock frame tells the buyer beyond price and result: why a buy key did nothing, a buy
// that was not confirmed, a lot that went on without him; and the desk it takes up again after
// a reconnect. Screenshots of a real frame go to $QUAYDESK_SHOT_DIR when that is set.
#include "buyfeedback.h"
#include "clockcircle.h"
#include "frameshot.h"
#include "uitestsupport.h"
#include "buyerselectionframe.h"
#include "clockframe.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

// Two frames listen to one fake engine: frame1 shows clock 5 and frame2 shows clock 6. Both clocks
// carry the same lot, so the tests can tell them apart only by clock number and buyer numbers.
class FrameTrust : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        for (int nr : {5, 6}) {
            TClockInfo& clock = engine.Clock(nr);
            clock.AuctionName = "PENICHE";
            clock.BuyerID = "100";
            // Clock 5 offers two buyer numbers and clock 6 offers one; in these tests buyer button
            // 2 picks the first number of the list and button 3 the second.
            clock.Subnumbers = nr == 5 ? "4121|4122" : "5001";
            clock.LotNumber = 42;
            clock.BoxesToSell = 12;
            clock.Weight = 20.5;
            clock.WeightTotal = 246;
            clock.Vessel = "MARIA DO MAR";
            clock.Species = "SARDINHA";
            clock.Size = "2";
            clock.Quality = "E";
            clock.Presentation = "INTEIRO";
            clock.StartPrice = 1250;
            clock.NextLots[0] = "ESPERANCA|CAVALA|1|A|INTEIRO|8|1605";
            clock.NextLots[1] = "LUA|POLVO|3|B|ESVISCERADO|4|520";
        }
        // Set before the frames are registered and the tiles dropped, so the frames start from a
        // logged-in engine.
        engine.LoggedIn = true;
        // Only registered frames receive NotifyClock and NotifyAll; TearDown takes them off again,
        // so the engine keeps no pointer to a frame once the fixture ends.
        engine.AddListener(&frame1);
        engine.AddListener(&frame2);
        ASSERT_TRUE(DropClockTile(frame1, 5));
        ASSERT_TRUE(DropClockTile(frame2, 6));
    }

    void TearDown() override
    {
        engine.RemoveListener(&frame1);
        engine.RemoveListener(&frame2);
    }

    // Stands in for the timer running out. The timer must be running; it is stopped so it cannot
    // fire a second time, and its timeout is emitted at once so no test waits the real interval. A
    // failed ASSERT here returns only from FireTimer.
    static void FireTimer(QTimer* aTimer)
    {
        ASSERT_TRUE(aTimer->isActive());
        aTimer->stop();
        QMetaObject::invokeMethod(aTimer, "timeout");
    }


    // Declared before the frames, so the engine is built first and destroyed last.
    FakeClockEngine engine;
    TClockFrame frame1;
    TClockFrame frame2;
};

TEST_F(FrameTrust, AReasonShowsInTheBuyersLanguageForAFewSeconds)
{
    struct TCase { TBuyRefusal Refusal; int Language; const char* Shown; };
    const TCase cases[] = {
        {TBuyRefusal::NoBuyerNumber, LanguageIndex::English, "Choose a buyer number"},
        {TBuyRefusal::NoBuyerNumber, LanguageIndex::Portuguese, "Escolha um número de comprador"},
        {TBuyRefusal::NoCurrentClock, LanguageIndex::Dutch, "Klik eerst op een klok"},
        {TBuyRefusal::NotLoggedIn, LanguageIndex::English, "Not logged in"},
        {TBuyRefusal::ClockNotRunning, LanguageIndex::Portuguese, "O relógio não está a correr"},
        {TBuyRefusal::AlreadyBought, LanguageIndex::English, "Already bought on this start"},
        {TBuyRefusal::LineUnusable, LanguageIndex::Dutch, "Verbinding te slecht om te kopen"},
        {TBuyRefusal::InvalidAmount, LanguageIndex::English, "This key has no valid amount"},
    };
    // Each case ends with the timer fired and the notice hidden, so the next case starts from a
    // hidden notice.
    for (const TCase& c : cases) {
        engine.SetLanguage(c.Language);
        // Sent for clock 5 only, so frame2, which shows clock 6, must stay quiet.
        engine.NotifyClock(5, NotifyCode::BuyRefused, static_cast<int>(c.Refusal));
        EXPECT_EQ(frame1.Notice()->text(), QString::fromUtf8(c.Shown));
        EXPECT_FALSE(frame1.Notice()->isHidden());
        EXPECT_EQ(QuayStyle::Look(frame1.Notice()), QStringLiteral("reason"));
        EXPECT_EQ(frame1.NoticeTimeOut()->interval(), TClockFrame::ReasonNoticeMs);
        EXPECT_TRUE(frame2.Notice()->isHidden());
        FireTimer(frame1.NoticeTimeOut());
        EXPECT_TRUE(frame1.Notice()->isHidden());
    }

    // Readable: dark text on yellow, and the whole text fits.
    engine.SetLanguage(LanguageIndex::English);
    QTest::mouseClick(frame1.Circle(), Qt::LeftButton);
    engine.NotifyClock(5, NotifyCode::BuyRefused, static_cast<int>(TBuyRefusal::NoBuyerNumber));
    frame1.show();
    // The point (4, 4) lies inside the notice near its corner, so it samples the background and
    // not the text.
    EXPECT_EQ(PaintedColour(frame1.Notice(), QPoint(4, 4)), QColor(Qt::yellow));
    // A size hint no wider than the label means no part of the text is cut off.
    EXPECT_LE(frame1.Notice()->sizeHint().width(), frame1.Notice()->width());
    ShootFrame(frame1, "clockframe-reason.png");
}

TEST_F(FrameTrust, AnUnconfirmedBuyAndALostLotShowInRed)
{
    engine.SetLanguage(LanguageIndex::English);
    QTest::mouseClick(frame1.Circle(), Qt::LeftButton);
    frame1.Buyers()->Button(2)->click();
    engine.NotifyClock(5, NotifyCode::Price, 1180);
    engine.NotifyClock(5, NotifyCode::BuyUnconfirmed, 1500);
    EXPECT_EQ(frame1.Notice()->text(), QStringLiteral("Buy not confirmed\nThe price follows the clock again"));
    EXPECT_EQ(QuayStyle::Look(frame1.Notice()), QStringLiteral("alarm"));
    EXPECT_EQ(frame1.NoticeTimeOut()->interval(), TClockFrame::AlarmNoticeMs);
    // The price follows the clock under the notice.
    engine.NotifyClock(5, NotifyCode::Price, 1090);
    // The price is in hundredths: 1090 shows as 10.90, padded here to seven characters.
    EXPECT_EQ(frame1.Price()->text(), QStringLiteral("  10.90"));
    frame1.show();
    EXPECT_EQ(PaintedColour(frame1.Notice(), QPoint(4, 4)), QColor(Qt::red));
    ShootFrame(frame1, "clockframe-unconfirmed.png");

    // A typed amount the auction no longer waits for is not sent.
    frame1.RequestAmount(60000, 12);
    ASSERT_TRUE(frame1.AmountEntry()->isVisible());
    // Cleared so that the empty check below sees only what NotBought causes.
    engine.Calls.clear();
    engine.NotifyClock(5, NotifyCode::NotBought, QByteArray());
    EXPECT_FALSE(frame1.AmountEntry()->isVisible());
    EXPECT_FALSE(frame1.AmountTimeOut()->isActive());
    EXPECT_TRUE(engine.Calls.isEmpty());
    EXPECT_EQ(frame1.Notice()->text(), QStringLiteral("Not bought\nThe lot went on without you"));
    engine.SetLanguage(LanguageIndex::Portuguese);
    // A second NotBought after the language switch renders the notice again, now in Portuguese.
    engine.NotifyClock(5, NotifyCode::NotBought, QByteArray());
    EXPECT_EQ(frame1.Notice()->text(), QStringLiteral("Não comprado\nO lote seguiu sem si"));

    ShootFrame(frame1, "clockframe-notbought.png");

    // Another clock on the frame does not inherit the notice.
    ASSERT_TRUE(DropClockTile(frame1, 7));
    EXPECT_TRUE(frame1.Notice()->isHidden());
}

TEST_F(FrameTrust, EachFrameReportsItsOwnBuyerNumber)
{
    // Shown with nothing chosen: each frame says so for its clock.
    EXPECT_EQ(engine.SubnumberByClock[5], 0);
    EXPECT_EQ(engine.SubnumberByClock[6], 0);
    frame1.Buyers()->Button(2)->click();
    EXPECT_EQ(engine.SubnumberByClock[5], 4121);
    EXPECT_EQ(engine.SubnumberByClock[6], 0);

    // A list in which the chosen number is refused chooses nothing.
    engine.NotifyClock(5, NotifyCode::Subnumbers, QByteArray("100|(4121)|4122"));
    EXPECT_EQ(engine.SubnumberByClock[5], 0);
}

TEST_F(FrameTrust, AReconnectBringsBackTheClocksTheCurrentOneAndTheChosenNumbers)
{
    QTest::mouseClick(frame1.Circle(), Qt::LeftButton);
    frame1.Buyers()->Button(3)->click(); // 4122
    frame2.Buyers()->Button(2)->click(); // 5001
    ASSERT_EQ(engine.Current, 5);

    // The line drops: frames empty, no current clock.
    engine.LoggedIn = false;
    engine.NotifyAll(NotifyCode::LoggedIn, false);
    engine.Current = 0;
    engine.NotifyAll(NotifyCode::CurrentClock, 0);
    EXPECT_EQ(frame1.GetClockNr(), 0);
    EXPECT_EQ(frame2.GetClockNr(), 0);

    // Logged in again; the clocks and then their numbers are announced anew, one at a time.
    engine.Clock(5).Subnumbers.Clear();
    engine.Clock(6).Subnumbers.Clear();
    engine.LoggedIn = true;
    engine.NotifyAll(NotifyCode::LoggedIn, true);
    // Clock 6 comes back before clock 5, yet each frame gets its own clock again, so frames are
    // matched by clock number and not by order.
    engine.SetClockActive(6, "PENICHE", true);
    engine.SetClockActive(5, "PENICHE", true);
    EXPECT_EQ(frame1.GetClockNr(), 5);
    EXPECT_EQ(frame2.GetClockNr(), 6);
    // Clock 5 was current before the drop and is current again.
    EXPECT_EQ(engine.Current, 5);
    EXPECT_TRUE(frame1.IsCurrent());
    // The list grows one number at a time. 4122, chosen before the drop, arrives only in the
    // second list, and button 3 is selected once it does.
    for (const char* list : {"100|4121", "100|4121|4122"})
        engine.NotifyClock(5, NotifyCode::Subnumbers, QByteArray(list));
    engine.NotifyClock(6, NotifyCode::Subnumbers, QByteArray("100|5001"));
    EXPECT_EQ(engine.SubnumberByClock[5], 4122);
    EXPECT_EQ(engine.SubnumberByClock[6], 5001);
    EXPECT_EQ(frame1.Buyers()->SelectedButton(), 3);
}

TEST_F(FrameTrust, AnotherBuyerStartsWithAnEmptyDesk)
{
    QTest::mouseClick(frame1.Circle(), Qt::LeftButton);
    frame1.Buyers()->Button(3)->click();
    engine.LoggedIn = false;
    engine.NotifyAll(NotifyCode::LoggedIn, false);

    engine.LoggedIn = true;
    // DeskReset between the logout and the new login marks another buyer, so no clock or buyer
    // number from before is brought back.
    engine.NotifyAll(NotifyCode::DeskReset, QByteArray());
    engine.NotifyAll(NotifyCode::LoggedIn, true);
    engine.SetClockActive(5, "PENICHE", true);
    EXPECT_EQ(frame1.GetClockNr(), 0);
    EXPECT_EQ(frame1.Buyers()->WantedNumber(), 0);

    // Dropped by hand, the clock shows with nothing chosen.
    ASSERT_TRUE(DropClockTile(frame1, 5));
    EXPECT_EQ(engine.SubnumberByClock[5], 0);
}

} // namespace
