/*
 * Tests TLumenTimer against a live Qt event loop. Each test installs a handler, often through
 * CountTicks, which counts ticks and checks that their arrival times never go backwards. It then
 * sets Delay and Enabled, blocks the thread with BusyFor so that ticks pile up, and drains them
 * with HandlePendingTicks or a QTest wait. The behaviours checked are these: piled-up ticks are
 * all delivered rather than merged, and ticks queued before a disable or before destruction are
 * dropped. Delay 0 leaves the timer enabled but silent, a delay or first-delay change applies only
 * at the next enable, and ticks run on the thread that owns the timer.
 */
#include "lumentimer.h"

#include <QCoreApplication>
#include <QThread>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Keeps the owner thread from its event loop, as a long handler or a modal pause would; answers
// how long it really was away, which on a loaded machine can be longer than asked.
std::chrono::milliseconds BusyFor(std::chrono::milliseconds aTime)
{
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(aTime);
    // Measured with steady_clock, so a change of the system clock cannot bend the answer; callers
    // divide it by the period to get the number of ticks they expect.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

void HandlePendingTicks()
{
    // Handles only what is already queued or arrives during this pass and does not wait for more,
    // which is why each test blocks with BusyFor before calling it.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Record kept by the CountTicks handler: tick count, time of the latest tick, and whether every
// tick came no earlier than the one before. Last starts at the clock's epoch, so the first tick is
// always in order.
struct TTickLog
{
    int Count = 0;
    std::chrono::steady_clock::time_point Last{};
    bool InOrder = true;
};

// The handler holds aLog by reference, so the log has to stay alive while the timer can still
// deliver ticks.
void CountTicks(TLumenTimer& aTimer, TTickLog& aLog)
{
    aTimer.SetOnTimer([&aLog](TLumenTimer&) {
        const auto now = std::chrono::steady_clock::now();
        // Once one tick arrives earlier than its predecessor, InOrder stays false for the rest of
        // the test.
        aLog.InOrder = aLog.InOrder && now >= aLog.Last;
        aLog.Last = now;
        ++aLog.Count;
    });
}

TEST(LumenTimer, StartsDisabledWithTheDefaultProperties)
{
    const TLumenTimer timer;
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Delay(), 100u);
    EXPECT_EQ(timer.Resolution(), 10u);
    EXPECT_EQ(timer.TimerPriority(), TThreadPriority::tpNormal);
}

TEST(LumenTimer, TicksPiledUpWhileBusyAreAllDelivered)
{
    TLumenTimer timer;
    TTickLog log;
    CountTicks(timer, log);
    timer.SetDelay(5);
    timer.SetEnabled(true);
    const auto busy = BusyFor(100ms); // about 20 ticks queue up meanwhile
    HandlePendingTicks();
    timer.SetEnabled(false);
    // Duration division gives a whole count: with a 5 ms period and, say, 103 ms away, busy / 5ms
    // is 20, so at least 18 ticks must arrive; two fewer than the count are allowed.
    EXPECT_GE(log.Count, busy / 5ms - 2) << "piled-up ticks were merged";
    EXPECT_TRUE(log.InOrder);
}

TEST(LumenTimer, TicksQueuedBeforeDisablingAreDropped)
{
    TLumenTimer timer;
    TTickLog log;
    CountTicks(timer, log);
    timer.SetDelay(1);
    timer.SetEnabled(true);
    BusyFor(20ms);
    // Disabled before the event loop runs, so the roughly twenty ticks posted during the wait are
    // still queued; none of them may reach the handler.
    timer.SetEnabled(false);
    HandlePendingTicks();
    EXPECT_EQ(log.Count, 0);

    // Nor does enabling again revive them.
    timer.SetEnabled(true);
    BusyFor(20ms);
    // Delay 0 makes the next enable silent, so any tick the handler sees after re-enabling below
    // can only be one queued by the run that just ended.
    timer.SetDelay(0);
    timer.SetEnabled(false);
    timer.SetEnabled(true); // now silent: anything delivered would be a tick of the earlier run
    HandlePendingTicks();
    EXPECT_EQ(log.Count, 0);
}

TEST(LumenTimer, AHandlerThatDisablesGetsNoFurtherTick)
{
    TLumenTimer timer;
    int ticks = 0;
    timer.SetOnTimer([&ticks](TLumenTimer& aSender) {
        ++ticks;
        aSender.SetEnabled(false); // the price run ends at this tick
    });
    timer.SetDelay(1);
    timer.SetEnabled(true);
    // About twenty ticks pile up meanwhile; the handler's first call disables the timer, and every
    // queued tick after it must then be dropped, leaving exactly one.
    BusyFor(20ms);
    HandlePendingTicks();
    EXPECT_EQ(ticks, 1);
}

TEST(LumenTimer, AFirstDelayPlacesTheFirstTickOfTheNextEnableOnly)
{
    TLumenTimer timer;
    TTickLog log;
    CountTicks(timer, log);
    timer.SetDelay(60'000);
    // The first tick after the next enable comes 1 ms later instead of a whole 60 s Delay.
    timer.SetFirstDelay(1ms);
    timer.SetEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.Count == 1; }, 5000));

    // Used once: enabled again, the first tick is a whole Delay away.
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    // 30 ms is far below the 60 s Delay, so a second tick here would mean the first delay had been
    // used again.
    QTest::qWait(30);
    EXPECT_EQ(log.Count, 1);
}

