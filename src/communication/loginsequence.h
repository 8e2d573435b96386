// The login sequence: the two-stage login (the server first, then the clock gateway the server
// names), its time-out, the logout, the loss of either line and the automatic reconnect that
// follows. It writes the peers into the shared link state, switches the line watch on and off
// with each line's login, and tells the engine every step as a connection state.
#pragma once

#include "attachedengine.h"
#include "linewatch.h"
#include "linkstate.h"
#include "windowtimer.h"
#include "zentardefbuyer.h"

#include <QObject>
#include <QVariant>

class TLoginSequence
{
public:
    // The buyer program's application type in "li" and "lo".
    static constexpr int kApplicatieType = 2;
    // What the login timer's Tag says is awaited.
    static constexpr int kAwaitNone = 0;
    static constexpr int kAwaitServer = 1;
    static constexpr int kAwaitGateway = 2;
    static constexpr int kDefaultReconnectInterval = 6000; // ms
    static constexpr int kDefaultLoginInterval = 3000;     // ms, until the first login sets it

    // The timers are children of aTimerOwner; the references must outlive this.
    TLoginSequence(QObject& aTimerOwner, TZentarDEFBuyer& aZentar, TLinkState& aLink, TLineWatch& aLineWatch,
                   const TAttachedEngine& aEngine);

    void SetOwnNetworkID(const QByteArray& aNetworkID) { mOwnNetworkID = aNetworkID; }
    QByteArray OwnNetworkID() const { return mOwnNetworkID; }

    void Login(const QByteArray& aServerID, const QByteArray& aServerIP, const QByteArray& aPassword,
               bool aInternetBuyer, int aRetrySeconds);
    void Logout(bool aKeepDisconnected);

    // --- what the component reports ---
    void Connected(const QByteArray& aNetworkID, int aSourcePort);
    void SocketDisconnected(const QByteArray& aNetworkID, const QByteArray& aSourceAddress, int aSourcePort);
    void LoginResponse(const QByteArray& aSenderID, const ZentarDEF::TLoginResponse& aMessage);
    void GatewayInformation(const QByteArray& aSenderID, const ZentarDEF::TGatewayInformation& aMessage);
    // --- what the line watch reports ---
    void ServerSilent();
    void GatewaySilent();
    // --- timer handlers ---
    void LoginTimer();
    void ReconnectTimer();

    const TWindowTimer& LoginTimerState() const { return mTmrLogin; }
    const TWindowTimer& ReconnectTimerState() const { return mTmrReconnect; }
    int LoginSecondMs() const { return mLoginSecondMs; }
    void SetLoginSecondMs(int aMilliseconds) { mLoginSecondMs = aMilliseconds; }
    int ReconnectInterval() const { return mTmrReconnect.Interval(); }
    void SetReconnectInterval(int aMilliseconds) { mTmrReconnect.SetInterval(aMilliseconds); }
    bool UseLocalAddress() const { return mUseLocalAddress; }
    int LoginTimeout() const { return mLoginTimeout; }
    bool KeepDisconnected() const { return mKeepDisconnected; }

private:
    void ReportState(int aState, const QVariant& aInfo);
    void StartLoginTimer(int aStage);
    void StopLoginTimer();
    void StartReconnect();

    TZentarDEFBuyer& mZentar;
    TLinkState& mLink;
    TLineWatch& mLineWatch;
    const TAttachedEngine& mEngine;
    TWindowTimer mTmrLogin;
    TWindowTimer mTmrReconnect;

    QByteArray mOwnNetworkID;
    QByteArray mPassword;
    bool mUseLocalAddress = false;
    int mLoginTimeout = 0; // seconds
    bool mKeepDisconnected = false;
    // The login of the peer's current connection went out: the peer's handshake confirmation
    // reports the same connection once more and must not log in a second time.
    bool mServerLoginSent = false;
    bool mGatewayLoginSent = false;
    int mLoginSecondMs = 1000;
};
