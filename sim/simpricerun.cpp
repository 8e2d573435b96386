#include "simpricerun.h"

#include <algorithm>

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

TSimPriceRun::TSimPriceRun(int aStartPrice, int aMinimumPrice, TSimStepTable aTable, qint64 aStartedAt)
    : m_StartPrice(aStartPrice), m_MinimumPrice(aMinimumPrice), m_Table(std::move(aTable)), m_StartedAt(aStartedAt)
{
    m_Table.TickMs = std::max(1, m_Table.TickMs);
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

qint64 TSimPriceRun::TicksAt(qint64 aNow) const
{
    return aNow <= m_StartedAt ? 0 : (aNow - m_StartedAt) / m_Table.TickMs;
}

int TSimPriceRun::PriceAt(qint64 aNow) const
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
