#include "autobuydecision.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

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
    return state;
}

struct DecisionCase
{
    const char* What;
    std::function<void(TWatchRule&, TAutoBuyState&)> Change;
    TAutoBuyReason Reason;
};

class AutoBuy : public testing::TestWithParam<DecisionCase>
{};

TEST_P(AutoBuy, Decides)
{
    TWatchRule rule = ArmedRule();
    TAutoBuyState state = ReadyState();
    GetParam().Change(rule, state);
    const TAutoBuyVerdict verdict = DecideAutoBuy(rule, state);
    EXPECT_EQ(verdict.Reason, GetParam().Reason) << GetParam().What << ": " << AutoBuyReasonText(verdict.Reason);
    EXPECT_EQ(verdict.Buys(), GetParam().Reason == TAutoBuyReason::Buy);
    if (verdict.Buys()) {
        EXPECT_LE(verdict.Price, *rule.LimitPrice);
    }
}

using R = TWatchRule;
using S = TAutoBuyState;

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
    DecisionCase{"no amount", [](R& r, S&) { r.Amount.reset(); }, TAutoBuyReason::NotArmed},
    DecisionCase{"auto-buy off", [](R& r, S&) { r.AutoBuy = false; }, TAutoBuyReason::NotArmed},
    DecisionCase{"rule switched off", [](R& r, S&) { r.Active = false; }, TAutoBuyReason::NotArmed},
    DecisionCase{"clock not in a frame", [](R&, S& s) { s.InFrame = false; }, TAutoBuyReason::NotInFrame},
    DecisionCase{"logged out", [](R&, S& s) { s.LoggedIn = false; }, TAutoBuyReason::NotLoggedIn},
    DecisionCase{"clock not running", [](R&, S& s) { s.ClockRunning = false; }, TAutoBuyReason::NotRunning},
    DecisionCase{"another clock current and running", [](R&, S& s) { s.IsCurrentClock = false; s.CurrentClockRunning = true; },
                 TAutoBuyReason::CurrentClockBusy},
    DecisionCase{"another clock current but still", [](R&, S& s) { s.IsCurrentClock = false; }, TAutoBuyReason::Buy}));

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
    state.IsCurrentClock = false;
    verdict = DecideAutoBuy(rule, state);
    EXPECT_EQ(verdict.Amount, -1);
    EXPECT_EQ(verdict.SubBuyer, 4121);
    EXPECT_TRUE(verdict.MakeCurrent);
}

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
            state.BuyLocked = true;
        }
    }
    EXPECT_EQ(bought, QList<std::int32_t>{415});
}

TEST(OfferedSubBuyers, OwnNumberAndAllowedSubBuyersOnly)
{
    TClockInfo clock;
    clock.BuyerID = "412";
    clock.Subnumbers = "4121|(4122)|4123|name|412";
    EXPECT_EQ(OfferedSubBuyers(clock), (QList<int>{412, 4121, 4123}));
    EXPECT_TRUE(OfferedSubBuyers(TClockInfo{}).isEmpty());
}

} // namespace
