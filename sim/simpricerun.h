// The gateway's own, authoritative price run: the same steps the client's engine takes locally,
// as a function of the time since the start. Times are scenario milliseconds passed in; nothing
// here reads a clock.
#pragma once

#include "simscenario.h"

#include <QtGlobal>

// Scenario milliseconds with a fraction: a step announced in whole real milliseconds is rarely a
// whole number of scenario milliseconds (33 ms at speed 3 is 99, 67 ms at speed 1.5 is 100.5).
using TSimTime = double;

// The step for a price, by the client's rule: the first row i >= 1 whose threshold is at or
// above the price gives the step of row i - 1; 1 when none does.
int SimStepFor(const TSimStepTable& aTable, int aPrice);

// The "DI" text: tick interval in real milliseconds, then "threshold|step" rows joined by ";".
QByteArray SimStepTableText(const TSimStepTable& aTable, int aWireTickMs);

class TSimPriceRun
{
public:
    TSimPriceRun() = default;
    // aStepMs: the time between ticks; 0 takes the table's TickMs.
    TSimPriceRun(int aStartPrice, int aMinimumPrice, TSimStepTable aTable, TSimTime aStartedAt, TSimTime aStepMs = 0);

    int StartPrice() const { return m_StartPrice; }
    int MinimumPrice() const { return m_MinimumPrice; }
    TSimTime StartedAt() const { return m_StartedAt; }
    TSimTime StepMs() const { return m_StepMs; }
    const TSimStepTable& Table() const { return m_Table; }

    // Ticks that have passed by aNow (0 before the first).
    qint64 TicksAt(TSimTime aNow) const;
    // The price the clock shows at aNow; the minimum once the run has reached it.
    int PriceAt(TSimTime aNow) const;
    // The first price of the run at or below aPrice (the minimum when none is).
    int FirstPriceAtOrBelow(int aPrice) const;
    // How many steps of this run aCarried lies above aClockPrice (negative: below). A price is
    // counted at the first step that shows it or a lower one: a price between two steps counts as
    // the lower step, since the run had not come down to it before then. Beyond the start or the
    // minimum, whole steps of the step size there are counted on, rounded away from the run.
    qint64 StepsAbove(int aCarried, int aClockPrice) const;
    // The tick at which the run reaches its minimum and ends (the client then reports its floor).
    qint64 FloorTick() const { return m_FloorTick; }
    TSimTime FloorAt() const { return m_StartedAt + TSimTime(m_FloorTick) * m_StepMs; }

private:
    // The step at which the run first shows aPrice or less (see StepsAbove).
    qint64 StepOf(int aPrice) const;

    int m_StartPrice = 0;
    int m_MinimumPrice = 0;
    TSimStepTable m_Table;
    TSimTime m_StartedAt = 0;
    TSimTime m_StepMs = 0;
    qint64 m_FloorTick = 0;
    // Prices after each tick up to the floor, computed once: runs are short (the minimum is
    // reached within a few hundred steps in any sensible step table).
    QList<int> m_Prices;
};
