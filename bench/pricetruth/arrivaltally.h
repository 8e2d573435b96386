// quaysim's word on each buy, read back from its log: for every buy intention it judged, the
// gateway's own price when the buy arrived against the price the buy carried, in steps of the run.
// The bench counts these, not its own view, because only the gateway knows where its clock stood.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

// One line "DEMO buys 1 on clock 1 at 1400 as 4121: accepted (clock at 1390 on arrival: 1 step high)".
struct TArrival
{
    int CarriedPrice = 0;
    int ClockPrice = 0;
    bool Accepted = false;
    bool RefusedForPrice = false;
    // Steps the carried price lies above the gateway's (negative: below); unset for a buy that
    // found no running offer (late, stale).
    std::optional<int> Steps;
};

// Unset for any line that is not a judged buy.
std::optional<TArrival> ParseArrivalLine(QByteArrayView aLine);

struct TArrivalTally
{
    int Buys = 0;
    int AtPrice = 0;
    int OneHigh = 0;
    int OneLow = 0;
    int MoreOff = 0; // two steps or more either way
    int RefusedForPrice = 0;
    int NotOnRun = 0; // late or stale: no steps to count
    QList<int> AbsSteps;

    void Add(const TArrival& aArrival);
    // The 99th percentile of |steps| (nearest rank); 0 without buys on a run.
    int P99AbsSteps() const;
};
