// quaysim's emulated line on a clock the test moves: travel times, order, loss, closed
// connections, and the synchronous pass with no line set.
#include "simline.h"

#include <QDeadlineTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;
using TDir = TSimLine::TDirection;

// A line on a clock the test sets, with manual delivery, that records every arrival.
struct TLineBench
{
    struct TArrival
    {
        int Frame;
        nanoseconds SentAt, At;
    };

    // Now is declared before Line, so it already holds 1s when Line is built; the clock lambda
    // reads Now at each call, so the line sees whatever the test has set. With Manual delivery,
    // nothing arrives until Advance calls DeliverDue.
    explicit TLineBench(TSimLineSettings aSettings, std::uint64_t aSeed = 7)
        : Line(aSettings, aSeed, [this] { return Now; }, TSimLine::TDelivery::Manual)
    {
    }
    // Sends frame aFrame now.
    void Send(int aFrame, TSimLine::TConnection aConnection = 1, TDir aDirection = TDir::ToClient)
    {
        // sentAt is fixed at the send, while Now is read when the callback runs, so At is the
        // bench clock at delivery. With no line set, the callback runs inside Pass itself.
        Line.Pass(aConnection, aDirection, [this, aFrame, sentAt = Now] { Arrived.push_back({aFrame, sentAt, Now}); });
    }
    // Moves the clock by aStep, stopping at each due time on the way to deliver.
    void Advance(nanoseconds aStep)
    {
        const nanoseconds until = Now + aStep;
        // NextDue is asked again after each delivery, so frames due inside the step are delivered
        // in due order. Example: Now 1s, step 1ms, a frame due at 1.0005s: the clock stops at
        // 1.0005s, delivers it, then ends at 1.001s.
        for (auto due = Line.NextDue(); due && *due <= until; due = Line.NextDue()) {
            // The max keeps the clock from going back when a due time is already behind Now.
            Now = std::max(Now, *due);
            Line.DeliverDue();
        }
        Now = until;
    }
    // An hour is far past any delay plus retransmission used in these tests.
    void DeliverAll() { Advance(1h); }
    std::vector<int> Order() const
    {
        std::vector<int> order;
        for (const TArrival& a : Arrived)
            order.push_back(a.Frame);
        return order;
    }

    nanoseconds Now = 1s;
    TSimLine Line;
    std::vector<TArrival> Arrived;
};

// Gives the send order: Upto(3) is {0, 1, 2}.
std::vector<int> Upto(int aCount)
{
    std::vector<int> frames(aCount);
    std::iota(frames.begin(), frames.end(), 0);
    return frames;
}

TEST(SimLine, EachFramesDelayIsUniformWithinTheJitterAndNeverBelowZero)
{
    struct TCase { int Delay, Jitter; nanoseconds Least, Most; };
    // 20 +/- 5 gives 15 to 25 ms, and 20 +/- 0 gives exactly 20 ms. For 3 +/- 5, the draws run
    // from -2 to 8 ms, and the part below zero is held at 0.
    const TCase cases[] = {{20, 5, 15ms, 25ms}, {20, 0, 20ms, 20ms}, {3, 5, 0ms, 8ms}};
    for (const TCase& c : cases) {
        // Each frame on a connection of its own, so that no frame waits for another.
        TLineBench bench({c.Delay, c.Jitter, 0, 200});
        for (int i = 0; i < 1000; ++i)
            bench.Send(i, TSimLine::TConnection(i));
        bench.DeliverAll();
        ASSERT_EQ(bench.Arrived.size(), 1000u);
        nanoseconds least = nanoseconds::max(), most = nanoseconds::min();
        int atZero = 0;
        for (const auto& a : bench.Arrived) {
            least = std::min(least, a.At - a.SentAt);
            most = std::max(most, a.At - a.SentAt);
            // Counts frames whose draw was held at zero, so they arrived at their send time.
            atZero += a.At == a.SentAt;
        }
        EXPECT_GE(least, c.Least) << c.Delay << " +/- " << c.Jitter;
        EXPECT_LE(most, c.Most) << c.Delay << " +/- " << c.Jitter;
        // The draws fill the range: within half a millisecond of either end.
        EXPECT_LT(least, c.Least + 500us) << c.Delay << " +/- " << c.Jitter;
        EXPECT_GT(most, c.Most - 500us) << c.Delay << " +/- " << c.Jitter;
        if (c.Delay < c.Jitter) { // the share drawn below zero arrives at once
            EXPECT_GT(atZero, 200) << c.Delay << " +/- " << c.Jitter;
        }
    }
}

TEST(SimLine, FramesKeepTheirOrderPerConnectionAndDirectionUnderJitter)
{
    // Delays run from 5 to 35 ms while frames go out 1 ms apart, so a later frame on another
    // stream can arrive first.
    TLineBench bench({20, 15, 0, 200});
    struct TStream { TSimLine::TConnection Connection; TDir Direction; };
    const TStream streams[] = {{1, TDir::ToClient}, {1, TDir::FromClient}, {2, TDir::ToClient}};
    for (int i = 0; i < 300; ++i) {
        // Frame i goes on stream i % 3, which is how the check below sorts arrivals back into
        // streams.
        bench.Send(i, streams[i % 3].Connection, streams[i % 3].Direction);
        bench.Advance(1ms);
    }
    bench.DeliverAll();
    ASSERT_EQ(bench.Arrived.size(), 300u);
    for (int s = 0; s < 3; ++s) {
        std::vector<int> seen;
        for (const auto& a : bench.Arrived)
            if (a.Frame % 3 == s)
                seen.push_back(a.Frame);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "stream " << s;
    }
    EXPECT_NE(bench.Order(), Upto(300)) << "streams are independent: one overtakes another";
    // Arrivals are in time order because Advance delivers in due order and never moves the clock
    // back.
    EXPECT_TRUE(std::is_sorted(bench.Arrived.begin(), bench.Arrived.end(),
                               [](const auto& a, const auto& b) { return a.At < b.At; }));
}

