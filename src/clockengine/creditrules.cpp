/*
 * Implements the credit rules. It gives the colour band of the share of a limit already used,
 * clamps amounts and computes exact purchase costs, and formats amounts to cents. It also reads
 * invoice stamps and purchase times as wall times tagged UTC, so the two compare directly. Digits
 * is the fixed-width reader that the stamp parse builds on.
 */
#include "creditrules.h"

#include "purchasefile.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// aLength digits at aPosition. nullopt when the text is too short there or holds a non-digit.
// Callers ask for at most four digits, so the int cannot overflow.
std::optional<int> Digits(const QByteArray& aText, qsizetype aPosition, qsizetype aLength)
{
    if (aText.size() < aPosition + aLength)
        return std::nullopt;
    int value = 0;
    for (qsizetype i = aPosition; i < aPosition + aLength; ++i) {
        const char c = aText[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

int CreditColourCode(double aCreditLimit, double aOpenCredit)
{
    int colour = CreditColour::Green;
    if (aCreditLimit != 0.0) {
        // Limit 1000 with 150 open gives 0.85 used, which is yellow. A zero limit never reaches
        // this division.
        const double used = (aCreditLimit - aOpenCredit) / aCreditLimit;
        if (used <= 0.8)
            colour = CreditColour::Green;
        else if (used <= 1.2)
            colour = CreditColour::Yellow;
        else
            colour = CreditColour::Red;
    }
    // Checked last so it overrides any band, the no-limit green included.
    if (aOpenCredit <= 0.0)
        colour = CreditColour::Red;
    return colour;
}

double ClampedCredit(double aAmount)
{
    // std::clamp would pass NaN through unchanged, since every comparison with it is false.
    if (std::isnan(aAmount))
        return 0.0;
    return std::clamp(aAmount, -MaxCreditMagnitude, MaxCreditMagnitude);
}

std::optional<double> PurchaseCost(std::int32_t aPrice, std::int32_t aWeightTenths, std::int32_t aBoxes)
{
    if (aPrice <= 0 || aWeightTenths <= 0 || aBoxes <= 0)
        return std::nullopt;
    // Two 32-bit factors always fit in 64 bits: thousandths of a currency unit, exact.
    const std::int64_t thousandths = std::int64_t(aPrice) * std::int64_t(aWeightTenths);
    // Splitting into whole units and thousandths converts each part exactly: 123456 thousandths
    // gives 123 + 0.456.
    return ClampedCredit(static_cast<double>(thousandths / 1000) + static_cast<double>(thousandths % 1000) / 1000.0);
}

QByteArray FormatCreditAmount(double aAmount)
{
    if (!std::isfinite(aAmount))
        return "0.00";
    aAmount = ClampedCredit(aAmount);
    // Rounding to thousandths first clears binary noise; then +5 rounds half a cent up on the
    // magnitude: 957.565 gives 957565, then 95757 cents.
    const long long thousandths = std::llround(aAmount * 1000.0);
    const long long magnitude = std::llabs(thousandths);
    const long long cents = (magnitude + 5) / 10;
    QByteArray text = QByteArray::number(cents / 100) + '.' + QByteArray::number(cents % 100).rightJustified(2, '0');
    // No sign when the cents round to zero, so -0.004 shows "0.00".
    if (thousandths < 0 && cents != 0)
        text.prepend('-');
    return text;
}

std::optional<QDateTime> ParseInvoiceStamp(const QByteArray& aStamp)
{
    const auto day = Digits(aStamp, 0, 2);
    const auto month = Digits(aStamp, 2, 2);
    const auto year = Digits(aStamp, 4, 4);
    const auto hour = Digits(aStamp, 8, 2);
    const auto minute = Digits(aStamp, 10, 2);
    if (!day || !month || !year || !hour || !minute)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    const QTime time(*hour, *minute);
    // QDate rejects days that do not exist, such as 31 April or 29 February outside leap years.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, QTimeZone::utc());
}

std::optional<QDateTime> PurchaseWallTime(const QByteArray& aText)
{
    const std::optional<QDateTime> time = ParsePurchaseTime(aText);
    if (!time)
        return std::nullopt;
    // The date and clock reading are kept and only the zone is replaced, so the result compares
    // with ParseInvoiceStamp's.
    return QDateTime(time->date(), time->time(), QTimeZone::utc());
}
