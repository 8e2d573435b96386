#include "communicationmodule.h"

#include "orvoutil.h"
#include "clockmessagetext.h"
#include "datafolder.h"

#include <QCoreApplication>

#include <algorithm>

Q_LOGGING_CATEGORY(lcCommunication, "quay.communication")

namespace {

// A refused server login with one of these results is final: no reconnect.
bool IsFinalRefusal(int aResult)
{
    return aResult == int(TLoginResult::InvalidCluster) || aResult == int(TLoginResult::InvalidPassword)
           || aResult == int(TLoginResult::AlreadyLoggedIn);
}

bool HasCheckIDSlot(int aClockNr)
{
    return aClockNr >= 0 && aClockNr < TdmCommunication::kCheckIDSlots;
}

} // namespace

// --- creation ------------------------------------------------------------------------------

TdmCommunication::TdmCommunication(QObject* aParent)
    : QObject(aParent), mZentar(std::make_unique<TZentarDEFBuyer>()),
      mTmrLogin(this, "tmrLogin", kDefaultLoginInterval, [this] { tmrLoginTimer(); }),
      mTmrReconnect(this, "tmrReconnect", kDefaultReconnectInterval, [this] { tmrReconnectTimer(); }),
      mTmrServerSilence(this, "tmrServerSilence", kDefaultSilenceLimit, [this] { tmrServerSilenceTimer(); }),
      mTmrGatewaySilence(this, "tmrGatewaySilence", kDefaultSilenceLimit, [this] { tmrGatewaySilenceTimer(); })
{
    Construct();
    ReadLineSettings(TProfileFile(DataFolderPath() + QLatin1String(DataFile::Settings)));
}

TdmCommunication::TdmCommunication(const QStringList& aEngineCandidates, QObject* aParent)
    : QObject(aParent), mZentar(std::make_unique<TZentarDEFBuyer>(aEngineCandidates)),
      mTmrLogin(this, "tmrLogin", kDefaultLoginInterval, [this] { tmrLoginTimer(); }),
      mTmrReconnect(this, "tmrReconnect", kDefaultReconnectInterval, [this] { tmrReconnectTimer(); }),
      mTmrServerSilence(this, "tmrServerSilence", kDefaultSilenceLimit, [this] { tmrServerSilenceTimer(); }),
      mTmrGatewaySilence(this, "tmrGatewaySilence", kDefaultSilenceLimit, [this] { tmrGatewaySilenceTimer(); })
{
    Construct();
}

TdmCommunication::TdmCommunication(TOrvoCommEngine& aEngine, QObject* aParent)
    : QObject(aParent), mZentar(std::make_unique<TZentarDEFBuyer>(aEngine)),
      mTmrLogin(this, "tmrLogin", kDefaultLoginInterval, [this] { tmrLoginTimer(); }),
      mTmrReconnect(this, "tmrReconnect", kDefaultReconnectInterval, [this] { tmrReconnectTimer(); }),
      mTmrServerSilence(this, "tmrServerSilence", kDefaultSilenceLimit, [this] { tmrServerSilenceTimer(); }),
      mTmrGatewaySilence(this, "tmrGatewaySilence", kDefaultSilenceLimit, [this] { tmrGatewaySilenceTimer(); })
{
    Construct();
}

TdmCommunication::~TdmCommunication()
{
    // The component may still report while it closes; nothing of this module may hear it.
    mCheckAliveMarr->SetActive(false);
    mCheckAliveGateway->SetActive(false);
    mZentar.reset();
}

void TdmCommunication::Construct()
{
    mZentar->SetMessageDelimiter(';');
    mZentar->SetUseMessageDelimiterDLE(false);
    mZentar->SetApplicationVersion(TZentarDEFBuyer::kDefaultApplicationVersion);
    mZentar->SetUseUserLevelLog(false);

    for (auto* client : {&mCheckAliveMarr, &mCheckAliveGateway}) {
        *client = std::make_unique<TOrvo_CheckAliveClient_V300>();
        TOrvo_CheckAliveClient_V300& c = **client;
        c.SetActive(false);
        c.SetCheckAliveInterval(5);
        c.SetCheckAliveIntervalBadQuality(0);
        c.SetBadQualityTime(500);
        c.SetGoodQualityTime(50);
        c.SetAverageQualityTime(150);
        c.SetMaximumMissed(1);
    }
    AssignEvents();
}

