/*
 * Watches the server and gateway lines. Each line has a heartbeat client, whose round-trip
 * requests go out through the component, and a silence timer that every answer restarts.
 * WatchServerLine and WatchGatewayLine switch both on at the line's login and off when it ends. A
 * line's quality comes from its login round trip, then from each answer's last status, and a miss
 * marks it Unusable. ReportLineQuality gives the engine the worst quality among the active lines.
 * Clock settings from a login peer replace the quality thresholds. Statistics on a new average go
 * to the server, and an expired silence timer is logged and then calls OnServerSilent or
 * OnGatewaySilent.
 */
#include "linewatch.h"

#include "clockcommon.h"
#include "communicationlog.h"

#include <algorithm>

TLineWatch::TLineWatch(QObject& aTimerOwner, TZentarDEFBuyer& aZentar, const TLinkState& aLink,
                       const TAttachedEngine& aEngine)
    : mZentar(aZentar), mLink(aLink), mEngine(aEngine),
      mServerClient(std::make_unique<TOrvo_CheckAliveClient_V300>()),
      mGatewayClient(std::make_unique<TOrvo_CheckAliveClient_V300>()),
      mServerSilence(&aTimerOwner, "tmrServerSilence", kDefaultSilenceLimit, [this] { ServerSilenceTimer(); }),
      mGatewaySilence(&aTimerOwner, "tmrGatewaySilence", kDefaultSilenceLimit, [this] { GatewaySilenceTimer(); })
{
    // Both clients start inactive with the same interval, quality times and miss limit. The
    // quality times hold until ClockSettings from a login peer replaces them for one line.
    for (TOrvo_CheckAliveClient_V300* c : {mServerClient.get(), mGatewayClient.get()}) {
        c->SetActive(false);
        c->SetCheckAliveInterval(5);
        c->SetCheckAliveIntervalBadQuality(0);
        c->SetBadQualityTime(500);
        c->SetGoodQualityTime(50);
        c->SetAverageQualityTime(150);
        c->SetMaximumMissed(1);
    }
    AssignEvents();
}

void TLineWatch::AssignEvents()
{
    // Each request is addressed to the peer ID current at send time, read from the shared link
    // state.
    mServerClient->OnSendCheckAlive = [this](TOrvo_CheckAliveClient_V300&, int aID, int aLast, int aAverage,
                                             int aLastStatus, int aAverageStatus) {
        SendRoundTripRequest(mLink.ServerID, aID, aLast, aAverage, aLastStatus, aAverageStatus);
    };
    mServerClient->OnNewAverageTime = [this](TOrvo_CheckAliveClient_V300&) { ServerNewAverageTime(); };
    // Does nothing; being assigned makes the client clear its statistics at the maximum.
    mServerClient->OnRequestMissedMaximum = [](TOrvo_CheckAliveClient_V300&, int) {};
    mGatewayClient->OnSendCheckAlive = [this](TOrvo_CheckAliveClient_V300&, int aID, int aLast, int aAverage,
                                              int aLastStatus, int aAverageStatus) {
        SendRoundTripRequest(mLink.GatewayID, aID, aLast, aAverage, aLastStatus, aAverageStatus);
    };
    mGatewayClient->OnNewAverageTime = [this](TOrvo_CheckAliveClient_V300&) { GatewayNewAverageTime(); };
    // Only the gateway's answered round trips feed the estimate behind GatewayRoundTrip.
    mGatewayClient->OnAnswerTimed = [this](TOrvo_CheckAliveClient_V300&, TCheckAliveTime aRoundTrip) {
        mGatewayRoundTrip.Add(aRoundTrip);
    };
    // Each line's misses update that line's own quality field, passed by reference.
    mServerClient->OnRequestMissed = [this](TOrvo_CheckAliveClient_V300& aClient, int, int, int) {
        HeartbeatMissed(aClient, mServerQuality);
    };
    mGatewayClient->OnRequestMissed = [this](TOrvo_CheckAliveClient_V300& aClient, int, int, int) {
        HeartbeatMissed(aClient, mGatewayQuality);
    };
}

