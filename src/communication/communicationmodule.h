// The communication module: the glue between the buyer protocol and the clock engine. It owns
// the buyer message component, the two heartbeat clients and the login and reconnect timers;
// it runs the two-stage login (server first, then the clock gateway the server names), the
// login time-out, the automatic reconnect and the line-quality reporting, and it maps every
// clock, lot, buy and data message onto the engine's operations and the engine's requests back
// onto messages. Everything runs on the owner's thread, one call at a time.
#pragma once

#include "checkalivesystem.h"
#include "zentardefbuyer.h"
#include "clockcommon.h"
#include "zentarfilelog.h"
#include "windowtimer.h"
#include "profilefile.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcCommunication)

class TdmCommunication : public QObject, public ICommLink
{
    Q_OBJECT

public:
    // The buyer program's application type in "li" and "lo".
    static constexpr int kApplicatieType = 2;
    // Check IDs are kept for clock numbers 0..21; a start for any other clock is ignored.
    static constexpr int kCheckIDSlots = 22;
    // What tmrLogin's Tag says is awaited.
    static constexpr int kAwaitNone = 0;
    static constexpr int kAwaitServer = 1;
    static constexpr int kAwaitGateway = 2;
    static constexpr int kDefaultReconnectInterval = 6000; // ms
    static constexpr int kDefaultLoginInterval = 3000;     // ms, until the first login sets it
    // A logged-in line whose heartbeats get no answer for this long counts as lost.
    static constexpr int kDefaultSilenceLimit = 20000;     // ms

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
    void SendAmount(int aClockNr, int aLotNumber, const QByteArray& aSubNr, int aAmount,
                    const QByteArray& aLoginID) override;

    // --- components --------------------------------------------------------------------------
    TZentarDEFBuyer& Zentar() { return *mZentar; }
    TOrvo_CheckAliveClient_V300& CheckAliveMarr() { return *mCheckAliveMarr; }
    TOrvo_CheckAliveClient_V300& CheckAliveGateway() { return *mCheckAliveGateway; }
    const TWindowTimer& tmrLogin() const { return mTmrLogin; }
    const TWindowTimer& tmrReconnect() const { return mTmrReconnect; }
    const TWindowTimer& tmrServerSilence() const { return mTmrServerSilence; }
    const TWindowTimer& tmrGatewaySilence() const { return mTmrGatewaySilence; }

    // --- settings ----------------------------------------------------------------------------
    // Length in ms of one second of the login time-out (RetrySeconds of Login); tests shorten it.
    int LoginSecondMs() const { return mLoginSecondMs; }
    void SetLoginSecondMs(int aMilliseconds) { mLoginSecondMs = aMilliseconds; }
    // Interval of tmrReconnect in ms.
    int ReconnectInterval() const { return mTmrReconnect.Interval(); }
    void SetReconnectInterval(int aMilliseconds) { mTmrReconnect.SetInterval(aMilliseconds); }
    // How long a logged-in line may go without a heartbeat answer before it counts as lost, in ms.
    int SilenceLimit() const { return mTmrServerSilence.Interval(); }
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
    TCallbackInterfaceObject* Engine() const { return mEngine; }
    QByteArray OwnNetworkID() const { return mOwnNetworkID; }
    QByteArray ServerID() const { return mServerID; }
    QByteArray ServerIP() const { return mServerIP; }
    int ServerPort() const { return mServerPort; }
    QByteArray LastServerIP() const { return mLastServerIP; }
    QByteArray GatewayID() const { return mGatewayID; }
    QByteArray GatewayIP() const { return mGatewayIP; }
    int GatewayPort() const { return mGatewayPort; }
    bool InternetMode() const { return mInternetMode; }
    bool UseLocalAddress() const { return mUseLocalAddress; }
    int LoginTimeout() const { return mLoginTimeout; }
    int CurrentClock() const { return mCurrentClock; }
    // Empty for a clock number outside 0..21.
    QByteArray CheckID(int aClockNr) const;
    QByteArray LastStartCheckID() const { return mLastStartCheckID; }
    bool KeepDisconnected() const { return mKeepDisconnected; }
    // The line quality last given to the engine: the worse of the two lines that run heartbeats,
    // 0 while neither has been measured.
    int CurrentLineQuality() const;
    const std::shared_ptr<TZentarFileLog>& ProtocolLog() const { return mProtocolLog; }

    // --- timer handlers, public so that tests can run them without waiting --------------------
    void tmrLoginTimer();
    void tmrReconnectTimer();
    void tmrServerSilenceTimer();
    void tmrGatewaySilenceTimer();

private:
    void Construct();
    void AssignEvents();