void TdmCommunication::AssignEvents()
{
    TZentarDEFBuyer& z = *mZentar;
    z.OnConnected = [this](int, int, const QByteArray& aNetworkID, const QByteArray&, int aPort) {
        ZentarConnected(aNetworkID, aPort);
    };
    z.OnSocketDisconnected = [this](int, int, const QByteArray& aNetworkID, const QByteArray& aAddress, int aPort) {
        ZentarSocketDisconnected(aNetworkID, aAddress, aPort);
    };
    // Every event handler of the component has the form (SenderID, ReceiverID, message).
#define QUAY_ASSIGN(Event, Handler)                                                                \
    z.Event = [this](const QByteArray& aSenderID, const QByteArray&, const auto& aMessage) {       \
        Handler(aSenderID, aMessage);                                                              \
    }
    QUAY_ASSIGN(OnLoginResponse, ZentarLoginResponse);
    QUAY_ASSIGN(OnGatewayInformation, ZentarGatewayInformation);
    QUAY_ASSIGN(OnRoundTripAnswer, ZentarRoundTripAnswer);
    QUAY_ASSIGN(OnClockSettings, ZentarClockSettings);
    QUAY_ASSIGN(OnClockInfo, ZentarClockInfo);
    QUAY_ASSIGN(OnClockStatus, ZentarClockStatus);
    QUAY_ASSIGN(OnSubnumbers, ZentarSubnumbers);
    QUAY_ASSIGN(OnClockBuyerData, ZentarClockBuyerData);
    QUAY_ASSIGN(OnClockStart, ZentarClockStart);
    QUAY_ASSIGN(OnClockStop, ZentarClockStop);
    QUAY_ASSIGN(OnBuyerAgreement, ZentarBuyerAgreement);
    QUAY_ASSIGN(OnBuyIntention, ZentarBuyIntention);
    QUAY_ASSIGN(OnDataMessage, ZentarDataMessage);
    QUAY_ASSIGN(OnFennDataMessage, ZentarFennDataMessage);
    QUAY_ASSIGN(OnOmhoogDraaiDataMessage, ZentarOmhoogDraaiDataMessage);
#undef QUAY_ASSIGN

    mCheckAliveMarr->OnSendCheckAlive = [this](TOrvo_CheckAliveClient_V300&, int aID, int aLast, int aAverage,
                                               int aLastStatus, int aAverageStatus) {
        CheckAliveMarrSendCheckAlive(aID, aLast, aAverage, aLastStatus, aAverageStatus);
    };
    mCheckAliveMarr->OnNewAverageTime = [this](TOrvo_CheckAliveClient_V300&) { CheckAliveMarrNewAverageTime(); };
    // Does nothing; being assigned makes the client clear its statistics at the maximum.
    mCheckAliveMarr->OnRequestMissedMaximum = [](TOrvo_CheckAliveClient_V300&, int) {};
    mCheckAliveGateway->OnSendCheckAlive = [this](TOrvo_CheckAliveClient_V300&, int aID, int aLast, int aAverage,
                                                  int aLastStatus, int aAverageStatus) {
        CheckAliveGatewaySendCheckAlive(aID, aLast, aAverage, aLastStatus, aAverageStatus);
    };
    mCheckAliveGateway->OnNewAverageTime = [this](TOrvo_CheckAliveClient_V300&) {
        CheckAliveGatewayNewAverageTime();
    };
    mCheckAliveMarr->OnRequestMissed = [this](TOrvo_CheckAliveClient_V300& aClient, int, int, int) {
        HeartbeatMissed(aClient, mServerQuality);
    };
    mCheckAliveGateway->OnRequestMissed = [this](TOrvo_CheckAliveClient_V300& aClient, int, int, int) {
        HeartbeatMissed(aClient, mGatewayQuality);
    };
}

// --- ICommLink -----------------------------------------------------------------------------

void TdmCommunication::AttachEngine(TCallbackInterfaceObject* aEngine)
{
    mEngine = aEngine;
}

void TdmCommunication::DetachEngine()
{
    // The engine detaches its link just before it is freed, while this module lives on and its
    // timers and peers may still report: a kept reference would reach a freed engine.
    mEngine = nullptr;
}

