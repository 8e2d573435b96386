/*
 * Plays the auction server for a buyer over a TSimPeer. The constructor hooks the peer's message
 * and session-closed callbacks, and Received sends each trigger to its handler. Login decides the
 * result through SimCheckLogin against the scenario, then SendAfterLogin sends the gateway,
 * running clocks, thresholds, rights, sub-buyers and account messages. Each TSimSession carries
 * the login state: an empty Login means not logged in. Set the gateway addresses before any login,
 * because "gwi", clock info and clock status all copy them.
 */
#include "simserver.h"

#include <algorithm>

using namespace ZentarDEF;

// The checks run in a fixed order and the first that fails decides. A known user with a wrong
// password and a non-buyer application type gets lrInvalidPassword, not lrInvalidApplicationType.
TSimLoginResult SimCheckLogin(const TSimScenario& aScenario, const TLogin& aLogin, bool aLoggedInElsewhere)
{
    const TSimUser* user = aScenario.FindUser(aLogin.ClusterID);
    if (!user)
        return lrInvalidCluster;
    if (!user->PasswordMatches(aLogin.Password))
        return lrInvalidPassword;
    if (aLogin.ApplicatieType != kSimBuyerApplicationType)
        return lrInvalidApplicationType;
    if (aLoggedInElsewhere)
        return lrAlreadyLoggedIn;
    return lrLoggedIn;
}

QByteArray SimBalanceText(qint64 aCreditLimit, qint64 aBalance)
{
    // Each field is 14 characters wide. A negative value keeps its minus sign and pads its
    // magnitude to 13 digits. A limit of 150000 and a balance of -2500 give
    // "00000000150000-0000000002500". rightJustified does not truncate, so a longer number widens
    // its field.
    auto field = [](qint64 aValue) {
        return aValue < 0 ? "-" + QByteArray::number(-aValue).rightJustified(13, '0')
                          : QByteArray::number(aValue).rightJustified(14, '0');
    };
    return field(aCreditLimit) + field(aBalance);
}

TSimServer::TSimServer(const TSimScenario& aScenario, TSimPeer& aPeer) : m_Scenario(aScenario), m_Peer(aPeer)
{
    // Both lambdas capture this, so the peer must not call them after the server is destroyed.
    m_Peer.OnMessage = [this](TSimSession& aSession, const QByteArray& aTrigger, const TVariantArray& aFields) {
        Received(aSession, aTrigger, aFields);
    };
    m_Peer.OnSessionClosed = [this](const TSimSession& aSession) {
        // A session that closes before any login has an empty Login and closes without a log line.
        if (!aSession.Login.isEmpty())
            m_Peer.Log(aSession.Login + " is no longer logged in");
    };
}

void TSimServer::SetGatewayAddresses(const QByteArray& aLocalIP, const QByteArray& aPublicIP)
{
    m_GatewayLocalIP = aLocalIP;
    m_GatewayPublicIP = aPublicIP;
}

void TSimServer::Received(TSimSession& aSession, const QByteArray& aTrigger, const TVariantArray& aFields)
{
    // "li" and "rtr" are handled before the login check, so a connection can log in and have round
    // trips answered first. Every other trigger needs a logged-in session. Moving the login check
    // above them would block every login.
    if (aTrigger == "li") {
        Login(aSession, SimRecordFrom<TLogin>(aFields));
    } else if (aTrigger == "rtr") {
        const auto request = SimRecordFrom<TRoundTripRequest>(aFields);
        // The answer echoes ClusterID, AanvraagID and TimeStamp unchanged, so the client can match
        // it to its request and time it.
        m_Peer.Send(aSession.NetworkID, TRoundTripAnswer{request.ClusterID, request.AanvraagID, request.TimeStamp});
    } else if (aSession.Login.isEmpty()) {
        m_Peer.Log("ignored \"" + aTrigger + "\" from " + aSession.NetworkID + ": not logged in");
    } else if (aTrigger == "lo") {
        m_Peer.Log(aSession.Login + " logged out");
        // Clearing Login and resetting Clock returns the session to the not-logged-in state, so
        // later triggers other than "li" and "rtr" are ignored.
        aSession.Login.clear();
        aSession.Clock = 0;
    } else if (aTrigger == "clc") {
        const auto change = SimRecordFrom<TClockChange>(aFields);
        aSession.Clock = change.NieuweKlok;
        m_Peer.Log(aSession.Login + " follows clock " + QByteArray::number(change.NieuweKlok));
    } else if (aTrigger == "bst") {
        const auto stats = SimRecordFrom<TBuyerStatistics>(aFields);
        m_Peer.Log(aSession.Login + " line statistics: clock " + QByteArray::number(stats.KlokID) + ", last "
                   + QByteArray::number(stats.LaatsteTijd) + " ms, average " + QByteArray::number(stats.GemiddeldeTijd)
                   + " ms");
    } else {
        m_Peer.Log("ignored \"" + aTrigger + "\" from " + aSession.Login);
    }
}

