// The component's life cycle, the receive path, the handshake and the connection callbacks.
#include "zentarfixture.h"

namespace {

using Receive = ZentarFixture;

TEST(BaseZentarConstruction, InstallsTheCallbacksInOrderAndActivateDeclaresTheStandardConnections)
{
    TFakeCommEngine engine;
    auto log = std::make_shared<TRecordingZentarLog>();
    TOrvoBaseZentar zentar(engine);
    zentar.SetLoggingForm(log);
    EXPECT_EQ(log->VersionSource, &zentar);
    QList<QByteArray> setters;
    for (const TFakeEngineCall& c : engine.Calls)
        setters.append(c.Operation);
    // The engine sees exactly these five setter calls, in this order, during construction.
    EXPECT_EQ(setters, (QList<QByteArray>{"SetOnError", "SetOnConnected", "SetOnDisconnected", "SetOnDataIn",
                                          "SetOnDataOut"}));
    EXPECT_TRUE(zentar.EngineLoaded());
    // The resend timer interval starts at 30.
    EXPECT_EQ(zentar.ResendTimerInterval(), 30);

    // The handler may change what is declared.
    zentar.OnBeforeAddConnection = [](int& id, QByteArray&, TOrvoConnectionType&, QByteArray&, int&, QByteArray&,
                                      int& remotePort, bool&, bool&, bool&) {
        if (id == TOrvoBaseZentar::kTCPClient)
            remotePort = 18003;
    };
    zentar.SetNetworkInterface("127.0.0.1");
    zentar.Activate("buyer1");
    // Activate stores the name upper-cased ("buyer1" becomes "BUYER1") and passes it to the log.
    EXPECT_EQ(zentar.MasterNetworkID(), "BUYER1");
    EXPECT_EQ(log->Names.last(), "BUYER1");
    const QList<TFakeEngineCall> added = engine.CallsOf("AddConnection");
    // Activate declares three connections in this order: multicast general (0), TCP client (4) and
    // UDP unicast (2). The unicast one carries the interface address in Data.
    ASSERT_EQ(added.size(), 3);
    EXPECT_EQ(added[0].ConnectionID, 0);
    EXPECT_EQ(added[0].IPAddress, "MulticastGeneral");
    EXPECT_EQ(added[1].ConnectionID, 4);
    EXPECT_EQ(added[1].Port, 18003);
    EXPECT_EQ(added[2].ConnectionID, 2);
    EXPECT_EQ(added[2].Data, "127.0.0.1");
    TConnectionInfo info;
    engine.GetConnectionInfo(2, info);
    EXPECT_EQ(info.ConnectionType, TOrvoConnectionType::ctUDPUnicast);
    EXPECT_TRUE(info.UseUCI && info.UseSerialNumbers);
    // Activate also fills the route table, with 37 routes.
    EXPECT_EQ(zentar.Routes().Count(), 37);
}

TEST(BaseZentarConstruction, WithoutAnEngineStaysUsableAndSilent)
{
    TOrvoBaseZentar zentar(QStringList{QStringLiteral("/nonexistent/liborvocommunicationengine.so")});
    EXPECT_FALSE(zentar.EngineLoaded());
    EXPECT_FALSE(zentar.EngineLoadReason().isEmpty());
    QByteArray text;
    zentar.GetVersionText(text);
    // Without an engine, the version text says it was not found instead of giving the engine's
    // version.
    EXPECT_EQ(text, "Zentar v2.00 - Orvo Communicationengine niet gevonden");
    QList<QByteArray> errors;
    zentar.OnError = [&](int, const QByteArray& t) { errors.append(t); };
    zentar.Activate("x");
    zentar.RegisterApplication(kServerID, 0, kServerIP);
    zentar.ConnectUser(kServerID, kServerIP, 4, -1);
    zentar.SendMessage(kServerID, "lo", {"X", "2"}, false);
    // None of these calls throws. Only the send reports an error, because no route exists for "lo"
    // to the server.
    EXPECT_EQ(errors, QList<QByteArray>{"No route found for message lo to 4467YR62"});
    zentar.Deactivate();
}

TEST_F(Receive, VersionAndConnectionsTexts)
{
    QByteArray text;
    zentar->GetVersionText(text);
    EXPECT_EQ(text, "Zentar v2.00 - Orvo Communicationengine v3.9.0-fake");
    ConnectPeer(kServerID, 0, kServerIP, 4, 8003);
    zentar->GetConnectionsText(text);
    // Lines end in CRLF: the engine text, then each user with one line per connection entry, then
    // the multicast section. LastRec -1 means nothing has been received on that entry yet.
    EXPECT_EQ(text, "fake engine: no sockets\r\n"
                    "TOrvoConnectedUserItem : 4467YR62 127.0.0.10 (0):\r\n"
                    "  ConnID=4 ClientID=7 RemoteID=0 Port=8003 GlobSerial=0 LastRec=-1\r\n"
                    "\r\n"
                    "==========[multicast]==========\r\n");
}

TEST_F(Receive, UnknownTriggerReachesOnUnknownMessageOnceWithTheResolvedNetworkID)
{
    ConnectPeer(kServerID, 0, kServerIP, 4, 8003);
    int dataIn = 0;
    zentar->OnDataIn = [&](int, int, const QByteArray&, const QByteArray&, int) { ++dataIn; };
    engine.InjectDataIn(4, 7, Frame("zz", {"a", "b"}, 4), kServerIP, 8003);
    EXPECT_EQ(dataIn, 1);
    ASSERT_EQ(unknown.size(), 1);
    EXPECT_EQ(unknown[0].NetworkID, kServerID);
    EXPECT_EQ(unknown[0].Trigger, "zz");
    ASSERT_EQ(unknown[0].Data.size(), 3); // the ETX-and-checksum pair comes along
    EXPECT_EQ(unknown[0].Data[1], "b");
    // The received frame is logged once.
    EXPECT_EQ(log->OfKind(lkReceived).size(), 1);
    EXPECT_TRUE(errors.isEmpty());
}

// A peer is known on the connection it was connected on: the same address and port on another
// connection (a datagram anyone can send from that address) names no peer, a goodbye included.
TEST_F(Receive, APeersAddressOnAnotherConnectionNamesNoPeer)
{
    ConnectPeer(kServerID, 0, kServerIP, 4, 8003);
    QList<QByteArray> disconnected;
    zentar->OnDisconnected = [&](int, int, const QByteArray& aNetworkID, const QByteArray&, int) {
        disconnected.append(aNetworkID);
    };
    struct TCase
    {
        int ConnectionID;
        int Port;
        QByteArray Expected;
    };
    // Only connection 4 at port 8003 resolves to the server. The same address on connections 2 or
    // 0, at either port, gives an empty ID.
    for (const TCase& c : {TCase{4, 8003, kServerID}, TCase{2, 8003, {}}, TCase{2, 8001, {}}, TCase{0, 8003, {}},
                           TCase{0, 8002, {}}}) {
        unknown.clear();
        engine.InjectDataIn(c.ConnectionID, -1, Frame("zz", {"a"}, c.ConnectionID, 2), kServerIP, c.Port);
        engine.InjectDataIn(c.ConnectionID, -1, ControlFrame("_UCO", "4467YR62\x03"), kServerIP, c.Port);
        ASSERT_EQ(unknown.size(), 1) << c.ConnectionID << ":" << c.Port;
        EXPECT_EQ(unknown[0].NetworkID, c.Expected) << c.ConnectionID << ":" << c.Port;
    }
    // Only the first case's "_UCO" on connection 4 disconnects anyone. The goodbyes on the other
    // connections name no peer.
    EXPECT_EQ(disconnected, QList<QByteArray>{kServerID});
}

TEST_F(Receive, MalformedTextsAreDroppedSilently)
{
    ConnectPeer(kServerID, 0, kServerIP, 4, 8003);
    // The first text has no end. The second has an empty trigger. The literal is split so that
    // \x02 is not read together with the following "a" as one hex escape, and the length 6 keeps
    // the trailing NUL byte.
    for (const QByteArray& text : {QByteArray("\x01zz\x02no end"), QByteArray("\x01\x02" "a;\x03\x00", 6)}) {
        engine.InjectDataIn(4, 7, text, kServerIP, 8003);
    }
    EXPECT_TRUE(unknown.isEmpty());
    EXPECT_TRUE(log->OfKind(lkReceived).isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Receive, HandledDispatchKeepsTheMessageFromTheDecoder)
{
    ConnectPeer(kServerID, 0, kServerIP, 4, 8003);
    for (bool handled : {false, true}) {
        SCOPED_TRACE(handled);
        zentar->Decoded = 0;
        QByteArray seenID;
        // The lookup handler rewrites the network ID before dispatch, so the dispatch handler sees
        // "RENAMED".
        zentar->OnMessageNetworkLookup = [](int, QByteArray& aNetworkID, const QByteArray&, int, const QByteArray&,
                                            const TVariantArray&) { aNetworkID = "RENAMED"; };
        zentar->OnMessageDispatch = [&](int, const QByteArray& aNetworkID, const QByteArray&, int, const QByteArray&,
                                        const TVariantArray&, bool& aHandled) {
            seenID = aNetworkID;
            aHandled = handled;
        };
        // The serial changes between passes, so the second frame is not dropped as a duplicate of
        // the first.
        engine.InjectDataIn(4, 7, Frame("zz", {"a"}, 4, handled ? 2 : 1), kServerIP, 8003);
        EXPECT_EQ(seenID, "RENAMED");
        // Setting aHandled to true keeps the fixture's decoder from running.
        EXPECT_EQ(zentar->Decoded, handled ? 0 : 1);
    }
}

TEST_F(Receive, AnErrorInADecoderOrDispatchHandlerIsReportedOnceNamingTheTrigger)
{
    ConnectPeer(kServerID, 0, kServerIP, 4, 8003);
    // The expected text shows the fixture's decoder for "bad" throwing. That error is reported
    // once with code 0 and also logged.
    engine.InjectDataIn(4, 7, Frame("bad", {"1"}, 4, 1), kServerIP, 8003);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].Code, 0);
    EXPECT_EQ(errors[0].Text, "MessageDispatch [bad]: decoder broke");
    EXPECT_EQ(log->OfKind(lkError).last().Text, "Error (0) MessageDispatch [bad]: decoder broke");

