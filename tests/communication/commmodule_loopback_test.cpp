// The communication module over the real engine library and real loopback sockets, against
// scripted peers that answer the handshake as real peers do: the whole login, losses of either
// line, a final refusal, and a buy by function key from the real clock engine.
#include "loopbackpeers.h"
#include "recordingengine.h"
#include "communicationmodule.h"
#include "clockengine.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace commtest;

namespace {

// The engine library path is fixed at build time through QUAY_COMMENGINE_PATH; if the module
// cannot load it, SetUp skips each test instead of failing it.
const QStringList kEngineLibrary{QStringLiteral(QUAY_COMMENGINE_PATH)};

// engine is declared before comm, so the module is destroyed first and never outlives the
// recording engine it was given.
class Loopback : public ::testing::Test
{
protected:
    TRecordingEngine engine;
    TdmCommunication comm{kEngineLibrary};

    void SetUp() override
    {
        if (!comm.Zentar().EngineLoaded())
            GTEST_SKIP() << "engine library not loaded: " << comm.Zentar().EngineLoadReason().toStdString();
        comm.SetCommandLine({});
        // The engine is attached before any login, so the recorded states start at the very first
        // one, code 0.
        comm.AttachEngine(&engine);
    }

    // Returns false if WaitFor gives up before state 10, the last code of a full login, is
    // reported. "4467YR62" is the name the server peer is built with in TLoopbackPeers.
    bool LogIn(TLoopbackPeers& aPeers)
    {
        comm.Initialise("buyer1", {}, 0);
        comm.Login("4467YR62", aPeers.ServerIP, "secret", true, 5);
        return TScriptedPeer::WaitFor([&] { return engine.StateCodes().contains(10); });
    }
};

TEST_F(Loopback, WholeLoginReportsEachStateOnceInOrder)
{
    TLoopbackPeers peers(1);
    ASSERT_TRUE(peers.Listen());
    ASSERT_TRUE(LogIn(peers)) << engine.StateCodes().size();
    QTest::qWait(20); // a doubled login would show up by now
    // A clean login skips codes 4, 5 and 6; those appear only on refusal or loss in the tests
    // below.
    EXPECT_EQ(engine.StateCodes(), (QList<int>{0, 1, 2, 3, 7, 8, 9, 10}));

    // Each peer confirmed the connection with "_UCC", yet each got exactly one login.
    EXPECT_EQ(peers.Server.ReceivedOf("_UCI").size(), 1);
    const QList<TScriptedPeer::TReceived> serverLogins = peers.Server.ReceivedOf("li");
    ASSERT_EQ(serverLogins.size(), 1);
    // "buyer1" from Initialise reaches the server upper-cased as "BUYER1".
    EXPECT_EQ(serverLogins[0].Fields, (TVariantArray{"BUYER1", "secret", "2", "0", "T"}));
    EXPECT_EQ(peers.Gateway.ReceivedOf("li").size(), 1);
    // Port 8003 and the gateway address both come from the server peer's scripted "gwi" reply.
    EXPECT_EQ(comm.ServerPort(), 8003);
    EXPECT_EQ(comm.GatewayIP(), peers.GatewayIP);
}

TEST_F(Loopback, LosingTheServerLogsInAgainAfterTheReconnectInterval)
{
    TLoopbackPeers peers(2);
    ASSERT_TRUE(peers.Listen());
    // A 30 ms reconnect interval lets the second login follow within the wait below.
    comm.SetReconnectInterval(30);
    ASSERT_TRUE(LogIn(peers));
    // Cleared here so that the recorded states begin at the loss, not at the login.
    engine.Clear();
    peers.Server.DropClients();
    ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return engine.StateCodes().contains(14); }));
    // A server loss runs 12, 5, then 6 twice, then 14.
    EXPECT_EQ(engine.StateCodes(), (QList<int>{12, 5, 6, 6, 14}));

    ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return engine.StateCodes().contains(10); }));
    // mid(5) skips the five loss states; the list starts with 14 a second time just before the new
    // login repeats the full sequence.
    EXPECT_EQ(engine.StateCodes().mid(5), (QList<int>{14, 0, 1, 2, 3, 7, 8, 9, 10}));
    // The relogin needs a fresh connection to the server, so the peer has accepted two and seen
    // two logins.
    EXPECT_EQ(peers.Server.Accepted(), 2);
    EXPECT_EQ(peers.Server.ReceivedOf("li").size(), 2);
}

TEST_F(Loopback, LosingTheGatewayEndsTheLoginAndReconnects)
{
    TLoopbackPeers peers(3);
    ASSERT_TRUE(peers.Listen());
    // A one-minute interval keeps any reconnect out of the test, so only the loss itself is
    // checked.
    comm.SetReconnectInterval(60'000);
    ASSERT_TRUE(LogIn(peers));
    engine.Clear();
    peers.Gateway.DropClients();
    ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return engine.StateCodes().contains(14); }));
    // A gateway loss is shorter than a server loss: 13, 6, 14, with no 12 or 5.
    EXPECT_EQ(engine.StateCodes(), (QList<int>{13, 6, 14}));
}

