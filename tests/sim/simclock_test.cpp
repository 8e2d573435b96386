// The gateway's price run and buy arbitration as pure logic, driven by the scenario time.
#include "simclock.h"
#include "simpricerun.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Whether any line of aLines begins with aStart.
bool Has(const QList<QByteArray>& aLines, const QByteArray& aStart)
{
    return std::any_of(aLines.begin(), aLines.end(), [&](const QByteArray& l) { return l.startsWith(aStart); });
}

TSimStepTable Table(int aTickMs, QList<TSimStepRow> aRows)
{
    return {aTickMs, std::move(aRows)};
}

// The run takes the client's steps: the examples the client's engine is held to.
TEST(SimPriceRun, StepsLikeTheClientAndLandsOnTheMinimum)
{
    struct TCase { int Start, Minimum; TSimStepTable Table; QList<int> Shown; };
    const TCase cases[] = {
        {125, 100, Table(100, {{0, 10}, {1000, 10}}), {125, 115, 100, 100}},
        // The step that would pass the minimum lands on it instead.
        {505, 490, Table(100, {{0, 10}, {1000, 10}}), {505, 490, 490}},
        // Row k's step applies above row k's threshold: 5 above 200, 1 at or below it.
        {212, 190, Table(50, {{0, 1}, {200, 5}, {1000, 5}}), {212, 207, 202, 197, 196, 195, 194, 193, 192, 191, 190}},
    };
    for (const TCase& c : cases) {
        const TSimPriceRun run(c.Start, c.Minimum, c.Table, 1000);
        QList<int> shown;
        for (int tick = 0; tick < c.Shown.size(); ++tick)
            shown.append(run.PriceAt(1000 + qint64(tick) * c.Table.TickMs));
        EXPECT_EQ(shown, c.Shown) << "start " << c.Start;
        EXPECT_EQ(run.FloorTick(), c.Shown.size() - 1) << "start " << c.Start;
    }
    const TSimPriceRun run(125, 100, Table(100, {{0, 10}, {1000, 10}}), 1000);
    EXPECT_EQ(run.PriceAt(999), 125);  // before the start
    EXPECT_EQ(run.PriceAt(1199), 115); // between ticks
    EXPECT_EQ(SimStepTableText(Table(100, {{0, 1}, {500, 5}, {2000, 10}}), 50), "50|0|1;500|5;2000|10");
}

// Steps between a buy's price and the clock's, counted on the run: 1000 down by 10 to 500, and
// one that lands on its minimum (505, 490, 490 at the floor).
TEST(SimPriceRun, CountsTheStepsACarriedPriceLiesAboveTheClock)
{
    const TSimPriceRun tens(1000, 500, Table(100, {{0, 10}, {1000, 10}}), 0);
    const TSimPriceRun landing(505, 490, Table(100, {{0, 10}, {1000, 10}}), 0);
    struct TCase { const char* Name; const TSimPriceRun* Run; int Carried, Clock; qint64 Steps; };
    const TCase cases[] = {
        {"at the clock", &tens, 950, 950, 0},
        {"one step high", &tens, 960, 950, 1},
        {"three steps high", &tens, 980, 950, 3},
        {"one step low", &tens, 940, 950, -1},
        {"two steps low", &tens, 930, 950, -2},
        {"between, above the clock: the lower step", &tens, 955, 950, 0},
        {"between, below the clock: the lower step", &tens, 945, 950, -1},
        {"above the start, whole steps rounded up", &tens, 1001, 1000, 1},
        {"above the start by two steps", &tens, 1020, 990, 3},
        {"at the minimum", &tens, 500, 500, 0},
        {"below the minimum", &tens, 490, 500, -1},
        {"below the minimum, rounded away from the run", &tens, 485, 510, -3},
        {"the minimum shown twice counts once", &landing, 490, 490, 0},
        {"the start against the landed minimum", &landing, 505, 490, 1},
    };
    for (const TCase& k : cases)
        EXPECT_EQ(k.Run->StepsAbove(k.Carried, k.Clock), k.Steps) << k.Name;
}

