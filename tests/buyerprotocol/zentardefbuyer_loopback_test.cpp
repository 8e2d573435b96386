// The buyer component over the real engine library: a frame that a server on loopback writes
// arrives as a typed event.
#include "zentardefbuyer.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The engine library's path comes from the QUAY_COMMENGINE_PATH build define and reaches the
// component as a one-element list.
const QStringList kEngine{QStringLiteral(QUAY_COMMENGINE_PATH)};
// The component is bound to this loopback address through SetNetworkInterface, and the server
// listens on the next one, so the two ends of the connection have distinct addresses.
constexpr char kClientIP[] = "127.0.79.2";
constexpr char kServerIP[] = "127.0.79.1";
constexpr char kServerID[] = "4467YR62";

// Polls aDone and runs the Qt event loop for 1 ms between polls, so socket and engine events get
// delivered. After the deadline, 5000 ms by default, the condition is asked once more, so the
// result is its value and not whether time ran out.
bool WaitFor(const std::function<bool()>& aDone, int aMs = 5000)
{
    QDeadlineTimer deadline(aMs);
    while (!aDone() && !deadline.hasExpired())
        QTest::qWait(1);
    return aDone();
}

TEST(ZentarDEFBuyerLoopback, AFrameFromTheServerArrivesAsATypedEvent)
{
    TZentarDEFBuyer zentar(kEngine);
    // Skips instead of failing when the engine library cannot be loaded, and reports why.
    if (!zentar.EngineLoaded())
        GTEST_SKIP() << "engine library not loaded: " << zentar.EngineLoadReason().toStdString();
    QList<QByteArray> errors;
    zentar.OnError = [&](int, const QByteArray& aText) { errors.append(aText); };
    zentar.SetNetworkInterface(kClientIP);
    zentar.Activate("buyer1");

    // The server: a plain socket that speaks the frame format, nothing of the component.
    QTcpServer server;
    // Port 0 lets the system choose a free port, which serverPort() then hands to ConnectServer.
    ASSERT_TRUE(server.listen(QHostAddress(QString::fromLatin1(kServerIP)), 0));
    bool connected = false;
    zentar.OnConnected = [&](int, int, const QByteArray& aNetworkID, const QByteArray&, int) {
        connected = aNetworkID == kServerID;
    };
    zentar.ConnectServer(kServerID, kServerIP, server.serverPort());
    ASSERT_TRUE(
        WaitFor([&] { return server.hasPendingConnections() || server.waitForNewConnection(1); }));
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    ASSERT_TRUE(peer);
    // An accepted socket is not enough: the frame is written only after the component has reported
    // the connection to kServerID.
    ASSERT_TRUE(WaitFor([&] { return connected; })) << errors.join('\n').constData();

    QByteArray senderID;
    QByteArray receiverID;
    ZentarDEF::TClockStop stop;
    int stops = 0;
    zentar.OnClockStop = [&](const QByteArray& aSender, const QByteArray& aReceiver,
                             const ZentarDEF::TClockStop& aStop) {
        senderID = aSender;
        receiverID = aReceiver;
        stop = aStop;
        ++stops;
    };
    TOrvoOutgoingFacts facts;
    facts.connectionType = TOrvoConnectionType::ctTCP;
    facts.useSerialNumbers = true;
    facts.serialNumber = 1;
    peer->write(BuildMessageText("csp", {"7", "0", "12", "4", "1"}, facts));
    ASSERT_TRUE(WaitFor([&] { return stops == 1; })) << errors.join('\n').constData();
    EXPECT_EQ(senderID, kServerID);
    // Activate got "buyer1", yet the receiver arrives upper-cased.
    EXPECT_EQ(receiverID, "BUYER1");
    EXPECT_EQ(stop, (ZentarDEF::TClockStop{7, 0, 12, 4, 1}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').constData();
    zentar.Deactivate();
}

} // namespace