    errors.clear();
    zentar->Decoded = 0;
    zentar->OnMessageDispatch = [](int, const QByteArray&, const QByteArray&, int, const QByteArray&,
                                   const TVariantArray&, bool&) { throw std::runtime_error("handler broke"); };
    engine.InjectDataIn(4, 7, Frame("zz", {"1"}, 4, 2), kServerIP, 8003);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].Text, "MessageDispatchEvent [zz]: handler broke");
    // An exception from the dispatch handler also keeps the message from the decoder.
    EXPECT_EQ(zentar->Decoded, 0);
}

TEST_F(Receive, APeerWithoutTheHandshakeIsKnownAsAddressAndPort)
{
    zentar->AddConnection(7, "Plain", TOrvoConnectionType::ctUDPUnicast, {}, 0, {}, 9000, true, false, false);
    // Two identical frames with the same serial are both delivered, so this connection applies no
    // duplicate check.
    for (int i = 0; i < 2; ++i)
        engine.InjectDataIn(7, 3, Frame("zz", {"x"}, 7), "127.0.0.5", 4711);
    ASSERT_EQ(unknown.size(), 2);
    // With no handshake, the peer is named by address and port joined with an underscore. It is
    // stored once, as a user of application type -1.
    EXPECT_EQ(unknown[0].NetworkID, "127.0.0.5_4711");
    EXPECT_EQ(unknown[1].NetworkID, "127.0.0.5_4711");
    ASSERT_EQ(zentar->Users().Count(), 1);
    EXPECT_EQ(zentar->Users().At(0).ApplicationType, -1);
    ASSERT_NE(Entry("127.0.0.5_4711", 7), nullptr);
    EXPECT_EQ(Entry("127.0.0.5_4711", 7)->Port, 4711);
}