struct TRecordingSink : ISimClockSink
{
    QList<QByteArray> Said;
    QList<TSimSale> Sales;
    QByteArray LastCheckID, LastAsk;
    void ClockActive(int, bool aActive) override { Said.append(aActive ? "active" : "inactive"); }
    void LotShown(int, const QByteArray& aLot, const QByteArray&) override { Said.append("LD " + aLot.left(aLot.indexOf('#'))); }
    void ClockStarted(int, const QByteArray& aCheckID, const TSimLot&, int) override { Said.append("cs " + aCheckID); LastCheckID = aCheckID; }
    void IntentionAccepted(int, const TSimIntention& a, int) override { Said.append("bi " + QByteArray::number(a.Price)); }
    void Sold(int, const QByteArray& aKoperID, int aPrice) override { Said.append("ba " + aKoperID + " " + QByteArray::number(aPrice)); }
    void Transaction(int, const TSimSale& aSale, const QByteArray& aContent) override { Sales.append(aSale); Said.append("TR " + aContent); }
    void AskAmount(int, const QByteArray& aLogin, const QByteArray& aContent) override { Said.append("BEA " + aLogin); LastAsk = aContent; }
    void StoppedUnsold(int, int aPrice) override { Said.append("csp " + QByteArray::number(aPrice)); }
    void CreditRefused(int, const TSimIntention& a, int aLot, int aBoxes, const TSimCreditCheck& aCheck) override
    {
        Said.append("credit " + a.Login + " lot " + QByteArray::number(aLot) + " boxes " + QByteArray::number(aBoxes)
                    + " cost " + SimCurrencyText(aCheck.Cost) + " left " + SimCurrencyText(aCheck.Left));
    }
};

// One clock, one lot of 10 boxes from 1000 down to 500 by 10 every 100 ms; announced for
// 1000 ms, results shown for 1000 ms. Time 0 shows the lot, 1000 starts it.
class SimClockTest : public ::testing::Test
{
protected:
    SimClockTest()
    {
        setup.Number = 3;
        setup.StepTable = Table(100, {{0, 10}, {100000, 10}});
        setup.Lots = {TSimLot{42, 1000, 500, 10, 200, "Vessel", "Hake", "T2", "E", "Whole"},
                      TSimLot{43, 800, 400, 5, 100, "Vessel", "Sole", "T1", "E", "Whole"}};
        timings = {1000, 1000, 3000, 2};
    }
    TSimClock& Clock(TSimRobots aRobots = {}, std::uint32_t aSeed = 1, TSimCreditLines* aCredit = nullptr)
    {
        clock = std::make_unique<TSimClock>(setup, timings, aRobots, aSeed, 2.0, false, sink, aCredit);
        clock->Tick(0);
        clock->Tick(1000);
        return *clock;
    }
    TSimIntention Buy(const QByteArray& aLogin, int aPrice, const QByteArray& aAmount = "3") const
    {
        return {sink.LastCheckID + "|42|", aLogin, "412", 'I', aPrice, aAmount};
    }

    TSimClockSetup setup;
    TSimTimings timings;
    TRecordingSink sink;
    std::unique_ptr<TSimClock> clock;
};

TEST_F(SimClockTest, ShowsTheLotThenStartsItWithACheckIdentityTheLotRecordCarries)
{
    TSimClock& c = Clock();
    ASSERT_EQ(sink.Said.size(), 3);
    EXPECT_EQ(sink.Said[0], "active");
    EXPECT_EQ(sink.Said[1], "LD " + sink.LastCheckID + "|42|1000|10|T2|E|Whole|Hake|Vessel|500|200|2000");
    EXPECT_EQ(sink.Said[2], "cs " + sink.LastCheckID);
    EXPECT_FALSE(sink.LastCheckID.contains('|'));
    // The next lot's weight is in tenths of a kilogram too: 5 boxes of 10.0 kg.
    EXPECT_TRUE(c.LotDataText().endsWith("#Vessel|Sole|T1|E|Whole|5|500###")) << c.LotDataText().data();
    EXPECT_TRUE(c.Running());
    // Times reach the client divided by the speed factor.
    EXPECT_TRUE(c.StepTableText().startsWith("50|"));
}