void TdmCommunication::Initialise(const QByteArray& aNetworkID, const QByteArray& aNetworkInterface,
                                  int aApplicationVersion)
{
    mOwnNetworkID = aNetworkID;
    mZentar->Deactivate();
    Logout(mKeepDisconnected); // ends any login still open
    mZentar->SetMessageDelimiter(';');
    mZentar->SetMasterNetworkID(aNetworkID);
    mZentar->SetNetworkInterface(aNetworkInterface);
    mZentar->SetApplicationVersion(aApplicationVersion);
    mZentar->Activate(mZentar->MasterNetworkID());
    if (LoggingSwitchGiven())
        CreateProtocolLog();
}

bool TdmCommunication::LoggingSwitchGiven() const
{
    QStringList parameters;
    if (mCommandLine) {
        parameters = *mCommandLine;
    } else {
        parameters = QCoreApplication::arguments();
        if (!parameters.isEmpty())
            parameters.removeFirst();
    }
    return !parameters.isEmpty() && ParamBool(QStringLiteral("ZENTARLOGGING"), parameters);
}

void TdmCommunication::CreateProtocolLog()
{
    // A new log for every Initialise that sees the switch; it replaces the previous one.
    auto log = std::make_shared<TZentarFileLog>(false);
    log->SetName(mZentar->MasterNetworkID());
    log->SetAutoCleanEnabled(true);
    log->SetAutoCleanDays(7);
    log->SetDailyLimit(mProtocolLogDailyLimit);
    log->SetLogFolder(mProtocolLogFolder.isEmpty() ? OrvoProtocolLogFolder() : mProtocolLogFolder);
    mProtocolLog = log;
    mZentar->SetLoggingForm(std::move(log));
}

void TdmCommunication::CloseConnections()
{
    mZentar->Deactivate();
}

void TdmCommunication::Login(const QByteArray& aServerID, const QByteArray& aServerIP, const QByteArray& aPassword,
                             bool aInternetBuyer, int aRetrySeconds)
{
    mServerID = aServerID;
    mServerIP = aServerIP;
    mLastServerIP = aServerIP;
    mPassword = aPassword;
    mUseLocalAddress = !aInternetBuyer;
    mInternetMode = true;
    mLoginTimeout = aRetrySeconds;
    // A login asks to stay connected. The loss report that would otherwise clear the flag after
    // a manual logout never comes: our engine does not report a socket it was told to close.
    mKeepDisconnected = false;
    mServerLoginSent = false;
    ReportState(ConnectionState::LoginStarted, mServerID);
    StartLoginTimer(kAwaitServer);
    mZentar->ConnectServer(mServerID, mServerIP, -1);
}

void TdmCommunication::Logout(bool aKeepDisconnected)
{
    mKeepDisconnected = aKeepDisconnected;
    StopLoginTimer();
    mTmrReconnect.SetEnabled(false);
    WatchServerLine(false);
    WatchGatewayLine(false);
    if (!mGatewayID.isEmpty()) {
        // The route table has no logout to a gateway: the component reports it as not routed.
        mZentar->SendLogout(mGatewayID, mOwnNetworkID, kApplicatieType);
        ReportState(ConnectionState::GatewayLoggingOut, mGatewayID);
        mZentar->DisconnectGateway(mGatewayID);
        mGatewayID.clear();
    }
    if (!mServerID.isEmpty()) {
        mZentar->SendLogout(mServerID, mOwnNetworkID, kApplicatieType);
        ReportState(ConnectionState::ServerLoggingOut, mServerID);
        mZentar->DisconnectServer(mServerID);
        mServerID.clear();
        ReportState(ConnectionState::ServerClosed, mServerID);
    }
}

void TdmCommunication::SelectClock(int aClockNr)
{
    // Sent with or without a login; without a server the component reports it as not routed.
    mZentar->SendClockChange(mServerID, mZentar->MasterNetworkID(), mCurrentClock, aClockNr, mInternetMode);
    mCurrentClock = aClockNr;
}

void TdmCommunication::SendBuyIntention(const QByteArray& aSubNr, int aPrice, int aBuyRound, int aBuyPosition,
                                        int aBuyTimeMs, int aAmount, int aLotNumber)
{
    if (mGatewayID.isEmpty())
        return;
    mZentar->SendBuyIntention(mGatewayID, mCurrentClock, ClockText::BuyCheckID(CheckID(mCurrentClock), aLotNumber),
                              mZentar->MasterNetworkID(), aSubNr, 0, aPrice, aBuyRound, aBuyPosition, aBuyTimeMs,
                              QByteArray::number(aAmount), 0, false);
}

