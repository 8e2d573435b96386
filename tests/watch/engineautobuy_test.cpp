// The auto-buyer on the real clock engine with hand-fired price timers: what goes out on the
// link when an armed rule meets a lot's run, beside the buyer's own keys and a second clock.
#include "autobuyarming.h"
#include "autobuyer.h"
#include "enginefixture.h"
#include "engineautobuyhost.h"
#include "readableparamname.h"

#include <functional>

namespace {

constexpr int FollowedClock = 3; // the fixture's followed clock
constexpr int OtherClock = 5;

struct TEngineRun
{
    const char* What;
    std::int32_t Limit = 0;
    // Before the lot's start: the engine, the arming and the second clock's frame are set up.
    std::function<void(TClockEngine&, TAutoBuyArming&)> Before;
    // Just before price step i (0 is the first step) of the watched clock.
    std::function<void(int, TClockEngine&, TAutoBuyArming&)> BeforeStep;
    QList<QByteArray> Sent; // SelectClock and SendBuyIntention calls, in order
    // After the run, the auto-buyer still listening.
    std::function<void(TClockEngine&)> After = {};
};

class EngineAutoBuy : public EngineTest, public testing::WithParamInterface<TEngineRun>
{
protected:
    // Clock (followed, sub-buyer 7) and OtherClock in a frame; the watched lot on aWatched.
    void Run(const TEngineRun& aRun, int aWatched)
    {
        MakeEngine();
        Engine->AddListener(&OtherFrame);
        LogIn();
        // Auto-buy waits for the auction's credit, which waits for the login's reading of the file.
        Engine->FinishPurchaseFileWork();
        Engine->BalanceInfoReceived("0000000010000000000000100000", false); // 1000.00 available
        TEngineAutoBuyHost host(*Engine);
        TAutoBuyer buyer(host, Arming);
        TWatchRule rule;
        rule.Name = "sardinha";
        rule.Species = "sardinha";
        rule.LimitPrice = aRun.Limit;
        rule.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, 2};
        rule.AutoBuy = true;
        buyer.SetRules({rule});
        Arming.Arm();
        Engine->AddEventListener(&buyer);
        Engine->SetSubnumber(&OtherFrame, 9);
        Engine->ClockBuyerDataReceived(&Link, Clock, "7", 1);
        Engine->ClockBuyerDataReceived(&Link, OtherClock, "9", 1);

        PrepareLot(1050, 950, "A17", aWatched);
        if (aRun.Before)
            aRun.Before(*Engine, Arming);
        Engine->ClockStarted(aWatched, 0, "A17");
        ClearRecords();
        for (int step = 0; step < 12; ++step) {
            if (aRun.BeforeStep)
                aRun.BeforeStep(step, *Engine, Arming);
            static_assert(Clock == FollowedClock);
            if (!Timers[aWatched].Fire() && !ConfirmTimers[aWatched].Fire())
                break;
        }
        if (aRun.After)
            aRun.After(*Engine);
        Engine->RemoveEventListener(&buyer);
        Engine->RemoveListener(&OtherFrame);
    }

    QList<QByteArray> SentCalls() const
    {
        QList<QByteArray> sent;
        for (const QByteArray& call : Link.Calls) {
            if (call.startsWith("SelectClock") || call.startsWith("SendBuyIntention"))
                sent.append(call);
        }
        return sent;
    }

    TRecordingClockListener OtherFrame{OtherClock};
    TAutoBuyArming Arming;
};

TEST_P(EngineAutoBuy, OnTheFollowedClock)
{
    Run(GetParam(), Clock);
    EXPECT_EQ(SentCalls(), GetParam().Sent) << GetParam().What;
}

using E = TClockEngine;
using A = TAutoBuyArming;

// Steps of 10 from 10.50: 10.40, 10.30, ... down to the minimum 9.50.
INSTANTIATE_TEST_SUITE_P(Runs, EngineAutoBuy, testing::Values(
    TEngineRun{"exactly at the limit", 1020, {}, {}, {"SendBuyIntention 7 1020 0 0 0 2 42"}},
    TEngineRun{"first step below when the steps jump over it", 1003, {}, {}, {"SendBuyIntention 7 1000 0 0 0 2 42"}},
    TEngineRun{"never above it", 900, {}, {}, {}},
    TEngineRun{"not after the check identity changed", 1003, {},
               [](int i, E& e, A&) { if (i == 2) e.ClockStarted(FollowedClock, 0, "B2"); }, {}},
    TEngineRun{"not after Esc", 1003, {}, [](int i, E&, A& a) { if (i == 1) a.Disarm(); }, {}},
    TEngineRun{"not without a sub-buyer", 1003, [](E& e, A&) { e.SetSubnumber(nullptr, 0); }, {}, {}},
    TEngineRun{"the key pressed first wins", 1003, {},
               [](int i, E& e, A&) { if (i == 1) e.HandleShortcutKey(Qt::Key_F1, Qt::NoModifier); },
               {"SendBuyIntention 7 1040 0 0 0 1 42"}}), testsupport::ReadableParamName);

// The watched lot runs on the second clock in a frame; the followed clock's own state decides.
class EngineAutoBuyOther : public EngineAutoBuy
{};

TEST_P(EngineAutoBuyOther, OnTheSecondClock)
{
    Run(GetParam(), OtherClock);
    EXPECT_EQ(SentCalls(), GetParam().Sent) << GetParam().What;
}

INSTANTIATE_TEST_SUITE_P(Runs, EngineAutoBuyOther, testing::Values(
    TEngineRun{"a running price on the followed clock is not interrupted", 1003,
               [](E& e, A&) {
                   e.StepTableReceived(FollowedClock, "50|0|10;1000000|10");
                   e.LotDataReceived(nullptr, FollowedClock, "C1|7|800|3|T1|A|INTEIRO|CAVALA|SOL|100|10|30", {},
                                     {}, {}, {});
                   e.ClockStarted(FollowedClock, 0, "C1");
               },
               {}, {}},
    TEngineRun{"a followed clock standing still makes way", 1003, {}, {},
               {"SelectClock 5", "SendBuyIntention 9 1000 0 0 0 2 42"}},
    TEngineRun{"the buyer's clock comes back once the automatic buy is sold", 1003, {}, {},
               {"SelectClock 5", "SendBuyIntention 9 1000 0 0 0 2 42", "SelectClock 3"},
               [](E& e) { e.TransactionReceived(OtherClock, "T5-1|9|1000|-|2|BUYER7|500"); }},
    TEngineRun{"and when the clock goes on without it", 1003, {}, {},
               {"SelectClock 5", "SendBuyIntention 9 1000 0 0 0 2 42", "SelectClock 3"},
               [](E& e) { e.ClockStarted(OtherClock, 0, "B9"); }},
    TEngineRun{"but not when the buyer chose another clock meanwhile", 1003, {}, {},
               {"SelectClock 5", "SendBuyIntention 9 1000 0 0 0 2 42", "SelectClock 7"},
               [](E& e) { e.ActivateClock(7, nullptr); e.TransactionReceived(OtherClock, "T5-1|9|1000|-|2|BUYER7|500"); }}),
                         testsupport::ReadableParamName);

} // namespace