void TSimServer::Login(TSimSession& aSession, const TLogin& aLogin)
{
    // The identity is upper-cased for SessionOf and for the stored Login, so "abc" and "ABC" name
    // the same session.
    const QByteArray login = aLogin.ClusterID.toUpper();
    TSimLoginResult result;
    // A repeated login on the same connection skips SimCheckLogin entirely, the password included.
    if (!aSession.Login.isEmpty() && aSession.Login == login) {
        result = lrLoggedIn; // a repeated login on the same connection
    } else {
        const TSimSession* holder = m_Peer.SessionOf(login);
        // The asking session is excluded from the already-logged-in test, so only another
        // connection holding the identity counts.
        result = SimCheckLogin(m_Scenario, aLogin, holder && holder != &aSession);
    }
    TLoginResponse response;
    response.ClusterID = login;
    response.LoginResultaat = result;
    // The response goes out on every result, and before any post-login data.
    m_Peer.Send(aSession.NetworkID, response);
    m_Peer.Log(login + " login result " + QByteArray::number(result));
    // This stops on failure and on a repeated login, so the post-login data goes out once per
    // identity per connection.
    if (result != lrLoggedIn || aSession.Login == login)
        return;
    aSession.Login = login;
    // Requires FindUser to find the upper-cased login, since the pointer is dereferenced without a
    // check.
    SendAfterLogin(aSession, *m_Scenario.FindUser(login));
}

void TSimServer::SendAfterLogin(const TSimSession& aSession, const TSimUser& aUser)
{
    const QByteArray& to = aSession.NetworkID;
    TGatewayInformation gateway;
    gateway.GatewayClusterID = m_Scenario.GatewayID;
    // With two's complement, -1 sets every bit of the mask.
    gateway.KlokMask = -1;
    gateway.LokaalIP = m_GatewayLocalIP;
    gateway.LokaallPoortTCP = 8003;
    gateway.PubliekIP = m_GatewayPublicIP;
    gateway.PubliekPoortTCP = 8003;
    m_Peer.Send(to, gateway);

    // Only clocks that IsClockActive reports as running are named here; if IsClockActive is unset,
    // no clock info is sent at all.
    for (const TSimClockSetup& clock : m_Scenario.Clocks)
        if (IsClockActive && IsClockActive(clock.Number))
            SendClockInfo(to, clock);

    const TSimThresholds& t = m_Scenario.Thresholds;
    // The first settings message carries clock 0 and the server's own network ID; after it comes
    // one per clock in the user's rights, tagged with that clock's ClusterID.
    m_Peer.Send(to, TClockSettings{m_Peer.NetworkID(), 0, t.Good, t.Average, t.Bad, {}});
    for (const TSimClockRights& rights : aUser.Clocks) {
        // Dereferenced at the settings send without a check, so every clock in a user's rights
        // must exist in the scenario.
        const TSimClockSetup* clock = m_Scenario.FindClock(rights.Clock);
        m_Peer.Send(to, TClockBuyerData{aUser.Login, rights.Clock, rights.BuyerNumber, rights.Rights});
        for (qsizetype i = 0; i < rights.SubBuyers.size(); ++i) {
            const TSimSubBuyer& sub = rights.SubBuyers[i];
            // Sub-buyer positions are 1-based: the first sub-buyer in the list is sent as 1.
            m_Peer.Send(to, TSubnumbers{aUser.Login, rights.Clock, rights.BuyerNumber, int(i + 1), sub.Number, sub.Name,
                                        sub.Allowed});
        }
        m_Peer.Send(to, TClockSettings{clock->ClusterID, rights.Clock, t.Good, t.Average, t.Bad, {}});
    }

    // A user without a credit line buys without limit; a balance of 0 would show him no credit.
    if (aUser.HasCreditLine)
        SendFenn(to, aUser.Login, "SALDOINFO", SimBalanceText(aUser.CreditLimit, aUser.Balance));
    if (!aUser.Invoices.isEmpty()) {
        QList<QByteArray> items;
        // Two invoices with codes A and B and stamps S and T give "A@S#B@T".
        for (const TSimInvoice& invoice : aUser.Invoices)
            items.append(invoice.AuctionCode + '@' + invoice.Stamp);
        SendFenn(to, aUser.Login, "INVOICEINFO", items.join('#'));
    }
    if (!aUser.Message.isEmpty())
        SendFenn(to, aUser.Login, "MESSAGE", aUser.Message);
}

void TSimServer::SendClockInfo(const QByteArray& aNetworkID, const TSimClockSetup& aClock)
{
    // Dereferenced without a check, so every clock's HallID must name a hall in the scenario.
    const TSimHall* hall = m_Scenario.FindHall(aClock.HallID);
    m_Peer.Send(aNetworkID, TClockInfo{aClock.Number, hall->Name, hall->ShortName, false, m_GatewayPublicIP,
                                       m_GatewayLocalIP, false, aClock.ClusterID});
}

void TSimServer::SendFenn(const QByteArray& aNetworkID, const QByteArray& aLogin, const QByteArray& aType,
                          const QByteArray& aContent)
{
    m_Peer.Send(aNetworkID, TFennDataMessage{m_Peer.NetworkID(), aLogin, aType, 0, aContent});
}

void TSimServer::ClockActivityChanged(int aClock, bool aActive)
{
    const TSimClockSetup* clock = m_Scenario.FindClock(aClock);
    // An unknown clock number sends nothing.
    if (!clock)
        return;
    for (const TSimSession& session : m_Peer.Sessions()) {
        // Only logged-in sessions are told.
        if (session.Login.isEmpty())
            continue;
        m_Peer.Send(session.NetworkID, TClockStatus{clock->ClusterID, m_GatewayPublicIP, aClock, true,
                                                    m_Scenario.GatewayID, {}, aActive, 0});
        // "cls" carries no names; a clock that comes up is named by "cim" as at login.
        if (aActive)
            SendClockInfo(session.NetworkID, *clock);
    }
}