void TdmCommunication::SendFloorReached()
{
    if (mGatewayID.isEmpty())
        return;
    mZentar->SendBuyReply(mGatewayID, mCurrentClock, mLastStartCheckID, mZentar->MasterNetworkID(), "0", 0, 0, 0, 0,
                          0, "0", 0, false);
}

void TdmCommunication::SendAmount(int aClockNr, int aLotNumber, const QByteArray& aSubNr, int aAmount,
                                  const QByteArray& aLoginID)
{
    // Always sent; without a gateway the component reports the missing route.
    mZentar->SendOmhoogDraaiDataMessage(mGatewayID, aClockNr, "EBA", 1, false, true,
                                        ClockText::AmountContent(aLotNumber, aSubNr, aAmount, aLoginID));
}

QByteArray TdmCommunication::CheckID(int aClockNr) const
{
    return HasCheckIDSlot(aClockNr) ? mCheckIDs[std::size_t(aClockNr)] : QByteArray();
}

// --- login, time-out and reconnect ---------------------------------------------------------

void TdmCommunication::ReportState(int aState, const QVariant& aInfo)
{
    qCDebug(lcCommunication).noquote() << "Connection state" << aState << aInfo.toString();
    if (mEngine)
        mEngine->ConnectionStateChanged(this, aState, aInfo);
}

void TdmCommunication::StartLoginTimer(int aStage)
{
    mTmrLogin.SetEnabled(false);
    mTmrLogin.SetTag(aStage);
    mTmrLogin.SetInterval(mLoginTimeout * mLoginSecondMs);
    mTmrLogin.SetEnabled(true);
}

void TdmCommunication::StopLoginTimer()
{
    mTmrLogin.SetEnabled(false);
    mTmrLogin.SetTag(kAwaitNone);
}

void TdmCommunication::StartReconnect()
{
    StopLoginTimer();
    ReportState(ConnectionState::Reconnecting, mServerID);
    mTmrReconnect.SetEnabled(true);
}

void TdmCommunication::ZentarConnected(const QByteArray& aNetworkID, int aSourcePort)
{
    if (IsServer(aNetworkID)) {
        if (mServerLoginSent) {
            qCDebug(lcCommunication).noquote() << "Server" << aNetworkID << "confirmed the connection";
            return;
        }
        mServerLoginSent = true;
        mGatewayID.clear();
        mServerPort = aSourcePort;
        ReportState(ConnectionState::ServerConnected, mServerID);
        StartLoginTimer(kAwaitServer);
        mZentar->SendLogin(mServerID, mZentar->MasterNetworkID(), mPassword, kApplicatieType,
                           mZentar->ApplicationVersion(), mInternetMode);
        ReportState(ConnectionState::ServerLoginSent, mServerID);
    } else if (IsGateway(aNetworkID)) {
        if (mGatewayLoginSent) {
            qCDebug(lcCommunication).noquote() << "Gateway" << aNetworkID << "confirmed the connection";
            return;
        }
        mGatewayLoginSent = true;
        mGatewayPort = aSourcePort;
        ReportState(ConnectionState::GatewayConnected, mGatewayID);
        StartLoginTimer(kAwaitGateway);
        mZentar->SendLogin(mGatewayID, mZentar->MasterNetworkID(), {}, kApplicatieType,
                           mZentar->ApplicationVersion(), mInternetMode);
        ReportState(ConnectionState::GatewayLoginSent, mGatewayID);
    }
}

void TdmCommunication::ZentarLoginResponse(const QByteArray& aSenderID, const ZentarDEF::TLoginResponse& aMessage)
{
    const int result = aMessage.LoginResultaat & 0xFF;
    StopLoginTimer();
    mTmrReconnect.SetEnabled(false);

    if (IsServer(aSenderID)) {
        WatchServerLine(result == 0);
        if (result == 0) {
            ReportState(ConnectionState::ServerLoggedIn, mServerID);
        } else {
            if (IsFinalRefusal(result))
                mKeepDisconnected = true;
            Logout(mKeepDisconnected);
            if (!mKeepDisconnected)
                StartReconnect();
            ReportState(ConnectionState::ServerLoginRefused, result);
        }
    }
    if (IsGateway(aSenderID)) {
        WatchGatewayLine(result == 0);
        if (result == 0) {
            StopLoginTimer();
            mTmrReconnect.SetEnabled(false);
            ReportState(ConnectionState::GatewayLoggedIn, mGatewayID);
        } else {
            ReportState(ConnectionState::GatewayLoginRefused, result);
            Logout(mKeepDisconnected);
            if (!mKeepDisconnected)
                StartReconnect();
        }
    }
}

