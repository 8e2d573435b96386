// The clock engine driven through its operations: price run, buying, clocks, sub-buyers,
// connection states, settings and the webcam start.
#include "delimitedtext.h"
#include "enginefixture.h"
#include "readableparamname.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// ---------------------------------------------------------------------------------------------
// The local price run

struct TPriceRunCase
{
    const char* Name;
    int StartPrice;
    int MinimumPrice;
    // The price of a buy intention received just after the start.
    int IntentionPrice; // 0: none
    // The prices shown by the run's ticks, plus its closing show.
    QList<QByteArray> Shown;
};

class PriceRun : public EngineTest, public testing::WithParamInterface<TPriceRunCase>
{
};

TEST_P(PriceRun, StepsToTheFloorAndShowsWhereItEnded)
{
    const TPriceRunCase& run = GetParam();
    MakeEngine();
    LogIn();
    PrepareLot(run.StartPrice, run.MinimumPrice);
    Engine->ClockStarted(Clock, 0, "A17");
    if (run.IntentionPrice > 0)
        Engine->BuyIntentionReceived(Clock, run.IntentionPrice);
    ClearRecords();

    // Fires until the run disarms its own timer.
    while (Timers[Clock].Fire()) {
    }

    // Only the clock's own frame hears the run's prices. For ToMinimum the floor 100 appears at
    // its tick and again when the run ends there.
    EXPECT_EQ(ClockListener.Values(NotifyCode::Price), run.Shown);
    EXPECT_TRUE(AllListener.Values(NotifyCode::Price).isEmpty());
    EXPECT_FALSE(Timers[Clock].Enabled());
    // The run of the clock the buyer follows tells the server the buyer did not buy, once.
    EXPECT_EQ(Link.Calls, Bytes({"SendFloorReached"}));
    // After the run the clock takes no buy for this start.
    EXPECT_TRUE(Engine->Clock(Clock).BuyLocked);
}

INSTANTIATE_TEST_SUITE_P(Examples, PriceRun,
                         testing::Values(TPriceRunCase{"ToMinimum", 125, 100, 0, Bytes({"115", "100", "100"})},
                                         TPriceRunCase{"ToIntention", 505, 490, 500, Bytes({"500", "500"})},
                                         TPriceRunCase{"StartsBelowIntention", 400, 100, 450, Bytes({"450"})}),
                         testsupport::ReadableParamName);

TEST_F(EngineTest, BuyIntentionDuringTheRunEndsItAtTheNextTick)
{
    MakeEngine();
    LogIn();
    PrepareLot(1000, 100);
    Engine->ClockStarted(Clock, 0, "A17");
    ASSERT_TRUE(Timers[Clock].Fire());
    ClearRecords();

    // A higher intention does not show at once; the next tick ends the run at 995.
    Engine->BuyIntentionReceived(Clock, 995);
    // Below the intention already held.
    Engine->BuyIntentionReceived(Clock, 900); // lower: changes nothing
    EXPECT_TRUE(ClockListener.Values(NotifyCode::Price).isEmpty()); // the run shows its own prices
    ASSERT_TRUE(Timers[Clock].Fire());
    EXPECT_FALSE(Timers[Clock].Enabled());
    EXPECT_EQ(ClockListener.Values(NotifyCode::Price), Bytes({"995"}));

    // With the run over an intention is shown at once.
    Engine->BuyIntentionReceived(Clock, 998);
    EXPECT_EQ(ClockListener.Values(NotifyCode::Price), Bytes({"995", "998"}));
}

TEST_F(EngineTest, RunOfAnotherClockEndsWithoutTouchingTheCurrentClock)
{
    MakeEngine();
    LogIn();
    // Clock 5 is not the clock the buyer follows.
    PrepareLot(20, 10, "B1", 5);
    Engine->ClockStarted(5, 0, "B1");
    ClearRecords();

    while (Timers[5].Fire()) {
    }

    EXPECT_FALSE(Timers[5].Enabled());
    // Its run's end sends no SendFloorReached.
    EXPECT_TRUE(Link.Calls.isEmpty());
    EXPECT_FALSE(Engine->Clock(Clock).BuyLocked);
    EXPECT_FALSE(Engine->Clock(5).BuyLocked);
}

TEST_F(EngineTest, ClockStartWithAnotherCheckIdentityDoesNotRun)
{
    MakeEngine();
    PrepareLot(125, 100, "A17");

    // Its check id B99 differs from the lot's A17.
    Engine->ClockStarted(Clock, 0, "B99");
    EXPECT_FALSE(Timers[Clock].Enabled());
    // The start's id is stored even though no run begins.
    EXPECT_EQ(Engine->Clock(Clock).LotCheckID, "B99");

    // Lot data carrying the start's identity does not start the run either...
    PrepareLot(125, 100, "B99");
    EXPECT_FALSE(Timers[Clock].Enabled());
    // ... only the next start does.
    Engine->ClockStarted(Clock, 0, "B99");
    EXPECT_TRUE(Timers[Clock].Enabled());
    // 50 ms comes from the fixture's step table.
    EXPECT_EQ(Timers[Clock].RunningDelay(), 50u);
}

