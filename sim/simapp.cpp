/*
 * Owns one simulated auction: it builds a server peer and a gateway peer, each with its own
 * simulated line drawn from the run's seed, and links the server and gateway through callbacks so
 * each can ask the other about logins and clock activity. Start listens on both addresses and
 * fixes the moment that is scenario time 0; a 5 ms precise timer then calls Tick, which fires the
 * scenario events that are due and moves the gateway's clocks on to the present scenario time.
 * Start must come before Tick does anything, and the gateway's Now reads -1 outside a run. Summary
 * totals the sales per clock and per buyer.
 */
#include "simapp.h"

#include "orvoengineloader.h"

#include <QMap>

#include <algorithm>
#include <chrono>

namespace {

// From the first reading on, so that a double keeps nanoseconds however long the machine has run.
double SteadyMs()
{
    // Fixed at the first call, so every reading is relative to that moment and stays small.
    static const auto origin = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin).count();
}

} // namespace

// Without a clock of its own the app reads steady real time in milliseconds; tests pass one to
// control time.
TSimApp::TSimApp(TSimScenario aScenario, TSimOptions aOptions, TSimLogSink aLog, TSimRealClock aClock,
                 QObject* aParent)
    : QObject(aParent), m_Scenario(std::move(aScenario)), m_Options(std::move(aOptions)), m_Log(std::move(aLog)),
      m_Clock(aClock ? std::move(aClock) : TSimRealClock(SteadyMs))
{
    // A speed of zero or below becomes 1, so scenario time always moves forward.
    if (m_Options.Speed <= 0)
        m_Options.Speed = 1.0;
    // Tick fires events in list order and stops at the first one not yet due, so they must be
    // sorted; stable_sort keeps events with the same AtMs in scenario order.
    std::stable_sort(m_Scenario.Events.begin(), m_Scenario.Events.end(),
                     [](const TSimEvent& a, const TSimEvent& b) { return a.AtMs < b.AtMs; });
    const QStringList engines =
        m_Options.EngineCandidates.isEmpty() ? TOrvoEngineLoader::DefaultCandidates() : m_Options.EngineCandidates;
    m_ServerPeer = std::make_unique<TSimPeer>("server", TSimServer::kNetworkID, engines, m_Log);
    m_GatewayPeer = std::make_unique<TSimPeer>("gateway", m_Scenario.GatewayID, engines, m_Log);
    // Each peer draws its own line from the run's seed.
    m_ServerPeer->SetLine(m_Options.Line, std::uint64_t(m_Options.Seed) * 2);
    // Seeds 2·seed and 2·seed+1 keep both lines different and tied to the run seed: seed 1 gives 2
    // and 3.
    m_GatewayPeer->SetLine(m_Options.Line, std::uint64_t(m_Options.Seed) * 2 + 1);
    m_Server = std::make_unique<TSimServer>(m_Scenario, *m_ServerPeer);
    m_Gateway = std::make_unique<TSimGateway>(
        m_Scenario, *m_GatewayPeer, TSimGatewaySettings{m_Options.Seed, m_Options.Speed, !m_Options.Once});
    // The scenario's own gateway addresses win; --gateway-address fills in whichever it leaves
    // empty.
    m_Server->SetGatewayAddresses(
        m_Scenario.GatewayLocalIP.isEmpty() ? m_Options.GatewayAddress : m_Scenario.GatewayLocalIP,
        m_Scenario.GatewayPublicIP.isEmpty() ? m_Options.GatewayAddress : m_Scenario.GatewayPublicIP);
    m_Server->IsClockActive = [this](int aClock) {
        const TSimClock* clock = m_Gateway->Clock(aClock);
        return clock && clock->Active();
    };
    m_Gateway->IsLoggedInAtServer = [this](const QByteArray& aLogin) { return m_Server->IsLoggedIn(aLogin); };
    m_Gateway->OnClockActivity = [this](int aClock, bool aActive) { m_Server->ClockActivityChanged(aClock, aActive); };
    // -1 tells the gateway there is no scenario time, before Start and after Stop.
    m_Gateway->Now = [this] { return m_Running ? ScenarioNow() : TSimTime(-1); };
    m_Timer.setTimerType(Qt::PreciseTimer);
    m_Timer.setInterval(kTickIntervalMs);
    connect(&m_Timer, &QTimer::timeout, this, &TSimApp::Tick);
}