TEST_F(Loopback, AFinalRefusalEndsWithStateFourAndItsResult)
{
    // The server peer answers the login with result 2 instead of 0.
    TLoopbackPeers peers(4, /*aServerResult=*/2);
    ASSERT_TRUE(peers.Listen());
    // Any reconnect would show within a few milliseconds; none may come.
    comm.SetReconnectInterval(10);
    comm.Initialise("buyer1", {}, 0);
    comm.Login("4467YR62", peers.ServerIP, "wrong", true, 5);
    ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return engine.StateCodes().contains(4); }));
    QTest::qWait(100); // ten reconnect intervals, and time for any late loss report
    // The login gets as far as 2, then closes with 5 and 6, and never reaches 3.
    EXPECT_EQ(engine.StateCodes(), (QList<int>{0, 1, 2, 5, 6, 4}));
    // The info of the final state carries the server's result, here 2.
    EXPECT_EQ(engine.States.last().Info.toInt(), 2);
    // A single accepted connection shows no reconnect was tried after the refusal.
    EXPECT_EQ(peers.Server.Accepted(), 1);
}

// --- with the real clock engine ----------------------------------------------------------------

TEST_F(Loopback, TheEngineLogsInAndAFunctionKeyBuysTheLotOnTheClock)
{
    // The temporary directory is removed when home leaves scope, after XDG_DATA_HOME points back
    // at its old value.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    TLoopbackPeers peers(5);
    ASSERT_TRUE(peers.Listen());
    {
        // Pause does nothing and StartProgram reports success without starting anything, so the
        // clock engine neither waits nor starts processes.
        TClockEngineEnvironment environment;
        environment.CommandLine = QStringList();
        environment.Pause = [](std::chrono::milliseconds) {};
        environment.StartProgram = [](const QString&, const QStringList&) { return true; };
        // The inner block destroys clockEngine before XDG_DATA_HOME is restored.
        TClockEngine clockEngine(std::move(environment));
        clockEngine.AddCommLink(&comm); // attaches the real engine in place of the recording one
        clockEngine.SetLoginID("buyer1");
        clockEngine.Login(peers.ServerIP, "buyer1", "secret");
        // Waiting for a gateway ID as well ensures the gateway half of the login is done, not just
        // the engine's flag.
        ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return clockEngine.IsLoggedIn() && !comm.GatewayID().isEmpty(); }));
        ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return comm.CheckAliveGateway().Active(); }));

        // Both calls pass no listener; the test reads the results from what the peers receive.
        clockEngine.ActivateClock(3, nullptr);
        clockEngine.SetSubnumber(nullptr, 7);
        ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return !peers.Server.ReceivedOf("clc").isEmpty(); }));
        // The fields are the login name, "0", the clock number 3 and "T".
        EXPECT_EQ(peers.Server.ReceivedOf("clc")[0].Fields, (TVariantArray{"BUYER1", "0", "3", "T"}));

        // A slow step table, so that the price stays put while the test looks at it.
        peers.Gateway.Send({{"dm", {"3", "DI", "0", "F", "T", "60000|0|10;1000000|10"}},
                            {"dm", {"3", "LD", "0", "F", "T",
                                    "A17|42|1500|12|T3|E|INTEIRO|SARDINHA|MAR AZUL|500|250|3120####"}},
                            {"cs", {"3", "A17", "0", "D", "1", "20", "30"}}});
        // The check ID A17 comes from the "cs" message for clock 3, so the lot is running once it
        // is known.
        ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return comm.CheckID(3) == "A17"; }));

        // HandleShortcutKey returns true when F1 is taken as a buy.
        EXPECT_TRUE(clockEngine.HandleShortcutKey(Qt::Key_F1, Qt::NoModifier));
        ASSERT_TRUE(TScriptedPeer::WaitFor([&] { return !peers.Gateway.ReceivedOf("bi").isEmpty(); }));
        const TVariantArray bi = peers.Gateway.ReceivedOf("bi")[0].Fields;
        ASSERT_EQ(bi.size(), 12);
        EXPECT_EQ(bi[0], "3");
        // "A17|42|" is the first two fields of the LD lot record.
        EXPECT_EQ(bi[1], "A17|42|");
        EXPECT_EQ(bi[2], "BUYER1");
        // 7 is the subnumber set on clock 3 above.
        EXPECT_EQ(bi[3], "7");
        // 1500 is the third field of the lot record; the slow step table keeps the price from
        // moving before the key is pressed.
        EXPECT_EQ(bi[5], "1500");

        clockEngine.Logout();
        EXPECT_FALSE(clockEngine.IsLoggedIn());
        // The link is removed before clockEngine is destroyed at the end of the block.
        clockEngine.RemoveCommLink(&comm);
    }
    qputenv("XDG_DATA_HOME", oldDataHome);
}

} // namespace
