// Serial numbers, the resend queue and the duplicate check.
#include "zentarfixture.h"

#include <QDeadlineTimer>
#include <QTest>

namespace {

constexpr char kPeerID[] = "PEER3"; // application type 3: "br" goes over UDP unicast
constexpr char kPeerIP[] = "127.0.0.20";
constexpr int kPeerPort = 9001;

// Fixture with two peers: PEER3 as application type 3 on the UDP unicast client connection at port
// 9001, and the gateway as type 1 on the TCP client connection at port 8003. It also records the
// test clock at each SendTo, so tests can check when each copy left.
class Certified : public ZentarFixture
{
protected:
    // Value of the fixture's tick at each SendTo the engine saw, in call order. OnCall fills it
    // from SetUp onward, so handshake sends made before that are not in it.
    QList<std::uint32_t> sendTicks;

    void SetUp() override
    {
        ZentarFixture::SetUp();
        engine.DeclareStandardConnections(); // ResendInterval 100
        zentar->RegisterApplication(kPeerID, 3, kPeerIP);
        zentar->ConnectUser(kPeerID, kPeerIP, TOrvoBaseZentar::kUnicastClient, kPeerPort);
        zentar->RegisterApplication(kGatewayID, 1, kGatewayIP);
        zentar->ConnectUser(kGatewayID, kGatewayIP, TOrvoBaseZentar::kTCPClient, 8003);
        // Clearing after both ConnectUser calls leaves only each test's own traffic in
        // engine.Sends().
        engine.ClearCalls();
        engine.OnCall = [this](const TFakeEngineCall& c) {
            if (c.Operation == "SendTo")
                sendTicks.append(tick);
        };
    }