// The client is told the step time in whole real milliseconds and steps by it; the gateway's run
// steps at the same real times, so in scenario time at the told milliseconds times the speed, and
// the grace ticks at the minimum count the same steps.
TEST_F(SimClockTest, TheRunStepsAtTheToldRealMillisecondsWhateverTheSpeed)
{
    struct TCase { double Speed; int ToldMs; };
    const TCase cases[] = {{2.0, 50}, {3.0, 33}, {1.5, 67}, {0.7, 143}, {7.0, 14}};
    for (const TCase& k : cases) {
        sink = {};
        clock = std::make_unique<TSimClock>(setup, timings, TSimRobots{}, 1, k.Speed, false, sink);
        clock->Tick(0);
        clock->Tick(1000);
        ASSERT_TRUE(clock->Running()) << k.Speed;
        EXPECT_TRUE(clock->StepTableText().startsWith(QByteArray::number(k.ToldMs) + "|")) << k.Speed;
        // Scenario time is real time times the speed: step n falls at n told milliseconds.
        auto at = [&](double aRealMs) { return 1000 + aRealMs * k.Speed; };
        for (int step = 1; step <= 50; ++step) {
            EXPECT_EQ(clock->PriceAt(at(step * k.ToldMs - 0.01)), 1000 - 10 * (step - 1)) << k.Speed << " step " << step;
            EXPECT_EQ(clock->PriceAt(at(step * k.ToldMs)), 1000 - 10 * step) << k.Speed << " step " << step;
        }
        clock->Tick(at(50 * k.ToldMs));
        clock->Tick(at(52 * k.ToldMs - 0.01));
        EXPECT_FALSE(Has(sink.Said, "csp")) << k.Speed;
        clock->Tick(at(52 * k.ToldMs));
        EXPECT_EQ(sink.Said.last(), "csp 500") << k.Speed;
    }
}

TEST_F(SimClockTest, TheFirstValidIntentionWinsAtItsOwnPriceAndLaterOnesAreLate)
{
    TSimClock& c = Clock();
    ASSERT_EQ(c.PriceAt(1500), 950);
    EXPECT_EQ(c.Offer(Buy("ANN", 960), 1500), TSimVerdict::Accepted);
    EXPECT_EQ(c.Offer(Buy("BOB", 950), 1500), TSimVerdict::Late);
    EXPECT_EQ(sink.Said.mid(3), (QList<QByteArray>{"bi 960", "ba I412 960", "TR T3-1|412|960|0|3|ANN|600"}));
}

TEST_F(SimClockTest, IntentionsAreJudgedAgainstTheGatewaysOwnRun)
{
    struct TCase { const char* Name; QByteArray CheckSuffix; int Price; QByteArray Amount; TSimVerdict Expected; };
    // At 1500 the gateway shows 950; the tolerance is two steps of 10.
    const TCase cases[] = {
        {"at the price", "|42|", 950, "1", TSimVerdict::Accepted},
        {"two steps below", "|42|", 930, "1", TSimVerdict::Accepted},
        {"three steps below", "|42|", 920, "1", TSimVerdict::PriceTooLow},
        {"above the start", "|42|", 1010, "1", TSimVerdict::PriceTooHigh},
        {"another lot", "|41|", 950, "1", TSimVerdict::Stale},
        {"bad amount", "|42|", 950, "x", TSimVerdict::BadAmount},
        {"amount below -1", "|42|", 950, "-2", TSimVerdict::BadAmount},
    };
    for (const TCase& k : cases) {
        sink = {};
        TSimClock& c = Clock();
        EXPECT_EQ(c.Offer({sink.LastCheckID + k.CheckSuffix, "ANN", "412", 'I', k.Price, k.Amount}, 1500), k.Expected) << k.Name;
    }
    sink = {};
    TSimClock& c = Clock();
    EXPECT_EQ(c.Offer({"K3-42-0|42|", "ANN", "412", 'I', 950, "1"}, 1500), TSimVerdict::Stale) << "an earlier offer";
}

TEST_F(SimClockTest, AtTheMinimumTheOfferStaysOpenForTheGraceTicksThenEndsUnsold)
{
    TSimClock& c = Clock();
    const qint64 floorAt = 1000 + 50 * 100; // 1000 -> 500 in steps of 10
    c.Tick(floorAt);
    EXPECT_EQ(c.PriceAt(floorAt), 500);
    EXPECT_EQ(c.Offer(Buy("ANN", 490), floorAt + 100), TSimVerdict::PriceTooLow);
    c.Tick(floorAt + 199);
    EXPECT_FALSE(Has(sink.Said, "csp"));
    c.Tick(floorAt + 200);
    EXPECT_EQ(sink.Said.last(), "csp 500");
    EXPECT_EQ(c.Offer(Buy("ANN", 500), floorAt + 200), TSimVerdict::Late);
    EXPECT_EQ(c.UnsoldLots(), QList<int>{42});
    // After the result pause the next lot is shown.
    c.Tick(floorAt + 1200);
    EXPECT_TRUE(sink.Said.last().startsWith("LD K3-43-2|43|"));
}

