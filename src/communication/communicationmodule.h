// The communication module: the glue between the buyer protocol and the clock engine. It owns
// the buyer message component and three parts with one job each: the login sequence (the
// two-stage login, server first and then the clock gateway the server names, its time-out, the
// logout and the automatic reconnect), the line watch (heartbeats, silence, line quality) and the
// clock message mapper (clock, lot, buy and data messages onto the engine's operations, and the
// engine's requests back onto messages). The module wires the component's events to them and
// keeps the one interface the engine, the windows and the tests use. Everything runs on the
// owner's thread, one call at a time.
#pragma once

#include "attachedengine.h"
#include "checkalivesystem.h"
#include "clockcommon.h"
#include "clockmessagemapper.h"
#include "communicationlog.h"
#include "linewatch.h"
#include "linkstate.h"
#include "loginsequence.h"
#include "profilefile.h"
#include "windowtimer.h"
#include "zentardefbuyer.h"
#include "zentarfilelog.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TdmCommunication : public QObject, public ICommLink
{
    Q_OBJECT

public:
    // The buyer program's application type in "li" and "lo".
    static constexpr int kApplicatieType = TLoginSequence::kApplicatieType;
    // Check IDs are kept for clock numbers 0..21; a start for any other clock is ignored.
    static constexpr int kCheckIDSlots = TClockMessageMapper::kCheckIDSlots;
    // What tmrLogin's Tag says is awaited.
    static constexpr int kAwaitNone = TLoginSequence::kAwaitNone;
    static constexpr int kAwaitServer = TLoginSequence::kAwaitServer;
    static constexpr int kAwaitGateway = TLoginSequence::kAwaitGateway;
    static constexpr int kDefaultReconnectInterval = TLoginSequence::kDefaultReconnectInterval; // ms
    // ms, until the first login sets it
    static constexpr int kDefaultLoginInterval = TLoginSequence::kDefaultLoginInterval;
    // A logged-in line whose heartbeats get no answer for this long counts as lost.
    static constexpr int kDefaultSilenceLimit = TLineWatch::kDefaultSilenceLimit; // ms

    // Loads the communication engine from the program's default places, and reads the line
    // settings from the settings file in the data folder.
    explicit TdmCommunication(QObject* aParent = nullptr);
    // Loads it from the first usable of aEngineCandidates (full paths).
    explicit TdmCommunication(const QStringList& aEngineCandidates, QObject* aParent = nullptr);
    // Uses an engine made elsewhere (not owned; it must outlive the module).
    explicit TdmCommunication(TOrvoCommEngine& aEngine, QObject* aParent = nullptr);
    ~TdmCommunication() override;

    // --- ICommLink ---------------------------------------------------------------------------
    void AttachEngine(TCallbackInterfaceObject* aEngine) override;
    void DetachEngine() override;
    void Initialise(const QByteArray& aNetworkID, const QByteArray& aNetworkInterface,
                    int aApplicationVersion) override;
    void CloseConnections() override;
    void Login(const QByteArray& aServerID, const QByteArray& aServerIP, const QByteArray& aPassword,
               bool aInternetBuyer, int aRetrySeconds) override;
    void Logout(bool aKeepDisconnected) override;
    void SelectClock(int aClockNr) override;
    void SendBuyIntention(const QByteArray& aSubNr, int aPrice, int aBuyRound, int aBuyPosition,
                          int aBuyTimeMs, int aAmount, int aLotNumber) override;
    void SendFloorReached() override;
    std::chrono::nanoseconds GatewayRoundTrip() const override { return mLineWatch.GatewayRoundTrip(); }
    void SendAmount(int aClockNr, int aLotNumber, const QByteArray& aSubNr, int aAmount,
                    const QByteArray& aLoginID) override;

    // --- components --------------------------------------------------------------------------
    TZentarDEFBuyer& Zentar() { return *mZentar; }
    TOrvo_CheckAliveClient_V300& CheckAliveMarr() { return mLineWatch.ServerClient(); }
    TOrvo_CheckAliveClient_V300& CheckAliveGateway() { return mLineWatch.GatewayClient(); }
    const TWindowTimer& tmrLogin() const { return mLogin.LoginTimerState(); }
    const TWindowTimer& tmrReconnect() const { return mLogin.ReconnectTimerState(); }
    const TWindowTimer& tmrServerSilence() const { return mLineWatch.ServerSilenceTimer(); }
    const TWindowTimer& tmrGatewaySilence() const { return mLineWatch.GatewaySilenceTimer(); }

    // --- settings ----------------------------------------------------------------------------
    // Length in ms of one second of the login time-out (RetrySeconds of Login); tests shorten it.
    int LoginSecondMs() const { return mLogin.LoginSecondMs(); }
    void SetLoginSecondMs(int aMilliseconds) { mLogin.SetLoginSecondMs(aMilliseconds); }
    // Interval of tmrReconnect in ms.
    int ReconnectInterval() const { return mLogin.ReconnectInterval(); }
    void SetReconnectInterval(int aMilliseconds) { mLogin.SetReconnectInterval(aMilliseconds); }
    // How long a logged-in line may go without a heartbeat answer before it counts as lost, in ms.
    int SilenceLimit() const { return mLineWatch.SilenceLimit(); }
    void SetSilenceLimit(int aMilliseconds);
    // Length in ms of one second of the heartbeat intervals of both lines; tests shorten it.
    void SetHeartbeatSecondMs(int aMilliseconds);
    // Section "LINE", key "SILENCELIMIT": the silence limit in ms. A missing key, a value that
    // is not a number, or one of 0 or less keeps the current limit.
    void ReadLineSettings(const TProfileFile& aProfile);
    // The program's parameters without its own path, where Initialise looks for the logging
    // switch. Unset: the application's.
    void SetCommandLine(const QStringList& aParameters) { mCommandLine = aParameters; }
    // Where the protocol log of the logging switch goes. Empty: OrvoProtocolLogFolder().
    void SetProtocolLogFolder(const QString& aFolder) { mProtocolLogFolder = aFolder; }
    // The most bytes a day's protocol log file may grow to; 0: no limit.
    void SetProtocolLogDailyLimit(qint64 aBytes) { mProtocolLogDailyLimit = aBytes; }

    // --- state, for the main window, diagnostics and tests ------------------------------------
    TCallbackInterfaceObject* Engine() const { return mEngine.Get(); }
    QByteArray OwnNetworkID() const { return mLogin.OwnNetworkID(); }
    QByteArray ServerID() const { return mLink.ServerID; }
    QByteArray ServerIP() const { return mLink.ServerIP; }
    int ServerPort() const { return mLink.ServerPort; }
    QByteArray LastServerIP() const { return mLink.LastServerIP; }
    QByteArray GatewayID() const { return mLink.GatewayID; }
    QByteArray GatewayIP() const { return mLink.GatewayIP; }
    int GatewayPort() const { return mLink.GatewayPort; }
    bool InternetMode() const { return mLink.InternetMode; }
    bool UseLocalAddress() const { return mLogin.UseLocalAddress(); }
    int LoginTimeout() const { return mLogin.LoginTimeout(); }
    int CurrentClock() const { return mLink.CurrentClock; }
    // Empty for a clock number outside 0..21.
    QByteArray CheckID(int aClockNr) const { return mMapper.CheckID(aClockNr); }
    QByteArray LastStartCheckID() const { return mMapper.LastStartCheckID(); }
    bool KeepDisconnected() const { return mLogin.KeepDisconnected(); }
    // The line quality last given to the engine: the worse of the two lines that run heartbeats,
    // 0 while neither has been measured.
    int CurrentLineQuality() const { return mLineWatch.CurrentLineQuality(); }
    const std::shared_ptr<TZentarFileLog>& ProtocolLog() const { return mProtocolLog; }

    // --- timer handlers, public so that tests can run them without waiting --------------------
    void tmrLoginTimer();
    void tmrReconnectTimer();
    void tmrServerSilenceTimer();
    void tmrGatewaySilenceTimer();

private:
    TdmCommunication(std::unique_ptr<TZentarDEFBuyer> aZentar, QObject* aParent);
    void Construct();
    void AssignEvents();
    bool LoggingSwitchGiven() const;
    void CreateProtocolLog();

    // Declared first: the parts and timers that call into it go before it.
    std::unique_ptr<TZentarDEFBuyer> mZentar;
    TAttachedEngine mEngine;
    TLinkState mLink;
    TLineWatch mLineWatch;
    TLoginSequence mLogin;
    TClockMessageMapper mMapper;

    std::shared_ptr<TZentarFileLog> mProtocolLog;
    std::optional<QStringList> mCommandLine;
    QString mProtocolLogFolder;
    qint64 mProtocolLogDailyLimit = TZentarFileLog::kDefaultDailyLimit;
};
