// The auction organisation's server: checks logins against the scenario's users, names the
// clock gateway, tells a buyer the running clocks, its rights and sub-buyers, its thresholds,
// credit, invoices and messages; answers heartbeats and records clock changes and statistics.
#pragma once

#include "simpeer.h"
#include "simscenario.h"

#include <functional>

// Login results a login response carries.
enum TSimLoginResult : int {
    lrLoggedIn = 0,
    lrInvalidCluster = 1,
    lrInvalidPassword = 2,
    lrFailure = 4,
    lrInvalidApplicationType = 5,
    lrAlreadyLoggedIn = 7,
};

// The buyer's application type in a login.
inline constexpr int kSimBuyerApplicationType = 2;

// The server's decision on a login; aLoggedInElsewhere tells whether another connection holds
// the same identity.
TSimLoginResult SimCheckLogin(const TSimScenario& aScenario, const ZentarDEF::TLogin& aLogin,
                              bool aLoggedInElsewhere);

class TSimServer
{
public:
    static constexpr char kNetworkID[] = "4467YR62";

    TSimServer(const TSimScenario& aScenario, TSimPeer& aPeer);

    // The gateway addresses that "gwi" names (the scenario may set others).
    void SetGatewayAddresses(const QByteArray& aLocalIP, const QByteArray& aPublicIP);
    // Which clocks run now, and the address their gateway listens on; asked at every login.
    std::function<bool(int aClock)> IsClockActive;

    // A clock came up or went down: "cls" (and "cim" for one that came up) to every buyer.
    void ClockActivityChanged(int aClock, bool aActive);
    bool IsLoggedIn(const QByteArray& aLogin) const { return m_Peer.SessionOf(aLogin) != nullptr; }

private:
    void Received(TSimSession& aSession, const QByteArray& aTrigger, const TVariantArray& aFields);
    void Login(TSimSession& aSession, const ZentarDEF::TLogin& aLogin);
    void SendAfterLogin(const TSimSession& aSession, const TSimUser& aUser);
    void SendClockInfo(const QByteArray& aNetworkID, const TSimClockSetup& aClock);
    void SendFenn(const QByteArray& aNetworkID, const QByteArray& aLogin, const QByteArray& aType,
                  const QByteArray& aContent);

    const TSimScenario& m_Scenario;
    TSimPeer& m_Peer;
    QByteArray m_GatewayLocalIP;
    QByteArray m_GatewayPublicIP;
};

// "SALDOINFO" content: credit limit and available amount, fourteen digits each, in hundredths.
QByteArray SimBalanceText(qint64 aCreditLimit, qint64 aBalance);