TEST_F(EngineTest, StepTableSetsDelayAndRowsAndSizesTheSteps)
{
    MakeEngine();
    // Rows: (0,5) (1000,10) (5000,50); "x|y" reads as threshold -1, step 1.
    Engine->StepTableReceived(Clock, "75|0|5;1000|10;5000|50;x|y");
    const TClockInfo& clock = Engine->Clock(Clock);
    EXPECT_EQ(clock.TickDelayMs, 75);
    EXPECT_EQ(clock.StepTable[2].Threshold, 5000);
    EXPECT_EQ(clock.StepTable[2].Step, 50);
    EXPECT_EQ(clock.StepTable[3].Threshold, -1);
    EXPECT_EQ(clock.StepTable[3].Step, 1);

    // Row k's step applies above row k's threshold up to row k+1's.
    PrepareLot(0, 0);
    Engine->StepTableReceived(Clock, "75|0|5;1000|10;5000|50;9999999|50");
    // Start price 1005, floor 0.
    Engine->LotDataReceived(&Link, Clock, "A17|42|1005|12||||||0||", {}, {}, {}, {});
    Engine->ClockStarted(Clock, 0, "A17");
    ClockListener.Clear();
    ASSERT_TRUE(Timers[Clock].Fire());
    ASSERT_TRUE(Timers[Clock].Fire());
    // 1005 is above 1000, so the step is 10, giving 995. 995 is at most 1000, so the step is 5,
    // giving 990.
    EXPECT_EQ(ClockListener.Values(NotifyCode::Price), Bytes({"995", "990"}));

    // A delay that is no number is 200; a text without rows gives row 0 = (0, 1).
    Engine->StepTableReceived(Clock, "fast");
    EXPECT_EQ(Engine->Clock(Clock).TickDelayMs, 200);
    EXPECT_EQ(Engine->Clock(Clock).StepTable[0].Threshold, 0);
    EXPECT_EQ(Engine->Clock(Clock).StepTable[0].Step, 1);
}

TEST_F(EngineTest, StartBeforeAnyStepTableRunsAtTheDefaultDelayAndAZeroTableStepsByOne)
{
    MakeEngine();
    Engine->LotDataReceived(&Link, Clock, "A17|42|125|12||||||100||", {}, {}, {}, {});
    Engine->ClockStarted(Clock, 0, "A17");
    EXPECT_TRUE(Timers[Clock].Enabled());
    // With no step table received, 200 ms and a step of 1 take the price from 125 to 124.
    EXPECT_EQ(Timers[Clock].RunningDelay(), 200u); // no interval known: the default, not a frozen price
    ASSERT_TRUE(Timers[Clock].Fire());
    EXPECT_EQ(ClockListener.Values(NotifyCode::Price), Bytes({"124"}));
    ClockListener.Clear();

    Engine->StepTableReceived(Clock, "40|0|0"); // every row 0
    // Started again without new lot data, so the run goes on from 124.
    Engine->ClockStarted(Clock, 0, "A17");
    ASSERT_TRUE(Timers[Clock].Fire());
    ASSERT_TRUE(Timers[Clock].Fire());
    // A table of zero steps moves by 1 per tick.
    EXPECT_EQ(ClockListener.Values(NotifyCode::Price), Bytes({"123", "122"}));
}

TEST_F(EngineTest, MillisecondTimerRunsThePriceDownOnTheEventLoop)
{
    // Real timers on the event loop in place of the fixture's hand-fired ones.
    UseRealTimers = true;
    MakeEngine();
    Engine->StepTableReceived(Clock, "1|0|10;1000000|10");
    Engine->LotDataReceived(&Link, Clock, "A17|42|150|12||||||100||", {}, {}, {}, {});
    Engine->ClockStarted(Clock, 0, "A17");
    // 1 ms interval and step 10 from 150 to the floor 100: five prices, with up to 5 s allowed.
    EXPECT_TRUE(QTest::qWaitFor([this] { return ClockListener.Values(NotifyCode::Price).size() == 5; }, 5000));
    EXPECT_EQ(ClockListener.Values(NotifyCode::Price), Bytes({"140", "130", "120", "110", "100"}));
}

struct TDelayCase
{
    QStringList Parameters;
    // The pauses expected before the run, in milliseconds.
    QList<int> Pauses;
};

// The case's name: the command line.
void PrintTo(const TDelayCase& c, std::ostream* os)
{
    *os << (c.Parameters.isEmpty() ? QStringLiteral("no parameters") : c.Parameters.join(' ')).toStdString();
}

class DelaySwitch : public EngineTest, public testing::WithParamInterface<TDelayCase>
{
};

TEST_P(DelaySwitch, PausesBeforeTheRunStarts)
{
    CommandLine = GetParam().Parameters;
    MakeEngine();
    PrepareLot(125, 100);
    Engine->ClockStarted(Clock, 0, "A17");
    EXPECT_EQ(Pauses, GetParam().Pauses);
    EXPECT_TRUE(Timers[Clock].Enabled());
    Engine->ClockStarted(Clock, 0, "OTHER"); // no run, no pause
    EXPECT_EQ(Pauses, GetParam().Pauses);
}

