// The rules of the buyer's available credit: its colour, its text, and the invoice stamps that
// say which purchases the balance already holds.
#pragma once

#include <QByteArray>
#include <QDateTime>

#include <cstdint>
#include <optional>

// Colour codes of notification 33: the colour values of green, yellow and red that the purchases
// frame has always received.
namespace CreditColour {
inline constexpr int Green = 32768;
inline constexpr int Yellow = 65535;
inline constexpr int Red = 255;
} // namespace CreditColour

// Green while at most 80 % of the limit is used, yellow up to 120 %, red beyond; green without a
// limit; red whenever nothing is left to spend.
int CreditColourCode(double aCreditLimit, double aOpenCredit);

// The largest credit amount, either way, that the engine keeps: every cent of it is exact in a
// double and a thousandfold of it fits in 64 bits, so no sum of purchases can overflow or round.
inline constexpr double MaxCreditMagnitude = 9e12;

// aAmount held within +-MaxCreditMagnitude; 0 for a value that is no number.
double ClampedCredit(double aAmount);

// What a purchase costs, in currency units: aPrice hundredths per kilogram times aWeight tenths
// of a kilogram, computed exactly. nullopt when the price, the weight or the boxes are 0 or less:
// such a transaction must not change the credit, least of all raise it.
std::optional<double> PurchaseCost(std::int32_t aPrice, std::int32_t aWeightTenths, std::int32_t aBoxes);

// "0.00" with '.' as the decimal separator, halves rounded away from zero. The credit is a sum of
// cent amounts and cent-times-tenth-kilogram products, so it is first rounded to thousandths to
// drop the binary fraction noise: 957.565 must show as 957.57, not 957.56.
QByteArray FormatCreditAmount(double aAmount);

// "DDMMYYYYHHMM" (more characters are ignored), seconds 0; nullopt when a position holds no
// number or the date or time does not exist. The result is a wall time tagged UTC, comparable
// with PurchaseWallTime.
std::optional<QDateTime> ParseInvoiceStamp(const QByteArray& aStamp);

// A purchase-file time as a wall time tagged UTC, so that comparisons ignore daylight saving.
std::optional<QDateTime> PurchaseWallTime(const QByteArray& aText);
