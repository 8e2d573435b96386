// The clock traffic on the fake engine: every clock, lot, buy and data message from the server
// or the gateway becomes its engine call with the exact fields; the engine's clock selection,
// buys, floor replies and amounts go out as the exact messages; strangers are not heard.
#include "clockmessagetext.h"
#include "commfixture.h"
#include "readableparamname.h"

using namespace commtest;

namespace {

// Picks whether a case arrives through ServerSends (server client, server IP) or GatewaySends
// (gateway client, gateway IP).
enum class TFrom { Server, Gateway };

struct TMapping
{
    const char* Name;
    TFrom From;
    QByteArray Trigger;
    TVariantArray Fields;
    // Compared as exact call texts with the recording engine's Calls list.
    QList<QByteArray> Calls; // expected engine calls, in order
};

class Mapping : public CommFixture, public ::testing::WithParamInterface<TMapping>
{
};

// FullLogin clears the records, so engine.Calls holds only what this one message caused.
TEST_P(Mapping, BecomesItsEngineCalls)
{
    FullLogin();
    const TMapping& c = GetParam();
    if (c.From == TFrom::Server)
        ServerSends(c.Trigger, c.Fields);
    else
        GatewaySends(c.Trigger, c.Fields);
    EXPECT_EQ(engine.Calls, c.Calls);
}

// Data message "dm": KlokID, MessageType, MessageTypeSub, LoginData, KlokFilter, Content.
TMapping Dm(const char* aName, const QByteArray& aType, const QByteArray& aContent, QList<QByteArray> aCalls)
{
    // Fixes KlokID "5", subtype "0", LoginData "F" and filter "T", so every expected dm call names
    // clock 5. LD content is cut on '#' into five pieces: a sixth is dropped and missing ones are
    // empty. CLOCKSTOP "L12|4550" gives buyer 12, price 4550 and type L, while "7|100" has no type
    // letter and leaves it empty.
    return {aName, TFrom::Gateway, "dm", {"5", aType, "0", "F", "T", aContent}, std::move(aCalls)};
}
TMapping Fdm(const char* aName, const QByteArray& aType, QList<QByteArray> aCalls)
{
    // Content "x|y" reaches the engine whole, and only the upper-case type names give a call.
    return {aName, TFrom::Server, "fdm", {"SRC", "DST", aType, "0", "x|y"}, std::move(aCalls)};
}

// In the ba cases, KoperID "K123" gives buyer 123 with type K, and an empty KoperID gives 0 with
// type L. csp joins 12 and 56 into price 1256. The types LD, SALDOINFO and BEA must match case
// exactly, while di/DI, Tr and the clock start and stop types are taken in any case.
INSTANTIATE_TEST_SUITE_P(
    CommModule, Mapping,
    ::testing::Values(
        TMapping{"cim", TFrom::Server, "cim", {"4", "Hall A", "HA", "T", "1.2.3.4", "", "F", "CL04"},
                 {"ClockStateChanged(4,CL04,Hall A,HA,true)"}},
        TMapping{"cls", TFrom::Server, "cls", {"CL04", "1.2.3.4", "4", "T", "GW", "", "F", "1"},
                 {"ClockStateChanged(4,CL04,,,false)"}},
        TMapping{"sub", TFrom::Gateway, "sub", {"BUYER1", "4", "B77", "3", "Fish Ltd", "Ann", "T"},
                 {"SubnumberReceived(4,B77,3,Fish Ltd,Ann,true)"}},
        TMapping{"cbd", TFrom::Gateway, "cbd", {"BUYER1", "4", "B77", "6"}, {"ClockBuyerDataReceived(4,B77,6)"}},
        TMapping{"csp", TFrom::Gateway, "csp", {"4", "0", "12", "56", "127"}, {"ClockStopped(4,127,1256)"}},
        TMapping{"baEmptyKoperID", TFrom::Gateway, "ba", {"4", "BUYER1", "", "0", "990"},
                 {"ClockStopped(4,0,990)", "ClockResult(4,0,990,L)"}},
        TMapping{"baKoperID", TFrom::Gateway, "ba", {"4", "BUYER1", "K123", "0", "990"},
                 {"ClockStopped(4,123,990)", "ClockResult(4,123,990,K)"}},
        TMapping{"bi", TFrom::Gateway, "bi", {"4", "A1|3|", "OTHER", "9", "0", "1450"},
                 {"BuyIntentionReceived(4,1450)"}},
        Dm("LD", "LD", "a|1#b#c#d#e#dropped", {"LotDataReceived(5,a|1,b,c,d,e)"}),
        Dm("LDshort", "LD", "a", {"LotDataReceived(5,a,,,,)"}),
        Dm("ldLowerCase", "ld", "a#b", {}),
        Dm("di", "di", "100|0|5", {"StepTableReceived(5,100|0|5)"}),
        Dm("DI", "DI", "100|0|5", {"StepTableReceived(5,100|0|5)"}),
        Dm("tr", "Tr", "R1|12|990", {"TransactionReceived(5,R1|12|990)"}),
        Dm("clockstart", "clockStart", "C9|250|x", {"ClockStarted(5,250,C9)"}),
        Dm("clockstartNoSpeed", "CLOCKSTART", "C9", {"ClockStarted(5,0,C9)"}),
        Dm("CLOCKSTOPTyped", "CLOCKSTOP", "L12|4550", {"ClockStopped(5,12,4550)", "ClockResult(5,12,4550,L)"}),
        Dm("clockstopUntyped", "clockstop", "7|100", {"ClockStopped(5,7,100)", "ClockResult(5,7,100,)"}),
        Dm("clockstopNotNumbers", "CLOCKSTOP", "Kx|y", {"ClockStopped(5,0,0)", "ClockResult(5,0,0,K)"}),
        Dm("SALDOINFO", "SALDOINFO", "000000000100", {"BalanceInfoReceived(000000000100,false)"}),
        Dm("saldoinfoLowerCase", "saldoinfo", "000000000100", {}),
        Dm("INVOICEINFO", "INVOICEINFO", "P@010120241200", {"InvoiceInfoReceived(P@010120241200)"}),
        Dm("MESSAGE", "MESSAGE", "hello", {"MessageReceived(hello)"}),
        Dm("unknown", "XX", "hello", {}),
        Fdm("fdmSALDOINFO", "SALDOINFO", {"BalanceInfoReceived(x|y,false)"}),
        Fdm("fdmINVOICEINFO", "INVOICEINFO", {"InvoiceInfoReceived(x|y)"}),
        Fdm("fdmMESSAGE", "MESSAGE", {"MessageReceived(x|y)"}),
        Fdm("fdmLowerCase", "message", {}),
        TMapping{"odmBEA", TFrom::Gateway, "odm", {"4", "BEA", "1", "F", "T", "1|2|5000|BUYER1"},
                 {"AmountRequested(4,1|2|5000|BUYER1)"}},
        TMapping{"odmLowerCase", TFrom::Gateway, "odm", {"4", "bea", "1", "F", "T", "x"}, {}}),
    testsupport::ReadableParamName);

TEST_F(CommFixture, AStartsCheckIDNamesTheLotInTheNextBuy)
{
    FullLogin();
    comm.SelectClock(4);
    // The check ID is the part before '|': "A17|x" stores "A17". ClockStarted gets the seventh
    // field, 30, and the whole text.
    GatewaySends("cs", {"4", "A17|x", "0", "D", "1", "20", "30"});
    EXPECT_EQ(engine.Calls, (QList<QByteArray>{"ClockStarted(4,30,A17|x)"}));
    EXPECT_EQ(comm.CheckID(4), "A17");
    EXPECT_EQ(comm.LastStartCheckID(), "A17");

    fake.ClearCalls();
    // The buy's second field joins the stored check ID with the last argument: "A17|42|". The
    // buyer goes out upper-cased as given to Initialise.
    comm.SendBuyIntention("12", 1450, 0, 0, 321, 3, 42);
    const QList<TSent> buys = SentOf("bi");
    ASSERT_EQ(buys.size(), 1);
    EXPECT_EQ(buys[0].IPAddress, kGatewayPublicIP);
    EXPECT_EQ(buys[0].Fields,
              (TVariantArray{"4", "A17|42|", "BUYER1", "12", "0", "1450", "0", "0", "321", "3", "0", "F"}));
}

TEST_F(CommFixture, ABuySentFromInsideTheStartNamesTheNewLot)
{
    FullLogin();
    comm.SelectClock(4);
    GatewaySends("cs", {"4", "OLD1", "0", "D", "1", "20", "30"});
    // This buy is made from inside the engine callback for the second start. It names NEW2, so the
    // new check ID is stored before the engine is told.
    engine.OnClockStarted = [&](int) { comm.SendBuyIntention("12", 1450, 0, 0, 0, 1, 7); };
    fake.ClearCalls();
    GatewaySends("cs", {"4", "NEW2|x", "0", "D", "1", "20", "30"});
    const QList<TSent> buys = SentOf("bi");
    ASSERT_EQ(buys.size(), 1);
    EXPECT_EQ(buys[0].Fields[1], "NEW2|7|");
}

// A CLOCKSTART data message sets the check ID of its own clock but leaves LastStartCheckID, which
// only "cs" changes.
TEST_F(CommFixture, AClockStartDataMessageKeepsTheLastStartCheckID)
{
    FullLogin();
    GatewaySends("cs", {"4", "A17", "0", "D", "1", "20", "30"});
    GatewaySends("dm", {"6", "CLOCKSTART", "0", "F", "T", "B5|100"});
    EXPECT_EQ(comm.CheckID(6), "B5");
    EXPECT_EQ(comm.LastStartCheckID(), "A17");

    // The floor report of clock 6 names clock 6's own start, not the last start of any clock.
    fake.ClearCalls();
    comm.SelectClock(6);
    comm.SendFloorReached();
    const QList<TSent> replies = SentOf("br");
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies[0].IPAddress, kGatewayPublicIP);
    EXPECT_EQ(replies[0].Fields,
              (TVariantArray{"6", "B5", "BUYER1", "0", "0", "0", "0", "0", "0", "0", "0", "F"}));
}

