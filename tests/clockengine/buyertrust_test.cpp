// What the engine does so that the buyer can trust the screen: the buyer number of each clock's
// frame, the reason a buy key sent nothing, a buy the auction never answered, a typed amount that
// must arrive in time, a desk kept across reconnects, amount keys within range, a step table that
// cannot freeze the clock and a credit that cannot overflow.
#include "creditrules.h"
#include "enginefixture.h"
#include "readableparamname.h"

#include <functional>

using namespace std::chrono_literals;

namespace {

// The parameter tables below cannot reach the fixture, so they name the clock through this
// constant; the static_assert in MakeDesk fails the build if it ever differs from the fixture's
// Clock.
constexpr int ShownClock = 3; // the fixture's Clock, for the tables below
// The clock of the second frame, so its number must differ from Clock.
constexpr int OtherClock = 4;

// BuyRefused notifications carry the reason as its integer value in text, so expected values are
// built the same way.
QByteArray Refusal(TBuyRefusal aRefusal)
{
    return QByteArray::number(static_cast<int>(aRefusal));
}

class BuyerTrust : public EngineTest
{
protected:
    // Detaches the second frame before the base teardown runs. Engine is tested first because a
    // test can end before an engine was made. A test that built its engine without MakeDesk never
    // added OtherListener, and removing an unregistered listener has no effect.
    void TearDown() override
    {
        if (Engine)
            Engine->RemoveListener(&OtherListener);
        EngineTest::TearDown();
    }

    // The usual engine with a second frame showing OtherClock.
    void MakeDesk()
    {
        static_assert(ShownClock == Clock);
        MakeEngine();
        Engine->AddListener(&OtherListener);
    }

    // Clock running at 1000 - 10 per tick down to 100, one tick shown (990).
    void StartRun(int aClockNr = Clock)
    {
        // The check identity passed to ClockStarted must match the lot's, or the run does not
        // start.
        PrepareLot(1000, 100, "A17", aClockNr);
        Engine->ClockStarted(aClockNr, 0, "A17");
        // One tick takes the price from 1000 to 990. ASSERT stops the test at once if the run's
        // timer was never armed.
        ASSERT_TRUE(Timers[aClockNr].Fire());
    }

    // Only buy intentions count here; other link calls such as SelectClock are filtered out.
    QList<QByteArray> SentBuys() const { return Link.CallsOf("SendBuyIntention"); }

    // Records what the engine sends to the frame of OtherClock, beside the fixture's ClockListener
    // for Clock.
    TRecordingClockListener OtherListener{OtherClock};
};

// ---------------------------------------------------------------------------------------------
// The buyer number belongs to the frame of its clock

TEST_F(BuyerTrust, EachClockBuysWithTheNumberChosenOnItsOwnFrame)
{
    MakeDesk();
    LogIn();
    // The number 4121 is chosen on the frame of Clock only. OtherClock's frame still has none.
    Engine->SetSubnumber(&ClockListener, 4121);
    StartRun(Clock);
    StartRun(OtherClock);
    // Makes OtherClock current, so the function keys now act on it.
    Engine->ActivateClock(OtherClock, nullptr);
    ClearRecords();
    OtherListener.Clear();

    // The other frame has none chosen: nothing goes out, and that frame says why.
    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F3, Qt::NoModifier));
    EXPECT_TRUE(SentBuys().isEmpty());
    EXPECT_EQ(OtherListener.Values(NotifyCode::BuyRefused), Bytes({Refusal(TBuyRefusal::NoBuyerNumber)}));
    EXPECT_TRUE(ClockListener.Values(NotifyCode::BuyRefused).isEmpty());

    Engine->SetSubnumber(&OtherListener, 55);
    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F3, Qt::NoModifier));
    // The fields are subnumber 55, shown price 990, two zeros, 0 ms since nothing advanced the
    // steady clock, amount 3 from F3's key, and lot number 42.
    EXPECT_EQ(SentBuys(), Bytes({"SendBuyIntention 55 990 0 0 0 3 42"}));

    // Back on the first clock, its own number still holds; Page Up goes to the current frame.
    Engine->ActivateClock(Clock, nullptr);
    // Subnumber() reports the number of the current clock's frame, now Clock's 4121 again.
    EXPECT_EQ(Engine->Subnumber(), 4121);
    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F1, Qt::NoModifier));
    // F1's default amount key is 1. OtherClock's buy from the previous step does not block this
    // clock's buy.
    EXPECT_EQ(SentBuys().last(), "SendBuyIntention 4121 990 0 0 0 1 42");
    Engine->PageUp();
    EXPECT_EQ(ClockListener.Values(NotifyCode::PageUp).size(), 1);
    EXPECT_TRUE(OtherListener.Values(NotifyCode::PageUp).isEmpty());
}

