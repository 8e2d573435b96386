// The line watch: the heartbeat client of each line (server and gateway), the silence timer that
// declares a line lost when its heartbeats go unanswered, and the line quality the engine sees,
// the worse of the two lines. A line is watched from its login until it ends; the login sequence
// switches the watch and hears of a silent line through OnServerSilent and OnGatewaySilent.
#pragma once

#include "attachedengine.h"
#include "checkalivesystem.h"
#include "linkstate.h"
#include "roundtripestimate.h"
#include "windowtimer.h"
#include "zentardefbuyer.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class TLineWatch
{
public:
    // A logged-in line whose heartbeats get no answer for this long counts as lost.
    static constexpr int kDefaultSilenceLimit = 20000; // ms

    // The silence timers are children of aTimerOwner; aZentar, aLink and aEngine must outlive this.
    TLineWatch(QObject& aTimerOwner, TZentarDEFBuyer& aZentar, const TLinkState& aLink,
               const TAttachedEngine& aEngine);

    // A watched line answered no heartbeat for the silence limit; called after it is logged.
    std::function<void()> OnServerSilent;
    std::function<void()> OnGatewaySilent;

    TOrvo_CheckAliveClient_V300& ServerClient() { return *mServerClient; }
    TOrvo_CheckAliveClient_V300& GatewayClient() { return *mGatewayClient; }
    const TWindowTimer& ServerSilenceTimer() const { return mServerSilence; }
    const TWindowTimer& GatewaySilenceTimer() const { return mGatewaySilence; }

    int SilenceLimit() const { return mServerSilence.Interval(); }
    void SetSilenceLimit(int aMilliseconds);
    void SetHeartbeatSecondMs(int aMilliseconds);

    // The login request of a line went out now. Its answer is the line's first round trip: the
    // quality is shown from the login on, not only after the first heartbeat an interval later.
    void ServerLoginSent() { mServerLoginSent = mServerClient->Now(); }
    void GatewayLoginSent() { mGatewayLoginSent = mGatewayClient->Now(); }
    // Heartbeats and the silence watch of one line start at its login and stop when it ends.
    void WatchServerLine(bool aActive);
    void WatchGatewayLine(bool aActive);
    // Stops both heartbeat clients for good, before the component they talk through goes.
    void Silence();
    // The worse of the two lines that run heartbeats, 0 while neither has been measured.
    int CurrentLineQuality() const;
    // The gateway line's round trip by its heartbeats since its login; zero before the first.
    std::chrono::nanoseconds GatewayRoundTrip() const { return mGatewayRoundTrip.Estimate(); }

    void RoundTripAnswer(const QByteArray& aSenderID, const ZentarDEF::TRoundTripAnswer& aMessage);
    void ClockSettings(const QByteArray& aSenderID, const ZentarDEF::TClockSettings& aMessage);
    void ServerSilenceTimer();
    void GatewaySilenceTimer();

private:
    void AssignEvents();
    void SendRoundTripRequest(const QByteArray& aPeerID, int aRequestID, int aLastTime, int aAverageTime,
                              int aLastStatus, int aAverageStatus);
    void ServerNewAverageTime();
    void GatewayNewAverageTime();
    // A request of an active line went unanswered in time: the engine sees an unusable line.
    void HeartbeatMissed(const TOrvo_CheckAliveClient_V300& aClient, int& aQuality);
    void ReportLineQuality();
    // A line's login was answered: its quality from the login's round trip (aSent, taken once).
    void LoginAnswered(const TOrvo_CheckAliveClient_V300& aClient, std::optional<TCheckAliveTime>& aSent,
                       int& aQuality);
    // A watched line answered no heartbeat for the silence limit: logged, then aOnSilent.
    void LineSilent(TWindowTimer& aSilence, const char* aPeer, const QByteArray& aPeerID,
                    const std::function<void()>& aOnSilent);

    TZentarDEFBuyer& mZentar;
    const TLinkState& mLink;
    const TAttachedEngine& mEngine;
    std::unique_ptr<TOrvo_CheckAliveClient_V300> mServerClient;
    std::unique_ptr<TOrvo_CheckAliveClient_V300> mGatewayClient;
    TWindowTimer mServerSilence;
    TWindowTimer mGatewaySilence;
    // Each line's quality class as last measured (0: not yet); the heartbeat client clears its
    // own statistics at a miss, so the watch keeps what it reported.
    int mServerQuality = 0;
    int mGatewayQuality = 0;
    // When each line's login request went out, until its answer.
    std::optional<TCheckAliveTime> mServerLoginSent;
    std::optional<TCheckAliveTime> mGatewayLoginSent;
    // The round trips the gateway's heartbeat client timed since the login.
    TRoundTripEstimate mGatewayRoundTrip;
};
