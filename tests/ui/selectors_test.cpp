/*
 * Tests the buyer selection frame and the clock selector frame through their public calls alone.
 * The buyer frame is fed lists of items split by '|', and the test checks its buttons after clicks
 * and page steps; each number the frame passes to its select callback is appended to reported, in
 * order. The clock selector listens to a fake engine that logs in during set-up, and clocks are
 * then switched on and off through that engine.
 */
#include "clocktile.h"
#include "uitestsupport.h"
#include "buyerselectionframe.h"
#include "clockselectorframe.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>

namespace {

class BuyerSelection : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        frame.CreateButtons(8, 40);
        // Keeping every reported number, not just the last, lets a test check the full sequence,
        // including the reports caused by a new list.
        frame.SetOnSelect([this](TBuyerSelectionFrame*, int aSubNr) { reported << aSubNr; });
    }

    // Buttons are numbered from 1; hidden ones are skipped, so emptied buttons and items that are
    // not numbers never show up here.
    QStringList Texts() const
    {
        QStringList texts;
        for (int i = 1; i <= frame.ButtonCount(); ++i)
            if (!frame.Button(i)->isHidden())
                texts << frame.Button(i)->text();
        return texts;
    }

    TBuyerSelectionFrame frame;
    QList<int> reported;
};

TEST_F(BuyerSelection, PageUpSkipsARefusedSubBuyer)
{
    // An item in parentheses keeps its text but gets the refused look, is disabled and is drawn in
    // red.
    frame.SetSubnumbers(QStringLiteral("100|1|(2)|3"));
    EXPECT_EQ(Texts(), (QStringList{"100", "1", "(2)", "3"}));
    EXPECT_EQ(QuayStyle::Look(frame.Button(3)), QStringLiteral("refused"));
    EXPECT_FALSE(frame.Button(3)->isEnabled());
    EXPECT_EQ(TextColour(frame.Button(3)), QColor(Qt::red));

    frame.Button(2)->click();
    EXPECT_EQ(QuayStyle::Look(frame.Button(2)), QStringLiteral("selected"));
    // From button 2 the step skips the disabled button 3 and lands on 4.
    frame.SelectNext();
    EXPECT_EQ(frame.SelectedButton(), 4);
    EXPECT_EQ(QuayStyle::Look(frame.Button(4)), QStringLiteral("selected"));
    EXPECT_EQ(QuayStyle::Look(frame.Button(2)), QStringLiteral("normal"));
    // Nothing chosen on the first list is reported as well.
    EXPECT_EQ(reported, (QList<int>{0, 1, 3}));

    // Past the highest button the selection wraps to the first.
    frame.SelectNext();
    EXPECT_EQ(frame.SelectedButton(), 1);
    // Button 1 holds "100", so wrapping reports 100.
    EXPECT_EQ(reported.last(), 100);
}

TEST_F(BuyerSelection, PageDownWithoutSelectionTakesTheHighestAllowedButton)
{
    struct Case { const char* List; int Selected; };
    // With "100|1|2" the highest button, 3, is taken; with "100|1|(2)" button 3 is refused, so the
    // step goes on to 2.
    const Case cases[] = {{"100|1|2", 3}, {"100|1|(2)", 2}};
    for (const Case& c : cases) {
        // A fresh frame per case ensures nothing is selected before the step.
        TBuyerSelectionFrame fresh;
        fresh.CreateButtons(8, 40);
        fresh.SetSubnumbers(QString::fromLatin1(c.List));
        fresh.SelectPrevious();
        // A highest button in parentheses is skipped: the step goes on downwards.
        EXPECT_EQ(fresh.SelectedButton(), c.Selected) << c.List;
    }
}

TEST_F(BuyerSelection, ANewListReselectsAndAShorterOneFallsBackToTheFirst)
{
    frame.SetSubnumbers(QStringLiteral("100|1|2|3"));
    frame.Button(4)->click();
    reported.clear();
    // The selected button 4 now holds 5; it stays selected and only that one new value is
    // reported.
    frame.SetSubnumbers(QStringLiteral("100|1|2|5"));
    EXPECT_EQ(reported, QList<int>{5});
    // Button 4 no longer exists in a two-item list, so the selection falls back to button 1, which
    // holds 100.
    frame.SetSubnumbers(QStringLiteral("100|1"));
    EXPECT_EQ(frame.SelectedButton(), 1);
    EXPECT_EQ(reported.last(), 100);

    // An empty list hides every button that was ever filled but keeps the selection.
    frame.SetSubnumbers(QString());
    EXPECT_TRUE(Texts().isEmpty());
    EXPECT_EQ(frame.SelectedButton(), 1);
    // Items that are no numbers fill their buttons but stay hidden; items past eight are ignored.
    frame.SetSubnumbers(QStringLiteral("100|abc|1|2|3|4|5|6|7|8"));
    // Of ten items, only the first eight fill buttons; "abc" on button 2 stays hidden, and 7 and 8
    // are dropped.
    EXPECT_EQ(Texts(), (QStringList{"100", "1", "2", "3", "4", "5", "6"}));
}

