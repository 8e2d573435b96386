// The rig of the buy-path benches: a server and a gateway peer on a loopback pair, the
// communication module with the real engine library, and a clock engine that uses it, logged in
// as "buyer1" on one clock with a sub-buyer. A bench adds its own listeners between the steps,
// hands the harness what starts a buy, and the harness times it up to the "bi" frame at the
// gateway. The peer reads with a blocking wait, so the event loop's own scheduling is not part of
// the figure. Median, 99th percentile and maximum go to the counters in microseconds.
#pragma once

#include "loopbackpeers.h"
#include "communicationmodule.h"
#include "clockengine.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

class TBuyPathHarness
{
public:
    static constexpr int kClock = 3;
    static constexpr int kSubBuyer = 7;

    // aPair picks the loopback addresses (see TLoopbackPeers). Empty aTimers: the engine's real
    // price-run timers.
    TBuyPathHarness(benchmark::State& aState, int aPair, TClockTimerFactory aTimers = {});
    ~TBuyPathHarness();
    TBuyPathHarness(const TBuyPathHarness&) = delete;
    TBuyPathHarness& operator=(const TBuyPathHarness&) = delete;

    // The peers listen and the engine library is loaded; otherwise the run is skipped.
    bool Listen();
    // Logs in and waits for both lines; otherwise the run is skipped.
    bool LogIn();
    // The clock shown, the sub-buyer chosen and the step table received.
    void OpenClock(IClockListener* aFrame, const QByteArray& aStepTable);
    // Listens, logs in and opens the clock without a frame, with one step a minute (the price
    // stays on screen for the whole run) and a lot on it; false when the run was skipped.
    bool OpenSteadyLot();

    // One timed round: what the round's set-up queued is delivered and older frames are
    // forgotten, then the clock runs from just before aStartBuy to the buy intention's arrival.
    // False when none arrived (the run is then skipped and the loop must end).
    template <class TStartBuy>
    bool TimeBuyIntention(TStartBuy&& aStartBuy)
    {
        QCoreApplication::processEvents();
        mPeers.Gateway.ClearReceived();

        const auto start = std::chrono::steady_clock::now();
        aStartBuy();
        return AwaitBuyIntention(start);
    }

    void LogOut();
    // The median, the 99th percentile and the maximum of the timed rounds as counters.
    void ReportLatencies();

    TClockEngine& Engine() { return mEngine; }
    TdmCommunication& Comm() { return mComm; }
    QString DataFilePath(const QString& aName) const { return mHome.Dir.filePath(aName); }

private:
    // A fresh data folder, set as XDG_DATA_HOME before the module and the engine look for one.
    struct TDataHome
    {
        TDataHome();
        QTemporaryDir Dir;
    };

    bool AwaitBuyIntention(std::chrono::steady_clock::time_point aStart);

    benchmark::State& mState;
    TDataHome mHome;
    commtest::TLoopbackPeers mPeers;
    TdmCommunication mComm;
    TClockEngine mEngine;
    std::vector<double> mMicros;
};