// ---------------------------------------------------------------------------------------------
// A buy that sends nothing says why

class BuyRefusal;

// One way for a buy key to send nothing. The case prepares the state, then names the reason the
// frame should hear.
struct TRefusalCase
{
    const char* Name;
    // Runs against the fixture after MakeDesk and before the key is pressed.
    std::function<void(BuyRefusal&)> Arrange;
    TBuyRefusal Expected;
    bool ToEveryFrame; // no current clock: every frame hears it
    bool Consumed;     // the key reaches no window
};

// The helpers are public because the arrangement lambdas live outside the fixture and reach it
// only through a reference.
class BuyRefusal : public BuyerTrust, public testing::WithParamInterface<TRefusalCase>
{
public:
    // The arrangements reach into the fixture through these.
    void LogInOnly()
    {
        Engine->SetLoginID("buyer7");
        // Logs in without LogIn's further steps, so no clock is current and the key finds no
        // clock.
        Engine->ConnectionStateChanged(&Link, ConnectionState::ServerLoggedIn, QByteArray(ServerNetworkID));
    }
    void Ready()
    {
        LogIn();
        // Logged in with the clock running at 990, so a buy is possible until the case removes one
        // condition.
        StartRun();
    }
    void ReadyBeforeStart()
    {
        LogIn();
        // The lot is known but the clock has not started, so no run is going.
        PrepareLot(1000, 100);
    }
    TClockEngine& TheEngine() { return *Engine; }
    TRecordingCommLink& TheLink() { return Link; }
};

TEST_P(BuyRefusal, SendsNothingAndTellsTheFrame)
{
    const TRefusalCase& c = GetParam();
    MakeDesk();
    c.Arrange(*this);
    // Counted before the key because AlreadyBought's arrangement already sent one buy.
    const qsizetype sentBefore = SentBuys().size();
    ClockListener.Clear();
    AllListener.Clear();

    // Pressing F2 returns whether the key was consumed. Only the unusable line lets it through to
    // the windows.
    EXPECT_EQ(Engine->HandleShortcutKey(Qt::Key_F2, Qt::NoModifier), c.Consumed);

    EXPECT_EQ(SentBuys().size(), sentBefore);
    const QList<QByteArray> expected = {Refusal(c.Expected)};
    EXPECT_EQ(ClockListener.Values(NotifyCode::BuyRefused), expected);
    // The all-clocks listener hears the refusal only when no clock is current; otherwise it goes
    // to the frame of the shown clock alone.
    EXPECT_EQ(AllListener.Values(NotifyCode::BuyRefused), c.ToEveryFrame ? expected : QList<QByteArray>());
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, BuyRefusal,
    testing::Values(
        TRefusalCase{"NotLoggedIn",
                     [](BuyRefusal& t) {
                         // Clock active and buyer number 7 set, but never logged in, so the login
                         // check is the one that refuses.
                         t.TheEngine().ActivateClock(ShownClock, nullptr);
                         t.TheEngine().SetSubnumber(nullptr, 7);
                     },
                     TBuyRefusal::NotLoggedIn, false, true},
        TRefusalCase{"NoCurrentClock", [](BuyRefusal& t) { t.LogInOnly(); }, TBuyRefusal::NoCurrentClock, true, true},
        TRefusalCase{"NoBuyerNumber",
                     [](BuyRefusal& t) {
                         t.Ready();
                         // Setting 0 clears the number chosen for the current clock.
                         t.TheEngine().SetSubnumber(nullptr, 0);
                     },
                     TBuyRefusal::NoBuyerNumber, false, true},
        TRefusalCase{"BeforeTheStart",
                     [](BuyRefusal& t) { t.ReadyBeforeStart(); },
                     TBuyRefusal::ClockNotRunning, false, true},
        TRefusalCase{"StoppedForAnother",
                     [](BuyRefusal& t) {
                         t.Ready();
                         // A stop for buyer 412 ends the run before this buyer pressed.
                         t.TheEngine().ClockStopped(ShownClock, 412, 990);
                     },
                     TBuyRefusal::ClockNotRunning, false, true},
        TRefusalCase{"AlreadyBought",
                     [](BuyRefusal& t) {
                         t.Ready();
                         // The first key buys; the test's F2 is then the second key for the same
                         // start.
                         t.TheEngine().HandleShortcutKey(Qt::Key_F1, Qt::NoModifier);
                     },
                     TBuyRefusal::AlreadyBought, false, true},
        // An unusable line leaves the key to the windows, as before, but still says why.
        TRefusalCase{"LineUnusable",
                     [](BuyRefusal& t) {
                         t.Ready();
                         t.TheEngine().LineQualityChanged(&t.TheLink(), LineQuality::Unusable);
                     },
                     TBuyRefusal::LineUnusable, false, false}), testsupport::ReadableParamName);

