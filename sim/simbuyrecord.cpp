/*
 * Turns a buy record into log text and counts records into the tally printed at the end of a run.
 * A record counts in the steps breakdown only when it was for the open run; late, stale and
 * no-offer buys are counted apart.
 */
#include "simbuyrecord.h"

namespace {

QByteArray StepsText(qint64 aSteps)
{
    if (aSteps == 0)
        return "at the clock's price";
    const qint64 size = aSteps < 0 ? -aSteps : aSteps;
    // The sign gives the direction and the size the count: -3 gives "3 steps low", 1 gives "1 step
    // high".
    return QByteArray::number(size) + (size == 1 ? " step " : " steps ") + (aSteps > 0 ? "high" : "low");
}

} // namespace

QByteArray SimArrivalText(const TSimBuyRecord& aRecord)
{
    QByteArray text = "clock at " + QByteArray::number(aRecord.ClockPrice) + " on arrival";
    // The steps part appears only when the buy was for the open run, since only then were steps
    // counted.
    if (aRecord.OnRun)
        text += ": " + StepsText(aRecord.Steps);
    return text;
}

void TSimBuyTally::Add(const TSimBuyRecord& aRecord)
{
    // Late, stale and no-offer verdicts return at once and never reach the steps counts; price
    // refusals are counted and, when on the run, also counted by steps.
    switch (aRecord.Verdict) {
    case TSimVerdict::Late: ++Late; return;
    case TSimVerdict::Stale: ++Stale; return;
    case TSimVerdict::NoOffer: ++NoOffer; return;
    case TSimVerdict::PriceTooLow:
    case TSimVerdict::PriceTooHigh: ++RefusedForPrice; break;
    default: break;
    }
    if (!aRecord.OnRun)
        return;
    ++OnRun;
    if (aRecord.Steps == 0)
        ++AtPrice;
    else if (aRecord.Steps == 1)
        ++OneHigh;
    else if (aRecord.Steps > 1)
        ++MoreHigh;
    else if (aRecord.Steps == -1)
        ++OneLow;
    else
        ++MoreLow;
}

QByteArray TSimBuyTally::Text() const
{
    auto n = [](int aCount) { return QByteArray::number(aCount); };
    QByteArray text = "buys on a running clock: " + n(OnRun) + " (at the clock's price " + n(AtPrice)
                      + ", 1 step high " + n(OneHigh) + ", 2 or more high " + n(MoreHigh) + ", 1 step low "
                      + n(OneLow) + ", 2 or more low " + n(MoreLow) + "), refused for price " + n(RefusedForPrice)
                      + "\n";
    // The second line appears only when at least one buy came late, stale or with no offer
    // running.
    if (Late + Stale + NoOffer > 0)
        text += "buys not on a running clock: " + n(Late) + " late, " + n(Stale) + " stale, " + n(NoOffer)
                + " with no offer running\n";
    return text;
}
