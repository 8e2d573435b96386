// The local price run keeps the auction's time: step k falls at the run's origin plus k intervals
// however late the timer's ticks are handled, a key buys the step that is due when it is pressed,
// and the origin lies the line's round trip (at most one step) before the start arrived.
#include "enginefixture.h"
#include "readableparamname.h"

using namespace std::chrono_literals;

namespace {

class PriceRunTime : public EngineTest
{
protected:
    // 50 ms steps of 10 from aStartPrice, started now.
    void StartRun(int aStartPrice, int aMinimumPrice = 100)
    {
        PrepareLot(aStartPrice, aMinimumPrice);
        Engine->ClockStarted(Clock, 0, "A17");
    }
    int Price() { return Engine->Clock(Clock).CurrentPrice; }
};

TEST_F(PriceRunTime, TenThousandTicksOfASlowTimerEndOnTheStepTheirTimeIsDue)
{
    MakeEngine();
    LogIn();
    StartRun(200'000);
    // A timer that re-arms after each tick runs 0.1 ms slow: after 10,000 ticks the auction's
    // clock is 20 steps further than the ticks.
    for (int tick = 0; tick < 10'000; ++tick) {
        Steady->Advance(50ms + 100us);
        ASSERT_TRUE(Timers[Clock].Fire());
    }
    EXPECT_EQ(Price(), 200'000 - 10 * 10'020);
}

TEST_F(PriceRunTime, TicksThatPiledUpWhileTheThreadWasBusyTakeTheDueStepsOnce)
{
    MakeEngine();
    LogIn();
    StartRun(1000);
    Steady->Advance(150ms + 3ms);
    ASSERT_TRUE(Timers[Clock].Fire());
    EXPECT_EQ(Price(), 970);
    ASSERT_TRUE(Timers[Clock].Fire());
    ASSERT_TRUE(Timers[Clock].Fire());
    EXPECT_EQ(Price(), 970);
    EXPECT_EQ(ClockListener.Values(NotifyCode::Price).size(), 1);

    Steady->Advance(50ms);
    ASSERT_TRUE(Timers[Clock].Fire());
    EXPECT_EQ(Price(), 960);
}

TEST_F(PriceRunTime, AKeyPressedAfterAStepFellDueBuysThatStepWithoutWaitingForItsTick)
{
    MakeEngine();
    LogIn();
    StartRun(1000);
    Steady->Advance(50ms);
    ASSERT_TRUE(Timers[Clock].Fire()); // 990
    ClearRecords();

    // The next step fell due 1 ms ago; its tick still waits behind the key.
    Steady->Advance(51ms);
    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F3, Qt::NoModifier));

    EXPECT_EQ(ClockListener.Values(NotifyCode::Price), Bytes({"980"}));
    EXPECT_EQ(Link.CallsOf("SendBuyIntention"), Bytes({"SendBuyIntention 7 980 0 0 0 3 42"}));
}

TEST_F(PriceRunTime, AKeyPressedAfterTheFloorFellDueBuysNothingAndTheFloorIsReported)
{
    MakeEngine();
    LogIn();
    StartRun(120, 100);
    Steady->Advance(500ms);
    ClearRecords();

    EXPECT_EQ(Engine->BuyAtCurrentPrice(3), TBuyRefusal::ClockNotRunning);
    EXPECT_EQ(Link.Calls, Bytes({"SendFloorReached"}));
}

struct TLeadCase
{
    const char* Name;
    std::chrono::nanoseconds RoundTrip;
    const char* Setting; // farbid.ini; empty: none
    std::chrono::nanoseconds FirstTick;
    std::chrono::nanoseconds KeyAt; // after the start, before any tick was handled
    int KeyPrice;
};

class PriceRunLead : public PriceRunTime, public testing::WithParamInterface<TLeadCase>
{
};

TEST_P(PriceRunLead, TheRunBeginsTheLinesRoundTripEarlyAtMostOneStep)
{
    const TLeadCase& c = GetParam();
    if (*c.Setting)
        WriteDataFile(QStringLiteral("farbid.ini"), c.Setting);
    MakeEngine();
    LogIn();
    Link.RoundTrip = c.RoundTrip;
    StartRun(1000);
    EXPECT_EQ(Timers[Clock].FirstTickIn(), c.FirstTick);

    Steady->Advance(c.KeyAt);
    ClearRecords();
    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F3, Qt::NoModifier));
    const QList<QByteArray> buys = Link.CallsOf("SendBuyIntention");
    ASSERT_EQ(buys.size(), 1);
    EXPECT_EQ(buys[0].split(' ')[2], QByteArray::number(c.KeyPrice));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PriceRunLead,
    testing::Values(TLeadCase{"NotMeasuredYet", 0ns, "", 50ms, 21ms, 1000},
                    TLeadCase{"ThirtyMilliseconds", 30ms, "", 20ms, 21ms, 990},
                    TLeadCase{"JustBelowTheNextStep", 30ms, "", 20ms, 19ms, 1000},
                    // However slow the line was measured, a buy is never more than one step ahead.
                    TLeadCase{"LongerThanAStep", 180ms, "", 1ns, 0ns, 990},
                    TLeadCase{"LongerThanAStepKeyLater", 180ms, "", 1ns, 49ms, 990},
                    TLeadCase{"TurnedOff", 30ms, "[LINE]\r\nCOMPENSATEDELAY=0\r\n", 50ms, 21ms, 1000},
                    TLeadCase{"OnByAnyOtherValue", 30ms, "[LINE]\r\nCOMPENSATEDELAY=yes\r\n", 20ms, 21ms, 990}),
    testsupport::ReadableParamName);

} // namespace
