// Whether an armed rule buys at this price tick: a pure function of the rule and of what the
// engine knows at the tick, no clock reading of its own, so every case is a line in a table.
// The buy it answers is the one the function key would make (the engine's one buy path, its
// one-buy-per-start lock); this only says whether, how many and for whom.
#pragma once

#include "watchrule.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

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
};

struct TAutoBuyVerdict
{
    TAutoBuyReason Reason = TAutoBuyReason::NotArmed;
    int Amount = 0;        // as the buy intention carries it (-1: whole lot)
    int SubBuyer = 0;
    bool MakeCurrent = false; // the clock must become the current one first
    std::int32_t Price = 0;   // the price on screen that is bought at

    bool Buys() const { return Reason == TAutoBuyReason::Buy; }
};

TAutoBuyVerdict DecideAutoBuy(const TWatchRule& aRule, const TAutoBuyState& aState);

// A few words for the log and the buyer's message line (English; the window translates its own).
const char* AutoBuyReasonText(TAutoBuyReason aReason);

// The sub-buyers a clock offers, as its frame's buttons show them: the buyer's own number and the
// allowed sub-buyers; bracketed (refused) and non-numeric entries are left out.
QList<int> OfferedSubBuyers(const TClockInfo& aClock);