void TLineWatch::SetSilenceLimit(int aMilliseconds)
{
    mServerSilence.SetInterval(aMilliseconds);
    mGatewaySilence.SetInterval(aMilliseconds);
}

void TLineWatch::SetHeartbeatSecondMs(int aMilliseconds)
{
    mServerClient->SetSecondLength(aMilliseconds);
    mGatewayClient->SetSecondLength(aMilliseconds);
}

void TLineWatch::WatchServerLine(bool aActive)
{
    mServerClient->SetActive(aActive);
    // Cleared so nothing measured on an earlier line is reported for this one.
    mServerQuality = 0;
    // Switching the timer off before setting aActive means a watch that was already on starts a
    // fresh interval.
    mServerSilence.SetEnabled(false);
    mServerSilence.SetEnabled(aActive);
    if (aActive)
        LoginAnswered(*mServerClient, mServerLoginSent, mServerQuality);
    // The login send time is used at most once. It is also dropped when the watch switches off, so
    // a login that ended unanswered leaves no stale time for the next one.
    mServerLoginSent.reset();
}

void TLineWatch::WatchGatewayLine(bool aActive)
{
    // A new login may be a new line: what the old one measured says nothing about it.
    mGatewayRoundTrip.Clear();
    mGatewayClient->SetActive(aActive);
    mGatewayQuality = 0;
    mGatewaySilence.SetEnabled(false);
    mGatewaySilence.SetEnabled(aActive);
    if (aActive)
        LoginAnswered(*mGatewayClient, mGatewayLoginSent, mGatewayQuality);
    mGatewayLoginSent.reset();
}

void TLineWatch::LoginAnswered(const TOrvo_CheckAliveClient_V300& aClient, std::optional<TCheckAliveTime>& aSent,
                               int& aQuality)
{
    if (!aSent)
        return;
    // Classed as a heartbeat's answer of that time would be; but an answer came, so a slow
    // login (the server checks the password) reads as a bad line, never as one not answering.
    const auto roundTrip = std::chrono::duration_cast<std::chrono::milliseconds>(aClient.Now() - *aSent);
    // However long the login took, the class is capped at LineQuality::Bad, so a slow login never
    // reaches a class above Bad.
    aQuality = std::min(aClient.QualityClass(static_cast<int>(roundTrip.count())), static_cast<int>(LineQuality::Bad));
    ReportLineQuality();
}

// Only deactivates the clients; with that done, HeartbeatMissed and CurrentLineQuality ignore both
// lines.
void TLineWatch::Silence()
{
    mServerClient->SetActive(false);
    mGatewayClient->SetActive(false);
}

// A higher class is a worse line, so the maximum is taken over active lines only. Server 1 and
// gateway 3 give 3; with the gateway inactive the same values give 1.
int TLineWatch::CurrentLineQuality() const
{
    int quality = 0;
    if (mServerClient->Active())
        quality = std::max(quality, mServerQuality);
    if (mGatewayClient->Active())
        quality = std::max(quality, mGatewayQuality);
    return quality;
}

void TLineWatch::ReportLineQuality()
{
    // While no engine is attached, nothing is reported.
    if (TCallbackInterfaceObject* engine = mEngine.Get())
        engine->LineQualityChanged(mEngine.Link(), CurrentLineQuality());
}

void TLineWatch::HeartbeatMissed(const TOrvo_CheckAliveClient_V300& aClient, int& aQuality)
{
    // A miss arriving after the line's watch was switched off changes nothing.
    if (!aClient.Active())
        return;
    aQuality = LineQuality::Unusable;
    ReportLineQuality();
}

