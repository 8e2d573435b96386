// The line between a simulated peer and its clients. The machines quaysim runs on have no kernel
// line emulation, so the peer holds every message it sends and receives for a line's travel time:
// a one-way delay with uniform jitter, and now and then a "lost" frame that arrives one
// retransmission time late. Frames keep their order per connection and direction as TCP keeps
// it, so a late frame holds back the frames behind it. With no line set a frame passes at once,
// in the caller's own call.
#pragma once

#include <QByteArray>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <utility>

struct TSimLineSettings
{
    int DelayMs = 0;         // one way
    int JitterMs = 0;        // each frame's delay is uniform in [delay - jitter, delay + jitter], never below 0
    double LossPercent = 0;  // share of frames that arrive one retransmission time late
    int RetransmitMs = 200;

    bool Active() const { return DelayMs > 0 || JitterMs > 0 || LossPercent > 0; }
    // For the start-up banner: "20 ms +/- 5 ms each way, 1% loss (retransmission 200 ms)".
    QByteArray Text() const;
};

// The monotonic time the line reads; tests pass their own.
using TSimLineClock = std::function<std::chrono::nanoseconds()>;

class TSimLine
{
public:
    enum class TDirection { ToClient, FromClient };
    // Timer: the line delivers by itself on the event loop. Manual: only DeliverDue delivers.
    enum class TDelivery { Timer, Manual };
    // A peer's number for one TCP connection; a reconnect gets a new one.
    using TConnection = std::uint64_t;

    TSimLine(TSimLineSettings aSettings, std::uint64_t aSeed, TSimLineClock aClock = {},
             TDelivery aDelivery = TDelivery::Timer);

    const TSimLineSettings& Settings() const { return m_Settings; }
    // Sends one frame over the line: aDeliver runs when it arrives. With no line set it runs now.
    void Pass(TConnection aConnection, TDirection aDirection, std::function<void()> aDeliver);
    // The connection has closed: what it had in flight is lost, as a closed socket loses it.
    void Close(TConnection aConnection);
    // Loses everything in flight.
    void Clear();
    // Delivers every frame due by now, earliest first. The timer calls it.
    void DeliverDue();

    std::size_t InFlight() const { return m_InFlight.size(); }
    std::optional<std::chrono::nanoseconds> NextDue() const;

private:
    struct TFrame
    {
        TConnection Connection;
        TDirection Direction;
        std::function<void()> Deliver;
    };

    std::chrono::nanoseconds TravelTime();
    double Uniform(); // in [0, 1)
    void Arm(std::chrono::nanoseconds aNow);

    TSimLineSettings m_Settings;
    TSimLineClock m_Clock;
    TDelivery m_Delivery;
    std::mt19937_64 m_Random;
    // Due time -> frame; frames with the same due time stay in the order they were passed.
    std::multimap<std::chrono::nanoseconds, TFrame> m_InFlight;
    // The due time of the last frame per connection and direction: no frame may arrive before it.
    std::map<std::pair<TConnection, TDirection>, std::chrono::nanoseconds> m_LastDue;
    QTimer m_Timer;
};
