/*
 * Tests the check-alive client by calling its tick and answer methods directly with a clock the
 * test owns; only the last test lets the object's own timers fire. A fixture gives the client
 * fixed settings and writes each callback to one ordered log. Parametrised suites pin the quality
 * class of a single round trip and the truncated average over the last ten samples. The rest cover
 * misses, the maximum handler, resets, interval switching between modes and second-length scaling.
 */
#include "checkalivesystem.h"
#include "readableparamname.h"

#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using TState = TCheckAliveTimerState;

// The client with the settings the communication module gives both of its clients, a clock that
// moves only when a test moves it, and every event written to one log in the order it came.
class CheckAliveClient : public ::testing::Test
{
protected:
    CheckAliveClient()
    {
        // Interval 5 s, which shows as a 5000 ms timer; a bad-mode interval of 0 falls back to the
        // normal one; class bounds 50, 150 and 500 ms; one miss reaches the maximum.
        client.SetCheckAliveInterval(5);
        client.SetCheckAliveIntervalBadQuality(0);
        client.SetBadQualityTime(500);
        client.SetGoodQualityTime(50);
        client.SetAverageQualityTime(150);
        client.SetMaximumMissed(1);
        // OnRequestMissedMaximum stays unassigned here because assigning it changes what a miss
        // does; tests that want it call AssignMaximumHandler.
        client.OnNewAverageTime = [this](TOrvo_CheckAliveClient_V300& c) {
            Log("average last=%d avg=%d status=%d/%d", c.LastTime(), c.AverageTime(),
                c.LastStatus(), c.AverageStatus());
        };
        client.OnRequestMissed = [this](TOrvo_CheckAliveClient_V300&, int missedId, int receivedId,
                                        int missed) {
            Log("missed %d %d %d", missedId, receivedId, missed);
        };
        client.OnSendCheckAlive = [this](TOrvo_CheckAliveClient_V300&, int id, int last, int avg,
                                         int lastStatus, int avgStatus) {
            Log("send %d %d %d %d %d", id, last, avg, lastStatus, avgStatus);
        };
    }

    void AssignMaximumHandler()
    {
        client.OnRequestMissedMaximum = [this](TOrvo_CheckAliveClient_V300&, int total) {
            Log("maximum %d", total);
        };
    }

    // Each argument goes to QString::asprintf, so its type must match the format's %d conversions.
    template <typename... Args> void Log(const char* aFormat, Args... aArgs)
    {
        log.push_back(QString::asprintf(aFormat, aArgs...).toStdString());
    }

    // One request answered after the given time.
    void Exchange(TCheckAliveTime aRoundTrip)
    {
        // Sends the next request at now, advances the clock by the round trip and answers the
        // newest ID as successful.
        client.IntervalTick(now);
        now += aRoundTrip;
        client.AnswerReceived(client.LastRequestID(), true, now);
    }

    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    TCheckAliveTime now = 1h; // far from 0, which marks an empty entry's send time
    // Declared after now, so now is initialised before the client exists; the clock lambda reads
    // now at each call, so moving now moves the client's time.
    TOrvo_CheckAliveClient_V300 client{nullptr, [this] { return now; }};
    std::vector<std::string> log;
};

struct QualityCase
{
    TCheckAliveTime RoundTrip;
    int ExpectedTime;
    int ExpectedClass;
};

void PrintTo(const QualityCase& c, std::ostream* os)
{
    *os << c.RoundTrip.count() << " ns";
}

class CheckAliveQuality : public CheckAliveClient, public ::testing::WithParamInterface<QualityCase>
{
};

// One sample, so last and average agree. Classes, from the cases below: up to 50 ms is 1, up to
// 150 is 2, up to 500 is 3, and above that is 4, which means bad mode; 50 ms 999 us is cut to 50
// and stays class 1.
TEST_P(CheckAliveQuality, OneAnswerGivesTimeAndClass)
{
    const QualityCase& c = GetParam();
    Exchange(c.RoundTrip);

    EXPECT_EQ(client.LastTime(), c.ExpectedTime);
    EXPECT_EQ(client.AverageTime(), c.ExpectedTime);
    EXPECT_EQ(client.LastStatus(), c.ExpectedClass);
    EXPECT_EQ(client.AverageStatus(), c.ExpectedClass);
    EXPECT_EQ(client.Mode(),
              c.ExpectedClass == 4 ? TCheckAliveMode::cmBad : TCheckAliveMode::cmNormal);
    EXPECT_EQ(client.AnswerTimeoutTimerState(), (TState{false, 600}));
    EXPECT_EQ(TakeLog().size(), 2u) << "one request, one recompute";
}