TSimApp::~TSimApp()
{
    Stop();
}

bool TSimApp::Start(QString& aError)
{
    if (!m_ServerPeer->Start(m_Options.ServerAddress, m_Options.ServerPort, aError))
        return false;
    // If the gateway cannot listen the server peer is stopped again, so a failed Start leaves
    // nothing listening.
    if (!m_GatewayPeer->Start(m_Options.GatewayAddress, m_Options.GatewayPort, aError)) {
        m_ServerPeer->Stop();
        return false;
    }
    // The origin is read after both peers listen; the immediate Tick handles events and clocks due
    // at time 0 without waiting for the first timer.
    m_StartedAt = m_Clock();
    m_Running = true;
    m_Timer.start();
    Tick();
    return true;
}

void TSimApp::Stop()
{
    m_Timer.stop();
    // After this Tick does nothing and the gateway's Now gives -1.
    m_Running = false;
    m_GatewayPeer->Stop();
    m_ServerPeer->Stop();
}

TSimTime TSimApp::ScenarioNow() const
{
    // E.g. 1500 real ms after Start at speed 2 gives 3000 scenario ms.
    return (m_Clock() - m_StartedAt) * m_Options.Speed;
}

void TSimApp::Tick()
{
    if (!m_Running)
        return;
    const TSimTime now = ScenarioNow();
    // m_NextEvent only moves forward, so each event fires exactly once, even when several are due
    // in one tick.
    while (m_NextEvent < m_Scenario.Events.size() && m_Scenario.Events[m_NextEvent].AtMs <= now) {
        const TSimEvent& event = m_Scenario.Events[m_NextEvent++];
        if (event.Action == TSimEvent::TAction::PutLot) {
            m_Gateway->PutLot(event.ClockNr, event.Lot);
            continue;
        }
        // Role both drops the connections of both peers; Gateway drops only the gateway's, Server
        // only the server's.
        if (event.Role != TSimEvent::TRole::Server)
            m_GatewayPeer->DropConnections();
        if (event.Role != TSimEvent::TRole::Gateway)
            m_ServerPeer->DropConnections();
    }
    m_Gateway->Tick(now);
    // Only with Once: the timer stops and Finished is emitted once, after the tick in which the
    // last clock finished.
    if (m_Options.Once && m_Gateway->AllFinished()) {
        m_Running = false;
        m_Timer.stop();
        emit Finished();
    }
}

QByteArray TSimApp::Summary() const
{
    QByteArray text;
    // Hundredths of price per kilogram times weight in tenths of a kilogram, divided by 10: price
    // 250 and 40 (4.0 kg) give 1000, printed as 10.00.
    QMap<QByteArray, QPair<int, qint64>> byBuyer; // boxes, value in hundredths
    for (const auto& clock : m_Gateway->Clocks()) {
        qint64 boxes = 0;
        for (const TSimSale& sale : clock->Sales()) {
            boxes += sale.Boxes;
            auto& total = byBuyer[sale.Login];
            total.first += sale.Boxes;
            total.second += qint64(sale.Price) * sale.TotalWeight / 10;
        }
        text += "clock " + QByteArray::number(clock->Number()) + ": " + QByteArray::number(clock->Sales().size())
                + " sale(s), " + QByteArray::number(boxes) + " box(es), " + QByteArray::number(clock->UnsoldLots().size())
                + " lot(s) unsold\n";
    }
    for (auto it = byBuyer.cbegin(); it != byBuyer.cend(); ++it)
        text += "  " + it.key() + ": " + QByteArray::number(it.value().first) + " box(es) for "
                + QByteArray::number(it.value().second / 100.0, 'f', 2) + "\n";
    // The buy tally's lines follow the per-clock and per-buyer lines.
    return text + m_Gateway->BuyTally().Text();
}