    // --- connection handling ---
    void ZentarConnected(const QByteArray& aNetworkID, int aSourcePort);
    void ZentarSocketDisconnected(const QByteArray& aNetworkID, const QByteArray& aSourceAddress,
                                  int aSourcePort);
    void ZentarLoginResponse(const QByteArray& aSenderID, const ZentarDEF::TLoginResponse& aMessage);
    void ZentarGatewayInformation(const QByteArray& aSenderID, const ZentarDEF::TGatewayInformation& aMessage);
    void ZentarRoundTripAnswer(const QByteArray& aSenderID, const ZentarDEF::TRoundTripAnswer& aMessage);
    void ZentarClockSettings(const QByteArray& aSenderID, const ZentarDEF::TClockSettings& aMessage);
    void CheckAliveMarrSendCheckAlive(int aRequestID, int aLastTime, int aAverageTime, int aLastStatus,
                                      int aAverageStatus);
    void CheckAliveGatewaySendCheckAlive(int aRequestID, int aLastTime, int aAverageTime, int aLastStatus,
                                         int aAverageStatus);
    void CheckAliveMarrNewAverageTime();
    void CheckAliveGatewayNewAverageTime();
    // Heartbeats and the silence watch of one line start at its login and stop when it ends.
    void WatchServerLine(bool aActive);
    void WatchGatewayLine(bool aActive);
    // A request of an active line went unanswered in time: the engine sees an unusable line.
    void HeartbeatMissed(const TOrvo_CheckAliveClient_V300& aClient, int& aQuality);
    void ReportLineQuality();

    // --- clock traffic ---
    void ZentarClockInfo(const QByteArray& aSenderID, const ZentarDEF::TClockInfo& aMessage);
    void ZentarClockStatus(const QByteArray& aSenderID, const ZentarDEF::TClockStatus& aMessage);
    void ZentarSubnumbers(const QByteArray& aSenderID, const ZentarDEF::TSubnumbers& aMessage);
    void ZentarClockBuyerData(const QByteArray& aSenderID, const ZentarDEF::TClockBuyerData& aMessage);
    void ZentarClockStart(const QByteArray& aSenderID, const ZentarDEF::TClockStart& aMessage);
    void ZentarClockStop(const QByteArray& aSenderID, const ZentarDEF::TClockStop& aMessage);
    void ZentarBuyerAgreement(const QByteArray& aSenderID, const ZentarDEF::TBuyerAgreement& aMessage);
    void ZentarBuyIntention(const QByteArray& aSenderID, const ZentarDEF::TBuyIntention& aMessage);
    void ZentarDataMessage(const QByteArray& aSenderID, const ZentarDEF::TDataMessage& aMessage);
    void ZentarFennDataMessage(const QByteArray& aSenderID, const ZentarDEF::TFennDataMessage& aMessage);
    void ZentarOmhoogDraaiDataMessage(const QByteArray& aSenderID,
                                      const ZentarDEF::TOmhoogDraaiDataMessage& aMessage);

    // --- steps ---
    void ReportState(int aState, const QVariant& aInfo);
    void StartLoginTimer(int aStage);
    void StopLoginTimer();
    void StartReconnect();
    // The clock and data messages count only from the two peers of the current login.
    bool FromLoginPeer(const QByteArray& aSenderID, const char* aTrigger) const;
    bool IsServer(const QByteArray& aSenderID) const { return !aSenderID.isEmpty() && aSenderID == mServerID; }
    bool IsGateway(const QByteArray& aSenderID) const { return !aSenderID.isEmpty() && aSenderID == mGatewayID; }
    void StartClock(int aClockNr, int aSpeed, const QByteArray& aCheckID, bool aIsLastStart);
    void StopAndReport(int aClockNr, int aBuyerNr, int aPrice, const QByteArray& aBuyerType);
    bool LoggingSwitchGiven() const;
    void CreateProtocolLog();

    // Declared first: the heartbeat clients and timers that call into it go before it.
    std::unique_ptr<TZentarDEFBuyer> mZentar;
    std::unique_ptr<TOrvo_CheckAliveClient_V300> mCheckAliveMarr;
    std::unique_ptr<TOrvo_CheckAliveClient_V300> mCheckAliveGateway;
    TWindowTimer mTmrLogin;
    TWindowTimer mTmrReconnect;
    TWindowTimer mTmrServerSilence;
    TWindowTimer mTmrGatewaySilence;

    TCallbackInterfaceObject* mEngine = nullptr; // not owned
    QByteArray mOwnNetworkID;
    QByteArray mServerID;
    QByteArray mServerIP;
    int mServerPort = 0;
    QByteArray mPassword;
    bool mInternetMode = false;
    bool mUseLocalAddress = false;
    int mLoginTimeout = 0; // seconds
    QByteArray mLastServerIP;
    QByteArray mGatewayID;
    QByteArray mGatewayIP;
    int mGatewayPort = 0;
    int mCurrentClock = 0;
    QByteArray mLastStartCheckID;
    std::array<QByteArray, kCheckIDSlots> mCheckIDs;
    bool mKeepDisconnected = false;
    // Each line's quality class as last measured (0: not yet); the heartbeat client clears its
    // own statistics at a miss, so the module keeps what it reported.
    int mServerQuality = 0;
    int mGatewayQuality = 0;
    // The login of the peer's current connection went out: the peer's handshake confirmation
    // reports the same connection once more and must not log in a second time.
    bool mServerLoginSent = false;
    bool mGatewayLoginSent = false;
    std::shared_ptr<TZentarFileLog> mProtocolLog;

    int mLoginSecondMs = 1000;
    std::optional<QStringList> mCommandLine;
    QString mProtocolLogFolder;
    qint64 mProtocolLogDailyLimit = TZentarFileLog::kDefaultDailyLimit;
};
