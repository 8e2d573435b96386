// The auto-buyer between the engine's events and the buy path, driven by hand: lots announced
// and price steps fired one by one, a recording host in place of the engine.
#include "autobuyarming.h"
#include "autobuyer.h"
#include "readableparamname.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One call to BuyNow, with the price on screen at that moment; the defaulted equality lets whole
// lists of buys be compared.
struct TRecordedBuy
{
    int ClockNr = 0;
    int SubBuyer = 0;
    int Amount = 0;
    std::int32_t Price = 0;
    friend bool operator==(const TRecordedBuy&, const TRecordedBuy&) = default;
};

// Answers every host question from its public fields, so each case sets the desk's condition by
// assigning them.
class RecordingHost final : public IAutoBuyHost
{
public:
    bool IsLoggedIn() const override { return LoggedIn; }
    bool IsClockInFrame(int aClockNr) const override { return InFrame.contains(aClockNr); }
    int CurrentClock() const override { return Current; }
    bool IsPriceRunning(int aClockNr) const override { return Running.contains(aClockNr); }
    int FrameSubBuyer(int) const override { return SubBuyer; }
    std::optional<double> AvailableCredit() const override { return Credit; }
    bool BuyNow(int aClockNr, int aSubBuyer, int aAmount) override
    {
        // PriceOnScreen must already point at the clock's price, as the tests set it after
        // announcing the lot and before the first tick.
        Buys.append({aClockNr, aSubBuyer, aAmount, *PriceOnScreen});
        // A buy makes that clock current, as it is for the decisions that follow.
        Current = aClockNr;
        return true;
    }

    bool LoggedIn = true;
    QList<int> InFrame{1, 2};
    int Current = 1;
    // The clocks reported running; empty by default, so clock 1, though current, does not block a
    // buy elsewhere.
    QList<int> Running;
    int SubBuyer = 412;
    std::optional<double> Credit = 100000.0;
    const std::int32_t* PriceOnScreen = nullptr;
    QList<TRecordedBuy> Buys;
};

// Limit 420 and 3 boxes a lot, which is below the 6 boxes PescadaOn puts on offer.
TWatchRule ArmedPescada()
{
    TWatchRule rule;
    rule.Name = "pescada";
    rule.Species = "Pescada";
    rule.LimitPrice = 420;
    rule.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, 3};
    rule.AutoBuy = true;
    return rule;
}

// A lot of 6 boxes of 15 kg starting at 480, offered under buyer 412 with sub-buyer 4121; (4122)
// is not offered.
TClockInfo PescadaOn(int aClockNr, const QByteArray& aCheckID = "CHK1")
{
    TClockInfo clock;
    clock.ClockNr = aClockNr;
    clock.AuctionName = "Lota de Peniche";
    clock.BuyerID = "412";
    clock.Subnumbers = "4121|(4122)";
    clock.LotCheckID = aCheckID;
    clock.LotNumber = 102;
    clock.Species = "PESCADA";
    clock.Size = "T2";
    clock.StartPrice = 480;
    clock.CurrentPrice = 480;
    clock.BoxesToSell = 6;
    clock.Weight = 15.0;
    return clock;
}

// Before edits the desk before the buyer exists, and DuringTick edits the clock or arming before
// each tick. Buys and Told are the expected BuyNow calls and NotBought reasons.
struct TRun
{
    const char* What;
    // Changes before the lot is announced: rules, host, arming.
    std::function<void(TWatchRule&, RecordingHost&, TAutoBuyArming&)> Before;
    QList<std::int32_t> Ticks;
    // Changes to the clock record just before each tick (index of the tick).
    std::function<void(int, TClockInfo&, TAutoBuyArming&)> DuringTick;
    QList<TRecordedBuy> Buys;
    QList<TAutoBuyReason> Told;
};

class AutoBuyer : public testing::TestWithParam<TRun>
{};