void TLineWatch::SendRoundTripRequest(const QByteArray& aPeerID, int aRequestID, int aLastTime, int aAverageTime,
                                      int aLastStatus, int aAverageStatus)
{
    if (aPeerID.isEmpty())
        return;
    mZentar.SendRoundTripRequest(aPeerID, mZentar.MasterNetworkID(), {}, aRequestID, 0, aLastTime, aAverageTime,
                                 aLastStatus, aAverageStatus);
}

void TLineWatch::ServerNewAverageTime()
{
    // Server statistics go out only while CurrentClock is 0, and gateway statistics only while it
    // is above 0. Both kinds are addressed to ServerID.
    if (mLink.CurrentClock != 0)
        return;
    const TOrvo_CheckAliveClient_V300& c = *mServerClient;
    mZentar.SendBuyerStatistics(mLink.ServerID, mZentar.MasterNetworkID(), 0, {}, {}, c.LastTime(), c.AverageTime(),
                                c.LastStatus(), c.AverageStatus());
}

void TLineWatch::GatewayNewAverageTime()
{
    if (mLink.CurrentClock <= 0)
        return;
    const TOrvo_CheckAliveClient_V300& c = *mGatewayClient;
    // Both statistics go to the server.
    mZentar.SendBuyerStatistics(mLink.ServerID, mZentar.MasterNetworkID(), mLink.CurrentClock, {}, mLink.GatewayID,
                                c.LastTime(), c.AverageTime(), c.LastStatus(), c.AverageStatus());
}

void TLineWatch::RoundTripAnswer(const QByteArray& aSenderID, const ZentarDEF::TRoundTripAnswer& aMessage)
{
    TOrvo_CheckAliveClient_V300* client = nullptr;
    TWindowTimer* silence = nullptr;
    int* quality = nullptr;
    // The sender must be the current server or gateway; answers from any other sender, or with an
    // empty ID, are dropped.
    if (mLink.IsServer(aSenderID)) {
        client = mServerClient.get();
        silence = &mServerSilence;
        quality = &mServerQuality;
    } else if (mLink.IsGateway(aSenderID)) {
        client = mGatewayClient.get();
        silence = &mGatewaySilence;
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

void TLineWatch::ClockSettings(const QByteArray& aSenderID, const ZentarDEF::TClockSettings& aMessage)
{
    // Thresholds decide when buying stops for a bad line: only the peers of this login set them.
    if (!mLink.FromLoginPeer(aSenderID, "cst"))
        return;
    TOrvo_CheckAliveClient_V300* client = nullptr;
    // KlokID 0 sets the server's thresholds and the followed clock sets the gateway's; any other
    // clock is ignored. When CurrentClock is also 0, the server is chosen.
    if (aMessage.KlokID == 0)
        client = mServerClient.get();
    else if (aMessage.KlokID == mLink.CurrentClock)
        client = mGatewayClient.get();
    if (!client)
        return;
    client->SetGoodQualityTime(aMessage.GoodConnection);
    client->SetAverageQualityTime(aMessage.AverageConnection);
    client->SetBadQualityTime(aMessage.BadConnection);
}

void TLineWatch::ServerSilenceTimer()
{
    LineSilent(mServerSilence, "Server", mLink.ServerID, OnServerSilent);
}

void TLineWatch::GatewaySilenceTimer()
{
    LineSilent(mGatewaySilence, "Gateway", mLink.GatewayID, OnGatewaySilent);
}

void TLineWatch::LineSilent(TWindowTimer& aSilence, const char* aPeer, const QByteArray& aPeerID,
                            const std::function<void()>& aOnSilent)
{
    // The timer is stopped first, so one silence is reported only once. An empty peer ID means the
    // line already ended, and nothing is logged or called.
    aSilence.SetEnabled(false);
    if (aPeerID.isEmpty())
        return;
    qCInfo(lcCommunication).noquote() << aPeer << aPeerID << "answered no heartbeat for" << aSilence.Interval()
                                      << "ms: line lost";
    // The callback may be unassigned, and then the silence is only logged.
    if (aOnSilent)
        aOnSilent();
}
