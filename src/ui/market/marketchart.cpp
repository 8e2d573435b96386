/*
 * Draws a market chart. SetPoints sorts the sales by time, splits them into the buyer's own and
 * the others', joins all of them with a grey line, and fits both axes to the data. ChooseTimeTicks
 * picks the time axis' span, label step, tick times and label format. The constructor builds the
 * chart, its three series and its two axes once; later calls only replace their contents, and
 * Clear is SetPoints with no points.
 */
#include "marketchart.h"

#include <QChart>
#include <QCategoryAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTimeZone>
#include <QValueAxis>

#include <algorithm>
#include <array>

namespace {

// More labels than this crowd a chart of the market window's width.
constexpr qint64 MaxLabels = 7;
// Steps are tried in order, and the first that gives fewer than MaxLabels labels wins; a span too
// long for any of them uses the last, a week.
constexpr std::array<int, 14> TickSteps = {1, 2, 5, 10, 15, 30, 60, 120, 180, 360, 720, 1440, 2880, 10080}; // minutes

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

TTimeTicks ChooseTimeTicks(const QDateTime& aFirst, const QDateTime& aLast)
{
    TTimeTicks ticks;
    // The dots never sit on the frame: a twentieth of the span on each side, at least half a
    // minute, so that a single sale still shows one whole minute with its label.
    const qint64 span = std::max<qint64>(aFirst.secsTo(aLast), 0);
    // For sales from 10:00 to 10:40 the span is 2400 s and a twentieth is 120 s, so the axis runs
    // from 09:58 to 10:42; a single sale gets 30 s on each side.
    const qint64 margin = std::max<qint64>(span / 20, 30);
    ticks.Start = aFirst.addSecs(-margin);
    ticks.End = aLast.addSecs(margin);
    const qint64 shown = ticks.Start.secsTo(ticks.End);
    // With 2640 shown seconds, steps of 1, 2 and 5 minutes give 44, 22 and 8 labels, and 10
    // minutes gives 4, so the step is 10 minutes.
    const auto fits = [shown](int aMinutes) { return shown / (aMinutes * 60LL) < MaxLabels; };
    const auto step = std::find_if(TickSteps.cbegin(), TickSteps.cend(), fits);
    ticks.StepMinutes = step != TickSteps.cend() ? *step : TickSteps.back();

    // Whole steps of the local clock (hours and days start at local midnight); the offset from
    // UTC at the start holds for the whole axis (a daylight-saving change falls at night).
    const qint64 stepSecs = ticks.StepMinutes * 60LL;
    const qint64 offset = ticks.Start.offsetFromUtc();
    const qint64 startLocal = ticks.Start.toSecsSinceEpoch() + offset;
    // Rounds the local start up to the next whole step, so 09:58 becomes 10:00 with a 10-minute
    // step; a start already on a step stays where it is.
    qint64 tickLocal = (startLocal + stepSecs - 1) / stepSecs * stepSecs; // times are after 1970
    for (; tickLocal - offset <= ticks.End.toSecsSinceEpoch(); tickLocal += stepSecs)
        ticks.Ticks.append(QDateTime::fromSecsSinceEpoch(tickLocal - offset, ticks.Start.timeZone()));

    // Day steps show only the date, and sales on two different dates add the date to the time.
    if (ticks.StepMinutes >= 1440)
        ticks.Format = QStringLiteral("dd/MM");
    else if (aFirst.date() != aLast.date())
        ticks.Format = QStringLiteral("dd/MM HH:mm");
    else
        ticks.Format = QStringLiteral("HH:mm");
    return ticks;
}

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

    mTimeAxis = new QCategoryAxis(chart);
    // Each label stands at its tick's value rather than centred between two ticks.
    mTimeAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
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
    // The chart starts empty, with its axes and legend hidden until points arrive.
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
    // The sort is stable, so sales at the same moment keep their given order; the first and last
    // sales then mark the time span.
    std::stable_sort(aPoints.begin(), aPoints.end(),
                     [](const TMarketPoint& aLeft, const TMarketPoint& aRight) { return aLeft.Time < aRight.Time; });
    QList<QPointF> all;
    QList<QPointF> others;
    QList<QPointF> own;
    all.reserve(aPoints.size());
    for (const TMarketPoint& point : aPoints) {
        // x is the sale's moment in milliseconds, and the price arrives in hundredths, so 1240 is
        // plotted as 12.40.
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
    const TTimeTicks ticks = ChooseTimeTicks(aPoints.constFirst().Time, aPoints.constLast().Time);
    // The previous points' labels go first, or the new ticks would be mixed in with them.
    for (const QString& label : mTimeAxis->categoriesLabels())
        mTimeAxis->remove(label);
    const auto x = [](const QDateTime& aTime) { return static_cast<qreal>(aTime.toMSecsSinceEpoch()); };
    mTimeAxis->setStartValue(x(ticks.Start));
    for (const QDateTime& tick : ticks.Ticks)
        mTimeAxis->append(tick.toString(ticks.Format), x(tick));
    mTimeAxis->setRange(x(ticks.Start), x(ticks.End));

    const auto [lowest, highest] = std::minmax_element(all.cbegin(), all.cend(), [](const QPointF& a, const QPointF& b) {
        return a.y() < b.y();
    });
    // The margin is ten percent of the price range, at least 0.50: prices 12.00 to 14.00 give
    // 11.80 to 14.20, and a lone 12.40 gives 11.90 to 12.90 before nice rounding. The bottom never
    // drops below zero.
    const double margin = std::max((highest->y() - lowest->y()) * 0.1, 0.5);
    mPriceAxis->setRange(std::max(0.0, lowest->y() - margin), highest->y() + margin);
    mPriceAxis->applyNiceNumbers();
}