TEST_F(SimClockTest, UnsoldBoxesAreOfferedAgainUnderANewCheckIdentity)
{
    TSimClock& c = Clock();
    const QByteArray first = sink.LastCheckID;
    ASSERT_EQ(c.Offer(Buy("ANN", 950, "4"), 1500), TSimVerdict::Accepted);
    c.Tick(2500); // result shown: the rest of lot 42 comes back
    EXPECT_EQ(sink.Said.last(), "LD " + c.CurrentCheckID() + "|42|1000|6|T2|E|Whole|Hake|Vessel|500|200|1200");
    c.Tick(3500);
    EXPECT_NE(sink.LastCheckID, first);
    EXPECT_EQ(c.Offer({first + "|42|", "BOB", "517", 'I', 990, "1"}, 3600), TSimVerdict::Stale);
    EXPECT_EQ(c.Offer(Buy("BOB", 990, "-1"), 3600), TSimVerdict::Accepted);
    EXPECT_EQ(sink.Sales.last().Boxes, 6); // the whole rest
}

TEST_F(SimClockTest, AManualAmountIsAskedOfTheWinnerAndSoldOrTimedOut)
{
    TSimClock& c = Clock();
    ASSERT_EQ(c.Offer(Buy("ANN", 950, "0"), 1500), TSimVerdict::Accepted);
    EXPECT_EQ(sink.Said.last(), "BEA ANN");
    EXPECT_EQ(sink.LastAsk, "42|950|1500|ANN"); // the time-out in real ms: 3000 at speed 2
    EXPECT_FALSE(c.AmountAnswered("BOB", 42, 2, 1600));
    EXPECT_FALSE(c.AmountAnswered("ANN", 41, 2, 1600));
    EXPECT_TRUE(c.AmountAnswered("ANN", 42, 25, 1600)); // more than there is: all 10
    EXPECT_EQ(sink.Sales.last().Boxes, 10);

    sink = {};
    TSimClock& d = Clock();
    ASSERT_EQ(d.Offer(Buy("ANN", 950, "0"), 1500), TSimVerdict::Accepted);
    d.Tick(4499);
    EXPECT_TRUE(sink.Sales.isEmpty());
    d.Tick(4500); // no answer: nothing sold
    d.Tick(5500);
    EXPECT_TRUE(sink.Sales.isEmpty());
    EXPECT_TRUE(sink.Said.last().startsWith("LD " + d.CurrentCheckID() + "|42|1000|10|"));
}

TEST_F(SimClockTest, APutLotIsAmongTheNextLotsAndOfferedRightAfterTheLotOnShow)
{
    TSimClock& c = Clock();
    const TSimLot watched{77, 600, 300, 4, 150, "Mar Azul", "Pescada", "T2", "A", "Inteiro"};
    c.PutLot(watched, 1200);
    EXPECT_TRUE(c.LotDataText().contains("#Mar Azul|Pescada|T2|A|Inteiro|4|600#Vessel|Sole|"));
    ASSERT_EQ(c.Offer(Buy("ANN", 950, "-1"), 1500), TSimVerdict::Accepted);
    c.Tick(2500);
    EXPECT_TRUE(sink.Said.last().startsWith("LD " + c.CurrentCheckID() + "|77|600|4|T2|A|Inteiro|Pescada|"));
}

TEST_F(SimClockTest, APutLotWakesAFinishedClock)
{
    setup.Lots = {setup.Lots[0]};
    TSimClock& c = Clock();
    ASSERT_EQ(c.Offer(Buy("ANN", 950, "-1"), 1500), TSimVerdict::Accepted);
    c.Tick(2500);
    ASSERT_TRUE(c.Finished());
    c.PutLot({78, 700, 350, 2, 100, "Mar Azul", "Pescada", "T2", "A", "Inteiro"}, 3000);
    c.Tick(3000);
    EXPECT_FALSE(c.Finished());
    EXPECT_EQ(sink.Said.mid(sink.Said.size() - 2, 1), QList<QByteArray>{"active"});
    EXPECT_TRUE(sink.Said.last().startsWith("LD " + c.CurrentCheckID() + "|78|700|2|"));
}

// ANN's credit line: aBalance hundredths from the scenario, aSpent thousandths bought already.
TSimCreditLines AnnsLine(std::optional<qint64> aBalance, qint64 aSpent = 0)
{
    TSimUser ann;
    ann.Login = "ANN";
    ann.HasCreditLine = aBalance.has_value();
    ann.Balance = aBalance.value_or(0);
    TSimCreditLines lines({ann});
    lines.Spend("ANN", aSpent);
    return lines;
}

