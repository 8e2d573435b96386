// Two components on the real engine library, talking over loopback: the handshake, a scrambled
// login that the log masks, and a certified message that the receiver takes once.
#include "orvobasezentar.h"
#include "recordingzentarlog.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The engine library path comes from the build's QUAY_COMMENGINE_PATH macro.
const QStringList kEngine{QStringLiteral(QUAY_COMMENGINE_PATH)};
constexpr char kClientIP[] = "127.0.77.2";
constexpr char kServerIP[] = "127.0.77.1";
constexpr char kServerID[] = "4467YR62";
constexpr char kSecret[] = "s3cr3t!";

// Polls the condition every millisecond while running the event loop, until it holds or the
// deadline passes. It returns a final check, so a caller learns whether the condition was met.
bool WaitFor(const std::function<bool()>& aDone, int aMs = 5000)
{
    QDeadlineTimer deadline(aMs);
    while (!aDone() && !deadline.hasExpired())
        QTest::qWait(1);
    return aDone();
}

// Binding port 0 lets the system pick a free port. The probe closes when it goes out of scope, so
// the port is free for the server to take.
int FreeTcpPort(const char* aAddress)
{
    QTcpServer probe;
    probe.listen(QHostAddress(QString::fromLatin1(aAddress)), 0);
    return probe.serverPort();
}

int FreeUdpPort(const char* aAddress)
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QString::fromLatin1(aAddress)), 0);
    return probe.localPort();
}

// One component on the real engine, with handlers that record connects, dispatched messages, raw
// arrivals and errors.
struct TPeerSide
{
    TOrvoBaseZentar Zentar{kEngine};
    QList<QByteArray> Connected;
    QList<QPair<QByteArray, TVariantArray>> Received; // (network ID, fields) per dispatched message
    int DataIn = 0;
    QList<QByteArray> Errors;

    TPeerSide()
    {
        Zentar.OnConnected = [this](int, int, const QByteArray& id, const QByteArray&, int) { Connected.append(id); };
        // Each entry's first part is the sender's network ID, a space and the trigger, so a test
        // can check both in one comparison.
        Zentar.OnUnknownMessage = [this](int, const QByteArray& id, const QByteArray&, int, const QByteArray& trigger,
                                         const TVariantArray& data) { Received.append({id + " " + trigger, data}); };
        Zentar.OnDataIn = [this](int, int, const QByteArray&, const QByteArray&, int) { ++DataIn; };
        Zentar.OnError = [this](int, const QByteArray& text) { Errors.append(text); };
    }
};

class Loopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both sides need the engine library, so the test is skipped when it does not load.
        if (!client.Zentar.EngineLoaded() || !server.Zentar.EngineLoaded())
            GTEST_SKIP() << "engine library not loaded: " << client.Zentar.EngineLoadReason().toStdString();
        client.Zentar.SetLoggingForm(clientLog);
        client.Zentar.SetNetworkInterface(kClientIP);
        client.Zentar.Activate("buyer1");
        server.Zentar.SetMasterNetworkID(kServerID);
    }

    TPeerSide client;
    TPeerSide server;
    std::shared_ptr<TRecordingZentarLog> clientLog = std::make_shared<TRecordingZentarLog>();
};

TEST_F(Loopback, TheHandshakeNamesBothSidesAndAScrambledLoginArrivesWhileTheLogMasksIt)
{
    const int port = FreeTcpPort(kServerIP);
    server.Zentar.AddConnection(4, "TCPServer", TOrvoConnectionType::ctTCP, kServerIP, port, {}, 8003, true, true, true);
    // The catalogue marks field 2 of "li" as secret, so the client's sent-log line must hide it.
    client.Zentar.SetLogCatalogue({{{"li", "Login ClusterID=%1% Password=%2%"}}, {{"li", {2}}}});

    client.Zentar.RegisterApplication(kServerID, 0, kServerIP);
    client.Zentar.ConnectUser(kServerID, kServerIP, TOrvoBaseZentar::kTCPClient, port);
    // Once when the socket is up, again when the server's "_UCC" arrives.
    ASSERT_TRUE(WaitFor([&] { return client.Connected.size() == 2; })) << client.Errors.join('\n').constData();
    EXPECT_EQ(client.Connected, (QList<QByteArray>{kServerID, kServerID}));
    // The server knows the client by its "_UCI" (ID and port), and hears the client's "_UCC" too.
    ASSERT_TRUE(WaitFor([&] { return server.Connected.size() == 2; }));
    EXPECT_TRUE(server.Connected[0].startsWith("BUYER1_"));
    EXPECT_EQ(server.Connected[1], server.Connected[0]);

    client.Zentar.SendMessage(kServerID, "li", {"BUYER1", kSecret, "2", "1000", "F"}, false);
    ASSERT_TRUE(WaitFor([&] { return !server.Received.isEmpty(); }));
    // The server names the sender by the ID it learned from the client's "_UCI", not by the
    // client's own name.
    EXPECT_EQ(server.Received[0].first, server.Connected[0] + " li");
    EXPECT_EQ(server.Received[0].second.value(1), kSecret);

    ASSERT_TRUE(WaitFor([&] { return !clientLog->OfKind(lkSent).isEmpty(); }));
    bool loginLogged = false;
    for (const TRecordedLogLine& line : clientLog->OfKind(lkSent))
        if (line.Text.startsWith("\x01li\x02")) {
            loginLogged = true;
            // This is a scrambled login frame, so the password shows in the log as ESC, asterisks
            // and ETX.
            EXPECT_TRUE(line.Text.contains("\x1b*****\x03"));
        }
    EXPECT_TRUE(loginLogged);
    EXPECT_FALSE(clientLog->AllText().contains(kSecret));
    EXPECT_TRUE(server.Errors.isEmpty()) << server.Errors.join('\n').constData();
}

TEST_F(Loopback, ACertifiedMessageOverUdpArrivesThreeTimesAndIsTakenOnce)
{
    // A separate loopback address keeps the UDP peer apart from the server address used by the TCP
    // test.
    const char* peerIP = "127.0.77.3";
    const int port = FreeUdpPort(peerIP);
    server.Zentar.AddConnection(2, "UnicastServer", TOrvoConnectionType::ctUDPUnicast, peerIP, port, {}, 8001, true,
                                true, true);
    client.Zentar.RegisterApplication("PEER3", 3, peerIP);
    client.Zentar.ConnectUser("PEER3", peerIP, TOrvoBaseZentar::kUnicastClient, port);
    ASSERT_TRUE(WaitFor([&] { return client.Connected.size() == 1; })) << client.Errors.join('\n').constData();

    client.Zentar.SendMessage("PEER3", "br", {"1", "CHK"}, true);
    // The server sees four arrivals ("_UCI" and three copies) but dispatches one message.
    ASSERT_TRUE(WaitFor([&] { return server.DataIn >= 4; })); // "_UCI" and three copies
    QTest::qWait(50); // a fourth copy would be late by now
    ASSERT_EQ(server.Received.size(), 1);
    EXPECT_EQ(server.Received[0].first, server.Connected.value(0) + " br");
    EXPECT_EQ(server.Received[0].second.value(1), "CHK");
    // No fourth raw arrival after the wait.
    EXPECT_EQ(server.DataIn, 4);
}

} // namespace
