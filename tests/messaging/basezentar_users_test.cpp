// Users, routes and the send path.
#include "zentarfixture.h"

namespace {

using Users = ZentarFixture;

// Collects the network IDs in collection order, so the tests below check both which users remain
// and the order they are kept in.
QList<QByteArray> NetworkIDs(TOrvoConnectedUsersCollection& aUsers)
{
    QList<QByteArray> ids;
    for (int i = 0; i < aUsers.Count(); ++i)
        ids.append(aUsers.At(i).NetworkID);
    return ids;
}

TEST_F(Users, RegisterApplicationIsTrueThenFalseAndKeepsTheFirstAddress)
{
    EXPECT_TRUE(zentar->RegisterApplication(kServerID, 0, kServerIP));
    EXPECT_FALSE(zentar->RegisterApplication(kServerID, 1, "127.0.0.99"));
    EXPECT_EQ(zentar->GetUserIPAddress(kServerID), kServerIP);
    // The update path does change the application type, from 0 to 1, so type and address behave
    // differently on re-registration.
    EXPECT_EQ(zentar->Users().At(0).ApplicationType, 1);
    QList<QByteArray> lines;
    for (const TRecordedLogLine& l : log->OfKind(lkInformation))
        lines.append(l.Text);
    // Pins the exact information lines: each registration writes two lines, and the update adds
    // three more, ending with the old address.
    EXPECT_EQ(lines, (QList<QByteArray>{
                         "REGISTER APPLICATION: 4467YR62 (type=0)",
                         "REGISTER APPLICATION: AddUser4467YR62/127.0.0.10 (type=0)",
                         "REGISTER APPLICATION: 4467YR62 (type=1)",
                         "REGISTER APPLICATION: UpdateUser4467YR62/127.0.0.99 (type=1)",
                         "UpdateUser: 4467YR62/127.0.0.99/1",
                         "UpdateUser: 4467YR62 gevonden",
                         "UpdateUser: Geupdate = 4467YR62 1 oude ip=127.0.0.10",
                     }));
    // The last information line is tagged with host "CONUSER", which other log readers can filter
    // on.
    EXPECT_EQ(log->OfKind(lkInformation).last().Host, "CONUSER");
}

// Worked example: A, B and C get numbers 1, 2 and 3. Unregistering B frees 2, so D takes the
// lowest free number, 2. E gets 4 because C still holds 3.
TEST_F(Users, AFreedNumberIsReusedAndNumbersStayUnique)
{
    for (const char* id : {"A", "B", "C"})
        zentar->RegisterApplication(id, 3, "127.0.0.40");
    zentar->UnregisterApplication("B");
    zentar->RegisterApplication("D", 3, "127.0.0.40");
    zentar->RegisterApplication("E", 3, "127.0.0.40");
    TOrvoConnectedUsersCollection& users = zentar->Users();
    EXPECT_EQ(users.FindUserByNetworkID("A")->Number, 1);
    EXPECT_EQ(users.FindUserByNetworkID("D")->Number, 2);
    EXPECT_EQ(users.FindUserByNetworkID("E")->Number, 4);
}

// An entry created by a handshake carries the registered ID plus "_" and a suffix. Removing GW1
// also removes GW1_5000 and GW1_6000, but not GW10 or GW10_7, so the match needs the underscore
// and not just the prefix. Removing a derived ID such as GW1_5000 removes only itself.
TEST_F(Users, UnregisteringAnIdAlsoRemovesTheEntriesItsHandshakeCreated)
{
    struct Case
    {
        QByteArray unregister;
        QList<QByteArray> left;
    };
    const QList<Case> cases = {
        {"GW1", {"GW10", "GW10_7"}},
        {"GW1_5000", {"GW1", "GW1_6000", "GW10", "GW10_7"}},
        {"GW10", {"GW1", "GW1_5000", "GW1_6000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unregister.constData());
        // The cases share one component, so every case starts from an empty user list and
        // registers all five IDs again.
        zentar->UnregisterAllUsers();
        for (const char* id : {"GW1", "GW1_5000", "GW1_6000", "GW10", "GW10_7"})
            zentar->RegisterApplication(id, 1, kGatewayIP);
        zentar->UnregisterApplication(c.unregister);
        EXPECT_EQ(NetworkIDs(zentar->Users()), c.left);
    }
    // The last case removes GW10, and the final information line names GW10_7, the derived entry
    // taken away with it.
    EXPECT_EQ(log->OfKind(lkInformation).last().Text, "SPECIAL UNREGISTER APPLICATION: GW10_7");
}

TEST_F(Users, ASendToAnUnregisteredIdGivesTwoErrorsAndSendsNothing)
{
    // Drops the engine calls made during setup, so only this send is counted.
    engine.ClearCalls();
    // For an ID that was never registered, the route lookup fails and two errors are raised. The
    // second one has code 0.
    zentar->SendMessage("NOBODY", "lo", {"BUYER1", "2"}, false);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0].Text, "Message route not found lo NOBODY");
    EXPECT_EQ(errors[1].Text, "No route found for message lo to NOBODY");
    EXPECT_EQ(errors[1].Code, 0);
    EXPECT_TRUE(engine.Sends().isEmpty());
}

TEST_F(Users, ThereIsNoRouteForALoginToAPeerKnownByItsAddress)
{
    // The peer is registered under an address_port ID with application type -1. The route table
    // has no "li" route for type -1, so only the "No route found" error appears.
    ConnectPeer("127.0.0.5_4711", -1, "127.0.0.5", 4, 4711);
    engine.ClearCalls();
    zentar->SendMessage("127.0.0.5_4711", "li", {"BUYER1", "pw", "2", "1000", "F"}, false);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].Text, "No route found for message li to 127.0.0.5_4711");
    EXPECT_TRUE(engine.Sends().isEmpty());
}