// Clock 2 starts last, yet the floor report for clock 1 must still name K1-7-1.
TEST_F(CommFixture, TheFloorReportNamesTheLotOfTheClockItReportsOnWhicheverStartedLast)
{
    FullLogin();
    GatewaySends("cs", {"1", "K1-7-1", "0", "D", "1", "20", "30"});
    GatewaySends("cs", {"2", "K2-9-4", "0", "D", "1", "20", "30"});
    comm.SelectClock(1);
    fake.ClearCalls();

    comm.SendFloorReached();
    comm.SelectClock(2);
    comm.SendFloorReached();

    const QList<TSent> replies = SentOf("br");
    ASSERT_EQ(replies.size(), 2);
    EXPECT_EQ(replies[0].Fields.mid(0, 2), (TVariantArray{"1", "K1-7-1"}));
    EXPECT_EQ(replies[1].Fields.mid(0, 2), (TVariantArray{"2", "K2-9-4"}));
}

// Clock numbers 22, -1 and 99999 are dropped both as "cs" and as a CLOCKSTART data message. Clock
// 21, the upper bound, is kept.
TEST_F(CommFixture, AStartOfAClockOutsideZeroToTwentyOneIsIgnored)
{
    FullLogin();
    for (const QByteArray& clock : {QByteArray("22"), QByteArray("-1"), QByteArray("99999")}) {
        GatewaySends("cs", {clock, "Z1", "0", "D", "1", "20", "30"});
        GatewaySends("dm", {clock, "CLOCKSTART", "0", "F", "T", "Z2|100"});
    }
    EXPECT_TRUE(engine.Calls.isEmpty());
    EXPECT_TRUE(comm.LastStartCheckID().isEmpty());
    GatewaySends("cs", {"21", "Z1", "0", "D", "1", "20", "30"});
    EXPECT_EQ(comm.CheckID(21), "Z1");
}