TEST_P(AutoBuyer, RunsDownAClock)
{
    const TRun& run = GetParam();
    RecordingHost host;
    TAutoBuyArming arming;
    arming.Arm();
    TWatchRule rule = ArmedPescada();
    if (run.Before)
        run.Before(rule, host, arming);
    // Before has run by now, so the rule handed to SetRules already carries its changes.
    TAutoBuyer buyer(host, arming);
    buyer.SetRules({rule});
    QSignalSpy told(&buyer, &TAutoBuyer::NotBought);
    QSignalSpy bought(&buyer, &TAutoBuyer::Bought);

    // With the default frames this is clock 2, which is not current. With no frames it is clock 3,
    // which no frame follows.
    TClockInfo clock = PescadaOn(host.InFrame.isEmpty() ? 3 : host.InFrame.last());
    buyer.LotAnnounced(clock);
    host.PriceOnScreen = &clock.CurrentPrice;
    for (int i = 0; i < run.Ticks.size(); ++i) {
        clock.CurrentPrice = run.Ticks[i];
        if (run.DuringTick)
            run.DuringTick(i, clock, arming);
        buyer.PriceTicked(clock);
        // Once a buy is recorded, every later tick sees the start locked.
        if (host.Buys.size() > 0)
            clock.BuyLocked = true; // as the engine locks the start at a buy
    }
    EXPECT_EQ(host.Buys, run.Buys) << run.What;
    EXPECT_EQ(bought.size(), run.Buys.size()) << run.What;
    QList<TAutoBuyReason> reasons;
    for (const QList<QVariant>& args : told)
        reasons.append(args[2].value<TAutoBuyReason>());
    EXPECT_EQ(reasons, run.Told) << run.What;
}

using R = TWatchRule;
using H = RecordingHost;
using A = TAutoBuyArming;
// 420 at the fourth tick is the first price at or below the limit.
const QList<std::int32_t> RunDown{480, 450, 425, 420, 415, 405};

// In "armed again", Esc at the second tick leaves the run disarmed until it is armed again at the
// last tick, so it buys at 405. In "the key pressed first wins", the lock set from the third tick
// means 420 finds the start already bought.
INSTANTIATE_TEST_SUITE_P(Cases, AutoBuyer, testing::Values(
    TRun{"exactly at the limit, once", {}, RunDown, {}, {{2, 412, 3, 420}}, {}},
    TRun{"first tick below when the steps jump over it", {}, {480, 425, 410, 400}, {}, {{2, 412, 3, 410}}, {}},
    TRun{"never above the limit", {}, {480, 450, 425, 421}, {}, {}, {}},
    TRun{"not twice even without the engine's lock", {}, {420, 415}, [](int, TClockInfo& c, A&) { c.BuyLocked = false; },
         {{2, 412, 3, 420}}, {}},
    TRun{"the key pressed first wins", {}, RunDown, [](int i, TClockInfo& c, A&) { c.BuyLocked = i >= 2; }, {}, {}},
    TRun{"not after the check identity changed", {}, RunDown,
         [](int i, TClockInfo& c, A&) { if (i == 2) c.LotCheckID = "CHK2"; }, {}, {TAutoBuyReason::LotChanged}},
    TRun{"not after Esc", {}, RunDown, [](int i, TClockInfo&, A& a) { if (i == 1) a.Disarm(); }, {}, {}},
    TRun{"armed again within the run", {}, RunDown,
         [](int i, TClockInfo&, A& a) { if (i == 1) a.Disarm(); if (i == 5) a.Arm(); }, {{2, 412, 3, 405}}, {}},
    TRun{"not without a sub-buyer", [](R&, H& h, A&) { h.SubBuyer = 0; }, RunDown, {}, {}, {TAutoBuyReason::NoSubBuyer}},
    TRun{"the rule's own sub-buyer", [](R& r, H&, A&) { r.SubBuyer = 4121; r.Amount = TWatchAmount{TWatchAmount::TKind::WholeLot, 0}; },
         RunDown, {}, {{2, 4121, -1, 420}}, {}},
    TRun{"not for a clock without a frame", [](R&, H& h, A&) { h.InFrame = {}; }, RunDown, {}, {}, {}},
    TRun{"not while logged out", [](R&, H& h, A&) { h.LoggedIn = false; }, RunDown, {}, {}, {TAutoBuyReason::NotLoggedIn}},
    TRun{"not when auto-buy is off", [](R& r, H&, A&) { r.AutoBuy = false; }, RunDown, {}, {}, {}},
    TRun{"not when disarmed from the start", [](R&, H&, A& a) { a.Disarm(); }, RunDown, {}, {}, {}},
    TRun{"another clock's running price is not interrupted", [](R&, H& h, A&) { h.Running = {1}; }, RunDown, {}, {},
         {TAutoBuyReason::CurrentClockBusy}},
    TRun{"a still current clock makes way", [](R&, H& h, A&) { h.Running = {}; }, RunDown, {}, {{2, 412, 3, 420}}, {}}),
                         testsupport::ReadableParamName);