    // The resend timer, run by hand every 30 ms of the test's clock.
    void RunResendTimer(int aMilliseconds)
    {
        // Each pass advances the clock by 30 and then runs the queue once, so 600 gives 20 runs. A
        // length that is not a multiple of 30 rounds up: 40 gives two runs and 60 ticks.
        for (int t = 0; t < aMilliseconds; t += 30) {
            tick += 30;
            zentar->ProcessResendQueue();
        }
    }
};

// A certified unicast message is queued and resent. All copies carry serial 1 and user number 1,
// and resendCount counts 0, 1, 2.
TEST_F(Certified, ACertifiedMessageOverUnicastGoesOutThreeTimesWithOneSerialNumber)
{
    const std::uint32_t start = tick;
    zentar->SendMessage(kPeerID, "br", {"1", "CHK"}, true);
    RunResendTimer(600);
    const QList<TFakeEngineCall> sends = engine.Sends();
    ASSERT_EQ(sends.size(), 3);
    ASSERT_EQ(sendTicks.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TOrvoParsedText sent = ParseSent(sends[i]);
        EXPECT_EQ(sends[i].IPAddress, kPeerIP);
        EXPECT_EQ(sends[i].Port, kPeerPort);
        EXPECT_EQ(sent.userNumber, 1);
        EXPECT_EQ(sent.serialNumber, 1);
        EXPECT_EQ(sent.resendCount, i);
        EXPECT_EQ(sent.fields.value(1), "CHK");
        // Each copy about one interval after the one before, at most one timer period late.
        const std::uint32_t due = start + static_cast<std::uint32_t>(i) * 100;
        // The allowed lateness grows by one 30 ms period per copy. For example, copy 2 must leave
        // between start+200 and start+260.
        EXPECT_GE(sendTicks[i], due);
        EXPECT_LE(sendTicks[i], due + static_cast<std::uint32_t>(i) * 30);
    }
    // After the third copy the entry is gone. The rest of the 600 ms of timer runs sends nothing
    // more.
    EXPECT_EQ(zentar->MessageQueue().Count(), 0);
}

TEST_F(Certified, ACertifiedMessageOverTcpIsSentOnce)
{
    // The same certified send on the TCP client connection yields one SendTo and no resends.
    zentar->SendMessage(kGatewayID, "br", {"1"}, true);
    RunResendTimer(600);
    EXPECT_EQ(engine.Sends().size(), 1);
}

TEST_F(Certified, ResendsKeepTheirSpacingWhenTheTickCounterWraps)
{
    // This is 48 below the wrap. The first copy leaves at 0xFFFFFFD0 and is due again 100 later,
    // at 52 after the counter passes zero.
    tick = 0xFFFFFFD0u; // the first resend falls due after the counter wraps
    zentar->SendMessage(kPeerID, "br", {"1"}, true);
    RunResendTimer(60);
    // After 60 ms the clock reads 12 past the wrap, but only 60 of the 100 ms have elapsed, so
    // still just the first copy.
    EXPECT_EQ(engine.Sends().size(), 1);
    RunResendTimer(600);
    // 600 more ms bring the second and third copies and no fourth.
    EXPECT_EQ(engine.Sends().size(), 3);
}

TEST_F(Certified, TheResendTimerRunsByItself)
{
    TConnectionInfo info;
    engine.GetConnectionInfo(TOrvoBaseZentar::kUnicastClient, info);
    // A 5 ms resend interval with a 1 ms timer lets three copies go out quickly on the real clock.
    // The loop below waits up to 5 s for them.
    info.ResendInterval = 5;
    engine.DeclareConnection(info);
    zentar->SetTickSource({}); // the real clock
    zentar->SetResendTimerInterval(1);
    zentar->SendMessage(kPeerID, "br", {"1"}, true);
    QDeadlineTimer deadline(5000);
    while (engine.Sends().size() < 3 && !deadline.hasExpired())
        QTest::qWait(1);
    EXPECT_EQ(engine.Sends().size(), 3);
}

TEST_F(Certified, SerialNumbersStartAtOneForANewEntryAndWrapAfter99998)
{
    zentar->SendMessage(kPeerID, "br", {"1"}, false);
    zentar->SendMessage(kPeerID, "br", {"2"}, false);
    ASSERT_EQ(engine.Sends().size(), 2);
    EXPECT_EQ(ParseSent(engine.Sends()[0]).serialNumber, 1);
    EXPECT_EQ(ParseSent(engine.Sends()[1]).serialNumber, 2);

    TOrvoConnectedUserItem* peer = zentar->Users().FindUserByNetworkID(kPeerID);
    // Setting GlobSerial by hand shows the wrap: the next numbers are 99998, then 0, then 1.
    Entry(kPeerID, TOrvoBaseZentar::kUnicastClient)->GlobSerial = 99997;
    EXPECT_EQ(zentar->NextSerialNumber(peer, TOrvoBaseZentar::kUnicastClient), 99998);
    EXPECT_EQ(zentar->NextSerialNumber(peer, TOrvoBaseZentar::kUnicastClient), 0);
    EXPECT_EQ(zentar->NextSerialNumber(peer, TOrvoBaseZentar::kUnicastClient), 1);
    EXPECT_EQ(zentar->NextSerialNumber(peer, TOrvoBaseZentar::kMulticastGeneral), 1); // no entry
    // A null user is treated like a missing entry and gets 1.
    EXPECT_EQ(zentar->NextSerialNumber(nullptr, TOrvoBaseZentar::kUnicastClient), 1);
}

TEST_F(Certified, AMissedFirstCopyIsLoggedAndLaterCopiesAreDropped)
{
    int dataIn = 0;
    zentar->OnDataIn = [&](int, int, const QByteArray&, const QByteArray&, int) { ++dataIn; };
    auto receive = [&](int serial, int resendCount) {
        engine.InjectDataIn(TOrvoBaseZentar::kUnicastClient, 1,
                            Frame("zz", {QByteArray::number(serial)}, TOrvoBaseZentar::kUnicastClient, serial, resendCount),
                            kPeerIP, kPeerPort);
    };
    // The first copy seen is resend 1 of serial 5, so the original was missed. That copy is still
    // delivered and logged as missed. Resend 2 of serial 5 is a duplicate. Serial 4 is below the
    // last, so it is not new. Serial 6 is new. OnDataIn counts all four frames, because it fires
    // before the duplicate check.
    receive(5, 1);
    receive(5, 2);
    receive(4, 0);
    receive(6, 0);
    EXPECT_EQ(dataIn, 4);
    ASSERT_EQ(unknown.size(), 2);
    EXPECT_EQ(unknown[0].Data[0], "5");
    EXPECT_EQ(unknown[1].Data[0], "6");
    QList<QByteArray> missed;
    for (const TRecordedLogLine& l : log->OfKind(lkInformation))
        if (l.Text.startsWith("[Certified missed]"))
            missed.append(l.Text);
    // There is exactly one missed line, naming serial 5 and resend count 1.
    EXPECT_EQ(missed, QList<QByteArray>{"[Certified missed] missed message 5 [1]"});

    // The peer's connection going down starts the check again.
    engine.InjectDisconnected(TOrvoBaseZentar::kUnicastClient, 1, kPeerID, kPeerIP, kPeerPort);
    // After the disconnect, serial 1 is accepted even though it is below the last seen, 6.
    receive(1, 0);
    EXPECT_EQ(unknown.size(), 3);
}

// Here last -1 stands for nothing seen yet. Just after 99998, serials 0 and 1 are new. 9000 below
// 60000 counts as a wrap and is new. A number only slightly below the last, such as 99000 under
// 99990 or 50 under 100, is not.
TEST(SerialNumbers, ANumberIsNewWhenAboveTheLastOrFarBelowItAfterAWrap)
{
    struct Case
    {
        int last;
        int serial;
        bool isNew;
    };
    for (const Case& c : {Case{-1, 0, true}, Case{-1, 1, true}, Case{5, 6, true}, Case{5, 5, false}, Case{5, 4, false},
                          Case{99998, 0, true}, Case{99998, 1, true}, Case{99990, 99000, false},
                          Case{60000, 9000, true}, Case{100, 50, false}}) {
        SCOPED_TRACE(std::to_string(c.last) + " -> " + std::to_string(c.serial));
        EXPECT_EQ(OrvoSerial::IsNew(c.last, c.serial), c.isNew);
    }
}

} // namespace
