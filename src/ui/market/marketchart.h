// The price chart of one species, size and quality: every sale's price per kilogram over time,
// other buyers' sales as yellow dots joined by a thin line, the buyer's own as larger red squares.
#pragma once

#include "marketstore.h"

#include <QChartView>
#include <QDateTime>
#include <QList>
#include <QString>

class QCategoryAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

// The time axis of a chart: from a little before the first sale to a little after the last,
// labelled at whole steps of clock time (1, 2, 5, 10, 15, 30 minutes, hours, days) chosen by the
// span so that the labels do not crowd.
struct TTimeTicks
{
    QDateTime Start;
    QDateTime End;
    int StepMinutes = 1;
    QList<QDateTime> Ticks; // every whole step from Start to End
    QString Format;         // how a tick is labelled
};
TTimeTicks ChooseTimeTicks(const QDateTime& aFirst, const QDateTime& aLast);

class TMarketChart final : public QChartView
{
    Q_OBJECT

public:
    explicit TMarketChart(QWidget* aParent = nullptr);

    // Draws aPoints (any order) under aTitle; with none, only the title shows.
    void SetPoints(const QString& aTitle, QList<TMarketPoint> aPoints);
    void Clear();
    // The captions of the two series in the buyer's language.
    void SetSeriesNames(const QString& aAll, const QString& aOwn);

    // The series, for tests: x is milliseconds since the epoch, y the price per kilogram.
    QLineSeries* Trend() const { return mTrend; }
    QScatterSeries* Sales() const { return mSales; }
    QScatterSeries* OwnSales() const { return mOwn; }
    // The time axis' labels stand at their ticks (ChooseTimeTicks).
    QCategoryAxis* TimeAxis() const { return mTimeAxis; }
    QValueAxis* PriceAxis() const { return mPriceAxis; }

private:
    QLineSeries* mTrend = nullptr;
    QScatterSeries* mSales = nullptr;
    QScatterSeries* mOwn = nullptr;
    QCategoryAxis* mTimeAxis = nullptr;
    QValueAxis* mPriceAxis = nullptr;
};
