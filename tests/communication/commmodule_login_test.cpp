// The communication module's connection handling on the fake engine: the two-stage login and
// its states, the login response rules, time-outs, reconnect, logout, connection losses, the
// heartbeat messages, the line quality from the login on, and the logging switch.
#include "commfixture.h"
#include "readableparamname.h"

#include <QTemporaryDir>
#include <QTest>

using namespace commtest;

namespace {

using Fixture = CommFixture;

// Turns pairs of state code and info into the records the fake engine stores.
QList<TRecordedState> Expected(std::initializer_list<std::pair<int, QVariant>> aStates)
{
    QList<TRecordedState> out;
    for (const auto& [state, info] : aStates)
        out.append({state, info});
    return out;
}

// The ASSERT returns from this helper on a size mismatch, before any indexing. Info is compared as
// text, so an empty QByteArray matches an empty recorded info.
void ExpectStates(const QList<TRecordedState>& aActual, const QList<TRecordedState>& aExpected)
{
    ASSERT_EQ(aActual.size(), aExpected.size());
    for (qsizetype i = 0; i < aActual.size(); ++i) {
        EXPECT_EQ(aActual[i].State, aExpected[i].State) << "at " << i;
        EXPECT_EQ(aActual[i].Info.toString(), aExpected[i].Info.toString()) << "state " << aActual[i].State;
    }
}

// --- the whole login -------------------------------------------------------------------------

TEST_F(Fixture, WholeLoginGoesThroughTheServerThenTheGatewayItNames)
{
    comm.Login(kServerID, kServerIP, "secret", true, 5);
    fake.InjectConnected(kTCP, kServerClient, kServerID, kServerIP, 8003);
    // Result "0" accepts the server login and starts the server's heartbeat client.
    ServerSends("lr", {"", "0"});
    EXPECT_TRUE(comm.CheckAliveMarr().Active());
    ServerSends("gwi", Gwi());
    fake.InjectConnected(kTCP, kGatewayClient, kGatewayID, kGatewayPublicIP, 8003);
    GatewaySends("lr", {"", "0"});

    const QByteArray s = kServerID;
    const QByteArray g = kGatewayID;
    // States 0 to 3 carry the server's ID, and 7 to 10 carry the gateway's ID.
    ExpectStates(engine.States, Expected({{0, s}, {1, s}, {2, s}, {3, s}, {7, g}, {8, g}, {9, g}, {10, g}}));
    EXPECT_TRUE(comm.CheckAliveGateway().Active());
    // With both logins answered, neither the login timer nor the reconnect timer runs.
    EXPECT_FALSE(comm.tmrLogin().Enabled());
    EXPECT_FALSE(comm.tmrReconnect().Enabled());

    // An internet buyer reaches the gateway at its public address.
    const QList<TFakeEngineCall> connects = fake.CallsOf("ConnectUserToDefaultPort");
    // Two connects are expected: first to the server, then to the gateway's public address,
    // because this buyer is an internet buyer.
    ASSERT_EQ(connects.size(), 2);
    EXPECT_EQ(connects[0].IPAddress, kServerIP);
    EXPECT_EQ(connects[1].IPAddress, kGatewayPublicIP);

    const QList<TSent> logins = SentOf("li");
    ASSERT_EQ(logins.size(), 2);
    EXPECT_EQ(logins[0].IPAddress, kServerIP);
    // The server login carries the password. The gateway login below carries an empty one.
    EXPECT_EQ(logins[0].Fields, (TVariantArray{"BUYER1", "secret", "2", "0", "T"}));
    EXPECT_EQ(logins[1].IPAddress, kGatewayPublicIP);
    EXPECT_EQ(logins[1].Fields, (TVariantArray{"BUYER1", "", "2", "0", "T"}));
}

TEST_F(Fixture, ABuyerInsideTheAuctionReachesTheGatewayAtItsLocalAddress)
{
    // A buyer inside the auction is given the gateway's local address from the same gwi.
    LoginToServer(/*aInternetBuyer=*/false);
    ServerSends("gwi", Gwi());
    EXPECT_EQ(comm.GatewayIP(), kGatewayLocalIP);
    EXPECT_EQ(fake.CallsOf("ConnectUserToDefaultPort").last().IPAddress, kGatewayLocalIP);
}

TEST_F(Fixture, AReconnectReachesTheGatewayAtTheAddressTheBuyersLoginChose)
{
    // The same sequence runs once for each kind of buyer.
    for (const bool internetBuyer : {false, true}) {
        SCOPED_TRACE(internetBuyer ? "internet buyer" : "buyer inside the auction");
        const QByteArray gatewayIP = internetBuyer ? kGatewayPublicIP : kGatewayLocalIP;
        LoginToServer(internetBuyer);
        ServerSends("gwi", Gwi());
        ASSERT_EQ(comm.GatewayIP(), gatewayIP);

        // The line is lost and the reconnect logs in again: the same gateway address.
        comm.tmrServerSilenceTimer();
        fake.ClearCalls();
        // The reconnect handler is called directly, as if its timer had fired.
        comm.tmrReconnectTimer();
        fake.InjectConnected(kTCP, kServerClient, kServerID, kServerIP, 8003);
        ServerSends("lr", {"", "0"});
        ServerSends("gwi", Gwi());
        EXPECT_EQ(comm.GatewayIP(), gatewayIP);
        EXPECT_EQ(fake.CallsOf("ConnectUserToDefaultPort").last().IPAddress, gatewayIP);
        // The login itself still says internet mode, as every login does.
        EXPECT_EQ(SentOf("li").last().Fields.last(), "T");
        // Ends this login before the next iteration logs in again.
        comm.Logout(false);
    }
}

TEST_F(Fixture, APeersHandshakeConfirmationDoesNotLogInASecondTime)
{
    // The component reports a connection once when it comes up and again when the peer's
    // "_UCC" confirms it; one login per connection.
    comm.Login(kServerID, kServerIP, "secret", true, 5);
    fake.InjectConnected(kTCP, kServerClient, kServerID, kServerIP, 8003);
    // A hand-built "_UCC" frame: 0x01, trigger, 0x02, a body ending in 0x03, then the body's
    // checksum byte.
    const QByteArray body = QByteArray("1;127.0.90.50;4467YR62") + char(0x03);
    QByteArray ucc;
    ucc.append(char(0x01)).append("_UCC").append(char(0x02)).append(body).append(char(MessageChecksum(body)));
    fake.InjectDataIn(kTCP, kServerClient, ucc, kServerIP, 8003);
    EXPECT_EQ(SentOf("li").size(), 1);
    // No login response has come, so the states stop at 2.
    EXPECT_EQ(engine.StateCodes(), (QList<int>{0, 1, 2}));
}

TEST_F(Fixture, ASecondGwiChangesNothing)
{
    FullLogin();
    // A different gateway is named after the login is complete. Its ID, address and connection are
    // all ignored, and no state is reported.
    ServerSends("gwi", {"GW99", "0", "127.0.90.7", "8003", "8001", "127.0.90.8"});
    EXPECT_EQ(comm.GatewayID(), kGatewayID);
    EXPECT_EQ(comm.GatewayIP(), kGatewayPublicIP);
    EXPECT_TRUE(engine.States.isEmpty());
    EXPECT_TRUE(fake.CallsOf("ConnectUserToDefaultPort").isEmpty());
}

TEST_F(Fixture, OnlyTheServerOfThisLoginNamesTheGateway)
{
    LoginToServer();
    // The last argument marks the stranger as introduced. Even so, its gwi names no gateway and
    // the states stop at 3.
    StrangerSends("gwi", {"GW66", "0", "127.0.90.66", "8003", "8001", "127.0.90.66"}, true);
    EXPECT_TRUE(comm.GatewayID().isEmpty());
    EXPECT_EQ(engine.StateCodes(), (QList<int>{0, 1, 2, 3}));
}

// --- the login response ------------------------------------------------------------------------

TEST_F(Fixture, OnlyTheLowEightBitsOfTheLoginResultCount)
{
    comm.Login(kServerID, kServerIP, "secret", true, 5);
    fake.InjectConnected(kTCP, kServerClient, kServerID, kServerIP, 8003);
    // 256 has its low eight bits all zero, so it reads as result 0 and the login is accepted.
    ServerSends("lr", {"", "256"});
    EXPECT_EQ(engine.StateCodes().last(), 3);
    EXPECT_TRUE(comm.CheckAliveMarr().Active());
}

TEST_F(Fixture, ALoginResponseFromAStrangerOnlyStopsTheTimers)
{
    comm.SetReconnectInterval(60'000);
    comm.Login(kServerID, kServerIP, "secret", true, 5);
    fake.InjectConnected(kTCP, kServerClient, kServerID, kServerIP, 8003);
    // The login timer runs while the server's answer is awaited.
    ASSERT_TRUE(comm.tmrLogin().Enabled());
    engine.Clear();
    // A stranger's refusal stops the login timer, but it reports no state, does not set
    // KeepDisconnected and keeps the server's ID.
    StrangerSends("lr", {"", "2"});
    EXPECT_FALSE(comm.tmrLogin().Enabled());
    EXPECT_TRUE(engine.States.isEmpty());
    EXPECT_FALSE(comm.KeepDisconnected());
    EXPECT_EQ(comm.ServerID(), kServerID);

    comm.Login(kServerID, kServerIP, "secret", true, 5);
    // The handler is called directly so the login counts as timed out, which starts the reconnect
    // timer.
    comm.tmrLoginTimer(); // as if it had run out: the reconnect runs
    ASSERT_TRUE(comm.tmrReconnect().Enabled());
    engine.Clear();
    // An introduced stranger's acceptance stops the reconnect timer, but it starts no heartbeat.
    StrangerSends("lr", {"", "0"}, /*aIntroduced=*/true);
    EXPECT_FALSE(comm.tmrReconnect().Enabled());
    EXPECT_TRUE(engine.States.isEmpty());
    EXPECT_FALSE(comm.CheckAliveMarr().Active());
}

// A server login result and whether the module should reconnect after it.
struct TRefusal
{
    int Result;
    bool Reconnects;
};

// The case's name: the server's result and whether the module tries again.
void PrintTo(const TRefusal& c, std::ostream* os)
{
    *os << "result " << c.Result << (c.Reconnects ? " reconnects" : " final");
}

class Refusal : public CommFixture, public ::testing::WithParamInterface<TRefusal>
{
};

TEST_P(Refusal, AtTheServerLogsOutAndReconnectsUnlessTheRefusalIsFinal)
{
    const TRefusal c = GetParam();
    comm.SetReconnectInterval(60'000);
    comm.Login(kServerID, kServerIP, "secret", true, 5);
    fake.InjectConnected(kTCP, kServerClient, kServerID, kServerIP, 8003);
    engine.Clear();
    ServerSends("lr", {"", QByteArray::number(c.Result)});

    // The expected codes are logging out (5, 6), then 14 only when a reconnect is planned, then
    // refused (4).
    QList<int> expected{5, 6};
    if (c.Reconnects)
        expected.append(14);
    expected.append(4);
    EXPECT_EQ(engine.StateCodes(), expected);
    // The refusal state carries the server's result as its info.
    EXPECT_EQ(engine.States.last().Info.toInt(), c.Result);
    EXPECT_EQ(comm.tmrReconnect().Enabled(), c.Reconnects);
    // KeepDisconnected is set exactly when no reconnect is planned.
    EXPECT_EQ(comm.KeepDisconnected(), !c.Reconnects);
    EXPECT_FALSE(comm.CheckAliveMarr().Active());
    EXPECT_TRUE(comm.ServerID().isEmpty());
    // One logout message is sent to the server.
    EXPECT_EQ(SentOf("lo").size(), 1);
}

// Results 1, 2 and 7 are final. Results 3, 4, 6 and 255 lead to a reconnect.
INSTANTIATE_TEST_SUITE_P(CommModule, Refusal,
                         ::testing::Values(TRefusal{1, false}, TRefusal{2, false}, TRefusal{7, false},
                                           TRefusal{3, true}, TRefusal{4, true}, TRefusal{6, true},
                                           TRefusal{255, true}), testsupport::ReadableParamName);

TEST_F(Fixture, ARefusalAtTheGatewayReportsElevenThenLogsOutAndReconnects)
{
    comm.SetReconnectInterval(60'000);
    LoginToServer();
    ServerSends("gwi", Gwi());
    fake.InjectConnected(kTCP, kGatewayClient, kGatewayID, kGatewayPublicIP, 8003);
    engine.Clear();
    // Result 2, which is final at the server, still leads to a reconnect at the gateway.
    GatewaySends("lr", {"", "2"}); // never final at the gateway
    // The sequence is 11 and 12 for the gateway, then 5 and 6 for logging out, then 14 for the
    // reconnect.
    EXPECT_EQ(engine.StateCodes(), (QList<int>{11, 12, 5, 6, 14}));
    EXPECT_EQ(engine.States.first().Info.toInt(), 2);
    EXPECT_TRUE(comm.tmrReconnect().Enabled());
    EXPECT_FALSE(comm.KeepDisconnected());
}

TEST_F(Fixture, AfterAManualLogoutANewLoginReconnectsOnARefusal)
{
    comm.SetReconnectInterval(60'000);
    FullLogin();
    comm.Logout(true);
    // A manual logout keeps the module disconnected.
    ASSERT_TRUE(comm.KeepDisconnected());
    // No loss report follows the logout: the engine closed those sockets itself.
    comm.Login(kServerID, kServerIP, "secret", true, 5);
    fake.InjectConnected(kTCP, kServerClient, kServerID, kServerIP, 8003);
    engine.Clear();
    // Refusal 4 after the new login reconnects anyway, so that login ended the KeepDisconnected
    // state.
    ServerSends("lr", {"", "4"});
    EXPECT_EQ(engine.StateCodes(), (QList<int>{5, 6, 14, 4}));
    EXPECT_TRUE(comm.tmrReconnect().Enabled());
}

// --- time-outs, losses, logout -----------------------------------------------------------------

TEST_F(Fixture, NoAnswerAtTheServerTimesOutAndReconnects)
{
    // Each login second lasts 2 ms, so the engine's 5 seconds become a 10 ms login timer.
    comm.SetLoginSecondMs(2); // the engine's 5 seconds become 10 ms
    comm.SetReconnectInterval(60'000);
    comm.Login(kServerID, kServerIP, "secret", true, 5);
    fake.InjectConnected(kTCP, kServerClient, kServerID, kServerIP, 8003);
    EXPECT_EQ(comm.tmrLogin().Interval(), 10);
    // WaitFor keeps polling until the real 10 ms timer has run out and the reconnect state
    // appears.
    ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return engine.StateCodes().contains(14); }));
    const QByteArray s = kServerID;
    ExpectStates(engine.States, Expected({{0, s}, {1, s}, {2, s}, {4, s}, {14, s}}));
    EXPECT_TRUE(SentOf("lo").isEmpty()); // the half-open login is not logged out
    // After the timeout, the login timer no longer awaits any peer.
    EXPECT_EQ(comm.tmrLogin().Tag(), TdmCommunication::kAwaitNone);
}

TEST_F(Fixture, NoAnswerAtTheGatewayTimesOutAndReconnects)
{
    comm.SetLoginSecondMs(2);
    comm.SetReconnectInterval(60'000);
    LoginToServer();
    ServerSends("gwi", Gwi());
    fake.InjectConnected(kTCP, kGatewayClient, kGatewayID, kGatewayPublicIP, 8003);
    // While the gateway's answer is awaited, the login timer's tag names the gateway.
    EXPECT_EQ(comm.tmrLogin().Tag(), TdmCommunication::kAwaitGateway);
    engine.Clear();
    ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return engine.StateCodes().contains(14); }));
    // The timeout reports 11 with the gateway's ID, then 14 with the server's ID.
    ExpectStates(engine.States, Expected({{11, QByteArray(kGatewayID)}, {14, QByteArray(kServerID)}}));
}

TEST_F(Fixture, LosingTheServerReconnectsAfterTheReconnectInterval)
{
    comm.SetReconnectInterval(20);
    FullLogin();
    // The server's connection closes.
    fake.InjectDisconnected(kTCP, kServerClient, "?", kServerIP, 8003);
    const QByteArray s = kServerID;
    const QByteArray g = kGatewayID;
    // The gateway is logged out first and then the server. The closed states and the reconnect
    // carry no ID.
    ExpectStates(engine.States, Expected({{12, g}, {5, s}, {6, QByteArray()}, {6, QByteArray()}, {14, QByteArray()}}));
    // The current server address is cleared, but the last one is kept for the reconnect.
    EXPECT_TRUE(comm.ServerIP().isEmpty());
    EXPECT_EQ(comm.LastServerIP(), kServerIP);

    engine.Clear();
    fake.ClearCalls();
    // After the 20 ms reconnect interval, state 0 begins a new login.
    ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return engine.StateCodes().contains(0); }));
    ExpectStates(engine.States, Expected({{14, QByteArray()}, {0, s}}));
    EXPECT_FALSE(comm.tmrReconnect().Enabled());
    // The reconnect stops everything once and then connects to the remembered server under its ID.
    EXPECT_EQ(fake.CallsOf("StopAll").size(), 1);
    const QList<TFakeEngineCall> connects = fake.CallsOf("ConnectUserToDefaultPort");
    ASSERT_EQ(connects.size(), 1);
    EXPECT_EQ(connects[0].IPAddress, kServerIP);
    EXPECT_EQ(connects[0].NetworkID, kServerID);
}

