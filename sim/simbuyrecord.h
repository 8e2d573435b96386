// What the gateway knew about each buy intention it judged: the price its own run showed when the
// buy arrived, before judging, against the price the buy carried. A buyer should carry the
// gateway's price at arrival; the difference in steps shows how far his screen was from the
// clock. The tally sums them up for the end of a run.
#pragma once

#include "simclock.h"

#include <QByteArray>

struct TSimBuyRecord
{
    int Clock = 0;
    QByteArray Login;
    int CarriedPrice = 0;
    int ClockPrice = 0;    // the gateway's price when the buy arrived
    bool OnRun = false;    // the buy was for the offer open at arrival (running or at its minimum)
    qint64 Steps = 0;      // with OnRun: steps of the run the carried price lies above the clock's (negative: below)
    TSimVerdict Verdict = TSimVerdict::NoOffer;
};

// "clock at 1400 on arrival: 1 step high"; without a run to count on, "clock at 1400 on arrival".
QByteArray SimArrivalText(const TSimBuyRecord& aRecord);

struct TSimBuyTally
{
    int OnRun = 0;
    int AtPrice = 0;
    int OneHigh = 0;
    int MoreHigh = 0; // two steps or more
    int OneLow = 0;
    int MoreLow = 0;
    int RefusedForPrice = 0;
    int Late = 0;
    int Stale = 0;
    int NoOffer = 0;

    void Add(const TSimBuyRecord& aRecord);
    // The summary's lines; the second only when some buys came late, stale or for no offer.
    QByteArray Text() const;
};
