/*
 * Checks DecideAutoBuy by starting from an armed rule and a tick where every condition allows the
 * buy, then changing one field per case and expecting the reason that refuses it. A second suite
 * gives money no say and checks how many boxes an order in boxes or kilograms lets through. The
 * remaining tests check the fields the verdict carries, a run of falling prices that buys only
 * once, and how OfferedSubBuyers reads a clock's sub-buyer list.
 */
#include "autobuydecision.h"
#include "readableparamname.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The rule every case starts from: limit 420 in hundredths, a fixed 10 boxes a lot, auto-buy on
// and no sub-buyer of its own, so the frame's is used.
TWatchRule ArmedRule()
{
    TWatchRule rule;
    rule.Name = "pescada";
    rule.Species = "Pescada";
    rule.LimitPrice = 420;
    rule.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, 10};
    rule.AutoBuy = true;
    return rule;
}

// A tick at which everything allows the buy: the clock in a frame, current, running, at the limit.
TAutoBuyState ReadyState()
{
    TAutoBuyState state;
    state.LoggedIn = true;
    state.InFrame = true;
    state.ClockRunning = true;
    state.PriceOnScreen = 420;
    state.CheckIDAtMatch = "CHK1";
    state.CheckIDNow = "CHK1";
    state.IsCurrentClock = true;
    state.FrameSubBuyer = 412;
    state.OfferedSubBuyers = {412, 4121};
    state.LotBoxes = 12;
    state.BoxWeightTenths = 150;       // 15 kg a box: 10 boxes at 4.20 cost 630.00
    state.Room.Remaining = 10;
    state.Room.LotBoxesLeft = 10;
    state.Credit = 630'000;            // thousandths: exactly the cost of the buy
    return state;
}

// Credit and budgets are in thousandths, so one cent is 10 of them; subtracting it from 630'000
// leaves the money just short of the cost.
constexpr TThousandths OneCent = 10;

// What labels the case, Change edits the fresh rule and state, and Reason is the expected verdict.
struct DecisionCase
{
    const char* What;
    std::function<void(TWatchRule&, TAutoBuyState&)> Change;
    TAutoBuyReason Reason;
};

class AutoBuy : public testing::TestWithParam<DecisionCase>
{};

// Each case gets its own copies of the rule and the state, so one case's Change cannot leak into
// the next.
TEST_P(AutoBuy, Decides)
{
    TWatchRule rule = ArmedRule();
    TAutoBuyState state = ReadyState();
    GetParam().Change(rule, state);
    const TAutoBuyVerdict verdict = DecideAutoBuy(rule, state);
    // On failure the message shows the case label beside the text of the reason actually given.
    EXPECT_EQ(verdict.Reason, GetParam().Reason) << GetParam().What << ": " << AutoBuyReasonText(verdict.Reason);
    // Buys() must be true exactly when the reason is Buy, and for no other reason.
    EXPECT_EQ(verdict.Buys(), GetParam().Reason == TAutoBuyReason::Buy);
    if (verdict.Buys()) {
        // Dereferencing is reached only on a buy; the cases that reset the limit expect NotArmed.
        EXPECT_LE(verdict.Price, *rule.LimitPrice);
    }
}

using R = TWatchRule;
using S = TAutoBuyState;