INSTANTIATE_TEST_SUITE_P(Switches, DelaySwitch,
                         testing::Values(TDelayCase{{}, {}}, TDelayCase{{"ZENTARLOGGING"}, {}},
                                         TDelayCase{{"delay500"}, {500}},
                                         // "DELAY2000" contains "DELAY200" as well
                                         TDelayCase{{"/x=DELAY2000"}, {2200}},
                                         TDelayCase{{"DELAY1000", "DELAY500"}, {1500}}),
                         testsupport::ReadableParamName);

// ---------------------------------------------------------------------------------------------
// Buying

TEST_F(EngineTest, OneBuyPerClockStartAtThePriceOnScreenWithExactMilliseconds)
{
    MakeEngine();
    LogIn();
    PrepareLot(125, 100);
    Engine->ClockStarted(Clock, 0, "A17");
    // 125 minus the fixture's step.
    ASSERT_TRUE(Timers[Clock].Fire()); // shows 115
    ClearRecords();

    Steady->Advance(12500us); // half a millisecond: rounds to the even 12
    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F3, Qt::NoModifier));
    // Buyer 7, price 115, two zeros, 12 ms since the start, F3's amount 3, lot 42.
    EXPECT_EQ(Link.Calls, Bytes({"SendBuyIntention 7 115 0 0 12 3 42"}));
    EXPECT_FALSE(Timers[Clock].Enabled()); // the price stays where it was bought

    // A second key on the same start sends nothing, and no window gets the key either.
    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F5, Qt::NoModifier));
    EXPECT_EQ(Link.Calls.size(), 1);

    // The next start allows one buy again; F12 passes its -1 on unchanged.
    PrepareLot(125, 100);
    Engine->ClockStarted(Clock, 0, "A17");
    ASSERT_TRUE(Timers[Clock].Fire()); // 115 again
    Steady->Advance(13500us);          // rounds to the even 14
    // The keypad flag does not stop a buy, unlike Shift, Ctrl or Alt. F12's amount key -1 goes out
    // as it is.
    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F12, Qt::KeypadModifier));
    EXPECT_EQ(Link.Calls.last(), "SendBuyIntention 7 115 0 0 14 -1 42");
}

TEST_F(EngineTest, FunctionKeyIsConsumedWithoutABuyWhenNoSubBuyerIsChosen)
{
    MakeEngine();
    LogIn();
    // No buyer chosen.
    Engine->SetSubnumber(nullptr, 0);
    PrepareLot(125, 100);
    Engine->ClockStarted(Clock, 0, "A17");
    ClearRecords();

    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F1, Qt::NoModifier));
    EXPECT_TRUE(Link.Calls.isEmpty());
    // The refused key leaves the run going.
    EXPECT_TRUE(Timers[Clock].Enabled());

    // A typed amount goes out all the same, for sub-buyer 0, capped at the boxes for sale.
    Engine->SubmitAmount(50);
    EXPECT_EQ(Link.Calls, Bytes({"SendAmount 3 42 0 12 BUYER7"}));
    Engine->SubmitAmount(5);
    EXPECT_EQ(Link.Calls.last(), "SendAmount 3 42 0 5 BUYER7");
}

struct TKeyCase
{
    const char* Name;
    // When above 0, this value is reported on the link before the key.
    int LineQuality; // 0: none reported
    int Key;
    Qt::KeyboardModifiers Modifiers;
    // Also the expected number of buy intentions sent, 1 or 0.
    bool Consumed;
};

class FunctionKey : public EngineTest, public testing::WithParamInterface<TKeyCase>
{
};

TEST_P(FunctionKey, BuysOnlyPlainFunctionKeysOnAUsableLine)
{
    const TKeyCase& key = GetParam();
    MakeEngine();
    LogIn();
    PrepareLot(125, 100);
    Engine->ClockStarted(Clock, 0, "A17");
    if (key.LineQuality > 0)
        Engine->LineQualityChanged(&Link, key.LineQuality);
    ClearRecords();

    // Only plain F1 to F12 buy, and Unusable is the one line quality that lets the key through to
    // the windows.
    EXPECT_EQ(Engine->HandleShortcutKey(key.Key, key.Modifiers), key.Consumed);
    EXPECT_EQ(Link.CallsOf("SendBuyIntention").size(), key.Consumed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FunctionKey,
    testing::Values(TKeyCase{"F2", 0, Qt::Key_F2, Qt::NoModifier, true},
                    TKeyCase{"LineQuality4PassesOn", LineQuality::Unusable, Qt::Key_F2, Qt::NoModifier, false},
                    TKeyCase{"LineQuality3Buys", LineQuality::Bad, Qt::Key_F2, Qt::NoModifier, true},
                    TKeyCase{"ShiftF2", 0, Qt::Key_F2, Qt::ShiftModifier, false},
                    TKeyCase{"CtrlF2", 0, Qt::Key_F2, Qt::ControlModifier, false},
                    TKeyCase{"AltF2", 0, Qt::Key_F2, Qt::AltModifier, false},
                    TKeyCase{"F13", 0, Qt::Key_F13, Qt::NoModifier, false},
                    TKeyCase{"Space", 0, Qt::Key_Space, Qt::NoModifier, false}),
    testsupport::ReadableParamName);

TEST_F(EngineTest, LineQualityFourThenBetterEnablesTheKeysAgain)
{
    MakeEngine();
    // Hotkeys are disabled only while the line is unusable.
    Engine->LineQualityChanged(&Link, LineQuality::Unusable);
    EXPECT_FALSE(Engine->HotkeysEnabled());
    EXPECT_FALSE(Engine->HandleShortcutKey(Qt::Key_F1, Qt::NoModifier));
    Engine->LineQualityChanged(&Link, LineQuality::Good);
    EXPECT_TRUE(Engine->HotkeysEnabled());
    // Consumed again, without login: a key that cannot buy is still taken from the windows.
    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F1, Qt::NoModifier));
    // Every listener hears each quality as its number.
    EXPECT_EQ(AllListener.Values(NotifyCode::LineQuality), Bytes({"4", "1"}));
}

