/*
 * Turns quaysim's judged-buy log lines into TArrival values and folds them into TArrivalTally
 * counters by how many steps the carried price lay from the gateway's clock price. Only buys with
 * a step count feed the list behind the nearest-rank 99th percentile, which sorts a copy and can
 * be asked at any time.
 */
#include "arrivaltally.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

std::optional<TArrival> ParseArrivalLine(QByteArrayView aLine)
{
    static const QRegularExpression buyLine(QStringLiteral(
        R"( buys \S+ on clock \d+ at (\d+) as \S+: ([^(]*?) \(clock at (\d+) on arrival(?:: (?:(at the clock's price)|(\d+) steps? (high|low)))?\)\s*$)"));
    const QRegularExpressionMatch match = buyLine.match(QString::fromLatin1(aLine));
    if (!match.hasMatch())
        return std::nullopt;
    TArrival arrival;
    arrival.CarriedPrice = match.captured(1).toInt();
    arrival.ClockPrice = match.captured(3).toInt();
    const QString verdict = match.captured(2);
    arrival.Accepted = verdict == QLatin1String("accepted");
    arrival.RefusedForPrice = verdict == QLatin1String("refused: price below the clock");
    // Capture 4 is the at-price wording and gives 0; otherwise "2 steps low" gives 2 with the sign
    // from capture 6, so -2; with neither, Steps stays unset.
    if (match.hasCaptured(4))
        arrival.Steps = 0;
    else if (match.hasCaptured(5))
        arrival.Steps = match.captured(5).toInt() * (match.captured(6) == QLatin1String("high") ? 1 : -1);
    return arrival;
}

void TArrivalTally::Add(const TArrival& aArrival)
{
    ++Buys;
    if (aArrival.RefusedForPrice)
        ++RefusedForPrice;
    // Buys without steps count only as NotOnRun and stay out of AbsSteps, so the percentile covers
    // on-run buys alone.
    if (!aArrival.Steps) {
        ++NotOnRun;
        return;
    }
    const int steps = *aArrival.Steps;
    AbsSteps.append(std::abs(steps));
    if (steps == 0)
        ++AtPrice;
    else if (steps == 1)
        ++OneHigh;
    else if (steps == -1)
        ++OneLow;
    else
        ++MoreOff;
}

int TArrivalTally::P99AbsSteps() const
{
    if (AbsSteps.isEmpty())
        return 0;
    QList<int> sorted = AbsSteps;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: with 200 values rank is 198 and the answer is sorted[197]; with one value rank
    // is 1, index 0; the clamp keeps the index inside the list.
    const auto rank = static_cast<qsizetype>(std::ceil(0.99 * double(sorted.size())));
    return sorted[std::clamp<qsizetype>(rank - 1, 0, sorted.size() - 1)];
}