// Lot 42: 10 boxes of 20.0 kg; at 1500 the clock shows 950, so a box costs 190.00 and three 570.00.
TEST_F(SimClockTest, ABuyIsRefusedWhenItsCostExceedsTheCreditLeft)
{
    struct TCase
    {
        const char* Name;
        std::optional<qint64> Balance; // hundredths; none: no credit line
        qint64 Spent;                  // thousandths bought earlier in the run
        char Type;
        QByteArray Amount;
        int Answer;                    // the typed amount, for an amount of 0
        TSimVerdict Verdict;
        int Sold;                      // boxes
        QByteArray Refusal;            // what the sink hears; empty: nothing
    };
    const TCase cases[] = {
        {"exactly at the credit", 57000, 0, 'I', "3", 0, TSimVerdict::Accepted, 3, {}},
        {"one cent over", 56999, 0, 'I', "3", 0, TSimVerdict::OverCredit, 0, "credit ANN lot 42 boxes 3 cost 570.00 left 569.99"},
        {"whole lot at the credit", 190000, 0, 'I', "-1", 0, TSimVerdict::Accepted, 10, {}},
        {"whole lot one cent over", 189999, 0, 'I', "-1", 0, TSimVerdict::OverCredit, 0, "credit ANN lot 42 boxes 10 cost 1900.00 left 1899.99"},
        {"more boxes than the lot holds, judged on the lot", 190000, 0, 'I', "25", 0, TSimVerdict::Accepted, 10, {}},
        {"typed amount at the credit", 57000, 0, 'I', "0", 3, TSimVerdict::Accepted, 3, {}},
        {"typed amount one cent over", 56999, 0, 'I', "0", 3, TSimVerdict::Accepted, 0, "credit ANN lot 42 boxes 3 cost 570.00 left 569.99"},
        {"typed amount beyond the lot, judged on the lot", 190000, 0, 'I', "0", 25, TSimVerdict::Accepted, 10, {}},
        {"after earlier purchases, at the credit", 100000, 430000, 'I', "3", 0, TSimVerdict::Accepted, 3, {}},
        {"after earlier purchases, one cent over", 100000, 430010, 'I', "3", 0, TSimVerdict::OverCredit, 0, "credit ANN lot 42 boxes 3 cost 570.00 left 569.99"},
        {"no credit line", std::nullopt, 0, 'I', "-1", 0, TSimVerdict::Accepted, 10, {}},
        {"a buyer in the hall has no line here", 0, 0, 'L', "-1", 0, TSimVerdict::Accepted, 10, {}},
    };
    for (const TCase& k : cases) {
        sink = {};
        TSimCreditLines lines = AnnsLine(k.Balance, k.Spent);
        TSimClock& c = Clock({}, 1, &lines);
        EXPECT_EQ(c.Offer({sink.LastCheckID + "|42|", "ANN", "412", k.Type, 950, k.Amount}, 1500), k.Verdict) << k.Name;
        if (k.Amount == "0") {
            EXPECT_TRUE(c.AmountAnswered("ANN", 42, k.Answer, 1600)) << k.Name;
        }
        EXPECT_EQ(sink.Sales.isEmpty() ? 0 : sink.Sales.last().Boxes, k.Sold) << k.Name;
        EXPECT_EQ(Has(sink.Said, "credit "), !k.Refusal.isEmpty()) << k.Name;
        if (!k.Refusal.isEmpty()) {
            EXPECT_TRUE(sink.Said.contains(k.Refusal)) << k.Name << ": " << sink.Said.join(", ").constData();
        }
        if (k.Verdict == TSimVerdict::OverCredit) {
            // As if the buy never came: no echo, no agreement, the run goes on.
            EXPECT_FALSE(Has(sink.Said, "bi ") || Has(sink.Said, "ba ")) << k.Name;
            EXPECT_TRUE(c.Running()) << k.Name;
        }
    }
}

