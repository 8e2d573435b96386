// The local price run of every clock: the auction sends a lot's start price, its step table and
// the tick interval, and the price on screen steps down here, tick by tick, towards the highest
// buy intention or the minimum price, without a message per step. After a buy that the auction
// did not answer, the run catches up with the steps the auction's clock made meanwhile.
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
    // The clock (1..20) started for the lot aCheckID: the run starts when that is the lot announced.
    void Start(int aClockNr, const QByteArray& aCheckID);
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
    int StepSize(const TClockInfo& aClock) const;
    // One step of the price run; false when the run ends.
    bool Step(TClockInfo& aClock);
    void Tick(int aClockNr);
    // Ends the run of aClockNr showing its last price.
    void End(int aClockNr);
    std::chrono::milliseconds StartDelay() const;

    TClockStates& mClocks;
    TClockListeners& mListeners;
    IPriceRunEnd& mRunEnd;
    const ISteadyClock& mSteadyClock;
    std::optional<QStringList> mCommandLine;
    std::function<void(std::chrono::milliseconds)> mPause;
    std::array<std::unique_ptr<IClockTimer>, MaxClockNr + 1> mTimers;
    // Steady nanoseconds at the start or the last step of each clock's run, for catching up
    // after a buy.
    std::array<std::int64_t, MaxClockNr + 1> mRunMarks{};
};