TEST_F(Receive, OnConnectedFiresOnConnectAndAgainWhenThePeersUCCArrives)
{
    // ConnectPeer connects the server on connection 4 with client ID 7, which OnConnected reports
    // once.
    ConnectPeer(kServerID, 0, kServerIP, 4, 8003, 7);
    EXPECT_EQ(connected, QList<QByteArray>{kServerID});
    // The component answered with its own "_UCC": client ID, the peer's address, its own ID.
    const QList<TFakeEngineCall> sends = engine.Sends();
    ASSERT_FALSE(sends.isEmpty());
    EXPECT_EQ(sends.last().Data, ControlFrame("_UCC", "7;127.0.0.10;BUYER1\x03"));
    EXPECT_EQ(sends.last().Port, 8003);
    EXPECT_EQ(log->OfKind(lkConnect).last().Text, "Connected to 127.0.0.10:8003. NetworkID 4467YR62");

    struct Case
    {
        QByteArray firstField;
        int remoteID;
    };
    // Each "_UCC" takes the remote ID from its first field ("12" gives 12, a non-number gives 0).
    // It also takes client ID 9 from the event, resets LastRec to -1 and fires OnConnected again,
    // so the total is 1 + 2 = 3.
    for (const Case& c : {Case{"12", 12}, Case{"x1", 0}}) {
        SCOPED_TRACE(c.firstField.constData());
        Entry(kServerID, 4)->LastRec = 40;
        engine.InjectDataIn(4, 9, ControlFrame("_UCC", c.firstField + ";127.0.0.1;4467YR62\x03"), kServerIP, 8003);
        const TOrvoUserConnectionItem* entry = Entry(kServerID, 4);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->RemoteID, c.remoteID);
        EXPECT_EQ(entry->ClientID, 9);
        EXPECT_EQ(entry->LastRec, -1);
    }
    EXPECT_EQ(connected.size(), 3);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(Receive, UCIRegistersThePeerUnderIdAndPortAndUCODisconnectsIt)
{
    QList<QByteArray> disconnected;
    zentar->OnDisconnected = [&](int, int, const QByteArray& aNetworkID, const QByteArray&, int) {
        disconnected.append(aNetworkID);
    };
    // A "_UCI" from an unknown address registers the peer as its ID joined with the sending port.
    // The component answers with its own "_UCC" on the same client ID.
    engine.InjectDataIn(4, 5, ControlFrame("_UCI", "PEER9\x03"), "127.0.0.12", 5000);
    ASSERT_NE(Entry("PEER9_5000", 4), nullptr);
    EXPECT_EQ(connected, QList<QByteArray>{"PEER9_5000"});
    EXPECT_EQ(engine.Sends().last().Data, ControlFrame("_UCC", "5;127.0.0.12;BUYER1\x03"));

    // LastRec is set to 3 so the test can see that "_UCO" resets it to -1.
    Entry("PEER9_5000", 4)->LastRec = 3;
    engine.InjectDataIn(4, 5, ControlFrame("_UCO", "PEER9\x03"), "127.0.0.12", 5000);
    EXPECT_EQ(disconnected, QList<QByteArray>{"PEER9_5000"});
    EXPECT_EQ(Entry("PEER9_5000", 4)->LastRec, -1);
    EXPECT_EQ(log->OfKind(lkDisconnect).last().Text, "Disconnected from 127.0.0.12:5000. NetworkID PEER9_5000");
    // "_UCT" and other control frames are ignored.
    engine.InjectDataIn(4, 5, ControlFrame("_UCT", ";PEER9\x03"), "127.0.0.12", 5000);
    EXPECT_TRUE(unknown.isEmpty());
}

