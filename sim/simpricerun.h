// The gateway's own, authoritative price run: the same steps the client's engine takes locally,
// as a function of the time since the start. Times are scenario milliseconds passed in; nothing
// here reads a clock.
#pragma once

#include "simscenario.h"

#include <QtGlobal>

// The step for a price, by the client's rule: the first row i >= 1 whose threshold is at or
// above the price gives the step of row i - 1; 1 when none does.
int SimStepFor(const TSimStepTable& aTable, int aPrice);

// The "DI" text: tick interval in real milliseconds, then "threshold|step" rows joined by ";".
QByteArray SimStepTableText(const TSimStepTable& aTable, int aWireTickMs);

class TSimPriceRun
{
public:
    TSimPriceRun() = default;
    TSimPriceRun(int aStartPrice, int aMinimumPrice, TSimStepTable aTable, qint64 aStartedAt);

    int StartPrice() const { return m_StartPrice; }
    int MinimumPrice() const { return m_MinimumPrice; }
    qint64 StartedAt() const { return m_StartedAt; }
    const TSimStepTable& Table() const { return m_Table; }

    // Ticks that have passed by aNow (0 before the first).
    qint64 TicksAt(qint64 aNow) const;
    // The price the clock shows at aNow; the minimum once the run has reached it.
    int PriceAt(qint64 aNow) const;
    // The first price of the run at or below aPrice (the minimum when none is).
    int FirstPriceAtOrBelow(int aPrice) const;
    // The tick at which the run reaches its minimum and ends (the client then reports its floor).
    qint64 FloorTick() const { return m_FloorTick; }
    qint64 FloorAt() const { return m_StartedAt + m_FloorTick * m_Table.TickMs; }

private:
    int m_StartPrice = 0;
    int m_MinimumPrice = 0;
    TSimStepTable m_Table;
    qint64 m_StartedAt = 0;
    qint64 m_FloorTick = 0;
    // Prices after each tick up to the floor, computed once: runs are short (the minimum is
    // reached within a few hundred steps in any sensible step table).
    QList<int> m_Prices;
};