// A shared order buys what the firm still needs: other desks' purchases are taken off, and one
// that another desk overfilled buys nothing more. Without a team the order is the desk's own.
TEST(AutoBuyerSharedOrder, BuysWhatRemainsOfTheFirmsOrder)
{
    struct TCase
    {
        const char* What;
        bool Shared;
        int OtherDesksBoxes;
        QList<TRecordedBuy> Buys;
    };
    // The order is 6 boxes with 3 a lot. Another desk's 4 leave 2, its 7 leave nothing, and
    // without a team its purchase is not counted.
    const TCase cases[] = {
        {"nothing bought elsewhere: the lot's cap", true, 0, {{2, 412, 3, 420}}},
        {"another desk bought 4 of 6: the 2 that remain", true, 4, {{2, 412, 2, 420}}},
        {"another desk overfilled it: nothing", true, 7, {}},
        {"no team: the desk's own order, as ever", false, 4, {{2, 412, 3, 420}}},
    };
    for (const TCase& c : cases) {
        RecordingHost host;
        TAutoBuyArming arming;
        arming.Arm();
        TWatchRule rule = ArmedPescada();
        // A shared rule takes its Id from SharedRuleId(5); a desk's own rule keeps 5.
        rule.Id = c.Shared ? SharedRuleId(5) : 5;
        rule.Shared = c.Shared;
        rule.Order = TWatchOrder{TWatchOrder::TUnit::Boxes, 6, false, std::nullopt, {}, std::nullopt};
        TAutoBuyer buyer(host, arming);
        buyer.SetRules({rule});
        TSaleRecord elsewhere;
        elsewhere.Time = host.Now();
        elsewhere.Reference = "B-1";
        elsewhere.AuctionName = "Lota de Peniche";
        elsewhere.LotNumber = 99;
        elsewhere.Species = "PESCADA";
        elsewhere.Boxes = c.OtherDesksBoxes;
        // 150 tenths a box, the 15 kg of PescadaOn's lot.
        elsewhere.WeightTenths = c.OtherDesksBoxes * 150;
        elsewhere.Price = 400;
        elsewhere.Own = true;
        // The other desk's sale reaches the buyer only as a firm purchase, not through BuyNow.
        buyer.SetFirmPurchases({OrderPurchaseOf(elsewhere, 0)});

        TClockInfo clock = PescadaOn(2);
        buyer.LotAnnounced(clock);
        host.PriceOnScreen = &clock.CurrentPrice;
        // No lock is set in this loop, so each case expects at most one buy.
        for (const std::int32_t price : RunDown) {
            clock.CurrentPrice = price;
            buyer.PriceTicked(clock);
        }
        EXPECT_EQ(host.Buys, c.Buys) << c.What;
    }
}

// The arming starts disarmed here, unlike the other tests, so the first check sees no armed rule.
TEST(AutoBuyerMark, NamesTheArmedRuleOfTheLotOnTheClockOnly)
{
    RecordingHost host;
    TAutoBuyArming arming;
    TAutoBuyer buyer(host, arming);
    TWatchRule alertOnly = ArmedPescada();
    alertOnly.AutoBuy = false;
    buyer.SetRules({alertOnly, ArmedPescada()});
    const TClockInfo clock = PescadaOn(2);
    buyer.LotAnnounced(clock);
    EXPECT_EQ(buyer.ArmedRuleOn(clock), -1); // disarmed
    arming.Arm();
    // Index 1, because the alert-only rule at index 0 is not armed for auto-buy.
    EXPECT_EQ(buyer.ArmedRuleOn(clock), 1);  // the armed rule's place among all rules
    // A different check identity is another lot, so the rule is no longer shown as armed on it.
    EXPECT_EQ(buyer.ArmedRuleOn(PescadaOn(2, "CHK2")), -1);
    // Clock 1 was never announced this lot.
    EXPECT_EQ(buyer.ArmedRuleOn(PescadaOn(1)), -1);
}

} // namespace