void TdmCommunication::ZentarGatewayInformation(const QByteArray& aSenderID,
                                                const ZentarDEF::TGatewayInformation& aMessage)
{
    // Only the server of this login may name the gateway that buys go to.
    if (!IsServer(aSenderID)) {
        qCDebug(lcCommunication).noquote() << "gwi from" << aSenderID << "ignored: not the server";
        return;
    }
    if (!mGatewayID.isEmpty())
        return;
    mGatewayID = aMessage.GatewayClusterID;
    mGatewayIP = mUseLocalAddress ? aMessage.LokaalIP : aMessage.PubliekIP;
    mGatewayLoginSent = false;
    ReportState(ConnectionState::GatewayConnecting, mGatewayID);
    mZentar->ConnectGateway(mGatewayID, mGatewayIP, -1);
}

void TdmCommunication::tmrLoginTimer()
{
    mTmrLogin.SetEnabled(false);
    const int stage = mTmrLogin.Tag();
    if (stage == kAwaitServer) {
        ReportState(ConnectionState::ServerLoginRefused, mServerID);
        StartReconnect();
    } else if (stage == kAwaitGateway) {
        ReportState(ConnectionState::GatewayLoginRefused, mGatewayID);
        StartReconnect();
    }
    mTmrLogin.SetTag(kAwaitNone);
}

void TdmCommunication::tmrReconnectTimer()
{
    StartReconnect();
    StopLoginTimer();
    mTmrReconnect.SetEnabled(false);
    mZentar->Deactivate();
    mZentar->Activate(mOwnNetworkID);
    Login(ServerNetworkID, mLastServerIP, mPassword, mInternetMode, mLoginTimeout);
}

void TdmCommunication::ZentarSocketDisconnected(const QByteArray& aNetworkID, const QByteArray& aSourceAddress,
                                                int aSourcePort)
{
    // An empty network ID, address or port matches nothing: a late report for a connection that
    // is already forgotten must not be taken for the server's or the gateway's.
    const auto matches = [&](const QByteArray& aID, const QByteArray& aIP, int aPort) {
        return (!aNetworkID.isEmpty() && aNetworkID == aID)
               || (!aSourceAddress.isEmpty() && aSourcePort != 0 && aSourceAddress == aIP && aSourcePort == aPort);
    };
    if (matches(mServerID, mServerIP, mServerPort)) {
        mLastServerIP = mServerIP;
        Logout(mKeepDisconnected);
        ReportState(ConnectionState::ServerClosed, mServerID);
        mServerID.clear();
        mServerIP.clear();
        mServerPort = 0;
        if (!mKeepDisconnected)
            StartReconnect();
        mKeepDisconnected = false;
    } else if (matches(mGatewayID, mGatewayIP, mGatewayPort)) {
        // The login has ended: its heartbeats would only time out on a line that is gone.
        WatchServerLine(false);
        WatchGatewayLine(false);
        ReportState(ConnectionState::GatewayLost, mGatewayID);
        mGatewayID.clear();
        mGatewayIP.clear();
        mGatewayPort = 0;
        ReportState(ConnectionState::ServerClosed, mServerID);
        // The server connection stays open until the reconnect starts the component afresh.
        mServerID.clear();
        mServerIP.clear();
        mServerPort = 0;
        if (!mKeepDisconnected)
            StartReconnect();
        mKeepDisconnected = false;
    }
}

void TdmCommunication::tmrServerSilenceTimer()
{
    mTmrServerSilence.SetEnabled(false);
    if (mServerID.isEmpty())
        return;
    // A peer that stopped answering while its socket stays open is as gone as a closed one; the
    // logout closes the socket, which the engine then does not report.
    qCInfo(lcCommunication).noquote() << "Server" << mServerID << "answered no heartbeat for"
                                      << mTmrServerSilence.Interval() << "ms: line lost";
    ZentarSocketDisconnected(mServerID, {}, 0);
}

void TdmCommunication::tmrGatewaySilenceTimer()
{
    mTmrGatewaySilence.SetEnabled(false);
    if (mGatewayID.isEmpty())
        return;
    qCInfo(lcCommunication).noquote() << "Gateway" << mGatewayID << "answered no heartbeat for"
                                      << mTmrGatewaySilence.Interval() << "ms: line lost";
    const QByteArray gatewayID = mGatewayID;
    // The loss path keeps a lost gateway's socket until the reconnect; a silent one is closed
    // now, so that nothing it sends later still counts.
    mZentar->DisconnectGateway(gatewayID);
    ZentarSocketDisconnected(gatewayID, {}, 0);
}

