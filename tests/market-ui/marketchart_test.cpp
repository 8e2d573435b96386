// The chart's time axis: it ends a little after the last sale, and its labels stand at whole,
// evenly spaced steps of the clock chosen by the span.
#include "marketchart.h"

#include <QCategoryAxis>

#include <gtest/gtest.h>

namespace {

// A fixed day keeps the labels stable: day 0 is 29/06 and day 1 is 30/06.
const QDate ChartDay(2026, 6, 29);

QDateTime Time(int aDay, int aHour, int aMinute, int aSecond = 0)
{
    return QDateTime(ChartDay.addDays(aDay), QTime(aHour, aMinute, aSecond));
}

TMarketPoint ChartSale(const QDateTime& aTime, int aPrice)
{
    TMarketPoint point;
    point.Time = aTime;
    point.Price = aPrice;
    return point;
}

// Each label is its tick formatted with the format chosen together with the step, so the labels
// match what the axis shows.
QStringList TickLabels(const TTimeTicks& aTicks)
{
    QStringList labels;
    for (const QDateTime& tick : aTicks.Ticks)
        labels.append(tick.toString(aTicks.Format));
    return labels;
}

TEST(MarketChartTimeAxis, TicksAreWholeEvenStepsAndTheAxisEndsJustAfterTheLastSale)
{
    struct TCase
    {
        const char* Name;
        QDateTime First;
        QDateTime Last;
        int StepMinutes;
        QDateTime End;
        QStringList Labels;
    };
    // In "six minutes", sales from 16:43:10 to 16:49:20 get a two-minute step, so ticks fall on
    // the whole minutes 16:44, 16:46 and 16:48, and the axis ends 30 s after the last sale. The
    // margin grows with the span, to 3 min for an hour and 84 min for two days, and spans of days
    // use labels with the date.
    const TCase cases[] = {
        {"one sale", Time(0, 10, 0, 20), Time(0, 10, 0, 20), 1, Time(0, 10, 0, 50), {"10:00"}},
        {"six minutes", Time(0, 16, 43, 10), Time(0, 16, 49, 20), 2, Time(0, 16, 49, 50), {"16:44", "16:46", "16:48"}},
        {"twenty minutes", Time(0, 9, 1), Time(0, 9, 21), 5, Time(0, 9, 22),
         {"09:00", "09:05", "09:10", "09:15", "09:20"}},
        {"an hour", Time(0, 8, 0), Time(0, 9, 0), 10, Time(0, 9, 3),
         {"08:00", "08:10", "08:20", "08:30", "08:40", "08:50", "09:00"}},
        {"a morning", Time(0, 6, 10), Time(0, 11, 20), 60, Time(0, 11, 35, 30),
         {"06:00", "07:00", "08:00", "09:00", "10:00", "11:00"}},
        {"two days", Time(0, 8, 0), Time(1, 12, 0), 360, Time(1, 13, 24),
         {"29/06 12:00", "29/06 18:00", "30/06 00:00", "30/06 06:00", "30/06 12:00"}},
        {"a week", Time(0, 8, 0), Time(6, 8, 0), 1440, Time(6, 15, 12),
         {"30/06", "01/07", "02/07", "03/07", "04/07", "05/07"}},
    };
    for (const TCase& c : cases) {
        const TTimeTicks ticks = ChooseTimeTicks(c.First, c.Last);
        EXPECT_EQ(ticks.StepMinutes, c.StepMinutes) << c.Name;
        EXPECT_EQ(ticks.End, c.End) << c.Name;
        // The start lies strictly before the first sale, so the first sale does not sit on the
        // left edge.
        EXPECT_LT(ticks.Start, c.First) << c.Name;
        EXPECT_EQ(TickLabels(ticks), c.Labels) << c.Name;
        for (const QDateTime& tick : ticks.Ticks) {
            EXPECT_TRUE(tick >= ticks.Start && tick <= ticks.End) << c.Name;
            EXPECT_EQ(tick.time().second(), 0) << c.Name;
        }
    }
}

TEST(MarketChartTimeAxis, TheChartShowsTheChosenTicksOverTheChosenRange)
{
    TMarketChart chart;
    const QDateTime first = Time(0, 16, 43, 10);
    const QDateTime last = Time(0, 16, 49, 20);
    // The sales are passed newest first, yet the range still runs from the earlier sale.
    chart.SetPoints(QStringLiteral("Sardinha"), {ChartSale(last, 300), ChartSale(first, 250)});

    const TTimeTicks ticks = ChooseTimeTicks(first, last);
    QCategoryAxis* axis = chart.TimeAxis();
    // The axis bounds are milliseconds since the epoch, held as qreal.
    EXPECT_EQ(axis->min(), static_cast<qreal>(ticks.Start.toMSecsSinceEpoch()));
    EXPECT_EQ(axis->max(), static_cast<qreal>(ticks.End.toMSecsSinceEpoch()));
    EXPECT_EQ(axis->categoriesLabels(), TickLabels(ticks));
    for (const QDateTime& tick : ticks.Ticks)
        EXPECT_EQ(axis->endValue(tick.toString(ticks.Format)), static_cast<qreal>(tick.toMSecsSinceEpoch()));

    // Another fish: the old labels go.
    chart.SetPoints(QStringLiteral("Carapau"), {ChartSale(Time(0, 10, 0, 20), 150)});
    // Setting new points replaces the labels instead of adding to them.
    EXPECT_EQ(axis->categoriesLabels(), QStringList{"10:00"});
}

} // namespace