// Fields are buyer, old clock, new clock and "T". The first old clock is 0 because none was
// selected since login. Clock changes go to the server, not the gateway.
TEST_F(CommFixture, SelectClockTellsTheServerTheOldAndTheNewClock)
{
    FullLogin();
    comm.SelectClock(3);
    comm.SelectClock(5);
    const QList<TSent> changes = SentOf("clc");
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0].IPAddress, kServerIP);
    EXPECT_EQ(changes[0].Fields, (TVariantArray{"BUYER1", "0", "3", "T"}));
    EXPECT_EQ(changes[1].Fields, (TVariantArray{"BUYER1", "3", "5", "T"}));
    EXPECT_EQ(comm.CurrentClock(), 5);
}

TEST_F(CommFixture, ATypedAmountGoesToTheGatewayAsEBA)
{
    FullLogin();
    // Amount 42, text "7", count 3 and the buyer become content "42|7|3|BUYER1", sent as type EBA
    // to clock 4's gateway.
    comm.SendAmount(4, 42, "7", 3, "buyer1");
    const QList<TSent> amounts = SentOf("odm");
    ASSERT_EQ(amounts.size(), 1);
    EXPECT_EQ(amounts[0].IPAddress, kGatewayPublicIP);
    EXPECT_EQ(amounts[0].Fields, (TVariantArray{"4", "EBA", "1", "F", "T", "42|7|3|BUYER1"}));
}