// --- heartbeats ----------------------------------------------------------------------------

void TdmCommunication::SetSilenceLimit(int aMilliseconds)
{
    mTmrServerSilence.SetInterval(aMilliseconds);
    mTmrGatewaySilence.SetInterval(aMilliseconds);
}

void TdmCommunication::ReadLineSettings(const TProfileFile& aProfile)
{
    const int silenceLimit = aProfile.ReadInteger("LINE", "SILENCELIMIT", 0);
    if (silenceLimit > 0)
        SetSilenceLimit(silenceLimit);
}

void TdmCommunication::SetHeartbeatSecondMs(int aMilliseconds)
{
    mCheckAliveMarr->SetSecondLength(aMilliseconds);
    mCheckAliveGateway->SetSecondLength(aMilliseconds);
}

void TdmCommunication::WatchServerLine(bool aActive)
{
    mCheckAliveMarr->SetActive(aActive);
    mServerQuality = 0;
    mTmrServerSilence.SetEnabled(false);
    mTmrServerSilence.SetEnabled(aActive);
}

void TdmCommunication::WatchGatewayLine(bool aActive)
{
    mCheckAliveGateway->SetActive(aActive);
    mGatewayQuality = 0;
    mTmrGatewaySilence.SetEnabled(false);
    mTmrGatewaySilence.SetEnabled(aActive);
}

int TdmCommunication::CurrentLineQuality() const
{
    int quality = 0;
    if (mCheckAliveMarr->Active())
        quality = std::max(quality, mServerQuality);
    if (mCheckAliveGateway->Active())
        quality = std::max(quality, mGatewayQuality);
    return quality;
}

void TdmCommunication::ReportLineQuality()
{
    if (mEngine)
        mEngine->LineQualityChanged(this, CurrentLineQuality());
}

void TdmCommunication::HeartbeatMissed(const TOrvo_CheckAliveClient_V300& aClient, int& aQuality)
{
    if (!aClient.Active())
        return;
    aQuality = LineQuality::Unusable;
    ReportLineQuality();
}

void TdmCommunication::CheckAliveMarrSendCheckAlive(int aRequestID, int aLastTime, int aAverageTime,
                                                    int aLastStatus, int aAverageStatus)
{
    if (mServerID.isEmpty())
        return;
    mZentar->SendRoundTripRequest(mServerID, mZentar->MasterNetworkID(), {}, aRequestID, 0, aLastTime,
                                  aAverageTime, aLastStatus, aAverageStatus);
}

void TdmCommunication::CheckAliveGatewaySendCheckAlive(int aRequestID, int aLastTime, int aAverageTime,
                                                       int aLastStatus, int aAverageStatus)
{
    if (mGatewayID.isEmpty())
        return;
    mZentar->SendRoundTripRequest(mGatewayID, mZentar->MasterNetworkID(), {}, aRequestID, 0, aLastTime,
                                  aAverageTime, aLastStatus, aAverageStatus);
}

void TdmCommunication::CheckAliveMarrNewAverageTime()
{
    if (mCurrentClock != 0)
        return;
    const TOrvo_CheckAliveClient_V300& c = *mCheckAliveMarr;
    mZentar->SendBuyerStatistics(mServerID, mZentar->MasterNetworkID(), 0, {}, {}, c.LastTime(), c.AverageTime(),
                                 c.LastStatus(), c.AverageStatus());
}

void TdmCommunication::CheckAliveGatewayNewAverageTime()
{
    if (mCurrentClock <= 0)
        return;
    const TOrvo_CheckAliveClient_V300& c = *mCheckAliveGateway;
    // Both statistics go to the server.
    mZentar->SendBuyerStatistics(mServerID, mZentar->MasterNetworkID(), mCurrentClock, {}, mGatewayID, c.LastTime(),
                                 c.AverageTime(), c.LastStatus(), c.AverageStatus());
}

