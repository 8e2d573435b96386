#include "loginsequence.h"

#include "clockcommon.h"
#include "communicationlog.h"

namespace {

// A refused server login with one of these results is final: no reconnect.
bool IsFinalRefusal(int aResult)
{
    return aResult == int(TLoginResult::InvalidCluster) || aResult == int(TLoginResult::InvalidPassword)
           || aResult == int(TLoginResult::AlreadyLoggedIn);
}

} // namespace

TLoginSequence::TLoginSequence(QObject& aTimerOwner, TZentarDEFBuyer& aZentar, TLinkState& aLink,
                               TLineWatch& aLineWatch, const TAttachedEngine& aEngine)
    : mZentar(aZentar), mLink(aLink), mLineWatch(aLineWatch), mEngine(aEngine),
      mTmrLogin(&aTimerOwner, "tmrLogin", kDefaultLoginInterval, [this] { LoginTimer(); }),
      mTmrReconnect(&aTimerOwner, "tmrReconnect", kDefaultReconnectInterval, [this] { ReconnectTimer(); })
{
}

void TLoginSequence::Login(const QByteArray& aServerID, const QByteArray& aServerIP, const QByteArray& aPassword,
                           bool aInternetBuyer, int aRetrySeconds)
{
    mLink.ServerID = aServerID;
    mLink.ServerIP = aServerIP;
    mLink.LastServerIP = aServerIP;
    mPassword = aPassword;
    mUseLocalAddress = !aInternetBuyer;
    mLink.InternetMode = true;
    mLoginTimeout = aRetrySeconds;
    // A login asks to stay connected. The loss report that would otherwise clear the flag after
    // a manual logout never comes: our engine does not report a socket it was told to close.
    mKeepDisconnected = false;
    mServerLoginSent = false;
    ReportState(ConnectionState::LoginStarted, mLink.ServerID);
    StartLoginTimer(kAwaitServer);
    mZentar.ConnectServer(mLink.ServerID, mLink.ServerIP, -1);
}

void TLoginSequence::Logout(bool aKeepDisconnected)
{
    mKeepDisconnected = aKeepDisconnected;
    StopLoginTimer();
    mTmrReconnect.SetEnabled(false);
    mLineWatch.WatchServerLine(false);
    mLineWatch.WatchGatewayLine(false);
    if (!mLink.GatewayID.isEmpty()) {
        // The route table has no logout to a gateway: the component reports it as not routed.
        mZentar.SendLogout(mLink.GatewayID, mOwnNetworkID, kApplicatieType);
        ReportState(ConnectionState::GatewayLoggingOut, mLink.GatewayID);
        mZentar.DisconnectGateway(mLink.GatewayID);
        mLink.GatewayID.clear();
    }
    if (!mLink.ServerID.isEmpty()) {
        mZentar.SendLogout(mLink.ServerID, mOwnNetworkID, kApplicatieType);
        ReportState(ConnectionState::ServerLoggingOut, mLink.ServerID);
        mZentar.DisconnectServer(mLink.ServerID);
        mLink.ServerID.clear();
        ReportState(ConnectionState::ServerClosed, mLink.ServerID);
    }
}

void TLoginSequence::ReportState(int aState, const QVariant& aInfo)
{
    qCDebug(lcCommunication).noquote() << "Connection state" << aState << aInfo.toString();
    if (TCallbackInterfaceObject* engine = mEngine.Get())
        engine->ConnectionStateChanged(mEngine.Link(), aState, aInfo);
}

void TLoginSequence::StartLoginTimer(int aStage)
{
    mTmrLogin.SetEnabled(false);
    mTmrLogin.SetTag(aStage);
    mTmrLogin.SetInterval(mLoginTimeout * mLoginSecondMs);
    mTmrLogin.SetEnabled(true);
}

void TLoginSequence::StopLoginTimer()
{
    mTmrLogin.SetEnabled(false);
    mTmrLogin.SetTag(kAwaitNone);
}

void TLoginSequence::StartReconnect()
{
    StopLoginTimer();
    ReportState(ConnectionState::Reconnecting, mLink.ServerID);
    mTmrReconnect.SetEnabled(true);
}

void TLoginSequence::Connected(const QByteArray& aNetworkID, int aSourcePort)
{
    if (mLink.IsServer(aNetworkID)) {
        if (mServerLoginSent) {
            qCDebug(lcCommunication).noquote() << "Server" << aNetworkID << "confirmed the connection";
            return;
        }
        mServerLoginSent = true;
        mLink.GatewayID.clear();
        mLink.ServerPort = aSourcePort;
        ReportState(ConnectionState::ServerConnected, mLink.ServerID);
        StartLoginTimer(kAwaitServer);
        mLineWatch.ServerLoginSent();
        mZentar.SendLogin(mLink.ServerID, mZentar.MasterNetworkID(), mPassword, kApplicatieType,
                          mZentar.ApplicationVersion(), mLink.InternetMode);
        ReportState(ConnectionState::ServerLoginSent, mLink.ServerID);
    } else if (mLink.IsGateway(aNetworkID)) {
        if (mGatewayLoginSent) {
            qCDebug(lcCommunication).noquote() << "Gateway" << aNetworkID << "confirmed the connection";
            return;
        }
        mGatewayLoginSent = true;
        mLink.GatewayPort = aSourcePort;
        ReportState(ConnectionState::GatewayConnected, mLink.GatewayID);
        StartLoginTimer(kAwaitGateway);
        mLineWatch.GatewayLoginSent();
        mZentar.SendLogin(mLink.GatewayID, mZentar.MasterNetworkID(), {}, kApplicatieType,
                          mZentar.ApplicationVersion(), mLink.InternetMode);
        ReportState(ConnectionState::GatewayLoginSent, mLink.GatewayID);
    }
}

