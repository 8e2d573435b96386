/*
 * Computes what a purchase costs in thousandths of a currency unit, formats such amounts as
 * currency, and keeps one credit line per login that the scenario gives one. A line starts from
 * the scenario balance scaled by ten and gathers every sale passed to Spend in its spent total.
 * Left is available less spent, and Judge compares a cost with that figure. A login without a line
 * gets nullopt from Left, so Judge allows it whatever the cost.
 */
#include "simcredit.h"

#include <limits>

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// Sums saturate: a run long enough to pass 64 bits stays refused rather than wrapping round.
qint64 Add(qint64 a, qint64 b)
{
    // Spend passes only positive costs, so kMax - b cannot overflow; with a at kMax - 5 and b at
    // 10 the result stays kMax.
    return a > kMax - b ? kMax : a + b;
}

} // namespace

qint64 SimPurchaseThousandths(int aPrice, int aBoxes, int aBoxWeight)
{
    if (aPrice <= 0 || aBoxes <= 0 || aBoxWeight <= 0)
        return 0;
    // Each factor is below 2^31, so two fit in 64 bits; the third could not, so it is checked.
    const qint64 perBox = qint64(aPrice) * aBoxWeight;
    // For example, price 250 and weight 120 give 30000 per box, and 3 boxes give 90000
    // thousandths, which is 90.00.
    return perBox > kMax / aBoxes ? kMax : perBox * aBoxes;
}

QByteArray SimCurrencyText(qint64 aThousandths)
{
    const bool negative = aThousandths < 0;
    // Negating aThousandths + 1 and adding one back keeps the lowest qint64 from overflowing when
    // it is negated.
    const quint64 magnitude = negative ? quint64(-(aThousandths + 1)) + 1 : quint64(aThousandths);
    // For example, 12345 thousandths is 1234 cents with a remainder of 5, which rounds up to 1235
    // and prints as "12.35".
    const quint64 cents = magnitude / 10 + (magnitude % 10 >= 5 ? 1 : 0);
    QByteArray text = QByteArray::number(cents / 100) + '.' + QByteArray::number(cents % 100).rightJustified(2, '0');
    // An amount that rounds to zero cents prints as "0.00", never "-0.00".
    if (negative && cents != 0)
        text.prepend('-');
    return text;
}

TSimCreditCheck JudgeSimCredit(std::optional<qint64> aLeftThousandths, qint64 aCostThousandths)
{
    if (!aLeftThousandths)
        return {true, aCostThousandths, 0};
    return {aCostThousandths <= *aLeftThousandths, aCostThousandths, *aLeftThousandths};
}

TSimCreditLines::TSimCreditLines(const QList<TSimUser>& aUsers)
{
    for (const TSimUser& user : aUsers)
        if (user.HasCreditLine)
            m_Lines.insert(user.Login, TLine{user.Balance * 10, 0});
}

std::optional<qint64> TSimCreditLines::Left(const QByteArray& aLogin) const
{
    const auto it = m_Lines.constFind(aLogin);
    if (it == m_Lines.cend())
        return std::nullopt;
    return it->Available - it->Spent;
}

TSimCreditCheck TSimCreditLines::Judge(const QByteArray& aLogin, qint64 aCostThousandths) const
{
    return JudgeSimCredit(Left(aLogin), aCostThousandths);
}

void TSimCreditLines::Spend(const QByteArray& aLogin, qint64 aCostThousandths)
{
    const auto it = m_Lines.find(aLogin);
    // Logins without a line and costs of zero or less leave every line unchanged.
    if (it != m_Lines.end() && aCostThousandths > 0)
        it->Spent = Add(it->Spent, aCostThousandths);
}