// Bounds belong to the better class; sub-millisecond parts are cut off, not rounded.
INSTANTIATE_TEST_SUITE_P(Classes, CheckAliveQuality,
                         ::testing::Values(QualityCase{40ms, 40, 1}, QualityCase{120ms, 120, 2},
                                           QualityCase{400ms, 400, 3}, QualityCase{0ms, 0, 1},
                                           QualityCase{50ms, 50, 1},
                                           QualityCase{50ms + 999us, 50, 1},
                                           QualityCase{51ms, 51, 2}, QualityCase{150ms, 150, 2},
                                           QualityCase{151ms, 151, 3}, QualityCase{500ms, 500, 3},
                                           QualityCase{501ms, 501, 4}),
                         testsupport::ReadableParamName);

struct AverageCase
{
    std::vector<int> RoundTrips; // ms, oldest first
    int ExpectedAverage;
    int ExpectedValidCount;
};

// The case's name: its round trips.
void PrintTo(const AverageCase& c, std::ostream* os)
{
    *os << "round trips";
    for (const int roundTrip : c.RoundTrips)
        *os << ' ' << roundTrip;
}

class CheckAliveAverage : public CheckAliveClient, public ::testing::WithParamInterface<AverageCase>
{
};

// Integer division: {10, 11} averages 21 / 2 = 10; ten tens and a final 1000 give 1090 / 10 = 109;
// a leading 1000 followed by ten tens has dropped out, leaving 10.
TEST_P(CheckAliveAverage, AveragesTheLastTenTruncated)
{
    for (int ms : GetParam().RoundTrips)
        Exchange(std::chrono::milliseconds(ms));
    EXPECT_EQ(client.AverageTime(), GetParam().ExpectedAverage);
    EXPECT_EQ(client.ValidCount(), GetParam().ExpectedValidCount);
}

