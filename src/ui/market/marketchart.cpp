#include "marketchart.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

const QColor Yellow{255, 255, 0};
const QColor Grey{110, 110, 110};
const QColor OwnRed{255, 40, 40};

void StyleAxis(QAbstractAxis* aAxis)
{
    aAxis->setLabelsColor(Qt::white);
    aAxis->setTitleBrush(Qt::white);
    aAxis->setLinePen(QPen(Qt::white));
    aAxis->setGridLineColor(QColor(60, 60, 60));
}

} // namespace

TMarketChart::TMarketChart(QWidget* aParent)
    : QChartView(aParent)
{
    setObjectName(QStringLiteral("MarketChart"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(220);
    setBackgroundBrush(Qt::black);
    setFrameShape(QFrame::NoFrame);

    auto* chart = new QChart;
    chart->setBackgroundBrush(Qt::black);
    chart->setBackgroundPen(QPen(Yellow));
    chart->setPlotAreaBackgroundVisible(false);
    chart->setTitleBrush(Yellow);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPixelSize(14);
    chart->setTitleFont(titleFont);
    chart->legend()->setLabelColor(Qt::white);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));

    mTrend = new QLineSeries(chart);
    mTrend->setPen(QPen(Grey, 1));
    mSales = new QScatterSeries(chart);
    mSales->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    mSales->setMarkerSize(8);
    mSales->setColor(Yellow);
    mSales->setBorderColor(Yellow);
    mOwn = new QScatterSeries(chart);
    mOwn->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    mOwn->setMarkerSize(13);
    mOwn->setColor(OwnRed);
    mOwn->setBorderColor(Qt::white);

    mTimeAxis = new QDateTimeAxis(chart);
    mTimeAxis->setFormat(QStringLiteral("HH:mm"));
    mTimeAxis->setTickCount(7);
    mPriceAxis = new QValueAxis(chart);
    mPriceAxis->setLabelFormat(QStringLiteral("%.2f"));
    StyleAxis(mTimeAxis);
    StyleAxis(mPriceAxis);
    chart->addAxis(mTimeAxis, Qt::AlignBottom);
    chart->addAxis(mPriceAxis, Qt::AlignLeft);
    for (QXYSeries* series : {static_cast<QXYSeries*>(mTrend), static_cast<QXYSeries*>(mSales),
                              static_cast<QXYSeries*>(mOwn)}) {
        chart->addSeries(series);
        series->attachAxis(mTimeAxis);
        series->attachAxis(mPriceAxis);
    }
    // The joining line explains itself; only the two kinds of dot need a caption.
    chart->legend()->markers(mTrend).constFirst()->setVisible(false);
    setChart(chart);
    Clear();
}

void TMarketChart::SetSeriesNames(const QString& aAll, const QString& aOwn)
{
    mSales->setName(aAll);
    mOwn->setName(aOwn);
}

void TMarketChart::Clear()
{
    SetPoints(QString(), {});
}

void TMarketChart::SetPoints(const QString& aTitle, QList<TMarketPoint> aPoints)
{
    std::stable_sort(aPoints.begin(), aPoints.end(),
                     [](const TMarketPoint& aLeft, const TMarketPoint& aRight) { return aLeft.Time < aRight.Time; });
    QList<QPointF> all;
    QList<QPointF> others;
    QList<QPointF> own;
    all.reserve(aPoints.size());
    for (const TMarketPoint& point : aPoints) {
        const QPointF xy(static_cast<qreal>(point.Time.toMSecsSinceEpoch()), point.Price / 100.0);
        all.append(xy);
        (point.Own ? own : others).append(xy);
    }
    mTrend->replace(all);
    mSales->replace(others);
    mOwn->replace(own);
    chart()->setTitle(aTitle);

    // Without sales the axes would only show made-up numbers.
    mTimeAxis->setVisible(!aPoints.isEmpty());
    mPriceAxis->setVisible(!aPoints.isEmpty());
    chart()->legend()->setVisible(!aPoints.isEmpty());
    if (aPoints.isEmpty())
        return;
    const QDateTime first = aPoints.constFirst().Time;
    const QDateTime last = aPoints.constLast().Time;
    // A single sale still gets a readable span of ten minutes; the dots never sit on the frame.
    const qint64 span = std::max<qint64>(first.secsTo(last), 600);
    const qint64 pad = span / 20;
    const bool severalDays = first.date() != last.date();
    mTimeAxis->setFormat(severalDays ? QStringLiteral("dd/MM HH:mm") : QStringLiteral("HH:mm"));
    mTimeAxis->setRange(first.addSecs(-pad), first.addSecs(span + pad));

    const auto [lowest, highest] = std::minmax_element(all.cbegin(), all.cend(), [](const QPointF& a, const QPointF& b) {
        return a.y() < b.y();
    });
    const double margin = std::max((highest->y() - lowest->y()) * 0.1, 0.5);
    mPriceAxis->setRange(std::max(0.0, lowest->y() - margin), highest->y() + margin);
    mPriceAxis->applyNiceNumbers();
}
