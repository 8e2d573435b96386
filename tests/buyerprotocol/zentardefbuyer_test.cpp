// The buyer message component on the fake engine: received frames become typed events (or reach
// OnUnknownMessage), the send operations put exact fields on the wire, and the server and gateway
// connections open once.
#include "zentardefbuyer.h"
#include "fakecommengine.h"
#include "recordingzentarlog.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace {

constexpr char kServerID[] = "4467YR62";
constexpr char kServerIP[] = "127.0.0.10";
constexpr char kGatewayID[] = "GW01";
constexpr char kGatewayIP[] = "127.0.0.11";
// Every connection and every sent frame in these tests uses this one TCP client connection ID.
constexpr int kTCP = TOrvoBaseZentar::kTCPClient;

// The connection facts of the TCP client connection, for building and reading frames.
TOrvoConnectionFacts TcpFacts()
{
    return {TOrvoConnectionType::ctTCP, true};
}

// The component runs on TFakeCommEngine. Its Inject calls play the engine's reports, and its
// recorded calls show what the component asked of the engine.
class ZentarDEFBuyer : public ::testing::Test
{
protected:
    TFakeCommEngine engine;
    std::shared_ptr<TRecordingZentarLog> log = std::make_shared<TRecordingZentarLog>();
    // Declared after engine, because members are built in declaration order and the component is
    // built with a reference to the engine.
    TZentarDEFBuyer zentar{engine};
    QList<QByteArray> errors;
    // The arguments of one OnUnknownMessage call, kept so a test can compare the raw fields with
    // the frame's.
    struct TUnknown
    {
        QByteArray NetworkID;
        QByteArray Trigger;
        TVariantArray Data;
    };
    QList<TUnknown> unknown;
    // Shared by every Frame call in a test, so successive frames carry serials 1, 2, 3 and so on.
    int serial = 0;

    // The logging form and the handlers are in place before Activate, so nothing the component
    // reports from then on is missed.
    void SetUp() override
    {
        zentar.SetLoggingForm(log);
        zentar.OnError = [this](int, const QByteArray& aText) { errors.append(aText); };
        zentar.OnUnknownMessage = [this](int, const QByteArray& aNetworkID, const QByteArray&, int,
                                         const QByteArray& aTrigger, const TVariantArray& aData) {
            unknown.append({aNetworkID, aTrigger, aData});
        };
        zentar.Activate("buyer1");
    }

    // The server (and the gateway) registered, connected, and the engine's report in.
    void ConnectPeers(bool aWithGateway = false)
    {
        // Port -1 connects through the engine's default port (ConnectUserToDefaultPort, as the
        // connection tests show). The injected reports then tie connection 7 to the server and
        // connection 8 to the gateway.
        zentar.ConnectServer(kServerID, kServerIP, -1);
        engine.InjectConnected(kTCP, 7, kServerID, kServerIP, 8003);
        if (aWithGateway) {
            zentar.ConnectGateway(kGatewayID, kGatewayIP, -1);
            engine.InjectConnected(kTCP, 8, kGatewayID, kGatewayIP, 8003);
        }
        // Clears the connect calls, so later checks of Sends() see only the test's own frames.
        engine.ClearCalls();
    }

    // A frame as the server writes it on the TCP connection; every frame takes a new serial.
    QByteArray Frame(const QByteArray& aTrigger, const TVariantArray& aFields)
    {
        TOrvoOutgoingFacts facts;
        facts.connectionType = TOrvoConnectionType::ctTCP;
        facts.useSerialNumbers = true;
        facts.serialNumber = ++serial;
        return BuildMessageText(aTrigger, aFields, facts);
    }

    void ReceiveFromServer(const QByteArray& aFrame)
    {
        // Arrives as data on connection 7 from the server's address and port 8003, which match
        // what ConnectPeers injected, so the component attributes it to kServerID.
        engine.InjectDataIn(kTCP, 7, aFrame, kServerIP, 8003);
    }
    void ReceiveFromServer(const QByteArray& aTrigger, const TVariantArray& aFields)
    {
        ReceiveFromServer(Frame(aTrigger, aFields));
    }

