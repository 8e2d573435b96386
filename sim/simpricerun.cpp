#include "simpricerun.h"

#include <algorithm>
#include <cmath>

int SimStepFor(const TSimStepTable& aTable, int aPrice)
{
    for (qsizetype i = 1; i < aTable.Rows.size(); ++i)
        if (aPrice <= aTable.Rows[i].Threshold)
            return aTable.Rows[i - 1].Step;
    return 1;
}

QByteArray SimStepTableText(const TSimStepTable& aTable, int aWireTickMs)
{
    QByteArray text = QByteArray::number(aWireTickMs);
    for (qsizetype i = 0; i < aTable.Rows.size(); ++i) {
        text += i == 0 ? '|' : ';';
        text += QByteArray::number(aTable.Rows[i].Threshold) + '|' + QByteArray::number(aTable.Rows[i].Step);
    }
    return text;
}

TSimPriceRun::TSimPriceRun(int aStartPrice, int aMinimumPrice, TSimStepTable aTable, TSimTime aStartedAt,
                           TSimTime aStepMs)
    : m_StartPrice(aStartPrice), m_MinimumPrice(aMinimumPrice), m_Table(std::move(aTable)), m_StartedAt(aStartedAt)
{
    m_Table.TickMs = std::max(1, m_Table.TickMs);
    m_StepMs = aStepMs > 0 ? aStepMs : TSimTime(m_Table.TickMs);
    // The client's step: lower by the step, end at or below the minimum, and land exactly on the
    // minimum when the next step would pass it.
    int price = m_StartPrice;
    m_Prices.append(price);
    while (true) {
        const int step = SimStepFor(m_Table, price);
        if (price <= 0)
            break;
        price = std::max(0, price - step);
        if (price <= m_MinimumPrice)
            break;
        if (price - step < m_MinimumPrice)
            price = m_MinimumPrice;
        m_Prices.append(price);
    }
    m_FloorTick = m_Prices.size();
    m_Prices.append(std::max(0, m_MinimumPrice));
}

qint64 TSimPriceRun::TicksAt(TSimTime aNow) const
{
    // The nudge of a billionth of a step keeps a time that lands on a step from counting as a hair
    // before it when the product of real time and speed rounds down in its last bit.
    return aNow <= m_StartedAt ? 0 : static_cast<qint64>(std::floor((aNow - m_StartedAt) / m_StepMs + 1e-9));
}

int TSimPriceRun::PriceAt(TSimTime aNow) const
{
    if (m_Prices.isEmpty())
        return 0;
    return m_Prices[std::min<qint64>(TicksAt(aNow), m_Prices.size() - 1)];
}

int TSimPriceRun::FirstPriceAtOrBelow(int aPrice) const
{
    for (int price : m_Prices)
        if (price <= aPrice)
            return price;
    return m_Prices.isEmpty() ? 0 : m_Prices.last();
}

qint64 TSimPriceRun::StepOf(int aPrice) const
{
    if (m_Prices.isEmpty())
        return 0;
    if (aPrice > m_StartPrice) {
        const int step = std::max(1, SimStepFor(m_Table, m_StartPrice));
        return -((qint64(aPrice) - m_StartPrice + step - 1) / step);
    }
    for (qsizetype i = 0; i < m_Prices.size(); ++i)
        if (m_Prices[i] <= aPrice)
            return i;
    // Below the minimum: from the first step that shows the minimum, on down.
    const qint64 floor = m_Prices.indexOf(m_Prices.last());
    const int step = std::max(1, SimStepFor(m_Table, m_Prices.last()));
    return floor + (qint64(m_Prices.last()) - aPrice + step - 1) / step;
}

qint64 TSimPriceRun::StepsAbove(int aCarried, int aClockPrice) const
{
    return StepOf(aClockPrice) - StepOf(aCarried);
}