class ClockSelector : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        engine.AddListener(&selector);
        // Tiles appear only while logged in; the logout test below shows the row emptying.
        engine.NotifyAll(NotifyCode::LoggedIn, true);
    }

    // Each visible tile reads as "text:tool tip", which here is the clock number and its name.
    QStringList Tiles() const
    {
        QStringList tiles;
        for (int n = 1; n <= TClockSelectorFrame::TileCount; ++n)
            if (!selector.Tile(n)->isHidden())
                tiles << selector.Tile(n)->text() + QLatin1Char(':') + ShownToolTip(selector.Tile(n));
        return tiles;
    }

    FakeClockEngine engine;
    TClockSelectorFrame selector;
};

TEST_F(ClockSelector, TilesFollowTheActiveClocksInNumberOrder)
{
    engine.SetClockActive(12, "SESIMBRA", true);
    engine.SetClockActive(3, "PENICHE", true);
    engine.SetClockActive(7, "NAZAR\xC9", true);
    // Tiles are ordered by clock number, not by the order the clocks were switched on.
    EXPECT_EQ(Tiles(), (QStringList{"3:PENICHE", "7:NAZARÉ", "12:SESIMBRA"}));
    // The third tile carries clock 12 as its tag.
    EXPECT_EQ(selector.Tile(3)->Tag(), 12);

    engine.SetClockActive(7, "NAZAR\xC9", false);
    EXPECT_EQ(Tiles(), (QStringList{"3:PENICHE", "12:SESIMBRA"}));
    // Switching on a clock that already has a tile renames that tile in place instead of adding a
    // second one.
    engine.SetClockActive(3, "PENICHE 2", true);
    EXPECT_EQ(Tiles(), (QStringList{"3:PENICHE 2", "12:SESIMBRA"}));
    // Clock 0 gets no tile.
    engine.SetClockActive(0, "NONE", true);
    EXPECT_EQ(Tiles().size(), 2);
}

TEST_F(ClockSelector, TheTenLowestClocksGetTiles)
{
    // Clocks arrive from 20 down to 1, so keeping the ten lowest does not depend on the order of
    // arrival.
    for (int clock = 20; clock >= 1; --clock)
        engine.SetClockActive(clock, "HALL", true);
    QStringList expected;
    for (int clock = 1; clock <= 10; ++clock)
        expected << QStringLiteral("%1:HALL").arg(clock);
    EXPECT_EQ(Tiles(), expected);
}

TEST_F(ClockSelector, LoggingOutEmptiesTheRowAndGreysTheTitle)
{
    engine.SetClockActive(4, "AVEIRO", true);
    EXPECT_EQ(QuayStyle::Look(selector.Title()), QStringLiteral("loggedIn"));
    engine.NotifyAll(NotifyCode::LoggedIn, false);
    EXPECT_TRUE(Tiles().isEmpty());
    EXPECT_TRUE(selector.ClockList().isEmpty());
    // Logged out, the title is drawn in mid grey.
    EXPECT_EQ(TextColour(selector.Title()), QColor(128, 128, 128));
}

TEST_F(ClockSelector, ShowsTheAuctionsMessageAndItsTitleInTheLanguage)
{
    engine.NotifyAll(NotifyCode::Message, QByteArray("Leil\xE3o termina \xE0s 12h"));
    EXPECT_EQ(selector.InfoLine()->text(), QStringLiteral("Leilão termina às 12h"));
    // The auction's words are no error: not in red.
    EXPECT_EQ(TextColour(selector.InfoLine()), QColor(Qt::white));
    // Before any language notification, the title is in Portuguese.
    EXPECT_EQ(selector.Title()->text(), QStringLiteral("Lotas Disponíveis"));
    engine.NotifyAll(NotifyCode::Language, LanguageIndex::Dutch);
    EXPECT_EQ(selector.Title()->text(), QStringLiteral("Beschikbare klokken"));
    // The date line uses the day/month/year form.
    EXPECT_TRUE(selector.DateTime()->text().contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
}

} // namespace
