// The local price run of every clock: the auction sends a lot's start price, its step table and
// the tick interval, and the price on screen steps down here towards the highest buy intention or
// the minimum price, without a message per step. Step k of a run is due at the run's origin plus k
// intervals on the monotonic clock, whenever the timer's tick is handled, so the run never drifts
// from the auction's; a buy takes the step that is due before it reads the price. The origin lies
// a lead before the start arrived: the line's round trip, so that the price on screen is the one
// the auction's clock shows when a buy sent now arrives (never more than one step). After a buy
// that the auction did not answer, the run catches up with the steps due meanwhile.
#pragma once

#include "clocklisteners.h"
#include "clocksource.h"
#include "clockstates.h"
#include "clocktimer.h"

#include <QByteArray>
#include <QStringList>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Told when a clock's run reaches its end, after its timer stopped and before its frames see the
// last price.
class IPriceRunEnd
{
public:
    virtual void PriceRunEnded(int aClockNr) = 0;

protected:
    ~IPriceRunEnd() = default;
};

class TClockPriceRun
{
public:
    // aCommandLine: the program's parameters for the delay switches; unset: the application's.
    // aPause blocks the GUI thread for those delays.
    TClockPriceRun(TClockStates& aClocks, TClockListeners& aListeners, IPriceRunEnd& aRunEnd,
                   const ISteadyClock& aSteadyClock, const TClockTimerFactory& aTimerFactory,
                   std::optional<QStringList> aCommandLine, std::function<void(std::chrono::milliseconds)> aPause);

    // aData: "delay|threshold|step;threshold|step;...".
    void ReadStepTable(int aClockNr, const QByteArray& aData);
    // How far ahead of the start's arrival a run begins: the line's round trip; zero without one.
    // Capped at one interval, so a buy never carries a price more than one step below the run the
    // auction started, whatever the line did since it was measured.
    void SetLeadSource(std::function<std::chrono::nanoseconds()> aLead) { mLead = std::move(aLead); }

    // The clock (1..20) started for the lot aCheckID: the run starts when that is the lot announced.
    void Start(int aClockNr, const QByteArray& aCheckID);
    // Takes the steps that are due by now on a running clock (1..20), before a buy reads the price.
    void TakeDueSteps(int aClockNr);
    // A buy intention at aPrice: the run ends at this price at the latest (1..20).
    void RaiseIntention(int aClockNr, int aPrice);
    // The auction's clock ran on while a buy waited for its answer: the run takes the steps it
    // missed and goes on, or ends (1..20).
    void CatchUp(int aClockNr);

    // The price on screen stays where it is (0..20).
    void Stop(int aClockNr) { mTimers[aClockNr]->SetEnabled(false); }
    bool IsRunning(int aClockNr) const { return mTimers[aClockNr]->Enabled(); }

    // Unhooks and frees every timer, so no tick reaches a part that is going.
    void ReleaseTimers();

private:
    // Where one clock's run stands, in steady nanoseconds.
    struct TRunTime
    {
        std::int64_t Origin = 0;   // when step 0 was shown, a lead before the start arrived
        std::int64_t Interval = 1; // one step
        std::int64_t Taken = 0;    // steps taken since the origin
        std::int64_t TickBase = 0; // steps taken when the timer was last enabled
        std::int64_t Ticks = 0;    // ticks since then: tick n stands for step TickBase + n
    };

    int StepSize(const TClockInfo& aClock) const;
    // One step of the price run; false when the run ends.
    bool Step(TClockInfo& aClock);
    void Tick(int aClockNr);
    std::int64_t DueSteps(int aClockNr, std::int64_t aNow) const;
    // Steps up to aTarget; false when the run ended on the way.
    bool StepTo(int aClockNr, std::int64_t aTarget);
    void ShowStep(int aClockNr);
    // Enables the timer so that its ticks fall on the run's step times from the next one on.
    void RunTimerFromHere(int aClockNr, std::int64_t aNow);
    // Ends the run of aClockNr showing its last price.
    void End(int aClockNr);
    std::chrono::milliseconds StartDelay() const;

    TClockStates& mClocks;
    TClockListeners& mListeners;
    IPriceRunEnd& mRunEnd;
    const ISteadyClock& mSteadyClock;
    std::optional<QStringList> mCommandLine;
    std::function<void(std::chrono::milliseconds)> mPause;
    std::function<std::chrono::nanoseconds()> mLead;
    std::array<std::unique_ptr<IClockTimer>, MaxClockNr + 1> mTimers;
    std::array<TRunTime, MaxClockNr + 1> mRuns{};
};