TEST_F(Fixture, LosingTheGatewayEndsTheLoginWithoutALogoutAndReconnects)
{
    comm.SetReconnectInterval(60'000);
    FullLogin();
    // The gateway's connection closes.
    fake.InjectDisconnected(kTCP, kGatewayClient, "?", kGatewayPublicIP, 8003);
    ExpectStates(engine.States,
                 Expected({{13, QByteArray(kGatewayID)}, {6, QByteArray(kServerID)}, {14, QByteArray()}}));
    // The lost gateway gets no logout message and no disconnect call, but the module still
    // reconnects.
    EXPECT_TRUE(SentOf("lo").isEmpty());
    EXPECT_TRUE(fake.CallsOf("DisconnectUserAtPort").isEmpty());
    EXPECT_TRUE(comm.tmrReconnect().Enabled());
}

TEST_F(Fixture, LogoutClosesBothPeersAndNeverReconnects)
{
    // A 5 ms interval would let a reconnect fire during the 30 ms wait below.
    comm.SetReconnectInterval(5);
    FullLogin();
    comm.Logout(true);
    const QByteArray s = kServerID;
    ExpectStates(engine.States, Expected({{12, QByteArray(kGatewayID)}, {5, s}, {6, QByteArray()}}));
    // Only the server is sent a logout.
    EXPECT_EQ(SentOf("lo").size(), 1); // the gateway has no route for it
    EXPECT_FALSE(comm.CheckAliveMarr().Active());
    EXPECT_FALSE(comm.CheckAliveGateway().Active());
    QTest::qWait(30);
    // No state arrives during the wait, and the reconnect timer stays off.
    EXPECT_EQ(engine.States.size(), 3);
    EXPECT_FALSE(comm.tmrReconnect().Enabled());
}

TEST_F(Fixture, ALateLossReportWithoutANameMatchesNoForgottenConnection)
{
    comm.SetReconnectInterval(60'000);
    // Nothing logged in: server and gateway ID, IP and port are all empty.
    for (const QByteArray& address : {QByteArray(), QByteArray(kStrangerIP)}) {
        fake.InjectDisconnected(kTCP, kStrangerClient, "?", address, address.isEmpty() ? 0 : 8003);
        EXPECT_TRUE(engine.States.isEmpty()) << address.constData();
        EXPECT_FALSE(comm.tmrReconnect().Enabled());
    }
}

TEST_F(Fixture, ADetachedEngineHearsNothingMore)
{
    comm.SetReconnectInterval(5);
    FullLogin();
    // The server loss schedules a reconnect 5 ms later.
    fake.InjectDisconnected(kTCP, kServerClient, "?", kServerIP, 8003); // the reconnect runs
    engine.Clear();
    comm.DetachEngine(); // as the engine does just before it is freed
    EXPECT_EQ(comm.Engine(), nullptr);
    // The reconnect still connects after the engine is detached, but it reports nothing to the
    // engine.
    ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return !fake.CallsOf("ConnectUserToDefaultPort").isEmpty(); }));
    EXPECT_TRUE(engine.States.isEmpty());
}