TEST_F(EngineTest, AmountRequestReachesTheClockOnlyForThisBuyer)
{
    MakeEngine();
    LogIn();
    PrepareLot(125, 100);

    // The buyer id must match the upper-cased login exactly: SOMEONE and Buyer7 are dropped.
    Engine->AmountRequested(Clock, "x|y|8000|SOMEONE");
    Engine->AmountRequested(Clock, "x|y|8000|Buyer7");
    // A timeout that is not a number counts as 5000 ms.
    Engine->AmountRequested(Clock, "x|y|soon|BUYER7");
    // Clock 25 is outside the range and is ignored.
    Engine->AmountRequested(25, "x|y|8000|BUYER7");

    ASSERT_EQ(ClockListener.AmountRequests.size(), 2);
    // The entry closes early by the assumed round trip (200 ms) and the margin (250 ms).
    EXPECT_EQ(ClockListener.AmountRequests[0].TimeoutMs, 8000 - 450);
    // The most the buyer may type is the lot's 12 boxes.
    EXPECT_EQ(ClockListener.AmountRequests[0].MaxAmount, 12);
    EXPECT_EQ(ClockListener.AmountRequests[1].TimeoutMs, 5000 - 450);
    EXPECT_TRUE(AllListener.AmountRequests.isEmpty());
}

