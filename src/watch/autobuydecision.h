// Whether an armed rule buys at this price tick: a pure function of the rule and of what the
// engine knows at the tick, no clock reading of its own, so every case is a line in a table.
// The buy it answers is the one the function key would make (the engine's one buy path, its
// one-buy-per-start lock); this only says whether, how many and for whom.
#pragma once

#include "watchrule.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

// What the rule's order still allows on the lot at hand, pending automatic buys taken off.
struct TOrderRoom
{
    bool PurchasesUnknown = false; // the login's purchases could not be read: nothing is known to remain
    bool Ended = false;            // an order until a date that has passed
    std::int64_t Remaining = 0;    // in the order's unit: boxes, tenths of a kilogram, or lots
    std::optional<std::int64_t> LotBoxesLeft; // the cap per lot less what this lot already gave
    bool LotBought = false;        // this lot (re-offers included) already has a purchase of the order
    std::optional<std::int64_t> BudgetLeft; // thousandths of the currency; none: no budget
};

// Money is compared in thousandths (hundredths per kilogram times tenths of a kilogram), the
// credit's own exact unit.
using TThousandths = std::int64_t;

// The clock and the login at one price tick of the clock the rule matched.
struct TAutoBuyState
{
    bool LoggedIn = false;
    bool InFrame = false;           // the clock is shown in a clock frame
    bool Disarmed = false;          // Esc or the disarm button, until the buyer arms again
    bool ClockRunning = false;      // this clock's price run is going
    std::int32_t PriceOnScreen = 0; // hundredths per kilogram
    QByteArray CheckIDAtMatch;      // the lot the rule matched
    QByteArray CheckIDNow;          // the lot on the clock now
    bool BuyLocked = false;         // this start already has its buy (a key, or an earlier auto-buy)
    bool IsCurrentClock = false;
    bool CurrentClockRunning = false; // the current clock (another one) has its price run going
    int FrameSubBuyer = 0;          // the frame's chosen sub-buyer, 0 for none
    QList<int> OfferedSubBuyers;    // the sub-buyers the clock allows (refused ones left out)
    int LotBoxes = 0;               // boxes still for sale
    int BoxWeightTenths = 0;        // tenths of a kilogram per box
    TOrderRoom Room;
    std::optional<TThousandths> Credit;            // available, pending buys taken off; none: not reported yet
    std::optional<TThousandths> DailyBudgetLeft;   // of the daily auto-buy budget; none: no such budget
};

enum class TAutoBuyReason {
    Buy,
    NotArmed,         // rule off, auto-buy off, or no limit or amount
    Disarmed,
    NotLoggedIn,
    NotInFrame,
    NotRunning,
    NoPrice,
    AboveLimit,
    AlreadyBought,    // a key or an earlier auto-buy used this start
    LotChanged,
    NoSubBuyer,
    CurrentClockBusy, // another clock is current and its price is running
    PurchasesUnknown, // the purchase file could not be read: what the order holds is unknown
    OrderEnded,       // the order's last day has passed
    OrderFilled,      // nothing (not one whole box) remains of the order
    LotCapReached,    // the order's cap per lot is used up on this lot
    LotTooLarge,      // a whole-lot order: the lot is more than what remains
    NoLotWeight,      // the lot's box weight is unknown: no cost, no kilograms
    CreditUnknown,    // the auction has not reported the credit yet: auto-buy waits
    NoCredit,         // the buy would cost more than the available credit
    BudgetSpent,      // more than the rule's budget
    DailyBudgetSpent, // more than the daily auto-buy budget
};

struct TAutoBuyVerdict
{
    TAutoBuyReason Reason = TAutoBuyReason::NotArmed;
    int Amount = 0;        // as the buy intention carries it (-1: whole lot)
    int Boxes = 0;         // the boxes it buys (the lot's for a whole lot)
    TThousandths Cost = 0; // at the price bought at
    int SubBuyer = 0;
    bool MakeCurrent = false; // the clock must become the current one first
    std::int32_t Price = 0;   // the price on screen that is bought at

    bool Buys() const { return Reason == TAutoBuyReason::Buy; }
};

TAutoBuyVerdict DecideAutoBuy(const TWatchRule& aRule, const TAutoBuyState& aState);

// Whether the rule could buy on its lot once the price reaches its limit, for the frame's mark:
// the decision at the limit, on a running clock, without the moment's clock state (running,
// lock, current clock), which the buyer cannot act on ahead.
TAutoBuyVerdict AutoBuyReadiness(const TWatchRule& aRule, TAutoBuyState aState);

// The reasons a buyer can mend or must know about while his rule stands at its limit.
bool IsOrderOrMoneyReason(TAutoBuyReason aReason);

// A few words for the log and the buyer's message line (English; the window translates its own).
const char* AutoBuyReasonText(TAutoBuyReason aReason);

// The sub-buyers a clock offers, as its frame's buttons show them: the buyer's own number and the
// allowed sub-buyers; bracketed (refused) and non-numeric entries are left out.
QList<int> OfferedSubBuyers(const TClockInfo& aClock);