void TdmCommunication::ZentarRoundTripAnswer(const QByteArray& aSenderID, const ZentarDEF::TRoundTripAnswer& aMessage)
{
    TOrvo_CheckAliveClient_V300* client = nullptr;
    TWindowTimer* silence = nullptr;
    int* quality = nullptr;
    if (IsServer(aSenderID)) {
        client = mCheckAliveMarr.get();
        silence = &mTmrServerSilence;
        quality = &mServerQuality;
    } else if (IsGateway(aSenderID)) {
        client = mCheckAliveGateway.get();
        silence = &mTmrGatewaySilence;
        quality = &mGatewayQuality;
    }
    if (!client)
        return;
    // Any answer, late or not, shows that the line still carries traffic.
    if (silence->Enabled())
        silence->Restart();
    client->AnswerReceived(aMessage.AanvraagID, true);
    // After a miss the client has cleared its statistics (0): the miss stays what counts until
    // an answer is timed again.
    if (client->LastStatus() > 0)
        *quality = client->LastStatus();
    ReportLineQuality();
}

void TdmCommunication::ZentarClockSettings(const QByteArray& aSenderID, const ZentarDEF::TClockSettings& aMessage)
{
    // Thresholds decide when buying stops for a bad line: only the peers of this login set them.
    if (!FromLoginPeer(aSenderID, "cst"))
        return;
    TOrvo_CheckAliveClient_V300* client = nullptr;
    if (aMessage.KlokID == 0)
        client = mCheckAliveMarr.get();
    else if (aMessage.KlokID == mCurrentClock)
        client = mCheckAliveGateway.get();
    if (!client)
        return;
    client->SetGoodQualityTime(aMessage.GoodConnection);
    client->SetAverageQualityTime(aMessage.AverageConnection);
    client->SetBadQualityTime(aMessage.BadConnection);
}

// --- clock traffic -------------------------------------------------------------------------

bool TdmCommunication::FromLoginPeer(const QByteArray& aSenderID, const char* aTrigger) const
{
    if (IsServer(aSenderID) || IsGateway(aSenderID))
        return true;
    qCDebug(lcCommunication).noquote() << "Dropped" << aTrigger << "from" << (aSenderID.isEmpty() ? "?" : aSenderID)
                                       << ": neither the server nor the gateway of this login";
    return false;
}

void TdmCommunication::ZentarClockInfo(const QByteArray& aSenderID, const ZentarDEF::TClockInfo& aMessage)
{
    if (!FromLoginPeer(aSenderID, "cim") || !mEngine)
        return;
    mEngine->ClockStateChanged(this, aMessage.ClockID, aMessage.ClusterID, aMessage.AuctionName,
                               aMessage.AuctionShortName, true);
}

void TdmCommunication::ZentarClockStatus(const QByteArray& aSenderID, const ZentarDEF::TClockStatus& aMessage)
{
    if (!FromLoginPeer(aSenderID, "cls") || !mEngine)
        return;
    mEngine->ClockStateChanged(this, aMessage.KlokID, aMessage.ClockClusterID, {}, {}, aMessage.Status);
}

void TdmCommunication::ZentarSubnumbers(const QByteArray& aSenderID, const ZentarDEF::TSubnumbers& aMessage)
{
    if (!FromLoginPeer(aSenderID, "sub") || !mEngine)
        return;
    mEngine->SubnumberReceived(this, aMessage.KlokID, aMessage.BuyerID, aMessage.SubNr, aMessage.EndUser,
                               aMessage.BuyerName, aMessage.Allowed);
}

void TdmCommunication::ZentarClockBuyerData(const QByteArray& aSenderID, const ZentarDEF::TClockBuyerData& aMessage)
{
    if (!FromLoginPeer(aSenderID, "cbd") || !mEngine)
        return;
    mEngine->ClockBuyerDataReceived(this, aMessage.ClockID, aMessage.BuyerID, aMessage.Rights);
}

void TdmCommunication::StartClock(int aClockNr, int aSpeed, const QByteArray& aCheckID, bool aIsLastStart)
{
    if (!HasCheckIDSlot(aClockNr)) {
        qCDebug(lcCommunication) << "Start of clock" << aClockNr << "ignored: no such clock";
        return;
    }
    // Stored before the engine hears of the start: a buy it sends from inside ClockStarted must
    // already name this lot.
    const QByteArray checkID = ClockText::StartCheckID(aCheckID);
    mCheckIDs[std::size_t(aClockNr)] = checkID;
    if (aIsLastStart)
        mLastStartCheckID = checkID;
    if (mEngine)
        mEngine->ClockStarted(aClockNr, aSpeed, aCheckID);
}

void TdmCommunication::ZentarClockStart(const QByteArray& aSenderID, const ZentarDEF::TClockStart& aMessage)
{
    if (!FromLoginPeer(aSenderID, "cs"))
        return;
    StartClock(aMessage.KlokID, aMessage.SnelheidOmlaag, aMessage.CheckID, true);
}