TEST_F(EngineTest, NothingIsSentWhileLoggedOutOrWithoutALink)
{
    MakeEngine();
    PrepareLot(125, 100);
    Engine->ActivateClock(Clock, nullptr);
    Engine->SetSubnumber(nullptr, 7);
    Engine->ClockStarted(Clock, 0, "A17");
    Link.Calls.clear();

    // The key is consumed but not sent.
    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F1, Qt::NoModifier));
    Engine->SubmitAmount(3);
    EXPECT_TRUE(Link.Calls.isEmpty());

    // With no link, login and logout have nowhere to go.
    Engine->RemoveCommLink(&Link);
    Link.Calls.clear();
    Engine->Login("10.0.0.1", "buyer7", "secret");
    Engine->Logout();
    EXPECT_TRUE(Link.Calls.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Clocks, lots and sub-buyers

TEST_F(EngineTest, LotDataFillsTheRecordCutToItsWidths)
{
    MakeEngine();
    // Fields in order: check id, lot number, start price, boxes, size, quality, presentation,
    // species, vessel, floor, weight in tenths, total weight.
    Engine->LotDataReceived(&Link, Clock,
                            "C1|42|1250|12|SIZE123|FRESH|" + QByteArray(30, 'P') + "|" + QByteArray(60, 'S') + "|"
                                + QByteArray(60, 'V') + "|800|255|abc",
                            QByteArray(120, 'n'), "2|x", "", "4|y");
    ASSERT_EQ(ClockListener.Shown.size(), 1);
    EXPECT_TRUE(AllListener.Shown.isEmpty());
    const TClockInfo& lot = ClockListener.Shown.first();
    EXPECT_EQ(lot.LotCheckID, "C1");
    EXPECT_EQ(lot.LotNumber, 42);
    EXPECT_EQ(lot.StartPrice, 1250);
    EXPECT_EQ(lot.CurrentPrice, 1250);
    EXPECT_EQ(lot.BoxesToSell, 12);
    // Size and quality are cut to 5 characters.
    EXPECT_EQ(lot.Size.Text(), "SIZE1");
    EXPECT_EQ(lot.Quality.Text(), "FRESH");
    EXPECT_EQ(lot.Presentation, QByteArray(25, 'P'));
    EXPECT_EQ(lot.Species, QByteArray(50, 'S'));
    EXPECT_EQ(lot.Vessel, QByteArray(50, 'V'));
    EXPECT_EQ(lot.MinimumPrice, 800);
    // The weight 255 in tenths is 25.5.
    EXPECT_DOUBLE_EQ(lot.Weight, 25.5);
    EXPECT_DOUBLE_EQ(lot.WeightTotal, 0.0); // no number
    EXPECT_EQ(lot.NextLots[0], QByteArray(100, 'n'));
    EXPECT_EQ(lot.NextLots[3].Text(), "4|y");

    // Missing fields are empty, missing numbers 0.
    Engine->LotDataReceived(&Link, Clock, "C2|7", {}, {}, {}, {});
    EXPECT_EQ(Engine->Clock(Clock).LotNumber, 7);
    EXPECT_EQ(Engine->Clock(Clock).StartPrice, 0);
    EXPECT_TRUE(Engine->Clock(Clock).Vessel.IsEmpty());
}

TEST_F(EngineTest, ClockGoingInactiveEmptiesItsLotAndStopsItsRun)
{
    MakeEngine();
    // The cluster id is cut to 15 characters.
    Engine->ClockStateChanged(&Link, Clock, "CLUSTER-NAME-TOO-LONG", "Lota de Peniche", "PEN", true);
    EXPECT_EQ(Engine->Clock(Clock).ClusterID.Text(), "CLUSTER-NAME-TO");
    PrepareLot(125, 100);
    Engine->ClockStarted(Clock, 0, "A17");
    ClearRecords();

    // The clock is reported inactive.
    Engine->ClockStateChanged(&Link, Clock, "CL", "", "", false);

    EXPECT_FALSE(Timers[Clock].Enabled());
    ASSERT_EQ(ClockListener.Shown.size(), 1);
    EXPECT_TRUE(ClockListener.Shown.first().Vessel.IsEmpty());
    EXPECT_TRUE(ClockListener.Shown.first().LotCheckID.isEmpty());
    EXPECT_TRUE(Engine->Clock(Clock).AuctionName.IsEmpty());
    // Every listener hears of the change, after the emptied lot was shown.
    ASSERT_EQ(AllListener.StateChanges.size(), 1);
    EXPECT_EQ(AllListener.StateChanges.first().ClockNr, Clock);
    EXPECT_FALSE(AllListener.StateChanges.first().Active);
}

TEST_F(EngineTest, ClockStopAndResultTellTheClockInOrder)
{
    MakeEngine();
    PrepareLot(125, 100);
    Engine->ClockStarted(Clock, 0, "A17");
    ClearRecords();

    Engine->ClockStopped(Clock, 127, 1180);
    Engine->ClockResult(Clock, 12, 4550, "L");

    EXPECT_FALSE(Timers[Clock].Enabled());
    EXPECT_TRUE(Engine->Clock(Clock).BuyLocked);
    // The stop and the result each produce the same three notifications in the same order.
    EXPECT_EQ(ClockListener.Codes(), (QList<int>{6, 3, 4, 6, 3, 4}));
    EXPECT_EQ(ClockListener.Values(NotifyCode::BuyerNumber), Bytes({"127", "12"}));
    // The stop carries no buyer type; the result carries "L".
    EXPECT_EQ(ClockListener.Values(NotifyCode::BuyerType), Bytes({"", "L"}));
    EXPECT_TRUE(AllListener.Notifications.isEmpty());
}

TEST_F(EngineTest, RequestClockInfoReportsOnlyActiveClocks)
{
    MakeEngine();
    TRecordingClockListener selector;
    // -2 asks for all active clocks; none are active yet.
    Engine->RequestClockInfo(-2, &selector);
    EXPECT_TRUE(selector.StateChanges.isEmpty());

    Engine->ClockStateChanged(&Link, 9, "C9", "Lota 9", "L9", true);
    Engine->ClockStateChanged(&Link, 2, "C2", "Lota 2", "L2", true);
    Engine->ClockStateChanged(&Link, 4, "C4", "Lota 4", "L4", false);
    Engine->RequestClockInfo(-2, &selector);
    // Clock 4 is inactive and left out. The rest come in rising clock order, not the order they
    // were reported.
    ASSERT_EQ(selector.StateChanges.size(), 2);
    EXPECT_EQ(selector.StateChanges[0].ClockNr, 2);
    EXPECT_EQ(selector.StateChanges[1].ClockNr, 9);
    EXPECT_EQ(selector.StateChanges[1].AuctionName, "Lota 9");

    Engine->ActivateClock(9, nullptr);
    // -1 shows the current clock (9), 0 shows clock 0, and 21 is outside the range and shows
    // nothing.
    Engine->RequestClockInfo(-1, &selector);
    Engine->RequestClockInfo(0, &selector);
    Engine->RequestClockInfo(21, &selector);
    ASSERT_EQ(selector.Shown.size(), 2);
    EXPECT_EQ(selector.Shown[0].ClockNr, 9);
    EXPECT_EQ(selector.Shown[1].ClockNr, 0);
}

struct TSubBuyerCase
{
    const char* Name;
    // Each report names an end user and whether that user is allowed.
    QList<std::pair<QByteArray, bool>> Reports; // end user, allowed
    QByteArray Subnumbers;
};

class SubBuyers : public EngineTest, public testing::WithParamInterface<TSubBuyerCase>
{
};

TEST_P(SubBuyers, KeepTheListInDelimitedForm)
{
    MakeEngine();
    for (const auto& [endUser, allowed] : GetParam().Reports)
        Engine->SubnumberReceived(&Link, Clock, "B7", 1, endUser, "Name", allowed);
    EXPECT_EQ(Engine->Clock(Clock).Subnumbers, GetParam().Subnumbers);
    // The frame hears the buyer id, a bar, then the list.
    EXPECT_EQ(ClockListener.Values(NotifyCode::Subnumbers).last(), "B7|" + GetParam().Subnumbers);
    EXPECT_TRUE(AllListener.Values(NotifyCode::Subnumbers).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Reports, SubBuyers,
    testing::Values(
        TSubBuyerCase{"Allowed", {{"ANA", true}, {"RUI", true}}, "ANA|RUI"},
        TSubBuyerCase{"RefusedIsBracketed", {{"ANA", true}, {"RUI", true}, {"ana", false}}, "RUI|(ana)"},
        TSubBuyerCase{"RefusedTwiceGivesTwoBrackets", {{"ANA", true}, {"ANA", false}, {"ANA", false}}, "(ANA)|(ANA)"},
        TSubBuyerCase{"AllowedAgainKeepsTheBracket", {{"ANA", false}, {"ANA", true}}, "(ANA)|ANA"},
        TSubBuyerCase{"BlankOrQuoteIsQuoted", {{"ANA MARIA", true}, {"O\"NEIL", true}}, "\"ANA MARIA\"|\"O\"\"NEIL\""},
        TSubBuyerCase{"OneEmptyEntry", {{"", true}}, "\"\""}), testsupport::ReadableParamName);

TEST(DelimitedText, ReadsTheFormsItWritesAndTheLenientOnes)
{
    const QList<QByteArray> entries = Bytes({"A B", "", "x\"y", "(Z)"});
    // An empty entry between others is written as nothing between bars.
    EXPECT_EQ(WriteDelimitedText(entries), "\"A B\"||\"x\"\"y\"|(Z)");
    EXPECT_EQ(ReadDelimitedText(WriteDelimitedText(entries)), entries);
    // Leading blanks are skipped, a blank separates like a bar, and a trailing bar adds one empty
    // entry.
    EXPECT_EQ(ReadDelimitedText("  a|b c|"), Bytes({"a", "b", "c", ""}));
    EXPECT_EQ(ReadDelimitedText("\"\""), Bytes({""}));
    EXPECT_EQ(ReadDelimitedText(""), QList<QByteArray>());
    // An unclosed quote takes the rest of the text, bar included.
    EXPECT_EQ(ReadDelimitedText("\"open|end"), Bytes({"open|end"}));
}

// ---------------------------------------------------------------------------------------------
// Login, connection states and logout

struct TStateCase
{
    const char* Name;
    int State;
    QVariant Info;
    QList<int> Codes;
    QList<QByteArray> LoginResults;
};

class ConnectionStates : public EngineTest, public testing::WithParamInterface<TStateCase>
{
};

TEST_P(ConnectionStates, NotifyLoginConnectionAndResult)
{
    MakeEngine();
    AllListener.Clear();
    Engine->ConnectionStateChanged(&Link, GetParam().State, GetParam().Info);
    QList<int> codes = AllListener.Codes();
    // Logout's reset of the current clock and its auction name varies with state, so those codes
    // are left out.
    codes.removeAll(NotifyCode::CurrentClock); // the logout's reset of the current clock
    codes.removeAll(NotifyCode::CurrentAuctionName);
    EXPECT_EQ(codes, GetParam().Codes);
    EXPECT_EQ(AllListener.Values(NotifyCode::LoginResult), GetParam().LoginResults);
    EXPECT_EQ(Engine->IsLoggedIn(), GetParam().State == ConnectionState::ServerLoggedIn);
}

INSTANTIATE_TEST_SUITE_P(
    States, ConnectionStates,
    testing::Values(TStateCase{"LoggedIn", 3, QByteArray("4467YR62"), {29, 30}, {}},
                    TStateCase{"Refused", 4, 2, {29, 30, 32}, Bytes({"2"})},
                    TStateCase{"RefusedLow8Bits", 4, QByteArray("258"), {29, 30, 32}, Bytes({"2"})},
                    TStateCase{"TimedOut", 4, QByteArray("4467YR62"), {29, 30}, {}},
                    TStateCase{"Closed", 6, QByteArray(), {29, 30}, {}},
                    TStateCase{"Reconnecting", 14, QByteArray("4467YR62"), {29, 30}, {}},
                    TStateCase{"GatewayUp", 10, QByteArray("GW1"), {30}, {}}),
    testsupport::ReadableParamName);

TEST_F(EngineTest, LoginAndLogoutGoToTheFirstLink)
{
    MakeEngine();
    TRecordingCommLink second;
    Engine->AddCommLink(&second);
    // A link already added is not added again.
    Engine->AddCommLink(&Link); // twice: no effect
    Engine->SetInternetBuyer(false);
    Link.Calls.clear();

    Engine->Login("10.0.0.1", "buyer7", "secret");
    Engine->Logout();

    // Login and logout reach only the first link added. The fields are the fixture's values passed
    // through as the link receives them.
    EXPECT_EQ(Link.Calls, Bytes({"Initialise buyer7  0", "Login 4467YR62 10.0.0.1 secret false 5", "Logout true"}));
    // The second link is attached but receives no traffic.
    EXPECT_EQ(second.Calls, Bytes({"AttachEngine"}));
    Engine->RemoveCommLink(&second);
    EXPECT_EQ(second.Calls.last(), "DetachEngine");
}

TEST_F(EngineTest, LogoutResetsTheDisplayButNotARunningPriceRun)
{
    MakeEngine();
    LogIn();
    Engine->ClockStateChanged(&Link, Clock, "C3", "Lota 3", "L3", true);
    Engine->ClockBuyerDataReceived(&Link, Clock, "B7", 0);
    PrepareLot(125, 100);
    Engine->ClockStarted(Clock, 0, "A17");
    ASSERT_TRUE(Timers[Clock].Fire()); // 115
    ClearRecords();

    // A closed server connection counts as logout.
    Engine->ConnectionStateChanged(&Link, ConnectionState::ServerClosed, QByteArray());

    const TClockInfo& clock = Engine->Clock(Clock);
    EXPECT_TRUE(clock.AuctionName.IsEmpty());
    EXPECT_TRUE(clock.Vessel.IsEmpty());
    EXPECT_TRUE(clock.BuyerID.IsEmpty());
    EXPECT_FALSE(clock.Active);
    EXPECT_EQ(clock.LotNumber, 0);
    // The check id and floor survive, so the run can go on.
    EXPECT_EQ(clock.LotCheckID, "A17");
    EXPECT_EQ(clock.MinimumPrice, 100);
    EXPECT_EQ(Engine->CurrentClock(), 0);
    EXPECT_EQ(AllListener.Values(NotifyCode::CurrentClock), Bytes({"0"}));
    // The reset to clock 0 is sent to the server and announced to every listener.
    EXPECT_EQ(Link.Calls, Bytes({"SelectClock 0"}));

    // The run goes on from where it was; its end no longer answers the server.
    EXPECT_TRUE(Timers[Clock].Enabled());
    while (Timers[Clock].Fire()) {
    }
    // The run goes on from 115 to its floor.
    EXPECT_EQ(ClockListener.Values(NotifyCode::Price), Bytes({"100", "100"}));
    // Not logged in, so the floor is not reported.
    EXPECT_TRUE(Link.CallsOf("SendFloorReached").isEmpty());
}

TEST_F(EngineTest, CurrentClockPagingAndRegistration)
{
    MakeEngine();
    EXPECT_EQ(ClockListener.Attached, 1);
    // Attaching sends the language, 3 by default.
    EXPECT_EQ(ClockListener.Values(NotifyCode::Language), Bytes({"3"}));
    Engine->AddListener(&ClockListener); // twice: no effect
    EXPECT_EQ(ClockListener.Attached, 1);
    Engine->ClockStateChanged(&Link, Clock, "C3", "Lota 3", "L3", true);
    EXPECT_TRUE(Engine->IsClockShown(Clock));
    EXPECT_FALSE(Engine->IsClockShown(4));
    ClearRecords();

    // With no current clock this reaches no frame.
    Engine->PageUp(); // no current clock yet
    TRecordingClockListener frame(Clock);
    // Makes clock 3 current: sends SelectClock 3, shows the lot to the given frame and announces
    // the auction name.
    Engine->ActivateClock(Clock, &frame);
    // Clock 21 is outside the range and changes nothing.
    Engine->ActivateClock(21, &frame);
    Engine->PageUp();
    Engine->PageDown();

    EXPECT_EQ(Link.Calls, Bytes({"SelectClock 3"}));
    EXPECT_EQ(AllListener.Values(NotifyCode::CurrentAuctionName), Bytes({"Lota 3"}));
    ASSERT_EQ(frame.Shown.size(), 1);
    EXPECT_EQ(frame.Shown.first().AuctionName.Text(), "Lota 3");
    // Paging goes to the frame of the current clock only.
    EXPECT_EQ(ClockListener.Values(NotifyCode::PageUp), Bytes({""}));
    EXPECT_EQ(ClockListener.Values(NotifyCode::PageDown), Bytes({""}));
    EXPECT_TRUE(AllListener.Values(NotifyCode::PageUp).isEmpty());

    Engine->RemoveListener(&ClockListener);
    EXPECT_EQ(ClockListener.Detached, 1);
    // A second removal does not count another detach.
    Engine->RemoveListener(&ClockListener);
    EXPECT_EQ(ClockListener.Detached, 1);
}

// ---------------------------------------------------------------------------------------------
// Settings and the webcam viewer

TEST_F(EngineTest, SettingsAreReadAtStartAndWrittenAtTheEnd)
{
    MakeEngine();
    EXPECT_EQ(Engine->AmountKeys(), DefaultAmountKeys);
    QVariant value = QStringLiteral("unchanged");
    Engine->GetSetting("language", value); // names are exact
    EXPECT_EQ(value.toString(), "unchanged");
    Engine->GetSetting("LANGUAGE", value);
    EXPECT_EQ(value.toInt(), 3);
    Engine->GetSetting("INTERNETBUYER", value);
    EXPECT_TRUE(value.toBool());

    TAmountKeys keys = DefaultAmountKeys;
    keys[0] = 25;
    Engine->SetAmountKeys(keys);
    // Amount keys are written at once.
    EXPECT_TRUE(ReadDataFile("farbid.ini").contains("KEY1=25"));
    // The settings window's language choice is in force and on disk at once.
    Engine->KeepLanguage(LanguageIndex::Dutch);
    EXPECT_EQ(Engine->Language(), LanguageIndex::Dutch);
    // Dutch is written as 1.
    EXPECT_TRUE(ReadDataFile("farbid.ini").contains("LANGUAGE=1"));

    Engine->SetLanguage(LanguageIndex::English);
    Engine->SetLoginID("buyer7");
    Engine->SetInternetBuyer(false);
    // Language, login id and internet buyer set this way reach the file only when the engine is
    // destroyed.
    EXPECT_FALSE(ReadDataFile("farbid.ini").contains("LOGINID")); // only at the end
    DestroyEngine();
    const QByteArray ini = ReadDataFile("farbid.ini");
    EXPECT_TRUE(ini.contains("LANGUAGE=2"));
    // The login id is stored in upper case.
    EXPECT_TRUE(ini.contains("LOGINID=BUYER7"));
    EXPECT_TRUE(ini.contains("INTERNETBUYER=0"));

    // A new engine reads back what the old one wrote.
    MakeEngine();
    EXPECT_EQ(Engine->AmountKeys()[0], 25);
    EXPECT_EQ(Engine->LoginID(), "BUYER7");
    EXPECT_EQ(Engine->Language(), 2);
}

TEST_F(EngineTest, WebcamViewerGetsItsArgumentsWithoutAShell)
{
    MakeEngine();
    Engine->SetLanguage(LanguageIndex::English);
    // An auction name full of quotes and shell characters.
    Engine->ClockStateChanged(&Link, Clock, "C3", "Lota \"A\"; rm -rf ~", "L3", true);

    Engine->StartWebcam(Clock);
    // Clock 0 is accepted and gets an empty name.
    Engine->StartWebcam(0);
    Engine->StartWebcam(21);

    ASSERT_EQ(Started.size(), 2);
    // Each value is its own argument: clock, language 2 for English, and the name exactly as
    // received.
    EXPECT_EQ(Started[0], (QStringList{"/opt/quaydesk/bin/quaylook", "3", "2", "Lota \"A\"; rm -rf ~"}));
    EXPECT_EQ(Started[1], (QStringList{"/opt/quaydesk/bin/quaylook", "0", "2", ""}));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Events for the parts beside the buying screen

namespace {
// Records what the event listener interface reports, to check order and content.
class TRecordingEvents final : public IClockEventListener
{
public:
    QList<QByteArray> Events;
    QList<TSaleRecord> Sales;
    void LotAnnounced(const TClockInfo& aClock) override { Events.append("lot " + aClock.LotCheckID); }
    void PriceTicked(const TClockInfo& aClock) override
    {
        Events.append("tick " + QByteArray::number(aClock.CurrentPrice));
    }
    void ClockStarted(const TClockInfo& aClock) override { Events.append("start " + aClock.LotCheckID); }
    void SaleSeen(const TSaleRecord& aSale) override { Sales.append(aSale); }
};
} // namespace

TEST_F(EngineTest, EventListenersHearLotsTicksStartsAndEverySale)
{
    MakeEngine();
    LogIn();
    TRecordingEvents events;
    Engine->AddEventListener(&events);
    PrepareLot(125, 100);
    Engine->ClockStarted(Clock, 0, "A17");
    while (Timers[Clock].Fire()) {
    }
    // The lot shown on arrival comes first, then the start, then one event per tick. The closing
    // show of the floor is not a tick.
    EXPECT_EQ(events.Events, Bytes({"lot A17", "start A17", "tick 115", "tick 100"}));

    // Another buyer's sale reaches event listeners as well as the buyer's own.
    Engine->TransactionReceived(Clock, "T-9|412|105|-|4|OTHER|400");
    Engine->TransactionReceived(Clock, "T-10|7|104|-|2|BUYER7|200");
    ASSERT_EQ(events.Sales.size(), 2);
    const TSaleRecord& other = events.Sales[0];
    EXPECT_FALSE(other.Own);
    EXPECT_EQ(other.Reference, "T-9");
    EXPECT_EQ(other.BuyerNr, "412");
    EXPECT_EQ(other.Price, 105);
    EXPECT_EQ(other.Boxes, 4);
    EXPECT_EQ(other.WeightTenths, 400);
    // The sale takes species, size, quality, vessel and lot from the clock's current lot.
    EXPECT_EQ(other.Species, "SARDINHA");
    EXPECT_EQ(other.Size, "T3");
    EXPECT_EQ(other.Quality, "E");
    EXPECT_EQ(other.Vessel, "MAR AZUL");
    EXPECT_EQ(other.LotNumber, 42);
    // The time comes from the wall clock, not from the transaction.
    EXPECT_EQ(other.Time, Wall->Time);
    EXPECT_TRUE(events.Sales[1].Own);

    Engine->RemoveEventListener(&events);
    // After removal the listener hears no more sales.
    Engine->TransactionReceived(Clock, "T-11|412|105|-|4|OTHER|400");
    EXPECT_EQ(events.Sales.size(), 2);
}