TEST(LumenTimer, DelayZeroIsEnabledButSilent)
{
    TLumenTimer timer;
    TTickLog log;
    CountTicks(timer, log);
    timer.SetDelay(0);
    timer.SetEnabled(true);
    EXPECT_TRUE(timer.Enabled());
    QTest::qWait(30);
    EXPECT_EQ(log.Count, 0);
}

TEST(LumenTimer, ADelayChangeTakesEffectAtTheNextEnable)
{
    TLumenTimer timer;
    TTickLog log;
    CountTicks(timer, log);
    timer.SetDelay(2);
    timer.SetEnabled(true);
    // Changed while running: the 2 ms period stays in force, so ticks keep coming.
    timer.SetDelay(0);
    EXPECT_TRUE(QTest::qWaitFor([&log] { return log.Count >= 3; }, 2000)) << "the running period changed";

    timer.SetEnabled(false);
    timer.SetEnabled(true); // with Delay 0 now
    const int before = log.Count;
    // Re-enabling takes up Delay 0, which is silent, so the count must not move.
    QTest::qWait(20);
    EXPECT_EQ(log.Count, before);
}

TEST(LumenTimer, EnablingTwiceStartsOneTimer)
{
    TLumenTimer timer;
    TTickLog log;
    CountTicks(timer, log);
    timer.SetDelay(20);
    timer.SetEnabled(true);
    timer.SetEnabled(true);
    const auto busy = BusyFor(200ms); // ten ticks from one timer, twenty from two
    HandlePendingTicks();
    timer.SetEnabled(false);
    EXPECT_GE(log.Count, busy / 20ms - 2);
    // With a 20 ms period and, say, 205 ms away, busy / 20ms is 10, so 8 to 11 ticks pass; a
    // second timer would give about twenty.
    EXPECT_LE(log.Count, busy / 20ms + 1);
}

TEST(LumenTimer, TicksWithoutAHandlerAreDropped)
{
    TLumenTimer timer;
    timer.SetDelay(1);
    timer.SetEnabled(true);
    // Ticks delivered while no handler is set are discarded; the handler installed afterwards must
    // still receive later ticks.
    BusyFor(10ms);
    HandlePendingTicks();

    TTickLog log;
    CountTicks(timer, log); // a handler set while running receives the next ticks
    EXPECT_TRUE(QTest::qWaitFor([&log] { return log.Count >= 2; }, 2000));
}

TEST(LumenTimer, TicksRunOnTheOwnersThread)
{
    QThread owner;
    owner.start();
    // Created on the test thread and then moved, so it is configured and deleted on the owner
    // thread through BlockingQueuedConnection; the atomics are written there and read here.
    auto* timer = new TLumenTimer;
    timer->moveToThread(&owner);

    std::atomic<int> ticks = 0;
    std::atomic<bool> onOwner = true;
    QMetaObject::invokeMethod(timer, [timer, &ticks, &onOwner, &owner] {
        timer->SetOnTimer([&ticks, &onOwner, &owner](TLumenTimer&) {
            // Stays true only if every tick ran on the owner thread.
            onOwner = onOwner && QThread::currentThread() == &owner;
            ++ticks;
        });
        timer->SetDelay(1);
        timer->SetEnabled(true);
    }, Qt::BlockingQueuedConnection);

    EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 5; }, 2000));
    // Deleted on the owner thread while its event loop still runs, before that thread is stopped.
    QMetaObject::invokeMethod(timer, [timer] { delete timer; }, Qt::BlockingQueuedConnection);
    owner.quit();
    owner.wait();
    EXPECT_TRUE(onOwner);
}

TEST(LumenTimer, DestroyingARunningTimerWithQueuedTicksIsSafe)
{
    int ticks = 0;
    {
        TLumenTimer timer;
        timer.SetOnTimer([&ticks](TLumenTimer&) { ++ticks; });
        timer.SetDelay(1);
        timer.SetEnabled(true);
        BusyFor(10ms);
    }
    HandlePendingTicks();
    EXPECT_EQ(ticks, 0);
}

} // namespace
