// What the buyer is told about a buy beyond the price and the result: why a buy key sent nothing,
// that a sent buy was never answered, and that a lot went on without this buyer's purchase.
#pragma once

#include "clockcommon.h"

#include <cstdint>

// Why a buy sent nothing; None when the buy intention went out. Checked in this order.
enum class TBuyRefusal : std::uint8_t {
    None = 0,
    NotLoggedIn,     // no login, or no link to send on
    NoCurrentClock,  // no clock chosen to buy at
    LineUnusable,    // the line to the auction is too poor to buy on
    InvalidAmount,   // not 1..9999 boxes, 0 (typed) or -1 (the entire lot)
    NoBuyerNumber,   // no buyer number chosen on the clock's frame
    AlreadyBought,   // this start's buy was already sent
    ClockNotRunning, // the clock is not running down
};

namespace NotifyCode {
inline constexpr int BuyRefused = 61;     // current clock (every listener when there is none): a TBuyRefusal
inline constexpr int BuyUnconfirmed = 62; // clock: the buy got no answer in time, the price runs on
inline constexpr int NotBought = 63;      // clock: the lot was offered again or sold to another buyer
inline constexpr int DeskReset = 64;      // all: another identity logged in; frames forget their clocks
} // namespace NotifyCode

// Amounts a buy may carry: a number of boxes, or the two fixed meanings of F11 and F12.
inline constexpr int MinKeyBoxes = 1;
inline constexpr int MaxKeyBoxes = 9999;
inline constexpr int TypedAmount = 0;  // the auction asks for the amount afterwards
inline constexpr int EntireLot = -1;

inline bool IsBuyAmount(int aAmount)
{
    return aAmount == TypedAmount || aAmount == EntireLot || (aAmount >= MinKeyBoxes && aAmount <= MaxKeyBoxes);
}
