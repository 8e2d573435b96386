/*
 * Holds frames for a simulated travel time and delivers them in due order. Pass draws a travel
 * time from delay, jitter and loss. The due time is never earlier than the last one on the same
 * connection and direction, and the frame is filed in a time-ordered multimap. Arm keeps one
 * single-shot timer set to the earliest frame, and DeliverDue runs every frame that has come due.
 * Close and Clear drop frames without running them.
 */
#include "simline.h"

#include <algorithm>

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

nanoseconds SteadyNow()
{
    return std::chrono::duration_cast<nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

QByteArray TSimLineSettings::Text() const
{
    QByteArray text = QByteArray::number(DelayMs) + " ms";
    if (JitterMs > 0)
        text += " +/- " + QByteArray::number(JitterMs) + " ms";
    text += " each way";
    if (LossPercent > 0)
        text += ", " + QByteArray::number(LossPercent) + "% loss (retransmission " + QByteArray::number(RetransmitMs)
                + " ms)";
    return text;
}

TSimLine::TSimLine(TSimLineSettings aSettings, std::uint64_t aSeed, TSimLineClock aClock, TDelivery aDelivery)
    : m_Settings(aSettings), m_Clock(aClock ? std::move(aClock) : TSimLineClock(SteadyNow)), m_Delivery(aDelivery),
      m_Random(aSeed)
{
    m_Timer.setSingleShot(true);
    m_Timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_Timer, &QTimer::timeout, [this] { DeliverDue(); });
}

void TSimLine::Pass(TConnection aConnection, TDirection aDirection, std::function<void()> aDeliver)
{
    if (!m_Settings.Active()) {
        aDeliver();
        return;
    }
    const nanoseconds now = m_Clock();
    // A first frame on a connection and direction starts from the smallest time, so only its own
    // travel time counts. Example: a frame passed at 0 ms with 30 ms travel, then one at 5 ms with
    // 10 ms travel, are both due at 30 ms. The multimap keeps them in the order they were passed.
    nanoseconds& last = m_LastDue.try_emplace({aConnection, aDirection}, nanoseconds::min()).first->second;
    last = std::max(now + TravelTime(), last);
    const auto it = m_InFlight.emplace(last, TFrame{aConnection, aDirection, std::move(aDeliver)});
    // Only a frame that becomes the earliest needs the timer moved; a later frame is already
    // covered by the current wait.
    if (it == m_InFlight.begin())
        Arm(now);
}

void TSimLine::Close(TConnection aConnection)
{
    std::erase_if(m_InFlight, [&](const auto& aEntry) { return aEntry.second.Connection == aConnection; });
    std::erase_if(m_LastDue, [&](const auto& aEntry) { return aEntry.first.first == aConnection; });
}

void TSimLine::Clear()
{
    m_InFlight.clear();
    m_LastDue.clear();
    m_Timer.stop();
}

void TSimLine::DeliverDue()
{
    // One reading for the pass; a delivery may pass, close or clear frames, so take them one by one.
    const nanoseconds now = m_Clock();
    while (!m_InFlight.empty() && m_InFlight.begin()->first <= now) {
        // The callback is moved out and its entry erased before it runs, so a delivery that
        // changes the map leaves the loop on a valid begin().
        const std::function<void()> deliver = std::move(m_InFlight.begin()->second.Deliver);
        m_InFlight.erase(m_InFlight.begin());
        deliver();
    }
    Arm(now);
}

std::optional<nanoseconds> TSimLine::NextDue() const
{
    if (m_InFlight.empty())
        return std::nullopt;
    return m_InFlight.begin()->first;
}

nanoseconds TSimLine::TravelTime()
{
    nanoseconds travel = milliseconds(m_Settings.DelayMs);
    if (m_Settings.JitterMs > 0)
        travel += std::chrono::duration_cast<nanoseconds>(
            std::chrono::duration<double, std::milli>((2 * Uniform() - 1) * m_Settings.JitterMs));
    travel = std::max(travel, nanoseconds(0));
    // A lost frame needs a second draw, made after jitter, and gets the retransmission time on top
    // of its travel.
    if (m_Settings.LossPercent > 0 && Uniform() * 100 < m_Settings.LossPercent)
        travel += milliseconds(m_Settings.RetransmitMs);
    return travel;
}

double TSimLine::Uniform()
{
    // The top 53 bits, scaled by 2^-53, fill a double's mantissa exactly and give a value in [0,
    // 1).
    return double(m_Random() >> 11) * 0x1.0p-53;
}

void TSimLine::Arm(nanoseconds aNow)
{
    // In Manual mode only the caller runs DeliverDue, so no timer is started.
    if (m_Delivery != TDelivery::Timer)
        return;
    if (m_InFlight.empty()) {
        m_Timer.stop();
        return;
    }
    // Whole milliseconds rounded up: the timer never fires before the frame is due.
    const nanoseconds wait = std::max(m_InFlight.begin()->first - aNow, nanoseconds(0));
    // Rounding up means a wait of 1.2 ms becomes 2 ms.
    m_Timer.start(int(std::chrono::ceil<milliseconds>(wait).count()));
}
