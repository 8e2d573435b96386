// The desk against quaysim in one process, without a display: the real clock engine and
// communication module, with a recording listener in place of a clock frame, on a private loopback
// pair through the real engine library. Shared by the end-to-end tests.
#pragma once

#include "datafolder.h"
#include "recordingclock.h"
#include "simapp.h"
#include "communicationmodule.h"
#include "clockengine.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace simdesk {

const QStringList kEngineLibrary{QStringLiteral(QUAY_COMMENGINE_PATH)};
constexpr int kReconnectMs = 50;

inline bool WaitFor(const std::function<bool()>& aDone, int aMs = 10000)
{
    QDeadlineTimer deadline(aMs);
    while (!aDone() && !deadline.hasExpired())
        QTest::qWait(1);
    return aDone();
}

// The values of aCode from index aFrom on.
inline QList<QByteArray> ValuesFrom(const TRecordingClockListener& aListener, int aCode, qsizetype aFrom)
{
    QList<QByteArray> values;
    for (qsizetype i = aFrom; i < aListener.Notifications.size(); ++i)
        if (aListener.Notifications[i].Code == aCode)
            values.append(aListener.Notifications[i].Value.toByteArray());
    return values;
}

// True when aExpected occurs in order, each code with its value, somewhere from index aFrom on.
inline bool HasRun(const TRecordingClockListener& aListener, qsizetype aFrom,
            const QList<std::pair<int, QByteArray>>& aExpected)
{
    const QList<TRecordedNotify>& n = aListener.Notifications;
    for (qsizetype start = aFrom; start + aExpected.size() <= n.size(); ++start) {
        bool all = true;
        for (qsizetype k = 0; k < aExpected.size() && all; ++k)
            all = n[start + k].Code == aExpected[k].first && n[start + k].Value.toByteArray() == aExpected[k].second;
        if (all)
            return true;
    }
    return false;
}

class SimEndToEnd : public ::testing::Test
{
protected:
    // aPair picks the addresses addressBase + (10 × aPair + 1) and + 2.
    void StartSim(int aPair, const std::function<void(TSimScenario&)>& aChange = {})
    {
        serverIP = addressBase + QByteArray::number(10 * aPair + 1);
        gatewayIP = addressBase + QByteArray::number(10 * aPair + 2);
        TSimScenario scenario = *ParseSimScenario(DefaultSimScenarioText()).Scenario;
        scenario.Robots.Count = 0; // no competition: the buyer's own key decides
        if (aChange)
            aChange(scenario);
        TSimOptions options;
        options.ServerAddress = serverIP;
        options.GatewayAddress = gatewayIP;
        options.Speed = speed;
        options.Line = line;
        options.EngineCandidates = kEngineLibrary;
        // Real time plus a jump the test can make, so a timed scenario event comes when the test
        // is ready for it.
        const auto origin = std::chrono::steady_clock::now();
        sim = std::make_unique<TSimApp>(
            scenario, options, [this](const QByteArray& aRole, const QByteArray& aLine) { simLog.append(aRole + " " + aLine); },
            [this, origin] {
                return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin).count()
                       + double(jumpMs);
            });
        QString error;
        ASSERT_TRUE(sim->Start(error)) << error.toStdString();
    }

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        // The installation's auction list: entries 1 and 2 are the halls of clocks 1 and 2.
        ASSERT_TRUE(QDir().mkpath(DataFolderPath()));
        QFile auctions(DataFolderPath() + QLatin1String(DataFile::AuctionList));
        ASSERT_TRUE(auctions.open(QIODevice::WriteOnly));
        auctions.write("1=MAT=Lota de Matosinhos\r\n2=PEN=Lota de Peniche\r\n");
        auctions.close();

        comm = std::make_unique<TdmCommunication>(kEngineLibrary);
        ASSERT_TRUE(comm->Zentar().EngineLoaded()) << comm->Zentar().EngineLoadReason().toStdString();
        comm->SetCommandLine({});
        comm->SetReconnectInterval(kReconnectMs);
        MakeEngine();
    }

    // The engine reads farbid.ini as it is made: a test that writes settings makes it again.
    void MakeEngine()
    {
        TClockEngineEnvironment environment;
        environment.CommandLine = QStringList();
        environment.Pause = [](std::chrono::milliseconds) {};
        environment.StartProgram = [](const QString&, const QStringList&) { return false; };
        engine = std::make_unique<TClockEngine>(std::move(environment));
        engine->AddCommLink(comm.get());
        engine->AddListener(&listener);
    }

    void DropEngine()
    {
        if (!engine)
            return;
        engine->Logout();
        engine->RemoveListener(&listener);
        engine->RemoveCommLink(comm.get());
        engine.reset();
    }

    void TearDown() override
    {
        DropEngine();
        comm.reset();
        sim.reset();
        qputenv("XDG_DATA_HOME", oldDataHome);
    }

    void LogIn(const QByteArray& aLogin, const QByteArray& aPassword)
    {
        engine->SetServerIP(serverIP);
        engine->SetLoginID(aLogin);
        engine->Login(serverIP, aLogin, aPassword);
    }

    QList<int> States(qsizetype aFrom = 0) const
    {
        QList<int> states;
        for (const QByteArray& value : ValuesFrom(listener, NotifyCode::ConnectionState, aFrom))
            states.append(value.toInt());
        return states;
    }
    bool LoggedInAtGateway(qsizetype aFrom = 0) const
    {
        return States(aFrom).contains(ConnectionState::GatewayLoggedIn) && engine->IsLoggedIn();
    }
    QByteArray SimLog() const { return simLog.join('\n'); }

    QTemporaryDir home;
    QByteArray oldDataHome;
    // Each test binary its own range, so that ctest runs their cases side by side: 127.0.93.
    // e2e_team_test, .94. e2e_pricetruth_test, .95. e2e_sim_test, .96. e2e_autobuy_test.
    QByteArray addressBase = "127.0.95.";
    QByteArray serverIP;
    QByteArray gatewayIP;
    qint64 jumpMs = 0;
    // Set before StartSim: the scenario's speed and quaysim's emulated line.
    double speed = 10;
    TSimLineSettings line;
    QList<QByteArray> simLog;
    std::unique_ptr<TSimApp> sim;
    std::unique_ptr<TdmCommunication> comm;
    std::unique_ptr<TClockEngine> engine;
    TRecordingClockListener listener{1}; // a frame showing clock 1
};

} // namespace simdesk