TEST(SimLine, ALostFrameIsLateByTheRetransmissionTimeAndHoldsBackTheFramesBehindIt)
{
    // 10 ms each way with no jitter, 10% loss and a 200 ms retransmission, so a lost frame takes
    // 10 + 200 = 210 ms.
    TLineBench bench({10, 0, 10, 200});
    for (int i = 0; i < 400; ++i) {
        bench.Send(i);
        bench.Advance(1ms);
    }
    bench.DeliverAll();
    // On one connection and direction, loss delays frames but never reorders them.
    ASSERT_EQ(bench.Order(), Upto(400));
    const auto lost = std::find_if(bench.Arrived.begin(), bench.Arrived.end(),
                                   [](const auto& a) { return a.At - a.SentAt != 10ms; });
    ASSERT_NE(lost, bench.Arrived.end()) << "one frame in ten is lost";
    EXPECT_EQ(lost->At - lost->SentAt, 210ms);
    // Frames sent while it was retransmitted arrive no earlier than it; the next one, not lost
    // itself, arrives with it.
    for (auto a = lost + 1; a != bench.Arrived.end() && a->SentAt < lost->SentAt + 200ms; ++a)
        EXPECT_GE(a->At, lost->At) << "frame " << a->Frame;
    ASSERT_NE(lost + 1, bench.Arrived.end());
    // The next frame was sent 1 ms later and was due 11 ms after its send, but it is held until
    // the lost frame arrives, so both arrive together.
    EXPECT_EQ((lost + 1)->At, lost->At);
}

TEST(SimLine, WithNoLineSetAFramePassesWithinTheCallersCall)
{
    // With no delay, jitter or loss the settings are inactive, so Pass delivers at once and
    // nothing stays in flight.
    TLineBench bench({0, 0, 0, 500});
    bench.Send(1);
    EXPECT_EQ(bench.Order(), std::vector<int>{1});
    EXPECT_EQ(bench.Line.InFlight(), 0u);
    EXPECT_FALSE(bench.Line.NextDue());
}

TEST(SimLine, AClosedConnectionLosesWhatItHadInFlight)
{
    TLineBench bench({30, 0, 0, 200});
    bench.Send(1, 1);
    bench.Send(2, 2);
    bench.Send(3, 1, TDir::FromClient);
    // Closing connection 1 drops frame 1 and frame 3, one in each direction; frame 2 on connection
    // 2 still arrives.
    bench.Line.Close(1);
    bench.DeliverAll();
    EXPECT_EQ(bench.Order(), std::vector<int>{2});

    bench.Send(4, 3);
    // Clear drops frame 4 as well, so the arrivals are unchanged.
    bench.Line.Clear();
    bench.DeliverAll();
    EXPECT_EQ(bench.Order(), std::vector<int>{2});
}

TEST(SimLine, TheSameSeedDrawsTheSameLine)
{
    auto travel = [](std::uint64_t aSeed) {
        // Jitter and loss are both set, so the seed decides both the delay draws and the losses.
        TLineBench bench({20, 10, 5, 200}, aSeed);
        for (int i = 0; i < 100; ++i)
            bench.Send(i, TSimLine::TConnection(i));
        bench.DeliverAll();
        std::vector<nanoseconds> times;
        for (const auto& a : bench.Arrived)
            times.push_back(a.At - a.SentAt);
        return times;
    };
    EXPECT_EQ(travel(3), travel(3));
    EXPECT_NE(travel(3), travel(4));
}

// On its own timer the line delivers on the event loop, in order and never before a frame is due.
TEST(SimLine, TheTimerDeliversInOrderAndNoFrameEarly)
{
    // Without a clock or delivery mode, the line runs on its own timer and seed 1.
    TSimLine line({5, 0, 0, 200}, 1);
    const auto steady = [] { return nanoseconds(std::chrono::steady_clock::now().time_since_epoch()); };
    std::vector<std::pair<int, nanoseconds>> arrived; // frame, travel time
    for (int i = 0; i < 10; ++i) {
        line.Pass(1, TDir::ToClient, [&, i, sentAt = steady()] { arrived.push_back({i, steady() - sentAt}); });
        // Turning the event loop for about a millisecond between sends spreads the send times
        // apart.
        QTest::qWait(1);
    }
    QDeadlineTimer deadline(5000);
    while (arrived.size() < 10 && !deadline.hasExpired())
        QTest::qWait(1);
    ASSERT_EQ(arrived.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(arrived[i].first, i);
        // Travel is measured on the steady clock, from just before Pass to the callback.
        EXPECT_GE(arrived[i].second, 5ms) << "frame " << i;
    }
}

TEST(SimLine, TheBannerSaysWhatLineIsSet)
{
    struct TCase { TSimLineSettings Settings; const char* Text; };
    const TCase cases[] = {
        {{20, 5, 1, 200}, "20 ms +/- 5 ms each way, 1% loss (retransmission 200 ms)"},
        {{30, 0, 0, 200}, "30 ms each way"},
        {{0, 0, 0.5, 300}, "0 ms each way, 0.5% loss (retransmission 300 ms)"},
    };
    for (const TCase& c : cases) {
        EXPECT_TRUE(c.Settings.Active());
        EXPECT_EQ(c.Settings.Text(), c.Text);
    }
    // All-zero delay, jitter and loss make the line inactive whatever the retransmission time; the
    // 0.5% loss case above stays active with zero delay.
    EXPECT_FALSE((TSimLineSettings{0, 0, 0, 200}.Active()));
}

} // namespace