// The Buy call returns the refusal to its caller and sends no BuyRefused notification to any
// frame.
TEST_F(BuyerTrust, AnAutomaticBuyerGetsTheReasonWithoutAnythingShown)
{
    MakeDesk();
    LogIn();
    StartRun();
    ClearRecords();

    struct TCall { int ClockNr; int Amount; int SubNr; TBuyRefusal Expected; };
    // The cases in order: clocks 0 and 21 are outside the range, so no clock is found. Amounts
    // 10000 and -3 are refused while 9999 is accepted. Subnumber 0 means no buyer number.
    // OtherClock was never started. The 9999 buy for 88 goes out, and the 1 after it is refused as
    // the start's second buy.
    const TCall calls[] = {
        {0, 3, 7, TBuyRefusal::NoCurrentClock},     {21, 3, 7, TBuyRefusal::NoCurrentClock},
        {Clock, 10000, 7, TBuyRefusal::InvalidAmount}, {Clock, -3, 7, TBuyRefusal::InvalidAmount},
        {Clock, 3, 0, TBuyRefusal::NoBuyerNumber},  {OtherClock, 3, 7, TBuyRefusal::ClockNotRunning},
        {Clock, 9999, 88, TBuyRefusal::None},       {Clock, 1, 88, TBuyRefusal::AlreadyBought},
    };
    for (const TCall& call : calls)
        EXPECT_EQ(Engine->Buy(call.ClockNr, call.Amount, call.SubNr), call.Expected) << call.ClockNr << ' ' << call.Amount;
    // Only the one accepted call reached the link.
    EXPECT_EQ(SentBuys(), Bytes({"SendBuyIntention 88 990 0 0 0 9999 42"}));
    EXPECT_TRUE(ClockListener.Values(NotifyCode::BuyRefused).isEmpty());
}

// ---------------------------------------------------------------------------------------------
// A buy the auction does not answer