// With only the server logged in, neither "bi" nor "br" goes out.
TEST_F(CommFixture, WithoutAGatewayNoBuyAndNoFloorReplyIsSent)
{
    LoginToServer();
    fake.ClearCalls();
    comm.SendBuyIntention("12", 1450, 0, 0, 0, 1, 7);
    comm.SendFloorReached();
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(CommFixture, ClockMessagesFromAThirdPeerAreDropped)
{
    FullLogin();
    // Strangers are tried both unknown and after their own "_UCI" gives them a network ID. Neither
    // kind causes an engine call or stores a check ID.
    for (const bool introduced : {false, true}) {
        StrangerSends("cs", {"4", "EVIL", "0", "D", "1", "20", "30"}, introduced);
        StrangerSends("ba", {"4", "BUYER1", "K1", "0", "1"}, introduced);
        StrangerSends("dm", {"4", "TR", "0", "F", "T", "R|1|1"}, introduced);
        StrangerSends("fdm", {"S", "D", "MESSAGE", "0", "pay now"}, introduced);
        StrangerSends("odm", {"4", "BEA", "1", "F", "T", "x"}, introduced);
    }
    EXPECT_TRUE(engine.Calls.isEmpty());
    EXPECT_TRUE(comm.CheckID(4).isEmpty());
}

TEST_F(CommFixture, ClockMessagesWithoutAnEngineAreHarmless)
{
    FullLogin();
    // With no engine, the messages are still handled: the check ID below is stored, and no call is
    // attempted.
    comm.AttachEngine(nullptr);
    GatewaySends("ba", {"4", "BUYER1", "K1", "0", "1"});
    GatewaySends("dm", {"4", "CLOCKSTOP", "0", "F", "T", "L1|2"});
    GatewaySends("cs", {"4", "A17", "0", "D", "1", "20", "30"});
    EXPECT_EQ(comm.CheckID(4), "A17");
}

// --- the texts inside clock messages -----------------------------------------------------------

TEST(ClockText, CutPiecesFillsMissingPiecesAndDropsTheRest)
{
    using ClockText::CutPieces;
    // Always exactly the asked count of pieces: missing ones are empty, extra ones dropped. So "#"
    // with 3 gives three empty pieces.
    EXPECT_EQ(CutPieces("a#b#c", '#', 5), (QList<QByteArray>{"a", "b", "c", "", ""}));
    EXPECT_EQ(CutPieces("a#b#c", '#', 2), (QList<QByteArray>{"a", "b"}));
    EXPECT_EQ(CutPieces("", '#', 2), (QList<QByteArray>{"", ""}));
    EXPECT_EQ(CutPieces("#", '#', 3), (QList<QByteArray>{"", "", ""}));
    EXPECT_EQ(CutPieces("a#", '#', 2), (QList<QByteArray>{"a", ""}));
}

// 12 and 56 give 1256. Results past the int range stop at the int limits instead of wrapping.
TEST(ClockText, StopPriceDoesNotOverflow)
{
    EXPECT_EQ(ClockText::StopPrice(12, 56), 1256);
    EXPECT_EQ(ClockText::StopPrice(std::numeric_limits<int>::max(), 99), std::numeric_limits<int>::max());
    EXPECT_EQ(ClockText::StopPrice(std::numeric_limits<int>::min(), -1), std::numeric_limits<int>::min());
}

} // namespace