TEST_F(SimClockTest, APurchaseComesOffTheLineAndTheNextBuyIsJudgedOnWhatIsLeft)
{
    TSimCreditLines lines = AnnsLine(100000); // 1000.00
    TSimClock& c = Clock({}, 1, &lines);
    ASSERT_EQ(c.Offer(Buy("ANN", 950, "3"), 1500), TSimVerdict::Accepted); // 570.00
    EXPECT_EQ(lines.Left("ANN"), 430000);
    c.Tick(2500);
    c.Tick(3500); // the other 7 boxes, from 1000 again
    EXPECT_EQ(c.Offer({sink.LastCheckID + "|42|", "ANN", "412", 'I', 990, "3"}, 3600), TSimVerdict::OverCredit); // 594.00
    EXPECT_EQ(sink.Said.last(), "credit ANN lot 42 boxes 3 cost 594.00 left 430.00");
    EXPECT_EQ(c.Offer({sink.LastCheckID + "|42|", "ANN", "412", 'I', 990, "2"}, 3600), TSimVerdict::Accepted); // 396.00
    EXPECT_EQ(sink.Sales.last().Boxes, 2);
    EXPECT_EQ(lines.Left("ANN"), 34000);
    // A refused typed amount ends the offer as an unanswered one does: the boxes come again.
    c.Tick(4600);
    c.Tick(5600);
    ASSERT_EQ(c.Offer({sink.LastCheckID + "|42|", "ANN", "412", 'I', 990, "0"}, 5700), TSimVerdict::Accepted);
    EXPECT_TRUE(c.AmountAnswered("ANN", 42, 1, 5800)); // 198.00 against 34.00 left
    EXPECT_EQ(sink.Sales.size(), 2);
    c.Tick(6800);
    EXPECT_TRUE(sink.Said.last().startsWith("LD " + c.CurrentCheckID() + "|42|1000|5|"));
}

TEST(SimCredit, AmountsAreThousandthsShownInCents)
{
    EXPECT_EQ(SimPurchaseThousandths(950, 3, 200), 570000);
    EXPECT_EQ(SimPurchaseThousandths(651, 1, 15), 9765); // 9.765: exact, not rounded
    EXPECT_EQ(SimPurchaseThousandths(0, 3, 200), 0);
    EXPECT_EQ(SimPurchaseThousandths(10000000, 100000, 100000), qint64(10000000) * 100000 * 100000);
    struct TCase { qint64 Thousandths; const char* Text; };
    const TCase cases[] = {{0, "0.00"}, {9765, "9.77"}, {9764, "9.76"}, {570000, "570.00"}, {4, "0.00"},
                           {-5, "-0.01"}, {-4, "0.00"}, {123456789012345, "123456789012.35"}};
    for (const TCase& k : cases)
        EXPECT_EQ(SimCurrencyText(k.Thousandths), k.Text) << k.Thousandths;
}

TEST_F(SimClockTest, RobotsBuyTheSameWayForTheSameSeed)
{
    auto play = [&](std::uint32_t aSeed) {
        sink = {};
        TSimClock& c = Clock({5, 1.0, 900}, aSeed);
        for (qint64 t = 1000; t < 400000 && !c.Finished(); t += 10)
            c.Tick(t);
        return sink.Said;
    };
    const QList<QByteArray> first = play(7);
    EXPECT_EQ(play(7), first);
    EXPECT_TRUE(Has(first, "ba L9")) << "an eager robot buys";
    EXPECT_EQ(first.last(), "inactive");
    bool differs = false;
    for (std::uint32_t seed = 8; seed < 12 && !differs; ++seed)
        differs = play(seed) != first;
    EXPECT_TRUE(differs);
}

// A repeating clock with eager robots makes a market: every sale lies in the upper part of the
// run, so sales of one fish cluster; later rounds move the level a little, never far.
TEST_F(SimClockTest, RobotsSellNearAGoingPriceThatMovesRoundByRound)
{
    clock = std::make_unique<TSimClock>(setup, timings, TSimRobots{4, 1.0, 900}, 5, 2.0, true, sink);
    for (qint64 t = 0; t < 2'000'000 && sink.Sales.size() < 200; t += 10)
        clock->Tick(t);
    ASSERT_GE(sink.Sales.size(), 200);
    QSet<int> hakePrices;
    for (const TSimSale& sale : sink.Sales) {
        if (sale.Lot != 42)
            continue;
        hakePrices.insert(sale.Price);
        // The first round's run goes from 1000 to 500; rounds stay within a fifth of it.
        EXPECT_GE(sale.Price, 0.8 * (500 + 0.45 * 500)) << sale.Price;
        EXPECT_LE(sale.Price, 1.2 * 1000) << sale.Price;
    }
    EXPECT_GT(hakePrices.size(), 5) << "the going price moves";
}

} // namespace