    // The fields of a sent frame without the closing pair.
    static TVariantArray SentFields(const TFakeEngineCall& aCall, QByteArray* aTrigger = nullptr)
    {
        // The parser returns the closing pair as the last field. Removing it leaves only the
        // sender's fields; for example, SendClockChange(..., 3, 0, false) leaves {"BUYER1", "3",
        // "0", "F"}.
        TOrvoParsedText parsed = ParseMessageText(aCall.ConnectionID, aCall.Data, TcpFacts());
        EXPECT_TRUE(parsed.valid);
        if (aTrigger)
            *aTrigger = parsed.trigger;
        if (!parsed.fields.isEmpty())
            parsed.fields.removeLast();
        return parsed.fields;
    }
};

// Captures the arguments of one event.
template <class Record> struct TCaught
{
    // Count tells "never fired" apart from "fired with default values", since Message starts
    // default-built.
    int Count = 0;
    QByteArray SenderID;
    QByteArray ReceiverID;
    Record Message;

    // The lambda captures this, so the TCaught must stay alive while the component still holds the
    // handler.
    std::function<void(const QByteArray&, const QByteArray&, const Record&)> Handler()
    {
        return
            [this](const QByteArray& aSender, const QByteArray& aReceiver, const Record& aMessage) {
                ++Count;
                SenderID = aSender;
                ReceiverID = aReceiver;
                Message = aMessage;
            };
    }
};

// --- decoding -------------------------------------------------------------------------------

