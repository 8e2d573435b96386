/*
 * Converts credit amounts between text and whole hundredths with integer arithmetic only.
 * ParseCreditCents is the strict reader. ParseTypedCents loosens what a buyer types (blanks, a
 * comma) and hands it to that reader, and FormatCreditCents writes amounts back in the reader's
 * form.
 */
#include "creditamount.h"

#include <algorithm>

std::optional<std::int64_t> ParseCreditCents(QByteArrayView aText)
{
    const bool negative = aText.startsWith('-');
    if (negative)
        aText = aText.sliced(1);
    std::int64_t cents = 0;
    int digits = 0;
    int decimals = -1; // -1 until the point
    for (const char c : aText) {
        // A point is taken once and only after a digit, so ".5" and "1.2.3" fail.
        if (c == '.' && decimals < 0 && digits > 0) {
            decimals = 0;
            continue;
        }
        // decimals == 2 means a third decimal has come: "1.234" fails.
        if (c < '0' || c > '9' || decimals == 2)
            return std::nullopt;
        cents = cents * 10 + (c - '0');
        ++digits;
        if (decimals >= 0)
            ++decimals;
        // Checking inside the loop keeps the next cents * 10 far below the int64 limit.
        if (cents > MaxCreditCents)
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    // Scales to hundredths: "5" gives 500, "5.5" gives 550, "5.50" gives 550.
    for (int i = std::max(decimals, 0); i < 2; ++i)
        cents *= 10;
    if (cents > MaxCreditCents)
        return std::nullopt;
    return negative ? -cents : cents;
}

std::int64_t CreditShortfallCents(std::int32_t aPrice, std::int32_t aWeightTenths, std::int64_t aCreditCents)
{
    if (aPrice <= 0 || aWeightTenths <= 0)
        return 0;
    // Thousandths, as the credit counts a purchase: below 2^62, and so is the difference with a
    // credit held within MaxCreditCents.
    const std::int64_t cost = std::int64_t(aPrice) * std::int64_t(aWeightTenths);
    const std::int64_t lacking = cost - std::clamp(aCreditCents, -MaxCreditCents, MaxCreditCents) * 10;
    // Rounds up: price 1000 and weight 5 cost 5000 thousandths; credit 499 cents is 4990, lacking
    // 10, giving 1 cent.
    return lacking > 0 ? (lacking + 9) / 10 : 0;
}

std::optional<std::int64_t> ParseTypedCents(QByteArrayView aText)
{
    QByteArray text = aText.trimmed().toByteArray();
    // Rejected here because ParseCreditCents would accept a minus.
    if (text.startsWith('-'))
        return std::nullopt;
    // "800,5" becomes "800.5", read as 80050.
    text.replace(',', '.');
    return ParseCreditCents(text);
}

QByteArray FormatCreditCents(std::int64_t aCents)
{
    const std::int64_t cents = std::clamp(aCents, -MaxCreditCents, MaxCreditCents);
    const std::int64_t magnitude = cents < 0 ? -cents : cents;
    // -5 becomes "0.05", then "-0.05"; the magnitude is taken after clamping, so negating cannot
    // overflow.
    QByteArray text = QByteArray::number(magnitude / 100) + '.' + QByteArray::number(magnitude % 100).rightJustified(2, '0');
    if (cents < 0)
        text.prepend('-');
    return text;
}