INSTANTIATE_TEST_SUITE_P(
    History, CheckAliveAverage,
    ::testing::Values(AverageCase{{10, 11, 12}, 11, 3}, AverageCase{{10, 11}, 10, 2},
                      // the first of eleven has left the history
                      AverageCase{{1000, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, 10, 10},
                      AverageCase{{10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 1000}, 109, 10}),
    testsupport::ReadableParamName);

TEST_F(CheckAliveClient, NoAnswerWithinTheTimeOutIsMissedAndRaisesTheMaximum)
{
    // A request open for the full 600 ms time-out counts as a 600 ms sample, class 4; one miss
    // hits the maximum of 1, so the handler fires, the statistics are cleared and request IDs
    // restart at 1.
    AssignMaximumHandler();
    client.SetActive(true);
    client.IntervalTick(now);
    EXPECT_EQ(client.AnswerTimeoutTimerState(), (TState{true, 600}));
    TakeLog();

    now += 600ms;
    client.AnswerTimeoutTick(now);

    EXPECT_THAT(TakeLog(),
                ElementsAre("average last=600 avg=600 status=4/4", "missed 1 0 1", "maximum 1"));
    EXPECT_EQ(client.Mode(), TCheckAliveMode::cmBad);
    EXPECT_EQ(client.AnswerTimeoutTimerState().Enabled, false);
    // The assigned maximum handler clears the statistics; the heartbeat goes on from ID 1.
    EXPECT_EQ(client.LastStatus(), 0);
    EXPECT_EQ(client.MissedCount(), 0);
    EXPECT_EQ(client.IntervalTimerState(), (TState{true, 5000}));
    client.IntervalTick(now);
    EXPECT_THAT(TakeLog(), ElementsAre("send 1 0 0 0 0"));
}

TEST_F(CheckAliveClient, WithoutMaximumHandlerMissedStatisticsStayAndALateAnswerOnlyClearsMissed)
{
    client.IntervalTick(now);
    now += 600ms;
    client.AnswerTimeoutTick(now);
    EXPECT_EQ(client.LastStatus(), 4);
    EXPECT_EQ(client.MissedCount(), 1);
    TakeLog();

    // Without the maximum handler the miss keeps its 600 ms sample; an answer for request 1
    // arriving 50 ms later only resets the missed count, logs nothing and leaves the mode bad.
    now += 50ms;
    client.AnswerReceived(1, true, now);
    EXPECT_THAT(TakeLog(), IsEmpty());
    EXPECT_EQ(client.MissedCount(), 0);
    EXPECT_EQ(client.LastTime(), 600);
    EXPECT_EQ(client.Mode(), TCheckAliveMode::cmBad);

    client.AnswerTimeoutTick(now); // already closed: nothing to do
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(CheckAliveClient, RequestStillOpenAtTheNextIntervalIsMissedOnce)
{
    client.SetBadQualityTime(6000); // the time-out outlasts the 5 s interval
    client.IntervalTick(now);
    TakeLog();

    // The next tick at 5000 ms finds request 1 still open. It is counted as missed with a 5000 ms
    // sample, class 3 because the bad bound is now 6000. Request 2 then goes out carrying those
    // figures.
    now += 5000ms;
    client.IntervalTick(now);

    EXPECT_THAT(TakeLog(), ElementsAre("average last=5000 avg=5000 status=3/3", "missed 1 0 1",
                                       "send 2 5000 5000 3 3"));
    // Request 2 times out 6100 ms after it was sent; with no maximum handler the misses add up to
    // 2.
    client.AnswerTimeoutTick(now + 6100ms);
    EXPECT_EQ(client.MissedCount(), 2);
    EXPECT_EQ(client.LastTime(), 6100);
}

TEST_F(CheckAliveClient, ResetRestartsIdsAndZeroesTheStatistics)
{
    client.SetActive(true);
    client.IntervalTick(now);
    EXPECT_THAT(TakeLog(), ElementsAre("send 1 0 0 0 0"));
    now += 40ms;
    client.AnswerReceived(1, true, now);
    client.IntervalTick(now);
    EXPECT_THAT(TakeLog(), ElementsAre("average last=40 avg=40 status=1/1", "send 2 40 40 1 1"));

    // A second SetActive(true) resets: IDs start again at 1 and the statistics return to zero.
    client.SetActive(true);
    EXPECT_EQ(client.LastRequestID(), 0);
    EXPECT_EQ(client.ValidCount(), 0);
    client.IntervalTick(now);
    EXPECT_THAT(TakeLog(), ElementsAre("send 1 0 0 0 0"));
}

TEST_F(CheckAliveClient, AnswerForAnOlderRequestCountsTheFullInterval)
{
    Exchange(40ms);
    client.IntervalTick(now);
    TakeLog();

    // Request 2 is out, so an answer for request 1 counts the whole 5 s interval, 5000 ms, class
    // 4, and request 2 is reported missed (missed 2, received 1).
    client.AnswerReceived(1, true, now + 10ms);

    EXPECT_THAT(TakeLog(), ElementsAre("average last=5000 avg=5000 status=4/4", "missed 2 1 1"));
    EXPECT_EQ(client.Mode(), TCheckAliveMode::cmBad);
    EXPECT_EQ(client.MissedCount(), 1);
}

TEST_F(CheckAliveClient, AnswerWithoutAnyRequestOutRecordsNoTime)
{
    // No request is out, so the answer is reported as missed with ID 0 and no sample is taken.
    client.AnswerReceived(0, true, now);
    EXPECT_THAT(TakeLog(), ElementsAre("missed 0 0 1"));
    EXPECT_EQ(client.ValidCount(), 0);
    EXPECT_EQ(client.LastTime(), 0);
}

TEST_F(CheckAliveClient, ActiveRunsTheIntervalTimerAndAStrayAnswerDoesNotRestartIt)
{
    client.SetActive(true);
    EXPECT_EQ(client.IntervalTimerState(), (TState{true, 5000}));
    client.IntervalTick(now);

    // Deactivating stops the interval timer, and the following time-out tick finds no request;
    // after the late answer the mode is bad and the interval timer stays off.
    client.SetActive(false);
    EXPECT_EQ(client.IntervalTimerState().Enabled, false);
    TakeLog();
    client.AnswerTimeoutTick(now + 600ms); // the running time-out finds nothing
    EXPECT_THAT(TakeLog(), IsEmpty());

    client.AnswerReceived(1, true, now + 700ms); // late, and for a request that was cleared
    EXPECT_EQ(client.Mode(), TCheckAliveMode::cmBad);
    EXPECT_EQ(client.IntervalTimerState().Enabled, false);
}

TEST_F(CheckAliveClient, IntervalChangesInBadModeWaitForTheReturnToNormalMode)
{
    client.SetActive(true);
    client.SetCheckAliveIntervalBadQuality(2);
    EXPECT_EQ(client.IntervalTimerState(), (TState{true, 5000}));

    client.IntervalTick(now);
    client.AnswerTimeoutTick(now + 600ms);
    ASSERT_EQ(client.Mode(), TCheckAliveMode::cmBad);
    EXPECT_EQ(client.IntervalTimerState(), (TState{true, 2000}));

    // A new normal interval set in bad mode leaves the running 2 s timer alone; it takes effect
    // when a good answer returns the client to normal mode.
    client.SetCheckAliveInterval(7);
    EXPECT_EQ(client.IntervalTimerState(), (TState{true, 2000}));
    now += 1s;
    Exchange(40ms);
    ASSERT_EQ(client.Mode(), TCheckAliveMode::cmNormal);
    EXPECT_EQ(client.IntervalTimerState(), (TState{true, 7000}));

    // The bad-mode interval applies at once in bad mode; cleared, it falls back to the normal one.
    client.IntervalTick(now);
    client.AnswerTimeoutTick(now + 600ms);
    // Back in bad mode, a new bad-mode interval applies at once, and setting it to 0 switches to
    // the normal 7 s.
    client.SetCheckAliveIntervalBadQuality(3);
    EXPECT_EQ(client.IntervalTimerState(), (TState{true, 3000}));
    client.SetCheckAliveIntervalBadQuality(0);
    EXPECT_EQ(client.IntervalTimerState(), (TState{true, 7000}));
}

// A shortened second scales every interval of both modes and the time an older answer counts.
TEST_F(CheckAliveClient, TheSecondLengthScalesTheIntervals)
{
    client.SetActive(true);
    client.SetCheckAliveIntervalBadQuality(2);
    // A second of 20 ms scales the 5 s interval to 100 ms and the 2 s bad-mode interval to 40 ms.
    client.SetSecondLength(20);
    EXPECT_EQ(client.IntervalTimerState(), (TState{true, 100}));
    client.IntervalTick(now);
    client.AnswerTimeoutTick(now + 600ms);
    ASSERT_EQ(client.Mode(), TCheckAliveMode::cmBad);
    EXPECT_EQ(client.IntervalTimerState(), (TState{true, 40}));

    now += 1s;
    Exchange(40ms);
    client.IntervalTick(now);
    TakeLog();
    // An answer for the previous request counts the full interval, scaled too: 5 × 20 = 100 ms.
    client.AnswerReceived(client.LastRequestID() - 1, true, now + 10ms);
    EXPECT_EQ(client.LastTime(), 100);
}

// The real timers run the tick algorithms with the injected clock.
TEST_F(CheckAliveClient, TimersDriveTheTicksWithTheInjectedClock)
{
    // The timers are found by object name; shortening them to 1 ms and waiting in the event loop
    // for up to 5 s lets them fire.
    auto* intervalTimer = client.findChild<QTimer*>("IntervalTimer");
    auto* answerTimer = client.findChild<QTimer*>("AnswerTimeoutTimer");
    ASSERT_TRUE(intervalTimer && answerTimer);

    client.SetActive(true);
    intervalTimer->setInterval(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !log.empty(); }, 5000));
    client.SetActive(false);
    EXPECT_EQ(TakeLog().front(), "send 1 0 0 0 0");

    client.IntervalTick(now);
    answerTimer->setInterval(1);
    now += 600ms;
    ASSERT_TRUE(QTest::qWaitFor([this] { return client.MissedCount() > 0; }, 5000));
    EXPECT_EQ(client.LastTime(), 600);

    client.IntervalTick(now);
    now += 42ms;
    // Called without a time, the answer is timed by the injected clock: 42 ms after the request.
    client.AnswerReceived(client.LastRequestID(), true);
    EXPECT_EQ(client.LastTime(), 42);
}

} // namespace