TEST_F(ZentarDEFBuyer, AFrameBecomesATypedEventFromTheSenderToTheComponent)
{
    ConnectPeers();
    TCaught<ZentarDEF::TClockStart> start;
    zentar.OnClockStart = start.Handler();
    // Fields are read by position, so the unchecked ones must still be present to put later fields
    // in their places. The last one, "-40", shows that a signed field keeps its minus sign.
    ReceiveFromServer("cs", {"3", "CHK-9", "0", "D", "1", "20", "30", "5", "10", "12", "50", "13",
                             "00", "1", "0", "T", "250", "-40"});
    ASSERT_EQ(start.Count, 1);
    EXPECT_EQ(start.SenderID, kServerID);
    // Activate got "buyer1"; the receiver ID arrives upper-cased.
    EXPECT_EQ(start.ReceiverID, "BUYER1");
    const ZentarDEF::TClockStart& m = start.Message;
    EXPECT_EQ(m.KlokID, 3);
    EXPECT_EQ(m.CheckID, "CHK-9");
    EXPECT_EQ(m.VeilType, "D");
    EXPECT_EQ(m.StartRonde, 12);
    EXPECT_EQ(m.StartPositie, 50);
    EXPECT_EQ(m.OpgooiPositie, 0);
    EXPECT_TRUE(m.MultiTransactie);
    EXPECT_EQ(m.MultiTransactieNascanTijd, 250);
    EXPECT_EQ(m.VoorloopTijd, -40);
    EXPECT_TRUE(unknown.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ZentarDEFBuyer, LgMFiresTheFirstAssignedOfItsTwoEvents)
{
    ConnectPeers();
    TCaught<ZentarDEF::TClockInfoMulticastEFI> first;
    TCaught<ZentarDEF::TClockInfoMulticastEFI> second;
    // Only the EFI event is assigned at first, so it takes the frame. Once OnClockInfoMulticast is
    // assigned, that event takes the frame instead and the EFI handler stays at one call.
    zentar.OnClockInfoMulticastEFI = second.Handler();
    const TVariantArray fields{"4", "Hall", "H", "T", "127.0.0.20", "127.0.0.21", "F", "CL4"};

    ReceiveFromServer("LgM", fields);
    EXPECT_EQ(first.Count, 0);
    ASSERT_EQ(second.Count, 1);
    EXPECT_EQ(second.Message.ClockID, 4);
    EXPECT_TRUE(second.Message.AuctionHasLists);
    EXPECT_EQ(second.Message.ClusterID, "CL4");

    zentar.OnClockInfoMulticast = first.Handler();
    ReceiveFromServer("LgM", fields);
    EXPECT_EQ(first.Count, 1);
    EXPECT_EQ(second.Count, 1);
    // Both events decode the same fields into the same record type.
    EXPECT_EQ(first.Message, second.Message);
    EXPECT_TRUE(unknown.isEmpty());
}

TEST_F(ZentarDEFBuyer, AnUnassignedOrUnknownTriggerReachesOnUnknownMessageUnchanged)
{
    ConnectPeers();
    // Assigned, but "BI" is not "bi".
    TCaught<ZentarDEF::TBuyIntention> buyIntention;
    zentar.OnBuyIntention = buyIntention.Handler();
    struct Case
    {
        QByteArray Trigger;
        TVariantArray Fields;
    };
    // The three cases are "csp" with no OnClockStop assigned, "BI" (trigger matching is
    // case-sensitive) and "zzz", which is not a known trigger.
    for (const Case& c : {Case{"csp", {"3", "0"}}, Case{"BI", {"3", "CHK"}}, Case{"zzz", {}}}) {
        SCOPED_TRACE(c.Trigger.constData());
        unknown.clear();
        const QByteArray frame = Frame(c.Trigger, c.Fields);
        ReceiveFromServer(frame);
        ASSERT_EQ(unknown.size(), 1);
        EXPECT_EQ(unknown[0].NetworkID, kServerID);
        EXPECT_EQ(unknown[0].Trigger, c.Trigger);
        // Not padded: the sender's fields and the closing pair, as the frame holds them.
        EXPECT_EQ(unknown[0].Data, ParseMessageText(kTCP, frame, TcpFacts()).fields);
        // For example, "csp" with two fields yields three entries and "zzz" with none yields one:
        // the closing pair is always there.
        EXPECT_EQ(unknown[0].Data.size(), c.Fields.size() + 1);
    }
    EXPECT_EQ(buyIntention.Count, 0);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ZentarDEFBuyer, ShortAndLongMessagesAreFilledOrCutToTheirFieldCount)
{
    ConnectPeers();
    TCaught<ZentarDEF::TClockStop> stop;
    TCaught<ZentarDEF::TPriceChange> price;
    TCaught<ZentarDEF::TActualOfferEFI> offer;
    zentar.OnClockStop = stop.Handler();
    zentar.OnPriceChange = price.Handler();
    zentar.OnActualOfferEFI = offer.Handler();

    // Missing fields read as empty, so an empty "csp" gives a default-built TClockStop.
    ReceiveFromServer("csp", {});
    ASSERT_EQ(stop.Count, 1);
    EXPECT_EQ(stop.Message, ZentarDEF::TClockStop{});

    // Only the first five fields map to TClockStop. "99" and "extra" are dropped without an error
    // or an unknown-message call.
    ReceiveFromServer("csp", {"3", "1", "12", "4", "2", "99", "extra"});
    ASSERT_EQ(stop.Count, 2);
    EXPECT_EQ(stop.Message, (ZentarDEF::TClockStop{3, 1, 12, 4, 2}));

    // The missing fourth place receives the closing pair, which reads as 0.
    ReceiveFromServer("pc", {"3", "1", "12"});
    ASSERT_EQ(price.Count, 1);
    EXPECT_EQ(price.Message, (ZentarDEF::TPriceChange{3, 1, 12, 0}));

    // A text field shows the closing pair as it is: ETX and the checksum byte.
    const QByteArray frame = Frame("AO", {"2", "Vessel", "Hake", "1234", "77"});
    ReceiveFromServer(frame);
    ASSERT_EQ(offer.Count, 1);
    // Weight and ProductCode take the fourth and fifth places, so Mode falls on the sixth, which
    // this frame fills with only the closing pair.
    EXPECT_EQ(offer.Message.Weight, 1234);
    EXPECT_EQ(offer.Message.ProductCode, 77);
    EXPECT_EQ(offer.Message.Mode, ParseMessageText(kTCP, frame, TcpFacts()).fields.last());
    EXPECT_EQ(offer.Message.Mode.size(), 2);
    EXPECT_EQ(offer.Message.Mode.front(), '\x03');
    EXPECT_TRUE(unknown.isEmpty());
}

TEST_F(ZentarDEFBuyer, FieldConversionsNeverFailAndUnsignedKeepsItsFullRange)
{
    ConnectPeers();
    TCaught<ZentarDEF::TRoundTripAnswer> answer;
    TCaught<ZentarDEF::TClockBuyerDataEFI> buyerData;
    zentar.OnRoundTripAnswer = answer.Handler();
    zentar.OnClockBuyerDataEFI = buyerData.Handler();

    struct UIntCase
    {
        QByteArray Text;
        std::uint32_t Value;
    };
    // TimeStamp is unsigned 32-bit. "4294967295" keeps its full value and "-1" reads as the same
    // value. "4294967296", "12x" and "" read as 0, all without an error.
    for (const UIntCase& c :
         {UIntCase{"4294967295", 4294967295u}, UIntCase{"0", 0}, UIntCase{"-1", 4294967295u},
          UIntCase{"4294967296", 0}, UIntCase{"12x", 0}, UIntCase{"", 0}}) {
        SCOPED_TRACE(c.Text.constData());
        // "abc" stands where AanvraagID is read, and a non-numeric text gives 0 there on every
        // pass.
        ReceiveFromServer("rta", {"GW01", "abc", c.Text});
        EXPECT_EQ(answer.Message.TimeStamp, c.Value);
        EXPECT_EQ(answer.Message.AanvraagID, 0);
    }
    struct BoolCase
    {
        QByteArray Text;
        bool Value;
    };
    // Only "t", "T", "true" and "TRUE" read as true; "1", "Y" and "yes" read as false.
    for (const BoolCase& c : {BoolCase{"t", true}, BoolCase{"T", true}, BoolCase{"true", true},
                              BoolCase{"TRUE", true}, BoolCase{"1", false}, BoolCase{"Y", false},
                              BoolCase{"yes", false}, BoolCase{"F", false}, BoolCase{"", false}}) {
        SCOPED_TRACE(c.Text.constData());
        ReceiveFromServer("LE", {"CL", "3", "17", c.Text});
        EXPECT_EQ(buyerData.Message.Allowed, c.Value);
    }
    // The counts equal the number of cases, so every frame fired its event even when a conversion
    // fell back to 0 or false.
    EXPECT_EQ(answer.Count, 6);
    EXPECT_EQ(buyerData.Count, 9);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ZentarDEFBuyer, ClusterDataFiresWithItsDateTimeOrReportsOneErrorAndFiresNothing)
{
    ConnectPeers();
    TCaught<ZentarDEF::TClusterData> data;
    zentar.OnClusterData = data.Handler();

    // The expected value shows that the text "2024-03-05 14:07:09" is read as year-month-day and
    // hour:minute:second.
    ReceiveFromServer("cd", {"CL1", "Buyer Name", "A7", "2024-03-05 14:07:09"});
    ASSERT_EQ(data.Count, 1);
    EXPECT_EQ(data.Message.LastLogin, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(data.Message.BuyerName, "Buyer Name");

    struct Case
    {
        TVariantArray Fields;
        QByteArray Error; // empty: only the start is checked (the closing pair is in the text)
    };
    // The first case uses another layout and the second names month 13; both fail. The third has
    // no fourth field, so the closing pair is read as the date, and the error text then holds its
    // bytes.
    for (const Case& c :
         {Case{{"CL1", "B", "A7", "05/03/2024 14:07"},
               "MessageDispatch [cd]: '05/03/2024 14:07' is not a valid date and time"},
          Case{{"CL1", "B", "A7", "2024-13-01 00:00:00"},
               "MessageDispatch [cd]: '2024-13-01 00:00:00' is not a valid date and time"},
          Case{{"CL1", "B", "A7"}, {}}}) {
        SCOPED_TRACE(c.Fields.join(' ').constData());
        errors.clear();
        ReceiveFromServer("cd", c.Fields);
        ASSERT_EQ(errors.size(), 1);
        if (!c.Error.isEmpty()) {
            EXPECT_EQ(errors[0], c.Error);
        }
        EXPECT_TRUE(errors[0].startsWith("MessageDispatch [cd]: '"));
        EXPECT_TRUE(errors[0].endsWith("' is not a valid date and time"));
    }
    // Still 1: a frame whose date fails fires no event at all.
    EXPECT_EQ(data.Count, 1);
    EXPECT_TRUE(unknown.isEmpty());

    // The buyer program leaves OnClusterData unassigned: then "cd" is just unknown.
    zentar.OnClusterData = nullptr;
    errors.clear();
    ReceiveFromServer("cd", {"CL1", "B", "A7", "not a date"});
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(unknown.size(), 1);
}

// The first "csp" runs the handler, which clears OnClockStop and sends "clc". The second "csp"
// then finds no handler and reaches OnUnknownMessage.
TEST_F(ZentarDEFBuyer, AHandlerMayUnassignItsOwnEventAndMaySend)
{
    ConnectPeers();
    int calls = 0;
    zentar.OnClockStop = [&](const QByteArray& aSender, const QByteArray&,
                             const ZentarDEF::TClockStop& aStop) {
        ++calls;
        zentar.OnClockStop = nullptr; // destroys the assigned function while it runs
        zentar.SendClockChange(aSender, "BUYER1", aStop.KlokID, 0, false);
    };
    ReceiveFromServer("csp", {"3", "0", "1", "2", "3"});
    ReceiveFromServer("csp", {"3", "0", "1", "2", "3"});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(unknown.size(), 1);
    ASSERT_EQ(engine.Sends().size(), 1);
    // false goes on the wire as "F".
    EXPECT_EQ(SentFields(engine.Sends()[0]), (TVariantArray{"BUYER1", "3", "0", "F"}));
}

// --- sending --------------------------------------------------------------------------------

TEST_F(ZentarDEFBuyer, EverySendOperationPutsItsFieldsOnTheWireInOrder)
{
    // The gateway must be connected too, since some cases send to kGatewayID.
    ConnectPeers(true);
    struct Case
    {
        const char* Name;
        std::function<void(TZentarDEFBuyer&)> Send;
        QByteArray Destination;
        QByteArray Trigger;
        TVariantArray Fields;
    };
    // Each case's fields follow the operation's arguments after the destination, in order.
    // Booleans become "T" or "F", -5 and empty texts are kept as they are, and the maximum uint32
    // is written in full.
    const QList<Case> cases = {
        {"login",
         [](TZentarDEFBuyer& z) { z.SendLogin(kServerID, "BUYER1", "pw", 2, 0, true); },
         kServerID,
         "li",
         {"BUYER1", "pw", "2", "0", "T"}},
        {"logout",
         [](TZentarDEFBuyer& z) { z.SendLogout(kServerID, "BUYER1", 2); },
         kServerID,
         "lo",
         {"BUYER1", "2"}},
        {"buy intention",
         [](TZentarDEFBuyer& z) {
             z.SendBuyIntention(kGatewayID, 3, "CHK", "BUYER1", "B17", 2, 1250, 12, 50, 3456, "10",
                                1, false);
         },
         kGatewayID,
         "bi",
         {"3", "CHK", "BUYER1", "B17", "2", "1250", "12", "50", "3456", "10", "1", "F"}},
        {"buy reply",
         [](TZentarDEFBuyer& z) {
             z.SendBuyReply(kGatewayID, 3, "CHK", "BUYER1", "B17", 0, -5, 0, 0, 0, "", 0, true);
         },
         kGatewayID,
         "br",
         {"3", "CHK", "BUYER1", "B17", "0", "-5", "0", "0", "0", "", "0", "T"}},
        {"clock change true",
         [](TZentarDEFBuyer& z) { z.SendClockChange(kServerID, "BUYER1", 3, 5, true); },
         kServerID,
         "clc",
         {"BUYER1", "3", "5", "T"}},
        {"clock change false",
         [](TZentarDEFBuyer& z) { z.SendClockChange(kServerID, "BUYER1", 5, 0, false); },
         kServerID,
         "clc",
         {"BUYER1", "5", "0", "F"}},
        {"omhoog draai",
         [](TZentarDEFBuyer& z) {
             z.SendOmhoogDraaiDataMessage(kGatewayID, 3, "AM", 1, true, false, "a;b");
         },
         kGatewayID,
         "odm",
         {"3", "AM", "1", "T", "F", "a;b"}},
        {"round trip 0",
         [](TZentarDEFBuyer& z) {
             z.SendRoundTripRequest(kServerID, "BUYER1", "", 7, 0, 40, 45, 1, 2);
         },
         kServerID,
         "rtr",
         {"BUYER1", "", "7", "0", "40", "45", "1", "2"}},
        {"round trip max",
         [](TZentarDEFBuyer& z) {
             z.SendRoundTripRequest(kGatewayID, "BUYER1", "X", 8,
                                    std::numeric_limits<std::uint32_t>::max(), 0, 0, 0, 0);
         },
         kGatewayID,
         "rtr",
         {"BUYER1", "X", "8", "4294967295", "0", "0", "0", "0"}},
        {"statistics",
         [](TZentarDEFBuyer& z) {
             z.SendBuyerStatistics(kServerID, "BUYER1", 3, "B17", "GW01", 40, 45, 1, 2);
         },
         kServerID,
         "bst",
         {"BUYER1", "3", "B17", "GW01", "40", "45", "1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cleared for each case, so Sends() holds exactly the one frame of this case.
        engine.ClearCalls();
        c.Send(zentar);
        const QList<TFakeEngineCall> sends = engine.Sends();
        ASSERT_EQ(sends.size(), 1);
        EXPECT_EQ(sends[0].ConnectionID, kTCP);
        EXPECT_EQ(sends[0].NetworkID, c.Destination);
        QByteArray trigger;
        EXPECT_EQ(SentFields(sends[0], &trigger), c.Fields);
        EXPECT_EQ(trigger, c.Trigger);
    }
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(zentar.MessageQueue().Count() == 0) << "the buyer's messages are not certified";
}

TEST_F(ZentarDEFBuyer, AMessageWithoutARouteIsNotSentAndIsReported)
{
    ConnectPeers(true);
    // "lo" goes to a server but has no route to a gateway. Nothing reaches the engine, and OnError
    // names the trigger and the destination.
    zentar.SendLogout(kGatewayID, "BUYER1", 2); // the route table has no "lo" for a gateway
    EXPECT_TRUE(engine.Sends().isEmpty());
    EXPECT_EQ(errors, QList<QByteArray>{"No route found for message lo to GW01"});
}

// --- settings and logs ----------------------------------------------------------------------

TEST_F(ZentarDEFBuyer, StartsWithTheBuyerSettingsAndItsTemplatesAndKeepsPasswordsOutOfLogs)
{
    // These are the defaults right after construction, before any setter is called.
    EXPECT_EQ(zentar.ApplicationVersion(), 1000);
    EXPECT_EQ(zentar.MessageDelimiter(), ';');
    EXPECT_FALSE(zentar.UseMessageDelimiterDLE());
    EXPECT_FALSE(zentar.UseUserLevelLog());
    // The placeholders %1% to %5% take the message's fields in order, as the first expected log
    // line shows.
    EXPECT_EQ(zentar.GetLogTemplate("csp"),
              "ClockStop KlokID=%1% MuntEenheid=%2% StopRonde=%3% StopPositie=%4% StopReden=%5%");

    ConnectPeers();
    QList<QByteArray> lines;
    // Enabled after ConnectPeers, so the three lines are exactly the received "csp", the sent "li"
    // and the received "lr".
    zentar.SetUseUserLevelLog(true);
    zentar.OnUserlevelLogEvent = [&](const QByteArray&, TOrvoDataDirection,
                                     const QByteArray& aLine) { lines.append(aLine); };
    ReceiveFromServer("csp", {"3", "0", "12", "4", "1"});
    zentar.SendLogin(kServerID, "BUYER1", "s3cr3t!", 2, 0, true);
    // This "lr" frame holds two password texts, which must not appear in the user-level lines or
    // in the recording log.
    ReceiveFromServer("lr", {"BUYER1", "0", "1", "2", "url", "ftp", "21", "u", "ftp-pw", "", "0",
                             "", "", "", "w", "web-pw"});
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "ClockStop KlokID=3 MuntEenheid=0 StopRonde=12 StopPositie=4 StopReden=1");
    EXPECT_EQ(lines[1],
              "Login ClusterID=BUYER1 Password=***** ApplicatieType=2 Versie=0 InternetMode=T");
    for (const char* secret : {"s3cr3t!", "ftp-pw", "web-pw"}) {
        for (const QByteArray& line : lines)
            EXPECT_FALSE(line.contains(secret)) << line.constData();
        EXPECT_FALSE(log->AllText().contains(secret)) << secret;
    }
    // Checks that received data did reach the log, so the secret checks above cannot pass merely
    // because the log is empty.
    EXPECT_FALSE(log->OfKind(lkReceived).isEmpty());
}

// --- connections ----------------------------------------------------------------------------

TEST_F(ZentarDEFBuyer, ConnectingAKnownPeerAgainOpensNoSecondConnection)
{
    zentar.ConnectServer(kServerID, kServerIP, -1);
    // A second ConnectServer for a network ID already known calls the engine no more times.
    zentar.ConnectServer(kServerID, kServerIP, -1);
    // An explicit port goes through ConnectUserToPort with that port, where -1 uses the default
    // port.
    zentar.ConnectGateway(kGatewayID, kGatewayIP, 9100);
    const QList<TFakeEngineCall> byDefault = engine.CallsOf("ConnectUserToDefaultPort");
    ASSERT_EQ(byDefault.size(), 1);
    EXPECT_EQ(byDefault[0].ConnectionID, kTCP);
    EXPECT_EQ(byDefault[0].NetworkID, kServerID);
    EXPECT_EQ(byDefault[0].IPAddress, kServerIP);
    const QList<TFakeEngineCall> byPort = engine.CallsOf("ConnectUserToPort");
    ASSERT_EQ(byPort.size(), 1);
    EXPECT_EQ(byPort[0].NetworkID, kGatewayID);
    EXPECT_EQ(byPort[0].Port, 9100);
    ASSERT_NE(zentar.Users().FindUserByNetworkID(kServerID), nullptr);
    ASSERT_NE(zentar.Users().FindUserByNetworkID(kGatewayID), nullptr);
    // A peer added through ConnectServer gets ApplicationType 0; one added through ConnectGateway
    // gets 1.
    EXPECT_EQ(zentar.Users().FindUserByNetworkID(kServerID)->ApplicationType, 0);
    EXPECT_EQ(zentar.Users().FindUserByNetworkID(kGatewayID)->ApplicationType, 1);
}

TEST_F(ZentarDEFBuyer, DisconnectingClosesTheConnectionAndForgetsThePeer)
{
    ConnectPeers(true);
    zentar.DisconnectGateway(kGatewayID);
    zentar.DisconnectServer(kServerID);
    const QList<TFakeEngineCall> closed = engine.CallsOf("DisconnectUserAtPort");
    ASSERT_EQ(closed.size(), 2);
    // The close calls follow the order of the Disconnect calls, gateway first.
    EXPECT_EQ(closed[0].IPAddress, kGatewayIP);
    EXPECT_EQ(closed[1].IPAddress, kServerIP);
    EXPECT_EQ(zentar.Users().FindUserByNetworkID(kGatewayID), nullptr);
    EXPECT_EQ(zentar.Users().FindUserByNetworkID(kServerID), nullptr);

    // Forgotten, so a new login connects again.
    engine.ClearCalls();
    // Unlike the repeated ConnectServer in the previous test, this one reaches the engine again,
    // because the peer was forgotten.
    zentar.ConnectServer(kServerID, kServerIP, -1);
    EXPECT_EQ(engine.CallsOf("ConnectUserToDefaultPort").size(), 1);
}

} // namespace
