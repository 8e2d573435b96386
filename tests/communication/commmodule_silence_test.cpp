// Over the real engine library and real loopback sockets: a peer that stops answering but keeps
// its socket open is seen as a bad line by its missed heartbeats, counts as lost after the
// silence limit (the path of a closed connection, with its reconnect), and shows its quality
// again once it answers; and a datagram sent from a logged-in peer's address is not that peer.
#include "loopbackpeers.h"
#include "orvoengineloader.h"
#include "readableparamname.h"
#include "recordingengine.h"
#include "communicationmodule.h"

#include <QHostAddress>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>

using namespace commtest;

namespace {

const QStringList kSilenceEngineLibrary{QStringLiteral(QUAY_COMMENGINE_PATH)};

class LoopbackLine : public ::testing::Test
{
protected:
    QObject owner;
    TOrvoEngineLoadResult loaded = TOrvoEngineLoader::Load(kSilenceEngineLibrary, &owner);
    TRecordingEngine engine;
    std::unique_ptr<TdmCommunication> comm;

    void SetUp() override
    {
        if (!loaded.Engine())
            GTEST_SKIP() << "engine library not loaded: " << loaded.Reason.toStdString();
        comm = std::make_unique<TdmCommunication>(*loaded.Engine());
        comm->SetCommandLine({});
        comm->AttachEngine(&engine);
        // Heartbeats every 5 × 20 ms, a lost line after 1 s without an answer: short, yet far
        // above a loopback round trip on a busy machine.
        comm->SetHeartbeatSecondMs(20);
        comm->SetSilenceLimit(1000);
        comm->SetLoginSecondMs(40);
        comm->SetReconnectInterval(30);
    }
    void TearDown() override
    {
        if (comm)
            comm->DetachEngine();
        comm.reset();
    }

    bool LogIn(TLoopbackPeers& aPeers)
    {
        aPeers.Server.AnswerHeartbeats = true;
        aPeers.Gateway.AnswerHeartbeats = true;
        comm->Initialise("buyer1", {}, 0);
        comm->Login("4467YR62", aPeers.ServerIP, "secret", true, 5);
        return TScriptedPeer::WaitFor([&] { return engine.StateCodes().contains(ConnectionState::GatewayLoggedIn); });
    }
    bool QualityReported(int aQuality) const
    {
        return !engine.Qualities.isEmpty() && engine.Qualities.last() == aQuality;
    }
};

struct TSilentCase
{
    const char* Name;
    bool ServerSilent;
    QList<int> LossStates; // from the moment the line falls silent to the reconnect
};

class SilentPeer : public LoopbackLine, public ::testing::WithParamInterface<TSilentCase>
{
};

TEST_P(SilentPeer, IsABadLineThenALostOneAndAnswersAgainAfterTheReconnect)
{
    const TSilentCase& c = GetParam();
    TLoopbackPeers peers(c.ServerSilent ? 6 : 7);
    ASSERT_TRUE(peers.Listen());
    ASSERT_TRUE(LogIn(peers));
    ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return QualityReported(LineQuality::Good); }));

    TScriptedPeer& silent = c.ServerSilent ? peers.Server : peers.Gateway;
    engine.Clear();
    silent.Silent = true;

    // A missed heartbeat: the engine sees an unusable line while the login still stands.
    ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return engine.Qualities.contains(LineQuality::Unusable); }));
    EXPECT_FALSE(engine.StateCodes().contains(ConnectionState::Reconnecting));
    EXPECT_TRUE(silent.HasClient()) << "the peer kept its socket open";

    // Silent past the limit: the line is lost as if it had closed, and the reconnect starts.
    ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return engine.StateCodes().contains(ConnectionState::Reconnecting); }));
    const QList<int> loss = engine.StateCodes().mid(0, c.LossStates.size());
    EXPECT_EQ(loss, c.LossStates);
    EXPECT_TRUE(comm->ServerID().isEmpty());
    EXPECT_TRUE(comm->GatewayID().isEmpty());
    EXPECT_FALSE(comm->tmrServerSilence().Enabled());
    EXPECT_FALSE(comm->tmrGatewaySilence().Enabled());

    // While it stays silent, the reconnects reach its socket but get no login.
    const int acceptedBefore = silent.Accepted();
    ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return silent.Accepted() > acceptedBefore; }));
    EXPECT_FALSE(comm->CheckAliveGateway().Active());

    // It answers again: a new login, and the quality it shows is measured afresh.
    engine.Clear();
    silent.Silent = false;
    ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return engine.StateCodes().contains(ConnectionState::GatewayLoggedIn); }));
    ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return QualityReported(LineQuality::Good); }));
    EXPECT_TRUE(comm->tmrServerSilence().Enabled());
    EXPECT_TRUE(comm->tmrGatewaySilence().Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SilentPeer,
    ::testing::Values(
        // The server's loss logs out of both peers; the gateway's ends the login it belongs to.
        TSilentCase{"Server", true,
                    {ConnectionState::GatewayLoggingOut, ConnectionState::ServerLoggingOut,
                     ConnectionState::ServerClosed, ConnectionState::ServerClosed, ConnectionState::Reconnecting}},
        TSilentCase{"Gateway", false,
                    {ConnectionState::GatewayLost, ConnectionState::ServerClosed, ConnectionState::Reconnecting}}),
    testsupport::ReadableParamName);