// Cost here is price × boxes × weight in tenths: 420 × 10 × 150 = 630'000. So a price of 410 with
// credit 629'990 costs 615'000 and fits, while 420 falls short by one cent.
INSTANTIATE_TEST_SUITE_P(Rules, AutoBuy, testing::Values(
    DecisionCase{"exactly at the limit", [](R&, S&) {}, TAutoBuyReason::Buy},
    DecisionCase{"below the limit (steps jumped over it)", [](R&, S& s) { s.PriceOnScreen = 415; }, TAutoBuyReason::Buy},
    DecisionCase{"one hundredth above", [](R&, S& s) { s.PriceOnScreen = 421; }, TAutoBuyReason::AboveLimit},
    DecisionCase{"second buy in one start", [](R&, S& s) { s.BuyLocked = true; }, TAutoBuyReason::AlreadyBought},
    DecisionCase{"lot changed since the match", [](R&, S& s) { s.CheckIDNow = "CHK2"; }, TAutoBuyReason::LotChanged},
    DecisionCase{"lot without check identity", [](R&, S& s) { s.CheckIDAtMatch = s.CheckIDNow = ""; }, TAutoBuyReason::LotChanged},
    DecisionCase{"after Esc", [](R&, S& s) { s.Disarmed = true; }, TAutoBuyReason::Disarmed},
    DecisionCase{"no sub-buyer anywhere", [](R&, S& s) { s.FrameSubBuyer = 0; }, TAutoBuyReason::NoSubBuyer},
    DecisionCase{"rule's sub-buyer not offered", [](R& r, S&) { r.SubBuyer = 4122; }, TAutoBuyReason::NoSubBuyer},
    DecisionCase{"frame's sub-buyer no longer offered", [](R&, S& s) { s.OfferedSubBuyers = {4121}; }, TAutoBuyReason::NoSubBuyer},
    DecisionCase{"no price on screen", [](R&, S& s) { s.PriceOnScreen = 0; }, TAutoBuyReason::NoPrice},
    DecisionCase{"limit 0", [](R& r, S&) { r.LimitPrice = 0; }, TAutoBuyReason::NotArmed},
    DecisionCase{"no limit", [](R& r, S&) { r.LimitPrice.reset(); }, TAutoBuyReason::NotArmed},
    DecisionCase{"no amount and no order", [](R& r, S&) { r.Amount.reset(); }, TAutoBuyReason::NotArmed},
    DecisionCase{"auto-buy off", [](R& r, S&) { r.AutoBuy = false; }, TAutoBuyReason::NotArmed},
    DecisionCase{"rule switched off", [](R& r, S&) { r.Active = false; }, TAutoBuyReason::NotArmed},
    DecisionCase{"clock not in a frame", [](R&, S& s) { s.InFrame = false; }, TAutoBuyReason::NotInFrame},
    DecisionCase{"logged out", [](R&, S& s) { s.LoggedIn = false; }, TAutoBuyReason::NotLoggedIn},
    DecisionCase{"clock not running", [](R&, S& s) { s.ClockRunning = false; }, TAutoBuyReason::NotRunning},
    DecisionCase{"another clock current and running", [](R&, S& s) { s.IsCurrentClock = false; s.CurrentClockRunning = true; },
                 TAutoBuyReason::CurrentClockBusy},
    DecisionCase{"another clock current but still", [](R&, S& s) { s.IsCurrentClock = false; }, TAutoBuyReason::Buy},
    // The order and the money.
    DecisionCase{"order filled", [](R&, S& s) { s.Room.Remaining = 0; }, TAutoBuyReason::OrderFilled},
    DecisionCase{"order overfilled", [](R&, S& s) { s.Room.Remaining = -2; }, TAutoBuyReason::OrderFilled},
    DecisionCase{"order's last day passed", [](R&, S& s) { s.Room.Ended = true; }, TAutoBuyReason::OrderEnded},
    DecisionCase{"cap per lot used on this lot", [](R&, S& s) { s.Room.LotBoxesLeft = 0; }, TAutoBuyReason::LotCapReached},
    DecisionCase{"a whole lot already bought", [](R&, S& s) { s.Room.LotBought = true; }, TAutoBuyReason::LotCapReached},
    DecisionCase{"box weight unknown", [](R&, S& s) { s.BoxWeightTenths = 0; }, TAutoBuyReason::NoLotWeight},
    DecisionCase{"credit not reported yet", [](R&, S& s) { s.Credit.reset(); }, TAutoBuyReason::CreditUnknown},
    DecisionCase{"credit exactly the cost", [](R&, S&) {}, TAutoBuyReason::Buy},
    DecisionCase{"credit short by one cent", [](R&, S& s) { *s.Credit -= OneCent; }, TAutoBuyReason::NoCredit},
    DecisionCase{"credit below zero", [](R&, S& s) { s.Credit = -5'000; }, TAutoBuyReason::NoCredit},
    DecisionCase{"rule budget short by one cent", [](R&, S& s) { s.Room.BudgetLeft = 630'000 - OneCent; },
                 TAutoBuyReason::BudgetSpent},
    DecisionCase{"rule budget exactly the cost", [](R&, S& s) { s.Room.BudgetLeft = 630'000; }, TAutoBuyReason::Buy},
    DecisionCase{"daily budget short by one cent", [](R&, S& s) { s.DailyBudgetLeft = 630'000 - OneCent; },
                 TAutoBuyReason::DailyBudgetSpent},
    DecisionCase{"a lower price fits the credit", [](R&, S& s) { *s.Credit -= OneCent; s.PriceOnScreen = 410; },
                 TAutoBuyReason::Buy},
    DecisionCase{"whole lot larger than the remainder",
                 [](R& r, S& s) { r.Amount = TWatchAmount{TWatchAmount::TKind::WholeLot, 0};
                                  // An order of 11 boxes against a lot of 12 (LotBoxes in
                                  // ReadyState): the whole lot is larger than what the order still
                                  // needs.
                                  r.Order = TWatchOrder{TWatchOrder::TUnit::Boxes, 11, false, {}, {}, {}};
                                  // Clearing the cap per lot leaves the order's remainder as the
                                  // only limit against the whole lot.
                                  s.Room.LotBoxesLeft.reset(); s.Room.Remaining = 11; },
                 TAutoBuyReason::LotTooLarge},
    DecisionCase{"kilograms: less than one box remains",
                 [](R& r, S& s) { r.Order = TWatchOrder{TWatchOrder::TUnit::Kilograms, 100, false, {}, {}, {}};
                                  // 149 against a box of 150 tenths is less than one box, and the
                                  // last box may not pass, so nothing more can be bought.
                                  s.Room.Remaining = 149; },
                 TAutoBuyReason::OrderFilled}), testsupport::ReadableParamName);

// One order case: its unit, whether the last box may exceed the remainder, the room left in the
// order and this lot, the lot's size and box weight, and the boxes expected.
struct AmountCase
{
    const char* What;
    TWatchOrder::TUnit Unit;
    bool LastBoxMayPass;
    std::int64_t Remaining; // in the unit
    // nullopt: no cap per lot, so only the remainder and the lot's boxes limit the buy.
    std::optional<std::int64_t> LotBoxesLeft;
    int LotBoxes;
    int BoxWeightTenths;
    int Boxes;              // bought, 0: refused
};

class AutoBuyAmount : public testing::TestWithParam<AmountCase>
{};

// The rule's fixed 10 boxes stay in place, so the order's remainder, the cap and the lot's size
// decide the count.
TEST_P(AutoBuyAmount, BuysAtMostWhatRemains)
{
    const AmountCase& c = GetParam();
    TWatchRule rule = ArmedRule();
    // The total of 1000 is the same in every case; Room.Remaining, set below, carries the case's
    // remainder.
    rule.Order = TWatchOrder{c.Unit, 1000, c.LastBoxMayPass, {}, {}, {}};
    TAutoBuyState state = ReadyState();
    state.Room.Remaining = c.Remaining;
    state.Room.LotBoxesLeft = c.LotBoxesLeft;
    state.LotBoxes = c.LotBoxes;
    state.BoxWeightTenths = c.BoxWeightTenths;
    // A billion thousandths, so credit never becomes the refusing reason here.
    state.Credit = 1'000'000'000;
    const TAutoBuyVerdict verdict = DecideAutoBuy(rule, state);
    // A refused verdict counts as 0 boxes whatever its Amount holds.
    EXPECT_EQ(verdict.Buys() ? verdict.Amount : 0, c.Boxes) << c.What << ": " << AutoBuyReasonText(verdict.Reason);
    if (verdict.Buys()) {
        // For example, 4 boxes of 100 tenths at 420 cost 168'000.
        EXPECT_EQ(verdict.Cost, std::int64_t(420) * c.Boxes * c.BoxWeightTenths) << c.What;
    }
}

using U = TWatchOrder::TUnit;
// Kilogram cases divide the remainder by the box weight: 1000 / 150 gives 6 whole boxes, or 7 if
// the last may pass. 1000 / 200 gives exactly 5 either way, and 149 / 150 gives no box unless
// passing is allowed.
INSTANTIATE_TEST_SUITE_P(Orders, AutoBuyAmount, testing::Values(
    AmountCase{"boxes: the remainder below the cap", U::Boxes, false, 4, 10, 8, 100, 4},
    AmountCase{"boxes: the cap below the remainder", U::Boxes, false, 40, 2, 8, 100, 2},
    AmountCase{"boxes: no more than the lot has", U::Boxes, false, 40, std::nullopt, 3, 100, 3},
    AmountCase{"kilograms: whole boxes within the total", U::Kilograms, false, 1000, std::nullopt, 20, 150, 6},
    AmountCase{"kilograms: the last box may pass", U::Kilograms, true, 1000, std::nullopt, 20, 150, 7},
    AmountCase{"kilograms: weights that divide", U::Kilograms, false, 1000, std::nullopt, 20, 200, 5},
    AmountCase{"kilograms: weights that divide, pass allowed", U::Kilograms, true, 1000, std::nullopt, 20, 200, 5},
    AmountCase{"kilograms: less than a box, pass allowed", U::Kilograms, true, 1, std::nullopt, 20, 150, 1},
    AmountCase{"kilograms: less than a box", U::Kilograms, false, 149, std::nullopt, 20, 150, 0},
    AmountCase{"kilograms: the cap per lot", U::Kilograms, false, 10000, 3, 20, 150, 3}),
                         testsupport::ReadableParamName);

// The second decision raises credit because the whole lot of 12 boxes costs 420 × 12 × 150 =
// 756'000. It also clears the cap of 10 per lot, which would stand against those 12 boxes.
TEST(AutoBuyVerdict, CarriesTheRulesAmountSubBuyerAndThePriceOnScreen)
{
    TWatchRule rule = ArmedRule();
    TAutoBuyState state = ReadyState();
    state.PriceOnScreen = 405;
    TAutoBuyVerdict verdict = DecideAutoBuy(rule, state);
    EXPECT_EQ(verdict.Amount, 10);
    EXPECT_EQ(verdict.SubBuyer, 412); // the frame's, the rule naming none
    EXPECT_EQ(verdict.Price, 405);
    EXPECT_FALSE(verdict.MakeCurrent);

    rule.SubBuyer = 4121;
    rule.Amount = TWatchAmount{TWatchAmount::TKind::WholeLot, 0};
    state.Room.LotBoxesLeft.reset();
    state.IsCurrentClock = false;
    state.Credit = 1'000'000'000;
    verdict = DecideAutoBuy(rule, state);
    // -1 stands for the whole lot rather than a box count.
    EXPECT_EQ(verdict.Amount, -1);
    EXPECT_EQ(verdict.SubBuyer, 4121);
    // This clock is not current and the current one is still, so the buy must first make this
    // clock current.
    EXPECT_TRUE(verdict.MakeCurrent);
}

// 480, 450 and 425 are above the 420 limit; 415 is the first at or below it and buys. 405 and 395
// then meet the lock and are refused.
TEST(AutoBuyVerdict, ATickRunDownBuysOnceAtTheFirstPriceAtOrBelowTheLimit)
{
    // The engine locks the start at the buy; the decision sees the lock at the next tick.
    const TWatchRule rule = ArmedRule();
    TAutoBuyState state = ReadyState();
    QList<std::int32_t> bought;
    for (std::int32_t price : {480, 450, 425, 415, 405, 395}) {
        state.PriceOnScreen = price;
        if (const TAutoBuyVerdict verdict = DecideAutoBuy(rule, state); verdict.Buys()) {
            bought.append(verdict.Price);
            // The lock is set by hand here, as the engine would set it after the buy.
            state.BuyLocked = true;
        }
    }
    EXPECT_EQ(bought, QList<std::int32_t>{415});
}

// The own number comes first. The list after it is split at '|'; the parenthesised 4122 and the
// non-numeric entry are left out, and the own number 412 is not repeated. An empty clock record
// offers no one.
TEST(OfferedSubBuyers, OwnNumberAndAllowedSubBuyersOnly)
{
    TClockInfo clock;
    clock.BuyerID = "412";
    clock.Subnumbers = "4121|(4122)|4123|name|412";
    EXPECT_EQ(OfferedSubBuyers(clock), (QList<int>{412, 4121, 4123}));
    EXPECT_TRUE(OfferedSubBuyers(TClockInfo{}).isEmpty());
}

} // namespace