TEST_F(BuyerTrust, AnUnansweredBuyLetsThePriceFollowTheClockAgain)
{
    MakeDesk();
    LogIn();
    // Steps fall on the run's own times: the first one interval after the start.
    PrepareLot(1000, 100);
    Engine->ClockStarted(Clock, 0, "A17");
    Steady->Advance(50ms);
    ASSERT_TRUE(Timers[Clock].Fire()); // 990, the run's last step now
    Steady->Advance(20ms);
    // The buy comes 20 ms after the last step, at 70 ms.
    ASSERT_EQ(Engine->BuyAtCurrentPrice(3), TBuyRefusal::None);
    // The run stops at the bought price while the engine waits for the auction's answer.
    EXPECT_FALSE(Timers[Clock].Enabled());
    ASSERT_TRUE(ConfirmTimers[Clock].Enabled());
    // The engine allows 1500 ms for an answer.
    EXPECT_EQ(ConfirmTimers[Clock].RunningDelay(), 1500u);
    ClearRecords();

    // 1520 ms after the last step the auction's clock made 30 more steps of 10.
    Steady->Advance(1500ms);
    ASSERT_TRUE(ConfirmTimers[Clock].Fire());
    EXPECT_FALSE(ConfirmTimers[Clock].Enabled());
    // The notification carries the wait that ran out, in milliseconds.
    EXPECT_EQ(ClockListener.Values(NotifyCode::BuyUnconfirmed), Bytes({"1500"}));
    EXPECT_EQ(ClockListener.Values(NotifyCode::Price), Bytes({"690"}));
    ASSERT_TRUE(Timers[Clock].Enabled());
    // The run resumes on its own schedule: the next fire gives 680.
    ASSERT_TRUE(Timers[Clock].Fire());
    EXPECT_EQ(ClockListener.Values(NotifyCode::Price).last(), "680");

    // Still one buy for this start, and the run's end answers nothing: the buyer did press.
    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F1, Qt::NoModifier));
    EXPECT_EQ(ClockListener.Values(NotifyCode::BuyRefused), Bytes({Refusal(TBuyRefusal::AlreadyBought)}));
    // Fires until the run stops at its floor.
    while (Timers[Clock].Fire()) {
    }
    EXPECT_EQ(ClockListener.Values(NotifyCode::Price).last(), "100");
    // No SendFloorReached goes out, because the buyer did press during this start.
    EXPECT_TRUE(Link.Calls.isEmpty());

    // The next start buys again.
    Engine->ClockStarted(Clock, 0, "A17");
    EXPECT_EQ(Engine->BuyAtCurrentPrice(3), TBuyRefusal::None);
}

TEST_F(BuyerTrust, AnUnansweredBuyLongPastTheFloorEndsTheRunThere)
{
    MakeDesk();
    LogIn();
    StartRun();
    ASSERT_EQ(Engine->BuyAtCurrentPrice(3), TBuyRefusal::None);
    ClearRecords();
    // An hour is far more steps than 990 - 100 allows.
    Steady->Advance(3600s);
    // When the answer timer fires, the price lands on the floor.
    ASSERT_TRUE(ConfirmTimers[Clock].Fire());
    // The run is not restarted; nothing is left to step.
    EXPECT_FALSE(Timers[Clock].Enabled());
    EXPECT_EQ(ClockListener.Values(NotifyCode::Price), Bytes({"100"}));
    // The end at the floor sends nothing to the server here either.
    EXPECT_TRUE(Link.Calls.isEmpty());
}

struct TAnswerCase
{
    const char* Name;
    // An auction event arriving 300 ms after the buy, well inside the 1500 ms wait.
    std::function<void(TClockEngine&)> Answer;
};

class BuyAnswer : public BuyerTrust, public testing::WithParamInterface<TAnswerCase>
{
};