// --- datagrams ---------------------------------------------------------------------------------

TEST_F(LoopbackLine, ADatagramFromTheGatewaysAddressIsNotTheGateway)
{
    TLoopbackPeers peers(8);
    ASSERT_TRUE(peers.Listen());
    ASSERT_TRUE(LogIn(peers));
    TConnectionInfo unicast;
    loaded.Engine()->GetConnectionInfo(TOrvoBaseZentar::kUnicastClient, unicast);
    ASSERT_TRUE(unicast.Active);
    ASSERT_GT(unicast.BoundPort, 0);

    // Sent from the gateway's own address and its TCP port, as a forger on the same host can.
    QUdpSocket forger;
    ASSERT_TRUE(forger.bind(QHostAddress(QString::fromLatin1(peers.GatewayIP)), 8003));
    TOrvoOutgoingFacts facts;
    facts.connectionType = TOrvoConnectionType::ctUDPUnicast;
    facts.useSerialNumbers = true;
    facts.serialNumber = 1;
    const QList<TScriptedPeer::TFrame> forged{
        {"csp", {"3", "1", "0", "0"}},
        {"dm", {"3", "TR", "0", "F", "T", "A17|42|1500|12|4121"}},
        {"dm", {"0", "SALDOINFO", "0", "F", "T", "999999"}},
        {"ba", {"3", "4121", "1500"}},
    };
    int datagramsRead = 0;
    comm->Zentar().OnDataIn = [&](int aConnectionID, int, const QByteArray&, const QByteArray&, int) {
        datagramsRead += aConnectionID == TOrvoBaseZentar::kUnicastClient;
    };
    engine.Clear();
    for (const TScriptedPeer::TFrame& f : forged) {
        ++facts.serialNumber;
        const QByteArray datagram = BuildMessageText(f.Trigger, f.Fields, facts);
        ASSERT_EQ(forger.writeDatagram(datagram, QHostAddress::LocalHost, quint16(unicast.BoundPort)), datagram.size());
    }
    ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return datagramsRead == forged.size(); })) << datagramsRead;
    EXPECT_EQ(engine.Calls.join(' ').toStdString(), "");
    EXPECT_EQ(comm->GatewayID(), "GW07");

    // The same messages on the gateway's own connection do reach the engine.
    peers.Gateway.Send(forged);
    ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return engine.Calls.size() >= 5; })) << engine.Calls.join(' ').constData();
    EXPECT_TRUE(engine.Calls.contains("ClockStopped(3,0,0)"));
    EXPECT_TRUE(engine.Calls.contains("TransactionReceived(3,A17|42|1500|12|4121)"));
}

} // namespace
