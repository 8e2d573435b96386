// The communication module's watch over its two lines on the fake engine, timers fired by hand:
// a heartbeat answer that does not come in time makes the line unusable for the engine until an
// answer is timed again; a line silent past the limit takes the path of a closed connection; and
// datagrams from the peers' addresses name no peer.
#include "commfixture.h"
#include "roundtripestimate.h"
#include "readableparamname.h"

#include <QFile>
#include <QTemporaryDir>

using namespace commtest;

namespace {

// Parameter for HeartbeatLine: Server picks the server's line when true and the gateway's line
// when false; each test body runs once per case.
struct TLineCase
{
    const char* Name;
    bool Server;
};

class HeartbeatLine : public CommFixture, public ::testing::WithParamInterface<TLineCase>
{
protected:
    // Returns the heartbeat client of the line under test.
    // TheWorseOfTheTwoLinesIsWhatTheEngineSees takes the opposite choice to reach the other line.
    TOrvo_CheckAliveClient_V300& Client()
    {
        return GetParam().Server ? comm.CheckAliveMarr() : comm.CheckAliveGateway();
    }
    // Injects an "rta" answer from the line's own peer, carrying the given request ID as its
    // second field, so the client matches it against its pending request.
    void Answer(int aRequestID)
    {
        const TVariantArray fields{"X", QByteArray::number(aRequestID), "0"};
        GetParam().Server ? ServerSends("rta", fields) : GatewaySends("rta", fields);
    }
    // Each call reads the steady clock. Passing now() plus one second to AnswerTimeoutTick puts
    // the answer deadline in the past without any real waiting.
    const TCheckAliveClock now = SteadyCheckAliveClock();
};

TEST_F(CommFixture, TheGatewaysHeartbeatsGiveTheEngineTheirMedianRoundTripUntilTheNextLogin)
{
    using namespace std::chrono_literals;
    // Both clients read this value through the lambda below, which captures it by reference.
    // Adding to it moves their clocks, so each measured round trip is exactly the amount added.
    TCheckAliveTime time{1h};
    const TCheckAliveClock clientClock = [&time] { return time; };
    comm.CheckAliveGateway().SetClock(clientClock);
    comm.CheckAliveMarr().SetClock(clientClock);
    FullLogin();
    ICommLink& link = comm;
    // The login has been answered, but no heartbeat has been timed yet, so the estimate is still
    // empty.
    EXPECT_EQ(link.GatewayRoundTrip(), 0ns);
    // Sends a request at the current time, advances the clock by aRoundTrip, then answers the
    // newest request ID. The client therefore times exactly aRoundTrip.
    const auto heartbeat = [&](std::chrono::nanoseconds aRoundTrip) {
        comm.CheckAliveGateway().IntervalTick(clientClock());
        time += aRoundTrip;
        GatewaySends("rta", {"X", QByteArray::number(comm.CheckAliveGateway().LastRequestID()), "0"});
    };

    heartbeat(30ms);
    // With one sample, the estimate is that sample.
    EXPECT_EQ(link.GatewayRoundTrip(), 30ms);
    heartbeat(230ms); // a lost frame sent again
    heartbeat(32ms);
    // The samples are 30, 230 and 32 ms. Sorted, they are {30, 32, 230}, and the lower median is
    // 32, so the one slow resend does not move the estimate.
    EXPECT_EQ(link.GatewayRoundTrip(), 32ms);

    // The server's heartbeats and a late answer to an earlier request time nothing.
    comm.CheckAliveMarr().IntervalTick(clientClock());
    time += 1s;
    // The server client times this one-second answer, but it does not feed the gateway's estimate.
    ServerSends("rta", {"X", QByteArray::number(comm.CheckAliveMarr().LastRequestID()), "0"});
    // This ID is taken before the next tick, so the answer below answers a superseded request.
    const int earlier = comm.CheckAliveGateway().LastRequestID();
    comm.CheckAliveGateway().IntervalTick(clientClock());
    time += 1s;
    GatewaySends("rta", {"X", QByteArray::number(earlier), "0"});
    EXPECT_EQ(link.GatewayRoundTrip(), 32ms);

    // A logout followed by a new login empties the estimate again.
    comm.Logout(true);
    FullLogin();
    EXPECT_EQ(link.GatewayRoundTrip(), 0ns);
}

TEST(RoundTripEstimate, IsTheLowerMedianOfTheLastNine)
{
    using namespace std::chrono_literals;
    TRoundTripEstimate estimate;
    EXPECT_EQ(estimate.Estimate(), 0ns);
    // Sorted, the samples are {38, 40, 41, 240}. With an even count, the lower median is the
    // second value, 40.
    for (const auto trip : {40ms, 38ms, 240ms, 41ms})
        estimate.Add(trip);
    EXPECT_EQ(estimate.Estimate(), 40ms);
    // Nine more make the first four forgotten.
    for (int i = 0; i < 9; ++i)
        estimate.Add(i < 5 ? 10ms : 900ms);
    // The window holds at most nine samples. The nine newest are five 10 ms and four 900 ms, so
    // the first four are gone.
    EXPECT_EQ(estimate.Count(), 9u);
    // Sorted, the fifth of the nine samples is 10 ms.
    EXPECT_EQ(estimate.Estimate(), 10ms);
    estimate.Clear();
    EXPECT_EQ(estimate.Estimate(), 0ns);
    // After Clear, a single new sample is the whole estimate.
    estimate.Add(7ms);
    EXPECT_EQ(estimate.Estimate(), 7ms);
}

TEST_P(HeartbeatLine, AMissedAnswerIsAnUnusableLineUntilAnAnswerIsTimedAgain)
{
    FullLogin();
    // The first heartbeat is answered at once, so the engine's last report is Good.
    Client().IntervalTick(now());
    Answer(Client().LastRequestID());
    ASSERT_FALSE(engine.Qualities.isEmpty());
    EXPECT_EQ(engine.Qualities.last(), LineQuality::Good);

    Client().IntervalTick(now());
    const int missed = Client().LastRequestID();
    // No answer has arrived by the deadline, so the line is reported Unusable and the module's own
    // quality agrees.
    Client().AnswerTimeoutTick(now() + std::chrono::seconds(1));
    EXPECT_EQ(engine.Qualities.last(), LineQuality::Unusable);
    EXPECT_EQ(comm.CurrentLineQuality(), LineQuality::Unusable);

    // The late answer shows a live line, not a good one.
    Answer(missed);
    // The answer to the timed-out request proves the line is alive, but it does not lift the
    // Unusable report.
    EXPECT_EQ(engine.Qualities.last(), LineQuality::Unusable);

    // Only a fresh request, answered in time, restores Good.
    Client().IntervalTick(now());
    Answer(Client().LastRequestID());
    EXPECT_EQ(engine.Qualities.last(), LineQuality::Good);
    EXPECT_EQ(comm.CurrentLineQuality(), LineQuality::Good);
}

TEST_P(HeartbeatLine, TheWorseOfTheTwoLinesIsWhatTheEngineSees)
{
    FullLogin();
    // This is the client the case does not drive, and it is made Unusable first.
    TOrvo_CheckAliveClient_V300& other = GetParam().Server ? comm.CheckAliveGateway() : comm.CheckAliveMarr();
    other.IntervalTick(now());
    other.AnswerTimeoutTick(now() + std::chrono::seconds(1));
    ASSERT_EQ(engine.Qualities.last(), LineQuality::Unusable);

    Client().IntervalTick(now());
    // A good answer on this line leaves the report Unusable, because the worse of the two lines is
    // what the engine sees.
    Answer(Client().LastRequestID());
    EXPECT_EQ(engine.Qualities.last(), LineQuality::Unusable);
}

TEST_P(HeartbeatLine, AMissAfterTheLoginEndedReportsNothing)
{
    FullLogin();
    Client().IntervalTick(now());
    // The request is still pending when the logout comes.
    comm.Logout(true);
    // Clearing here drops the logout's own reports, so only reports from the later timeout could
    // remain.
    engine.Clear();
    Client().AnswerTimeoutTick(now() + std::chrono::seconds(1));
    EXPECT_TRUE(engine.Qualities.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lines, HeartbeatLine, ::testing::Values(TLineCase{"Server", true}, TLineCase{"Gateway", false}),
                         testsupport::ReadableParamName);

// --- silence ------------------------------------------------------------------------------------

TEST_F(CommFixture, TheSilenceWatchRunsWhileEachLineIsLoggedIn)
{
    // Before any settings are read or any login happens, the limit is the module's default.
    EXPECT_EQ(comm.SilenceLimit(), TdmCommunication::kDefaultSilenceLimit);
    LoginToServer();
    // Only the line that has logged in has a running silence timer.
    EXPECT_TRUE(comm.tmrServerSilence().Enabled());
    EXPECT_FALSE(comm.tmrGatewaySilence().Enabled());
    ServerSends("gwi", Gwi());
    // The gateway is connected at the address the gwi message gave the module.
    fake.InjectConnected(kTCP, kGatewayClient, kGatewayID, comm.GatewayIP(), 8003);
    GatewaySends("lr", {"", "0"});
    EXPECT_TRUE(comm.tmrGatewaySilence().Enabled());
    comm.Logout(true);
    EXPECT_FALSE(comm.tmrServerSilence().Enabled());
    EXPECT_FALSE(comm.tmrGatewaySilence().Enabled());
}

TEST_F(CommFixture, ARefusedLoginStartsNoSilenceWatch)
{
    comm.Login(kServerID, kServerIP, "secret", true, 5);
    fake.InjectConnected(kTCP, kServerClient, kServerID, kServerIP, 8003);
    // Result "1" is a refusal, so the server's silence timer stays off.
    ServerSends("lr", {"", "1"});
    EXPECT_FALSE(comm.tmrServerSilence().Enabled());
}

// A profile's text and the silence limit the module should take from it.
struct TLimitCase
{
    QByteArray Profile;
    int Limit;
};

// The case's name: the profile's text.
void PrintTo(const TLimitCase& c, std::ostream* os)
{
    *os << (c.Profile.isEmpty() ? "no profile" : c.Profile.toStdString());
}

class SilenceLimitSetting : public CommFixture, public ::testing::WithParamInterface<TLimitCase>
{
};

TEST_P(SilenceLimitSetting, IsReadFromTheLineSection)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The profile is written to a file in a temporary folder and read back through TProfileFile.
    QFile file(folder.filePath(QStringLiteral("farbid.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().Profile);
    file.close();
    comm.ReadLineSettings(TProfileFile(file.fileName()));
    EXPECT_EQ(comm.SilenceLimit(), GetParam().Limit);
    // The gateway's silence timer takes the same limit as its interval.
    EXPECT_EQ(comm.tmrGatewaySilence().Interval(), GetParam().Limit);
}

// The cases cover: an upper-case section with CRLF line ends, a lower-case section and key, and
// then an empty profile, a non-number, a negative value, and the key in another section, all of
// which keep the default.
INSTANTIATE_TEST_SUITE_P(Profiles, SilenceLimitSetting,
                         ::testing::Values(TLimitCase{"[LINE]\r\nSILENCELIMIT=5000\r\n", 5000},
                                           TLimitCase{"[line]\nsilencelimit=750\n", 750},
                                           TLimitCase{"", TdmCommunication::kDefaultSilenceLimit},
                                           TLimitCase{"[LINE]\nSILENCELIMIT=soon\n", TdmCommunication::kDefaultSilenceLimit},
                                           TLimitCase{"[LINE]\nSILENCELIMIT=-1\n", TdmCommunication::kDefaultSilenceLimit},
                                           TLimitCase{"[SETTINGS]\nSILENCELIMIT=5000\n", TdmCommunication::kDefaultSilenceLimit}),
                         testsupport::ReadableParamName);

// States holds the engine's state codes expected after the silent line's timer fires.
struct TSilenceCase
{
    const char* Name;
    bool Server;
    QList<int> States;
};

class SilentLine : public CommFixture, public ::testing::WithParamInterface<TSilenceCase>
{
};

TEST_P(SilentLine, IsLostAsIfItsConnectionHadClosed)
{
    FullLogin();
    // The chosen line's silence handler is called directly, as if its timer had fired.
    GetParam().Server ? comm.tmrServerSilenceTimer() : comm.tmrGatewaySilenceTimer();
    EXPECT_EQ(engine.StateCodes(), GetParam().States);
    // Both heartbeat clients stop, and only the reconnect timer is left running.
    EXPECT_TRUE(comm.tmrReconnect().Enabled());
    EXPECT_FALSE(comm.CheckAliveMarr().Active());
    EXPECT_FALSE(comm.CheckAliveGateway().Active());
    // Its socket is closed by the module: the peer's address and port are let go.
    EXPECT_FALSE(fake.CallsOf("DisconnectUserAtPort").isEmpty());

    // A second firing, or the other line's, finds no login left to lose.
    engine.Clear();
    // Both handlers are called again after the loss; neither reports any state.
    comm.tmrServerSilenceTimer();
    comm.tmrGatewaySilenceTimer();
    EXPECT_TRUE(engine.States.isEmpty());
}

// Server silence reports the gateway, then the server, logging out, followed by two closed states
// and the reconnect. Gateway silence reports the gateway lost, one closed state and the reconnect.
INSTANTIATE_TEST_SUITE_P(
    Lines, SilentLine,
    ::testing::Values(TSilenceCase{"Server", true,
                                   {ConnectionState::GatewayLoggingOut, ConnectionState::ServerLoggingOut,
                                    ConnectionState::ServerClosed, ConnectionState::ServerClosed,
                                    ConnectionState::Reconnecting}},
                      TSilenceCase{"Gateway", false,
                                   {ConnectionState::GatewayLost, ConnectionState::ServerClosed,
                                    ConnectionState::Reconnecting}}),
    testsupport::ReadableParamName);

// --- datagrams ----------------------------------------------------------------------------------

// Clock, buy, data, balance and heartbeat messages as datagrams from the addresses and ports of
// both peers, on the unicast and the multicast connection: none names a peer of this login.
TEST_F(CommFixture, DatagramsFromThePeersAddressesReachNoHandler)
{
    FullLogin();
    // Each entry is a trigger and its fields. Together they cover clock, buy, data, balance,
    // heartbeat and login-result messages.
    const QList<std::pair<QByteArray, TVariantArray>> messages{
        {"csp", {"1", "1", "0", "0"}},
        {"cs", {"1", "EVIL", "0", "D", "1", "20", "30"}},
        {"ba", {"1", "BUYER1", "K1", "0", "1"}},
        {"dm", {"1", "TR", "0", "F", "T", "R|1|1"}},
        {"fdm", {"S", "D", "SALDOINFO", "0", "999999"}},
        {"rta", {"X", "1", "0"}},
        {"lr", {"", "2"}},
    };
    // Pairs a connection ID with the connection type that the outgoing facts must carry.
    struct TConnection
    {
        int ID;
        TOrvoConnectionType Type;
    };
    for (const TConnection connection : {TConnection{TOrvoBaseZentar::kUnicastClient, TOrvoConnectionType::ctUDPUnicast},
                                         TConnection{TOrvoBaseZentar::kMulticastGeneral, TOrvoConnectionType::ctMultiCast}}) {
        TOrvoOutgoingFacts facts;
        facts.connectionType = connection.Type;
        // Serial numbers are enabled, and serial is incremented for each message, so every
        // datagram carries a different number.
        facts.useSerialNumbers = true;
        // Each connection gets 2 addresses × 3 ports × 7 messages = 42 datagrams, 84 in all.
        for (const QByteArray& address : {QByteArray(kServerIP), comm.GatewayIP()})
            for (const int port : {8001, 8002, 8003})
                for (const auto& [trigger, fields] : messages) {
                    facts.serialNumber = ++serial;
                    fake.InjectDataIn(connection.ID, -1, BuildMessageText(trigger, fields, facts), address, port);
                }
    }
    // The calls are joined into one string, so a failure prints every handler that was reached.
    EXPECT_EQ(engine.Calls.join(' ').toStdString(), "");
    EXPECT_TRUE(engine.Qualities.isEmpty());
    EXPECT_TRUE(engine.States.isEmpty());
    // The login's gateway is unchanged.
    EXPECT_EQ(comm.GatewayID(), kGatewayID);
}

} // namespace