void TLoginSequence::LoginResponse(const QByteArray& aSenderID, const ZentarDEF::TLoginResponse& aMessage)
{
    const int result = aMessage.LoginResultaat & 0xFF;
    StopLoginTimer();
    mTmrReconnect.SetEnabled(false);

    if (mLink.IsServer(aSenderID)) {
        mLineWatch.WatchServerLine(result == 0);
        if (result == 0) {
            ReportState(ConnectionState::ServerLoggedIn, mLink.ServerID);
        } else {
            if (IsFinalRefusal(result))
                mKeepDisconnected = true;
            Logout(mKeepDisconnected);
            if (!mKeepDisconnected)
                StartReconnect();
            ReportState(ConnectionState::ServerLoginRefused, result);
        }
    }
    if (mLink.IsGateway(aSenderID)) {
        mLineWatch.WatchGatewayLine(result == 0);
        if (result == 0) {
            StopLoginTimer();
            mTmrReconnect.SetEnabled(false);
            ReportState(ConnectionState::GatewayLoggedIn, mLink.GatewayID);
        } else {
            ReportState(ConnectionState::GatewayLoginRefused, result);
            Logout(mKeepDisconnected);
            if (!mKeepDisconnected)
                StartReconnect();
        }
    }
}

void TLoginSequence::GatewayInformation(const QByteArray& aSenderID, const ZentarDEF::TGatewayInformation& aMessage)
{
    // Only the server of this login may name the gateway that buys go to.
    if (!mLink.IsServer(aSenderID)) {
        qCDebug(lcCommunication).noquote() << "gwi from" << aSenderID << "ignored: not the server";
        return;
    }
    if (!mLink.GatewayID.isEmpty())
        return;
    mLink.GatewayID = aMessage.GatewayClusterID;
    mLink.GatewayIP = mUseLocalAddress ? aMessage.LokaalIP : aMessage.PubliekIP;
    mGatewayLoginSent = false;
    ReportState(ConnectionState::GatewayConnecting, mLink.GatewayID);
    mZentar.ConnectGateway(mLink.GatewayID, mLink.GatewayIP, -1);
}

void TLoginSequence::LoginTimer()
{
    mTmrLogin.SetEnabled(false);
    const int stage = mTmrLogin.Tag();
    if (stage == kAwaitServer) {
        ReportState(ConnectionState::ServerLoginRefused, mLink.ServerID);
        StartReconnect();
    } else if (stage == kAwaitGateway) {
        ReportState(ConnectionState::GatewayLoginRefused, mLink.GatewayID);
        StartReconnect();
    }
    mTmrLogin.SetTag(kAwaitNone);
}

void TLoginSequence::ReconnectTimer()
{
    StartReconnect();
    StopLoginTimer();
    mTmrReconnect.SetEnabled(false);
    mZentar.Deactivate();
    mZentar.Activate(mOwnNetworkID);
    // The buyer's own choice of gateway address, as at his login; the login message's internet
    // mode is true either way.
    Login(ServerNetworkID, mLink.LastServerIP, mPassword, !mUseLocalAddress, mLoginTimeout);
}

void TLoginSequence::SocketDisconnected(const QByteArray& aNetworkID, const QByteArray& aSourceAddress,
                                        int aSourcePort)
{
    // An empty network ID, address or port matches nothing: a late report for a connection that
    // is already forgotten must not be taken for the server's or the gateway's.
    const auto matches = [&](const QByteArray& aID, const QByteArray& aIP, int aPort) {
        return (!aNetworkID.isEmpty() && aNetworkID == aID)
               || (!aSourceAddress.isEmpty() && aSourcePort != 0 && aSourceAddress == aIP && aSourcePort == aPort);
    };
    if (matches(mLink.ServerID, mLink.ServerIP, mLink.ServerPort)) {
        mLink.LastServerIP = mLink.ServerIP;
        Logout(mKeepDisconnected);
        ReportState(ConnectionState::ServerClosed, mLink.ServerID);
        mLink.ForgetServer();
        if (!mKeepDisconnected)
            StartReconnect();
        mKeepDisconnected = false;
    } else if (matches(mLink.GatewayID, mLink.GatewayIP, mLink.GatewayPort)) {
        // The login has ended: its heartbeats would only time out on a line that is gone.
        mLineWatch.WatchServerLine(false);
        mLineWatch.WatchGatewayLine(false);
        ReportState(ConnectionState::GatewayLost, mLink.GatewayID);
        mLink.ForgetGateway();
        ReportState(ConnectionState::ServerClosed, mLink.ServerID);
        // The server connection stays open until the reconnect starts the component afresh.
        mLink.ForgetServer();
        if (!mKeepDisconnected)
            StartReconnect();
        mKeepDisconnected = false;
    }
}

void TLoginSequence::ServerSilent()
{
    // A peer that stopped answering while its socket stays open is as gone as a closed one; the
    // logout closes the socket, which the engine then does not report.
    SocketDisconnected(mLink.ServerID, {}, 0);
}

void TLoginSequence::GatewaySilent()
{
    const QByteArray gatewayID = mLink.GatewayID;
    // The loss path keeps a lost gateway's socket until the reconnect; a silent one is closed
    // now, so that nothing it sends later still counts.
    mZentar.DisconnectGateway(gatewayID);
    SocketDisconnected(gatewayID, {}, 0);
}