TEST_P(BuyAnswer, InTimeChangesNothingOnScreen)
{
    MakeDesk();
    LogIn();
    StartRun();
    ASSERT_EQ(Engine->BuyAtCurrentPrice(3), TBuyRefusal::None);
    Steady->Advance(300ms);
    GetParam().Answer(*Engine);
    ClearRecords();
    // Goes past the end of the 1500 ms wait.
    Steady->Advance(1500ms);

    // Fire returns false here: the answer already disarmed the wait.
    EXPECT_FALSE(ConfirmTimers[Clock].Fire());
    // No BuyUnconfirmed and no catch-up price, since the answer settled the buy.
    EXPECT_TRUE(ClockListener.Values(NotifyCode::BuyUnconfirmed).isEmpty());
    EXPECT_TRUE(ClockListener.Values(NotifyCode::Price).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BuyAnswer,
    testing::Values(TAnswerCase{"Agreement", [](TClockEngine& e) { e.ClockStopped(ShownClock, 7, 990); }},
                    TAnswerCase{"NewStart", [](TClockEngine& e) { e.ClockStarted(ShownClock, 0, "B1"); }},
                    TAnswerCase{"Sale", [](TClockEngine& e) {
                                    // Transaction fields: reference, buyer number, price, a dash,
                                    // boxes, buyer id, weight in tenths. Here it is another
                                    // buyer's sale on the shown clock.
                                    e.TransactionReceived(ShownClock, "T-1|412|990|-|3|OTHER|300");
                                }},
                    TAnswerCase{"ClockClosed", [](TClockEngine& e) {
                                    // The clock reported inactive.
                                    e.ClockStateChanged(nullptr, ShownClock, "C", "", "", false);
                                }}), testsupport::ReadableParamName);

// ---------------------------------------------------------------------------------------------
// A typed amount in time, and a lot that went on without this buyer

struct TAmountTimeCase
{
    const char* Name;
    int RoundTripMs; // -1: no buy answered yet
    // Sent as text in the third field of the amount request.
    QByteArray AuctionTimeoutMs;
    // The entry time the frame should receive.
    int EntryMs;
};

class TypedAmountTime : public BuyerTrust, public testing::WithParamInterface<TAmountTimeCase>
{
};

TEST_P(TypedAmountTime, ClosesEarlyByTheRoundTripAndAMargin)
{
    const TAmountTimeCase& c = GetParam();
    MakeDesk();
    LogIn();
    StartRun();
    if (c.RoundTripMs >= 0) {
        // Amount 0 is accepted for the buy. The time from this buy to the stop below is the
        // measured round trip.
        ASSERT_EQ(Engine->BuyAtCurrentPrice(0), TBuyRefusal::None);
        Steady->Advance(std::chrono::milliseconds(c.RoundTripMs));
        // Buyer 7's own stop answers the buy and fixes the round trip at RoundTripMs.
        Engine->ClockStopped(Clock, 7, 990);
    }
    EXPECT_EQ(Engine->MeasuredRoundTripMs(Clock), c.RoundTripMs);
    // The fourth field must equal the upper-cased login id for the request to reach the frame.
    Engine->AmountRequested(Clock, "x|x|" + c.AuctionTimeoutMs + "|BUYER7");
    ASSERT_EQ(ClockListener.AmountRequests.size(), 1);
    EXPECT_EQ(ClockListener.AmountRequests[0].TimeoutMs, c.EntryMs);
}

INSTANTIATE_TEST_SUITE_P(Table, TypedAmountTime,
                         testing::Values(TAmountTimeCase{"Measured", 40, "5000", 5000 - 40 - 250},
                                         TAmountTimeCase{"NotYetMeasured", -1, "5000", 5000 - 200 - 250},
                                         TAmountTimeCase{"SlowLine", 600, "2000", 2000 - 600 - 250},
                                         // never below half the auction's time
                                         TAmountTimeCase{"VerySlowLine", 900, "2000", 1000},
                                         TAmountTimeCase{"ShortTime", 40, "400", 200},
                                         TAmountTimeCase{"NoTime", 40, "0", 0}),
                         testsupport::ReadableParamName);

struct TLotOutcomeCase
{
    const char* Name;
    std::function<void(TClockEngine&)> Next;
    // Counts of NotBought on the clock's frame.
    int Told;           // "not bought" after Next
    int ToldAfterStart; // ... and after the clock's next start
};

class LotOutcome : public BuyerTrust, public testing::WithParamInterface<TLotOutcomeCase>
{
};

TEST_P(LotOutcome, TheFrameHearsWhenTheBuyerDidNotGetTheLot)
{
    MakeDesk();
    LogIn();
    StartRun();
    // The buy, the stop for buyer 7 and the amount request leave the buyer waiting on this lot.
    ASSERT_EQ(Engine->BuyAtCurrentPrice(0), TBuyRefusal::None);
    Engine->ClockStopped(Clock, 7, 990);
    Engine->AmountRequested(Clock, "x|x|5000|BUYER7");
    ClearRecords();

    GetParam().Next(*Engine);
    // Offered again or sold to someone else tells the frame once. The buyer's own sale tells
    // nothing, not even after a restart. A sale on another clock does not count for this one.
    EXPECT_EQ(ClockListener.Values(NotifyCode::NotBought).size(), GetParam().Told);
    // Told once at most.
    Engine->ClockStarted(Clock, 0, "A18");
    EXPECT_EQ(ClockListener.Values(NotifyCode::NotBought).size(), GetParam().ToldAfterStart);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, LotOutcome,
    testing::Values(TLotOutcomeCase{"OfferedAgain", [](TClockEngine& e) { e.ClockStarted(ShownClock, 0, "A17"); },
                                    1, 1},
                    TLotOutcomeCase{"SoldToAnother",
                                    [](TClockEngine& e) {
                                        e.TransactionReceived(ShownClock, "T-1|412|990|-|12|OTHER|3120");
                                    },
                                    1, 1},
                    TLotOutcomeCase{"Bought",
                                    [](TClockEngine& e) {
                                        // The buyer's own sale, followed by a restart of the same
                                        // lot, still gives no NotBought.
                                        e.TransactionReceived(ShownClock, "T-1|7|990|-|3|BUYER7|780");
                                        e.ClockStarted(ShownClock, 0, "A17");
                                    },
                                    0, 0},
                    TLotOutcomeCase{"AnotherClocksSale",
                                    [](TClockEngine& e) {
                                        e.TransactionReceived(OtherClock, "T-1|412|990|-|12|OTHER|3120");
                                    },
                                    0, 1}), testsupport::ReadableParamName);

// ---------------------------------------------------------------------------------------------
// The desk across reconnects

TEST_F(BuyerTrust, OnlyAnotherIdentityClearsTheDesk)
{
    MakeDesk();
    LogIn();
    // The number chosen on Clock's frame, which each step below either keeps or clears.
    Engine->SetSubnumber(&ClockListener, 4121);
    struct TStep { int State; const char* LoginID; bool Reset; int Chosen; };
    // Reconnecting, logging in again and even closing under the same login keep 4121. Only a login
    // under a different id resets the desk, tells every frame, and leaves no number chosen.
    const TStep steps[] = {
        {ConnectionState::Reconnecting, "buyer7", false, 4121},
        {ConnectionState::ServerLoggedIn, "buyer7", false, 4121},
        {ConnectionState::ServerClosed, "buyer7", false, 4121},
        {ConnectionState::ServerLoggedIn, "buyer8", true, 0},
    };
    for (const TStep& step : steps) {
        AllListener.Clear();
        Engine->SetLoginID(step.LoginID);
        // The login id is set before the state change, so the engine compares the new identity
        // with the one it had.
        Engine->ConnectionStateChanged(&Link, step.State, QByteArray());
        EXPECT_EQ(AllListener.Values(NotifyCode::DeskReset).size(), step.Reset ? 1 : 0) << step.State;
        EXPECT_EQ(Engine->ChosenSubnumber(Clock), step.Chosen) << step.State;
    }
}

// ---------------------------------------------------------------------------------------------
// Amount keys

TEST_F(BuyerTrust, AmountKeysOutOfRangeCountAsTheirDefault)
{
    // Values from 1 to 9999 are kept for keys 1 to 10. Anything else, including 0, 10000 and text,
    // gives that key its default. Keys 11 and 12 only ever keep their defaults 0 and -1, so 7 and
    // 5 are dropped.
    WriteDataFile(QStringLiteral("farbid.ini"), "[AMOUNTKEYS]\nKEY1=-3\nKEY2=0\nKEY3=9999\nKEY4=10000\n"
                                                "KEY5=abc\nKEY6=1\nKEY11=7\nKEY12=5\n");
    MakeEngine();
    EXPECT_EQ(Engine->AmountKeys(), (TAmountKeys{1, 2, 9999, 4, 5, 1, 7, 8, 9, 10, 0, -1}));

    // The same rule applies to keys set at run time: -3 becomes 1, 250 is kept, and a 4 on key 11
    // goes back to 0.
    TAmountKeys keys = DefaultAmountKeys;
    keys[0] = -3;
    keys[1] = 250;
    keys[10] = 4;
    Engine->SetAmountKeys(keys);
    EXPECT_EQ(Engine->AmountKeys(), (TAmountKeys{1, 250, 3, 4, 5, 6, 7, 8, 9, 10, 0, -1}));
    // The file receives the corrected value, not the one passed in.
    EXPECT_TRUE(ReadDataFile(QStringLiteral("farbid.ini")).contains("KEY1=1\n"));

    // What goes out is the checked amount.
    LogIn();
    StartRun();
    EXPECT_TRUE(Engine->HandleShortcutKey(Qt::Key_F1, Qt::NoModifier));
    // F1 sends the corrected 1 for buyer 7, the number LogIn chooses.
    EXPECT_EQ(SentBuys(), Bytes({"SendBuyIntention 7 990 0 0 0 1 42"}));
}

// ---------------------------------------------------------------------------------------------
// A step table that cannot freeze or reverse the clock

struct TStepTableCase
{
    const char* Name;
    // Delay, then rows of threshold and step, with rows separated by semicolons.
    QByteArray Table;
    // The interval the run's timer must use.
    std::uint32_t Delay;
    QList<QByteArray> Prices; // three ticks from 1000
};

class HostileStepTable : public BuyerTrust, public testing::WithParamInterface<TStepTableCase>
{
};

TEST_P(HostileStepTable, StillRunsThePriceDown)
{
    MakeDesk();
    // The table comes before the lot, so the run's first tick already uses it.
    Engine->StepTableReceived(Clock, GetParam().Table);
    // Lot fields: check id A17, lot 42, start price 1000, 12 boxes, floor 100 in the tenth field.
    Engine->LotDataReceived(&Link, Clock, "A17|42|1000|12||||||100||", {}, {}, {}, {});
    Engine->ClockStarted(Clock, 0, "A17");
    EXPECT_EQ(Timers[Clock].RunningDelay(), GetParam().Delay);
    for (int tick = 0; tick < 3; ++tick)
        ASSERT_TRUE(Timers[Clock].Fire());
    EXPECT_EQ(ClockListener.Values(NotifyCode::Price), GetParam().Prices);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileStepTable,
                         testing::Values(TStepTableCase{"StepZero", "50|0|0;5000|0", 50, Bytes({"999", "998", "997"})},
                                         TStepTableCase{"NegativeStep", "50|0|-10;5000|-3", 50,
                                                        Bytes({"999", "998", "997"})},
                                         TStepTableCase{"DelayZero", "0|0|10;5000|10", 200,
                                                        Bytes({"990", "980", "970"})},
                                         TStepTableCase{"NegativeDelay", "-40|0|10;5000|10", 200,
                                                        Bytes({"990", "980", "970"})},
                                         TStepTableCase{"AllAtOnce", "-1|0|-5;5000|0", 200,
                                                        Bytes({"999", "998", "997"})}),
                         testsupport::ReadableParamName);

// ---------------------------------------------------------------------------------------------
// Credit arithmetic

struct TAbsurdSaleCase
{
    const char* Name;
    QByteArray Transaction;
};

class AbsurdOwnSale : public BuyerTrust, public testing::WithParamInterface<TAbsurdSaleCase>
{
};

TEST_P(AbsurdOwnSale, IsRecordedButLeavesTheCredit)
{
    MakeDesk();
    LogIn();
    Engine->FinishPurchaseFileWork(); // the credit waits for the login's reading of the purchase file
    // Limit 100000.00 and 500.00 left, per the existing reading of the balance text.
    Engine->BalanceInfoReceived("0000000010000000000000050000", false); // limit 100000.00, 500.00 left
    AllListener.Clear();

    // Each case is the buyer's own sale, with price, weight or boxes at zero or below.
    Engine->TransactionReceived(Clock, GetParam().Transaction);

    // PurchaseCost gives no value for such inputs, so no credit notification goes out.
    EXPECT_TRUE(AllListener.Values(NotifyCode::Credit).isEmpty());
    EXPECT_DOUBLE_EQ(Engine->OpenCredit(), 500.0);
    ASSERT_EQ(AllListener.Values(NotifyCode::Purchase).size(), 1); // recorded as the auction sent it
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, AbsurdOwnSale,
    testing::Values(TAbsurdSaleCase{"AllAbsurd", "T-1|7|-2147483648|-|-3|BUYER7|2147483647"},
                    TAbsurdSaleCase{"NegativePrice", "T-1|7|-500|-|3|BUYER7|300"},
                    TAbsurdSaleCase{"ZeroPrice", "T-1|7|0|-|3|BUYER7|300"},
                    TAbsurdSaleCase{"ZeroWeight", "T-1|7|500|-|3|BUYER7|0"},
                    TAbsurdSaleCase{"NegativeWeight", "T-1|7|500|-|3|BUYER7|-300"},
                    TAbsurdSaleCase{"ZeroBoxes", "T-1|7|500|-|0|BUYER7|300"},
                    TAbsurdSaleCase{"NegativeBoxes", "T-1|7|500|-|-3|BUYER7|300"}),
    testsupport::ReadableParamName);

TEST_F(BuyerTrust, HugeOwnSalesLowerTheCreditWithoutOverflow)
{
    MakeDesk();
    LogIn();
    Engine->FinishPurchaseFileWork(); // the credit waits for the login's reading of the purchase file
    Engine->BalanceInfoReceived("0000000010000000000000050000", false);
    AllListener.Clear();
    // 21474836.47 per kg times 214748364.7 kg: 4611686014132420.61, past what the credit keeps.
    for (int sale = 0; sale < 3; ++sale)
        Engine->TransactionReceived(Clock, "T-1|7|2147483647|-|3|BUYER7|2147483647");
    EXPECT_EQ(AllListener.Values(NotifyCode::Credit),
              Bytes({"-8999999999500.00|255", "-9000000000000.00|255", "-9000000000000.00|255"}));
}

struct TCostCase
{
    // Price per kilogram, in hundredths.
    std::int32_t Price;
    // Weight in tenths of a kilogram, so cost = Price / 100 * WeightTenths / 10.
    std::int32_t WeightTenths;
    std::int32_t Boxes;
    // No value expected when any input is zero or below.
    std::optional<double> Cost;
};

TEST(PurchaseCostRule, IsExactForPositiveInputsAndNothingOtherwise)
{
    const TCostCase cases[] = {
        {105, 400, 4, 42.0},           // 1.05 per kg, 40 kg
        {199, 33, 1, 6.567},           // 1.99 per kg, 3.3 kg
        {2147483647, 1, 1, 2147483.647},
        {2147483647, 2147483647, 1, MaxCreditMagnitude},
        {0, 400, 4, std::nullopt},     {-2147483647 - 1, 2147483647, -3, std::nullopt},
        {105, -1, 4, std::nullopt},    {105, 400, 0, std::nullopt},
    };
    for (const TCostCase& c : cases) {
        // Every case is checked the same way: first whether a value exists, then its amount.
        const std::optional<double> cost = PurchaseCost(c.Price, c.WeightTenths, c.Boxes);
        ASSERT_EQ(cost.has_value(), c.Cost.has_value()) << c.Price << ' ' << c.WeightTenths;
        if (cost) {
            EXPECT_DOUBLE_EQ(*cost, *c.Cost) << c.Price << ' ' << c.WeightTenths;
        }
    }
    struct TFormatCase { double Amount; const char* Text; };
    const TFormatCase formats[] = {
        {1e300, "9000000000000.00"}, {-1e300, "-9000000000000.00"}, {-4611686014132420.61, "-9000000000000.00"},
        {957.565, "957.57"},
    };
    for (const TFormatCase& f : formats)
        EXPECT_EQ(FormatCreditAmount(f.Amount), f.Text) << f.Amount;
}

} // namespace