TEST_F(Receive, BareSocketsAreReportedAndALostSocketDropsThePeersEntry)
{
    QList<QByteArray> socketEvents;
    zentar->OnSocketConnected = [&](int, int, const QByteArray& id, const QByteArray&, int) { socketEvents << "up " + id; };
    zentar->OnSocketDisconnected = [&](int, int, const QByteArray& id, const QByteArray&, int) {
        socketEvents << "down " + id;
    };
    // A socket-level connect with an unresolved "?" is logged and reported but creates no user.
    engine.InjectConnected(4, 3, "?", "127.0.0.30", 6000);
    EXPECT_EQ(log->OfKind(lkConnect).last().Text, "Socket connected to 127.0.0.30:6000");
    EXPECT_TRUE(zentar->Users().Count() == 0);

    ConnectPeer(kServerID, 0, kServerIP, 4, 8003);
    // A lost socket reports the resolved ID to OnSocketDisconnected and removes the server's entry
    // on connection 4.
    engine.InjectDisconnected(4, 7, "?", kServerIP, 8003);
    EXPECT_EQ(socketEvents, (QList<QByteArray>{"up ?", "down 4467YR62"}));
    EXPECT_EQ(Entry(kServerID, 4), nullptr);
    EXPECT_EQ(log->OfKind(lkDisconnect).last().Text, "Socket disconnected from 127.0.0.10:8003 NetworkID=4467YR62");
}