void TdmCommunication::StopAndReport(int aClockNr, int aBuyerNr, int aPrice, const QByteArray& aBuyerType)
{
    if (!mEngine)
        return;
    mEngine->ClockStopped(aClockNr, aBuyerNr, aPrice);
    if (mEngine)
        mEngine->ClockResult(aClockNr, aBuyerNr, aPrice, aBuyerType);
}

void TdmCommunication::ZentarClockStop(const QByteArray& aSenderID, const ZentarDEF::TClockStop& aMessage)
{
    if (!FromLoginPeer(aSenderID, "csp") || !mEngine)
        return;
    mEngine->ClockStopped(aMessage.KlokID, aMessage.StopReden,
                          ClockText::StopPrice(aMessage.StopRonde, aMessage.StopPositie));
}

void TdmCommunication::ZentarBuyerAgreement(const QByteArray& aSenderID, const ZentarDEF::TBuyerAgreement& aMessage)
{
    if (!FromLoginPeer(aSenderID, "ba"))
        return;
    const ClockText::TBuyerResult r = ClockText::FromKoperID(aMessage.KoperID, aMessage.BuyingPrice);
    StopAndReport(aMessage.KlokID, r.BuyerNr, r.Price, r.BuyerType);
}

void TdmCommunication::ZentarBuyIntention(const QByteArray& aSenderID, const ZentarDEF::TBuyIntention& aMessage)
{
    if (!FromLoginPeer(aSenderID, "bi") || !mEngine)
        return;
    mEngine->BuyIntentionReceived(aMessage.KlokID, aMessage.KoopPrijs);
}

void TdmCommunication::ZentarDataMessage(const QByteArray& aSenderID, const ZentarDEF::TDataMessage& aMessage)
{
    if (!FromLoginPeer(aSenderID, "dm"))
        return;
    const QByteArray& type = aMessage.MessageType;
    const QByteArray upper = type.toUpper();
    const int clockNr = aMessage.KlokID;
    const QByteArray& content = aMessage.Content;
    // Each test on its own, in this order; the engine may have been detached by an earlier call.
    if (type == "LD" && mEngine) {
        const QList<QByteArray> p = ClockText::CutPieces(content, '#', 5);
        mEngine->LotDataReceived(this, clockNr, p[0], p[1], p[2], p[3], p[4]);
    }
    if (upper == "DI" && mEngine)
        mEngine->StepTableReceived(clockNr, content);
    if (upper == "TR" && mEngine)
        mEngine->TransactionReceived(clockNr, content);
    if (upper == "CLOCKSTART") {
        const ClockText::TClockStartContent start = ClockText::FromClockStart(content);
        StartClock(clockNr, start.Speed, start.CheckID, false);
    }
    if (upper == "CLOCKSTOP") {
        const ClockText::TBuyerResult r = ClockText::FromClockStop(content);
        StopAndReport(clockNr, r.BuyerNr, r.Price, r.BuyerType);
    }
    if (type == "SALDOINFO" && mEngine)
        mEngine->BalanceInfoReceived(content, false);
    if (type == "INVOICEINFO" && mEngine)
        mEngine->InvoiceInfoReceived(content);
    if (type == "MESSAGE" && mEngine)
        mEngine->MessageReceived(content);
}

void TdmCommunication::ZentarFennDataMessage(const QByteArray& aSenderID, const ZentarDEF::TFennDataMessage& aMessage)
{
    if (!FromLoginPeer(aSenderID, "fdm") || !mEngine)
        return;
    const QByteArray& type = aMessage.MsgType;
    if (type == "SALDOINFO")
        mEngine->BalanceInfoReceived(aMessage.Content, false);
    else if (type == "INVOICEINFO")
        mEngine->InvoiceInfoReceived(aMessage.Content);
    else if (type == "MESSAGE")
        mEngine->MessageReceived(aMessage.Content);
}

void TdmCommunication::ZentarOmhoogDraaiDataMessage(const QByteArray& aSenderID,
                                                    const ZentarDEF::TOmhoogDraaiDataMessage& aMessage)
{
    if (!FromLoginPeer(aSenderID, "odm") || !mEngine)
        return;
    if (aMessage.MessageType == "BEA")
        mEngine->AmountRequested(aMessage.KlokID, aMessage.Content);
}