// The route for "lo" and type 0 resolves to connection 4. The frame is SOH, the trigger, STX, then
// the body "1;0;BUYER1;2;" with ETX. Here 1 is the serial number and 0 the resend count on this
// TCP connection. The checksum of the body, including the ETX, follows last.
TEST_F(Users, SendMessageFramesTheFieldsForTheRoutesConnection)
{
    ConnectPeer(kServerID, 0, kServerIP, 4, 8003);
    engine.ClearCalls();
    zentar->SendMessage(kServerID, "lo", {"BUYER1", "2"}, false);
    const QList<TFakeEngineCall> sends = engine.Sends();
    ASSERT_EQ(sends.size(), 1);
    EXPECT_EQ(sends[0].Operation, "SendTo");
    EXPECT_EQ(sends[0].ConnectionID, 4);
    EXPECT_EQ(sends[0].IPAddress, kServerIP);
    EXPECT_EQ(sends[0].Port, 8003);
    // Address and port come from the connection entry that ConnectPeer created, not from the
    // route.
    EXPECT_EQ(sends[0].Data, "\x01lo\x02" "1;0;BUYER1;2;\x03" + QByteArray(1, static_cast<char>(MessageChecksum("1;0;BUYER1;2;\x03"))));
}

// With port -1, the component asks the engine for the default port and sends five CRLF lines. It
// then introduces itself with "_UCI" and the name given to Activate, which arrives uppercased as
// BUYER1.
TEST_F(Users, ConnectUserAsksTheEngineAndIntroducesItself)
{
    zentar->RegisterApplication(kServerID, 0, kServerIP);
    int beforePort = 0;
    // The hook receives the port by reference before the engine is called, so it sees the -1 that
    // the caller passed.
    zentar->OnBeforeConnectUser = [&](int aType, int, const QByteArray&, const QByteArray&, int& aPort) {
        beforePort = aPort;
        EXPECT_EQ(aType, 0);
    };
    engine.ClearCalls();
    zentar->ConnectUser(kServerID, kServerIP, 4, -1);
    EXPECT_EQ(beforePort, -1);
    ASSERT_EQ(engine.CallsOf("ConnectUserToDefaultPort").size(), 1);
    const QList<TFakeEngineCall> sends = engine.Sends();
    ASSERT_EQ(sends.size(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sends[i].Data, "\r\n");
    EXPECT_EQ(sends[5].Operation, "SendToDefaultPort");
    EXPECT_EQ(sends[5].Data, ControlFrame("_UCI", "BUYER1\x03"));
    EXPECT_EQ(log->OfKind(lkConnect).last().Text, "Connect to user 4467YR62 [127.0.0.10]");
    EXPECT_EQ(log->OfKind(lkConnect).last().Host, "CONNECT");
    // The entry exists before the engine reports back and still holds the requested port, -1.
    ASSERT_NE(Entry(kServerID, 4), nullptr);
    EXPECT_EQ(Entry(kServerID, 4)->Port, -1);

    // The engine's report replaces the entry: the peer hears "_UCT" on the old (default) port.
    engine.ClearCalls();
    // The report for connection 4 carries client 7 and port 8003. The component answers with
    // "_UCT" on the default port and replaces the entry, which now holds port 8003.
    engine.InjectConnected(4, 7, kServerID, kServerIP, 8003);
    ASSERT_EQ(engine.Sends().size(), 2);
    EXPECT_EQ(engine.Sends()[0].Operation, "SendToDefaultPort");
    EXPECT_EQ(engine.Sends()[0].Data, ControlFrame("_UCT", ";BUYER1\x03"));
    EXPECT_EQ(Entry(kServerID, 4)->Port, 8003);
}

// ConnectUser on a connection that already has an entry makes no engine call. It only sets LastRec
// back to -1 and keeps the client ID 7 from ConnectPeer.
TEST_F(Users, ConnectUserOnAnExistingEntryOnlyResetsTheDuplicateCheck)
{
    ConnectPeer(kServerID, 0, kServerIP, 4, 8003);
    Entry(kServerID, 4)->LastRec = 17;
    engine.ClearCalls();
    zentar->ConnectUser(kServerID, kServerIP, 4, 8003);
    EXPECT_TRUE(engine.Calls.isEmpty());
    EXPECT_EQ(Entry(kServerID, 4)->LastRec, -1);
    EXPECT_EQ(Entry(kServerID, 4)->ClientID, 7);
}

TEST_F(Users, OnlyMulticastGroupsAreRecordedAndEachOnce)
{
    struct Case
    {
        QByteArray address;
        bool recorded;
    };
    for (const Case& c : {Case{"192.168.1.1", false}, Case{"240.0.0.1", false}, Case{"host", false},
                          Case{"239.1.2.3", true}, Case{"224.0.0.250", true}}) {
        SCOPED_TRACE(c.address.constData());
        zentar->UnregisterAllUsers();
        zentar->RegisterApplication("CLOCKS", 3, c.address);
        zentar->ConnectUser("CLOCKS", c.address, 0, -1);
        EXPECT_EQ(zentar->Users().Multicasts().size(), c.recorded ? 1u : 0u);
    }
    zentar->RegisterApplication("OTHER", 3, "224.0.0.250");
    // A second user joining a group that is already held throws EOrvoMulticastAssigned, and the
    // message names both users.
    try {
        zentar->ConnectUser("OTHER", "224.0.0.250", 0, -1);
        ADD_FAILURE() << "a second membership was accepted";
    } catch (const EOrvoMulticastAssigned& e) {
        EXPECT_STREQ(e.what(), "[OTHER] Adding multicast group 224.0.0.250 - already assigned for user CLOCKS");
    }

    engine.ClearCalls();
    // Leaving all of CLOCKS's groups issues one LeaveMulticastGroup per recorded group and empties
    // the set.
    zentar->LeaveAllMulticastGroups("CLOCKS");
    ASSERT_EQ(engine.CallsOf("LeaveMulticastGroup").size(), 1);
    EXPECT_EQ(engine.CallsOf("LeaveMulticastGroup")[0].IPAddress, "224.0.0.250");
    EXPECT_TRUE(zentar->Users().Multicasts().empty());
    EXPECT_EQ(log->OfKind(lkInformation).last().Text, "LEAVE MULTICAST [224.0.0.250]");
}

TEST_F(Users, AMessageToAGroupGoesToTheGroupAddress)
{
    zentar->RegisterApplication("CLOCKS", 3, "239.1.2.3");
    zentar->ConnectUser("CLOCKS", "239.1.2.3", 0, -1);
    engine.ClearCalls();
    // A group message carries serial number 0, because the multicast prefix is "0;0;".
    zentar->SendMessage("CLOCKS", "bi", {"1"}, true);
    ASSERT_EQ(engine.Sends().size(), 1);
    EXPECT_EQ(engine.Sends()[0].IPAddress, "239.1.2.3");
    EXPECT_EQ(engine.Sends()[0].Port, 8002);
    EXPECT_EQ(ParseSent(engine.Sends()[0]).serialNumber, 0);
    EXPECT_EQ(zentar->MessageQueue().Count(), 0); // certified only over UDP unicast
}

TEST_F(Users, DisconnectUserSaysGoodbyeAndClosesTheEntrysPort)
{
    ConnectPeer(kServerID, 0, kServerIP, 4, 8003);
    engine.ClearCalls();
    // DisconnectUser sends "_UCO" with the component's own name. It closes the engine side at the
    // port stored in the entry, 8003, and then removes the entry.
    zentar->DisconnectUser(kServerID, 4);
    ASSERT_EQ(engine.Sends().size(), 1);
    EXPECT_EQ(engine.Sends()[0].Data, ControlFrame("_UCO", "BUYER1\x03"));
    ASSERT_EQ(engine.CallsOf("DisconnectUserAtPort").size(), 1);
    EXPECT_EQ(engine.CallsOf("DisconnectUserAtPort")[0].Port, 8003);
    EXPECT_EQ(Entry(kServerID, 4), nullptr);
    EXPECT_EQ(log->OfKind(lkDisconnect).last().Text, "Disconnect user 4467YR62 [127.0.0.10]");
}

TEST_F(Users, LookupUserAddressNamesWhatIsMissing)
{
    QByteArray address;
    int port = 0;
    // Fails when the user is unknown, and also when the user is registered but has no entry on
    // connection 4. Once the user is known, the error text adds the IP.
    EXPECT_FALSE(zentar->LookupUserAddress(4, "NOBODY", address, port));
    zentar->RegisterApplication(kServerID, 0, kServerIP);
    EXPECT_FALSE(zentar->LookupUserAddress(4, kServerID, address, port));
    // SendToUser repeats the lookup error and then raises a fourth error of its own.
    zentar->SendToUser(4, kServerID, "x");
    QList<QByteArray> texts;
    for (const TRaisedError& e : errors)
        texts.append(e.Text);
    EXPECT_EQ(texts, (QList<QByteArray>{"Lookup user info error: Conn=4 NetworkID=NOBODY",
                                        "Lookup user info error: Conn=4 NetworkID=4467YR62 IP=127.0.0.10",
                                        "Lookup user info error: Conn=4 NetworkID=4467YR62 IP=127.0.0.10",
                                        "Gebruiker informatie niet gevonden voor 4467YR62 ConnID=4"}));
}

// AddRoute appends the route, and FindRoute returns the first match. So li/0 still resolves to the
// standard route on connection 4, scrambled, not to the added connection 2. Trigger matching is
// case-sensitive: "BR" is found but "Br" is not.
TEST(MessageRoutes, TheFirstRouteForTriggerAndTypeWinsAndOnlyLoginsToTheServerAreScrambled)
{
    TOrvoMessageRouteCollection routes;
    routes.AddStandardRoutes();
    routes.AddRoute("li", 0, 2, false);
    struct Case
    {
        const char* trigger;
        int type;
        int connection; // -1: no route
        bool scramble;
    };
    for (const Case& c : {Case{"li", 0, 4, true}, Case{"li", 1, 4, false}, Case{"li", -1, -1, false},
                          Case{"upw", 0, 4, true}, Case{"bi", 3, 0, false}, Case{"br", 3, 2, false},
                          Case{"BR", 1, 4, false}, Case{"Br", 1, -1, false}}) {
        SCOPED_TRACE(std::string(c.trigger) + "/" + std::to_string(c.type));
        const TOrvoMessageRouteItem* route = routes.FindRoute(c.trigger, c.type);
        // A missing or unexpected route ends this case before its fields are read.
        ASSERT_EQ(route != nullptr, c.connection >= 0);
        if (route) {
            EXPECT_EQ(route->ConnectionID, c.connection);
            EXPECT_EQ(route->Scramble, c.scramble);
        }
    }
}

} // namespace