TEST_F(Receive, EngineErrorsAreLoggedAndPassedOn)
{
    engine.InjectError(4, "socket failed");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].Code, 4);
    const TRecordedLogLine line = log->OfKind(lkError).last();
    EXPECT_EQ(line.Text, "Error (4) socket failed");
    // Engine errors are logged with host "ERROR" and connection ID -1, whatever connection the
    // error names.
    EXPECT_EQ(line.Host, "ERROR");
    EXPECT_EQ(line.ConnectionID, -1);
}

TEST_F(Receive, DeactivateLeavesGroupsForgetsUsersAndRoutesAndStopsTheEngine)
{
    // A multicast application on connection 0, whose group Deactivate must leave.
    zentar->RegisterApplication("CLOCKS", 3, "239.1.2.3");
    zentar->ConnectUser("CLOCKS", "239.1.2.3", 0, -1);
    ConnectPeer(kServerID, 0, kServerIP, 4, 8003);
    zentar->AddLogTemplate("zz", "Zz A=%1%");
    zentar->Deactivate();
    // One group was joined, so there is one leave, followed by one StopAll.
    EXPECT_EQ(engine.CallsOf("LeaveMulticastGroup").size(), 1);
    EXPECT_EQ(engine.CallsOf("StopAll").size(), 1);
    EXPECT_EQ(zentar->Users().Count(), 0);
    EXPECT_TRUE(zentar->Users().Multicasts().empty());
    EXPECT_EQ(zentar->Routes().Count(), 0);
    EXPECT_TRUE(zentar->GetLogTemplate("zz").isEmpty());
    EXPECT_TRUE(zentar->MasterNetworkID().isEmpty());
    // The last information line names the unregistered multicast application.
    EXPECT_EQ(log->OfKind(lkInformation).last().Text, "UNREGISTER APPLICATION: CLOCKS");
}

TEST_F(Receive, TheComponentCanBeDestroyedWhileTheEngineLivesOn)
{
    // Destroying the component removes its engine callbacks, so the injected frame reaches no
    // handler.
    zentar.reset();
    engine.InjectDataIn(4, 7, Frame("zz", {"a"}, 4), kServerIP, 8003); // no handler left to call
    EXPECT_FALSE(engine.HasCallbacks());
}

} // namespace
