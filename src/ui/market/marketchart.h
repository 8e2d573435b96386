// The price chart of one species, size and quality: every sale's price per kilogram over time,
// other buyers' sales as yellow dots joined by a thin line, the buyer's own as larger red squares.
#pragma once

#include "marketstore.h"

#include <QChartView>
#include <QString>

class QDateTimeAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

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
    QDateTimeAxis* TimeAxis() const { return mTimeAxis; }
    QValueAxis* PriceAxis() const { return mPriceAxis; }

private:
    QLineSeries* mTrend = nullptr;
    QScatterSeries* mSales = nullptr;
    QScatterSeries* mOwn = nullptr;
    QDateTimeAxis* mTimeAxis = nullptr;
    QValueAxis* mPriceAxis = nullptr;
};