// --- heartbeats ----------------------------------------------------------------------------

TEST_F(Fixture, HeartbeatsGoToTheirPeerAndAnswersReportTheLineQuality)
{
    FullLogin();
    // Both clients send a request at the same clock value.
    comm.CheckAliveMarr().IntervalTick(std::chrono::seconds(100));
    comm.CheckAliveGateway().IntervalTick(std::chrono::seconds(100));
    const QList<TSent> requests = SentOf("rtr");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].IPAddress, kServerIP);
    // This is the server's heartbeat request; its third field is 1.
    EXPECT_EQ(requests[0].Fields, (TVariantArray{"BUYER1", "", "1", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(requests[1].IPAddress, kGatewayPublicIP);

    ServerSends("rta", {"X", "1", "0"});
    ASSERT_EQ(engine.Qualities.size(), 1);
    // The server's answer is reported to the engine with the status its client computed.
    EXPECT_EQ(engine.Qualities[0], comm.CheckAliveMarr().LastStatus());
    EXPECT_EQ(comm.CheckAliveMarr().ValidCount(), 1);
    GatewaySends("rta", {"X", "1", "0"});
    EXPECT_EQ(comm.CheckAliveGateway().ValidCount(), 1);
    StrangerSends("rta", {"X", "1", "0"});
    // The gateway's answer adds the second report, and the stranger's answer adds none.
    EXPECT_EQ(engine.Qualities.size(), 2);
}

TEST_F(Fixture, EachLoginsAnswerTimeIsTheLinesQualityFromTheLoginOn)
{
    using namespace std::chrono_literals;
    struct TCase
    {
        std::chrono::milliseconds Server;
        std::chrono::milliseconds Gateway;
        // The worse line wins. For example, a 120 ms server (Average) and a 10 ms gateway (Good)
        // report Average twice.
        QList<int> Qualities; // after the server's login, then after the gateway's: the worse line
    };
    const TCase cases[] = {
        {10ms, 50ms, {LineQuality::Good, LineQuality::Good}},
        {120ms, 10ms, {LineQuality::Average, LineQuality::Average}},
        {10ms, 400ms, {LineQuality::Good, LineQuality::Bad}},
        // An answer came: a slow login is a bad line, never one that does not answer.
        {3000ms, 900ms, {LineQuality::Bad, LineQuality::Bad}},
    };
    for (const TCase& c : cases) {
        TCheckAliveTime now{0};
        for (TOrvo_CheckAliveClient_V300* client : {&comm.CheckAliveMarr(), &comm.CheckAliveGateway()})
            client->SetClock([&now] { return now; });
        comm.Login(kServerID, kServerIP, "secret", true, 5);
        fake.InjectConnected(kTCP, kServerClient, kServerID, kServerIP, 8003);
        now += c.Server;
        ServerSends("lr", {"", "0"});
        ServerSends("gwi", Gwi());
        // This second passes before the gateway's connection and is not counted in its login time.
        now += 1s; // the gateway's login is timed from its own request
        fake.InjectConnected(kTCP, kGatewayClient, kGatewayID, comm.GatewayIP(), 8003);
        now += c.Gateway;
        GatewaySends("lr", {"", "0"});
        EXPECT_EQ(engine.Qualities, c.Qualities) << c.Server.count() << " " << c.Gateway.count();
        // The login timing sent no heartbeat request.
        EXPECT_EQ(comm.CheckAliveMarr().LastRequestID(), 0); // no heartbeat was sent for it
        comm.Logout(true);
        engine.Clear();
    }
}

TEST_F(Fixture, StatisticsGoToTheServerFromTheClientOfTheCurrentClock)
{
    FullLogin();
    const auto answerBoth = [&] {
        fake.ClearCalls();
        for (TOrvo_CheckAliveClient_V300* c : {&comm.CheckAliveMarr(), &comm.CheckAliveGateway()}) {
            // The request goes at 1000 ms and is answered at 1040 ms, so the statistics report 40
            // ms.
            c->IntervalTick(std::chrono::milliseconds(1000));
            c->AnswerReceived(c->LastRequestID(), true, std::chrono::milliseconds(1040));
        }
        return SentOf("bst");
    };
    // At clock 0, only the server's client sends statistics.
    QList<TSent> stats = answerBoth(); // clock 0: the server's client only
    ASSERT_EQ(stats.size(), 1);
    EXPECT_EQ(stats[0].IPAddress, kServerIP);
    EXPECT_EQ(stats[0].Fields, (TVariantArray{"BUYER1", "0", "", "", "40", "40", "1", "1"}));

    // Once a clock is chosen, statistics come only from the gateway's client, still sent to the
    // server. They carry the clock number and the gateway's ID.
    comm.SelectClock(3);
    stats = answerBoth(); // a clock chosen: the gateway's client only
    ASSERT_EQ(stats.size(), 1);
    EXPECT_EQ(stats[0].IPAddress, kServerIP);
    EXPECT_EQ(stats[0].Fields, (TVariantArray{"BUYER1", "3", "", kGatewayID, "40", "40", "1", "1"}));
}

TEST_F(Fixture, ClockSettingsSetTheQualityThresholds)
{
    FullLogin();
    comm.SelectClock(4);
    // The server's settings for clock 0 set the server client's thresholds. The gateway's settings
    // for the chosen clock 4 set the gateway client's.
    ServerSends("cst", {"C", "0", "10", "20", "30"});
    GatewaySends("cst", {"C", "4", "11", "21", "31"});
    ServerSends("cst", {"C", "5", "12", "22", "32"}); // neither 0 nor the current clock
    // Settings from an introduced stranger set no thresholds.
    StrangerSends("cst", {"C", "0", "1", "1", "1"}, true);
    const TOrvo_CheckAliveClient_V300& marr = comm.CheckAliveMarr();
    const TOrvo_CheckAliveClient_V300& gateway = comm.CheckAliveGateway();
    EXPECT_EQ((std::array{marr.GoodQualityTime(), marr.AverageQualityTime(), marr.BadQualityTime()}),
              (std::array{10, 20, 30}));
    EXPECT_EQ((std::array{gateway.GoodQualityTime(), gateway.AverageQualityTime(), gateway.BadQualityTime()}),
              (std::array{11, 21, 31}));
}

// --- the logging switch ------------------------------------------------------------------------

TEST_F(Fixture, TheLoggingSwitchCreatesAProtocolLogNamedAfterTheBuyer)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    comm.SetProtocolLogFolder(folder.path());
    // The /zentarLogging switch on the command line turns the protocol log on.
    comm.SetCommandLine({QStringLiteral("-x"), QStringLiteral("/zentarLogging")});
    // The buyer name is given in lower case, but the log file name uses it in upper case.
    comm.Initialise("buyer1", {}, 0);
    ASSERT_TRUE(comm.ProtocolLog());
    // The protocol log is also the logging form of the object returned by Zentar().
    EXPECT_EQ(comm.Zentar().LoggingForm(), comm.ProtocolLog());
    LoginToServer();
    const QStringList files = QDir(folder.path()).entryList({QStringLiteral("BUYER1-*.log")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile file(folder.filePath(files[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The log holds the traffic of the server login but not the password.
    EXPECT_TRUE(text.contains("4467YR62")) << text.constData();
    EXPECT_FALSE(text.contains("secret"));

    comm.SetCommandLine({QStringLiteral("-x")});
    const std::shared_ptr<TZentarFileLog> before = comm.ProtocolLog();
    // Initialising again without the switch keeps the same log object.
    comm.Initialise("buyer1", {}, 0);
    EXPECT_EQ(comm.ProtocolLog(), before); // without the switch nothing new is created
}

} // namespace
