// One simulated auction as a whole: the server and the gateway on their loopback addresses, the
// scenario's clocks driven by real time scaled by the speed factor, its timed events, and the
// summary of what was sold. The program and in-process tests both run it.
#pragma once

#include "simgateway.h"
#include "simpeer.h"
#include "simscenario.h"
#include "simserver.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

struct TSimOptions
{
    QByteArray ServerAddress = "127.0.0.1";
    int ServerPort = 8003;
    QByteArray GatewayAddress = "127.0.0.2";
    int GatewayPort = 8003;
    std::uint32_t Seed = 1;
    double Speed = 1.0;
    bool Once = false;              // play every lot once, then finish
    TSimLineSettings Line;          // the line on every client connection of both peers
    QStringList EngineCandidates;   // empty: the engine library's usual places
};

// Real milliseconds from any fixed origin, finer than whole ones; tests pass their own.
using TSimRealClock = std::function<double()>;

class TSimApp : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickIntervalMs = 5;

    TSimApp(TSimScenario aScenario, TSimOptions aOptions, TSimLogSink aLog, TSimRealClock aClock = {},
            QObject* aParent = nullptr);
    ~TSimApp() override;

    // Listens on both addresses and starts the clocks; false with a reason when either cannot listen.
    bool Start(QString& aError);
    void Stop();
    // One step at the present time (the tick timer calls it).
    void Tick();
    // Scenario milliseconds since the start: real time times the speed factor.
    TSimTime ScenarioNow() const;

    const TSimScenario& Scenario() const { return m_Scenario; }
    const TSimOptions& Options() const { return m_Options; }
    TSimGateway& Gateway() { return *m_Gateway; }
    TSimServer& Server() { return *m_Server; }
    TSimPeer& ServerPeer() { return *m_ServerPeer; }
    TSimPeer& GatewayPeer() { return *m_GatewayPeer; }
    // What was sold to whom, what stayed unsold.
    QByteArray Summary() const;

signals:
    // With Options().Once: every clock has offered all its lots.
    void Finished();

private:
    TSimScenario m_Scenario;
    TSimOptions m_Options;
    TSimLogSink m_Log;
    TSimRealClock m_Clock;
    double m_StartedAt = 0;
    qsizetype m_NextEvent = 0;
    bool m_Running = false;
    std::unique_ptr<TSimPeer> m_ServerPeer;
    std::unique_ptr<TSimPeer> m_GatewayPeer;
    std::unique_ptr<TSimServer> m_Server;
    std::unique_ptr<TSimGateway> m_Gateway;
    QTimer m_Timer;
};
