// The engine library over real loopback sockets: framing of a TCP stream, the callbacks of
// connect and close, datagrams and multicast.
#include "enginefixture.h"
#include "readableparamname.h"

#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Builds bytes from int values, each cut to a char, so frames can hold control bytes and 0
// literally.
QByteArray B(std::initializer_list<int> aBytes)
{
    QByteArray out;
    for (int b : aBytes)
        out.append(static_cast<char>(b));
    return out;
}

// Lo and Uci each run from byte 1 through byte 3, plus one byte after it, and the engine must hand
// over exactly these bytes as one frame.
const QByteArray Lo = B({1, 'l', 'o', 2, 'A', 'B', 'C', ';', '1', ';', 3, 0x4A});
const QByteArray Uci = QByteArray("\x01_UCI\x02") + "SRV" + B({3, 0x2C});
constexpr const char* Local = "127.0.0.1";

// A client engine (connection 4, TCP) talking to a plain Qt server that the test drives.
class EngineTcpClient : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Failing here stops the test before any engine call.
        ASSERT_TRUE(engine.Loaded()) << engine.Reason().toStdString();
        // Port 0 lets the system choose a free port, which is then read back into port.
        ASSERT_TRUE(server.listen(QHostAddress(Local), 0));
        port = server.serverPort();
        engine.Call([](TOrvoCommEngine& e) {
            // Connection 4 is a TCP client whose default port is 8003.
            e.AddConnection(4, "TCPClient", TOrvoConnectionType::ctTCP, "", 0, "", 8003, true, true, true);
        });
    }
    // Reentered counts callbacks delivered while an engine call was still running; every test must
    // leave it at 0.
    void TearDown() override { EXPECT_EQ(engine.Reentered, 0) << "a callback came from inside an engine call"; }

    void ConnectPeer()
    {
        // Waits for the accept on the Qt side and then for the engine's own "connected" report, so
        // a test starts with both ends up.
        engine.Call([this](TOrvoCommEngine& e) { e.ConnectUserToPort(4, Local, "SRV", port); });
        ASSERT_TRUE(WaitFor([this] { return server.hasPendingConnections(); }));
        peer.reset(server.nextPendingConnection());
        // Low delay turns off batching of small writes, so one-byte writes reach the engine
        // separately.
        peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        ASSERT_TRUE(engine.WaitForCount("connected", 1));
    }

    void SendTo(const QByteArray& aData)
    {
        engine.Call([&](TOrvoCommEngine& e) { e.SendTo(4, "SRV", Local, port, aData); });
    }

    QByteArray PeerReads(qsizetype aCount)
    {
        QByteArray got;
        // Gathers data until aCount bytes are in or WaitFor gives up. A short result is returned
        // rather than failing here, so the caller's comparison shows it.
        WaitFor([&] {
            got += peer->readAll();
            return got.size() >= aCount;
        });
        return got;
    }

    TEngineProbe engine;
    QTcpServer server;
    std::unique_ptr<QTcpSocket> peer;
    int port = 0;
};

struct TStreamCase
{
    const char* Name;
    QList<QByteArray> Writes;   // each one written and flushed by the peer on its own
    QList<QByteArray> Frames;   // what the engine must deliver, in order
    int TooLong;                // error callbacks for an oversize frame
};

QList<QByteArray> OneByteWrites(const QByteArray& aData)
{
    QList<QByteArray> out;
    for (char c : aData)
        out.append(QByteArray(1, c));
    return out;
}

// Frames split into single bytes, or packed into one write, come out whole and in order. CR LF
// before Uci is skipped. A 100 KiB run with no closing byte 3 is dropped with one oeFrameTooLong
// error, and the next frame still arrives. Byte 0x10 before 1, 2, 3 or 0x10 is dropped, while 0x10
// before other bytes stays as a pair.
std::vector<TStreamCase> StreamCases()
{
    return {
        {"FrameInOneByteWrites", OneByteWrites(Lo), {Lo}, 0},
        {"SeveralFramesInOneWrite", {Lo + Uci + Lo}, {Lo, Uci, Lo}, 0},
        {"CrLfBeforeUciSkipped", {QByteArray("\r\n").repeated(5) + Uci, "\r\n" + Lo}, {Uci, Lo}, 0},
        {"RunWithoutEtxDroppedNextFrameArrives", {B({1}) + QByteArray(100 * 1024, 'x'), Lo}, {Lo}, 1},
        {"StuffedBytesUnstuffedOtherDlePairsKept",
            {B({1, 'm', 2, 0x10, 1, 0x10, 2, 0x10, 3, 0x10, 0x10, ';', 0x10, 0xC9, 0x10, ';', 3, 0})},
            {B({1, 'm', 2, 1, 2, 3, 0x10, ';', 0x10, 0xC9, 0x10, ';', 3, 0})}, 0},
    };
}

class EngineTcpStream : public EngineTcpClient, public ::testing::WithParamInterface<TStreamCase> {};

TEST_P(EngineTcpStream, WholeFramesArrive)
{
    const TStreamCase& c = GetParam();
    ConnectPeer();
    for (const QByteArray& w : c.Writes) {
        peer->write(w);
        peer->flush();
        QCoreApplication::processEvents();   // give the engine a chance to read each write alone
    }
    ASSERT_TRUE(engine.WaitForCount("in", c.Frames.size()));
    // Settling after the count is reached catches any extra frame or error that arrives late.
    Settle();
    const auto in = engine.Of("in");
    ASSERT_EQ(in.size(), static_cast<std::size_t>(c.Frames.size()));
    for (qsizetype i = 0; i < c.Frames.size(); ++i) {
        EXPECT_EQ(in[i].Text, c.Frames[i]) << "frame " << i;
        EXPECT_EQ(in[i].ConnectionID, 4);
        EXPECT_EQ(in[i].Address, Local);
        EXPECT_EQ(in[i].Port, port);
    }
    const auto errors = engine.Of("error");
    // The errors must all be oversize-frame errors; any other error breaks the count.
    ASSERT_EQ(errors.size(), static_cast<std::size_t>(c.TooLong));
    for (const auto& e : errors)
        EXPECT_EQ(e.Code, oeFrameTooLong);
}

INSTANTIATE_TEST_SUITE_P(Table, EngineTcpStream, ::testing::ValuesIn(StreamCases()),
                         testsupport::ReadableParamName);

TEST_F(EngineTcpClient, ConnectThenRemoteCloseGiveConnectedAndDisconnected)
{
    ConnectPeer();
    peer->close();
    ASSERT_TRUE(engine.WaitForCount("disconnected", 1));
    Settle();
    ASSERT_EQ(engine.Events.size(), 2u);
    const TEngineEvent& up = engine.Events[0];
    EXPECT_EQ(up.Kind, "connected");
    EXPECT_EQ(up.ConnectionID, 4);
    EXPECT_EQ(up.Text, "SRV");
    EXPECT_EQ(up.Address, Local);
    EXPECT_EQ(up.Port, port);
    const TEngineEvent& down = engine.Events[1];
    EXPECT_EQ(down.Kind, "disconnected");
    // The peer that closed is reported as "?", but with the same ClientID, address and port as
    // when it connected.
    EXPECT_EQ(down.Text, "?");
    EXPECT_EQ(down.Address, Local);
    EXPECT_EQ(down.Port, port);
    EXPECT_EQ(down.ClientID, up.ClientID);
}

// Closing our own socket is silent, and reports already queued for it are dropped.
TEST_F(EngineTcpClient, LocalCloseIsSilent)
{
    // Runs both ways of closing on one fixture; Events is cleared so each pass counts only its own
    // reports.
    for (const char* how : {"DisconnectUserAtPort", "StopAll"}) {
        SCOPED_TRACE(how);
        engine.Events.clear();
        ConnectPeer();
        SendTo(Lo);   // its "data out" report is still queued when the socket closes
        if (std::string(how) == "StopAll")
            engine.Call([](TOrvoCommEngine& e) { e.StopAll(); });
        else
            engine.Call([this](TOrvoCommEngine& e) { e.DisconnectUserAtPort(4, Local, port); });
        // The data still reaches the peer before the close.
        EXPECT_EQ(PeerReads(Lo.size()), Lo);
        // Waits until the peer sees the close or has nothing more to read.
        ASSERT_TRUE(WaitFor([this] { return peer->state() == QAbstractSocket::UnconnectedState || !peer->waitForReadyRead(0); }));
        Settle();
        // Only "connected" may appear: neither "disconnected" nor the queued "out" report.
        ASSERT_EQ(engine.Events.size(), 1u) << engine.Events.back();
        EXPECT_EQ(engine.Events[0].Kind, "connected");
    }
    TConnectionInfo info;
    engine.Call([&](TOrvoCommEngine& e) { e.GetConnectionInfo(4, info); });
    EXPECT_TRUE(info.Found);   // StopAll keeps the declarations
}

TEST_F(EngineTcpClient, FailedConnectGivesOnlyAnError)
{
    // A free port that nothing listens on, so the connect is refused.
    const int closed = FreePort<QTcpServer>();
    engine.Call([&](TOrvoCommEngine& e) { e.ConnectUserToPort(4, Local, "SRV", closed); });
    ASSERT_TRUE(engine.WaitForCount("error", 1));
    Settle();
    ASSERT_EQ(engine.Events.size(), 1u);
    EXPECT_EQ(engine.Events[0].Code, oeConnectFailed);
    // The error text names the address and port tried.
    EXPECT_TRUE(engine.Events[0].Text.contains(QByteArray(Local) + ':' + QByteArray::number(closed)));
}

TEST_F(EngineTcpClient, WritesWhileConnectingGoOutOnceUp)
{
    // All four calls are made in one engine call while the connection is still being set up.
    engine.Call([this](TOrvoCommEngine& e) {
        e.ConnectUserToPort(4, Local, "SRV", port);
        e.SendTo(4, "SRV", Local, port, QByteArray("\r\n").repeated(5));
        e.SendToDefaultPort(4, "SRV", Local, Uci);   // default port is 8003: nothing open there
        e.SendTo(4, "SRV", Local, port, Uci);
    });
    EXPECT_TRUE(engine.Events.empty());   // nothing reported from inside the call
    ASSERT_TRUE(WaitFor([this] { return server.hasPendingConnections(); }));
    peer.reset(server.nextPendingConnection());
    // Ten bytes of CR LF, then Uci. Outgoing CR LF is sent as given, and the send to the default
    // port never reaches the peer.
    EXPECT_EQ(PeerReads(10 + Uci.size()), QByteArray("\r\n").repeated(5) + Uci);
    ASSERT_TRUE(engine.WaitForCount("out", 2));
    Settle();
    std::vector<std::string> kinds;
    for (const auto& e : engine.Events)
        kinds.push_back(e.Kind);
    // The failed send to the default port is reported first, even before "connected", then one
    // "out" for each send that went out.
    EXPECT_EQ(kinds, (std::vector<std::string>{"error", "connected", "out", "out"}));
    EXPECT_EQ(engine.Events[0].Code, oeNoSocket);
}

// More than the socket buffers hold, sent while the peer cannot read: the engine keeps what the
// kernel refuses and sends it, in order, as the peer catches up.
TEST_F(EngineTcpClient, SendsBeyondTheSocketBuffersArriveWholeAndInOrder)
{
    ConnectPeer();
    QByteArray expected;
    engine.Call([&](TOrvoCommEngine& e) {
        // 64 chunks of 256 KiB, 16 MiB in all, each filled with a different letter so any
        // reordering would show.
        for (int i = 0; i < 64; ++i) {
            const QByteArray chunk(256 * 1024, static_cast<char>('A' + i % 26));
            e.SendTo(4, "SRV", Local, port, chunk);
            expected += chunk;
        }
    });
    EXPECT_TRUE(engine.Events.size() == 1u);   // only "connected": nothing from inside the call
    const QByteArray got = PeerReads(expected.size());
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    // One "out" report per SendTo, all delivered after the call.
    ASSERT_TRUE(engine.WaitForCount("out", 64));
    Settle();
    EXPECT_TRUE(engine.Of("disconnected").empty());
    EXPECT_TRUE(engine.Of("error").empty());
}

TEST_F(EngineTcpClient, UnknownConnectionReportedAfterTheCall)
{
    engine.Call([](TOrvoCommEngine& e) { e.SendTo(7, "X", Local, 1, "x"); });
    EXPECT_TRUE(engine.Events.empty());
    // Connection 7 was never added; its error arrives only after the call has returned.
    ASSERT_TRUE(engine.WaitForCount("error", 1));
    EXPECT_EQ(engine.Events[0].Code, oeUnknownConnection);
}

// Two engines: one listens (as the simulator does), one connects; the listener answers from
// inside its data-in callback, as the messaging component does.
TEST(EngineTcpListener, AcceptedPeerIsNamedByAddressAndAnswered)
{
    TEngineProbe client;
    TEngineProbe listener;
    ASSERT_TRUE(client.Loaded() && listener.Loaded()) << client.Reason().toStdString();
    const int listenPort = FreePort<QTcpServer>();
    listener.Call([&](TOrvoCommEngine& e) {
        // The listener binds a free loopback port. The client's default port is that same port, so
        // ConnectUserToDefaultPort reaches it.
        e.AddConnection(4, "TCPServer", TOrvoConnectionType::ctTCP, Local, listenPort, "", 8003, true, true, true);
    });
    // Answers each incoming frame from inside the data-in callback with a new engine call back to
    // the sender's address and port.
    listener.OnEvent = [&](const TEngineEvent& ev) {
        if (ev.Kind == "in")
            listener.Call([&](TOrvoCommEngine& e) { e.SendTo(4, "", ev.Address, ev.Port, Uci); });
    };
    client.Call([&](TOrvoCommEngine& e) {
        e.AddConnection(4, "TCPClient", TOrvoConnectionType::ctTCP, "", 0, "", listenPort, true, true, true);
        e.ConnectUserToDefaultPort(4, Local, "4467YR62");
        e.SendToDefaultPort(4, "4467YR62", Local, Lo);
    });
    ASSERT_TRUE(client.WaitForCount("in", 1));
    EXPECT_EQ(client.Of("in")[0].Text, Uci);
    ASSERT_EQ(listener.Of("connected").size(), 1u);
    const TEngineEvent accepted = listener.Of("connected")[0];
    // An accepted peer has no name, so it is reported as "?", and its port is the client's port as
    // seen by the listener.
    EXPECT_EQ(accepted.Text, "?");
    EXPECT_EQ(accepted.Address, Local);
    EXPECT_EQ(listener.Of("in")[0].Port, accepted.Port);
    // The listener's connection text lists the accepted peer by its address.
    EXPECT_TRUE(listener.Call([](TOrvoCommEngine& e) { return e.ConnectionsText(); }).contains("from 127.0.0.1"));

    // Closing from the client side reaches the listener as "disconnected" for the same peer, while
    // the client, closing locally, reports nothing.
    client.Call([&](TOrvoCommEngine& e) { e.DisconnectUserAtPort(4, Local, listenPort); });
    ASSERT_TRUE(listener.WaitForCount("disconnected", 1));
    Settle();
    EXPECT_EQ(listener.Of("disconnected")[0].Text, "?");
    EXPECT_EQ(listener.Of("disconnected")[0].Port, accepted.Port);
    EXPECT_TRUE(client.Of("disconnected").empty());
    EXPECT_EQ(client.Reentered + listener.Reentered, 0);
}

TEST(EngineUdp, DatagramIsOneFrameAndUnstuffed)
{
    TEngineProbe a;
    TEngineProbe b;
    ASSERT_TRUE(a.Loaded() && b.Loaded());
    // Both engines bind UDP connection 2 to loopback port 0, so each gets its own system-chosen
    // port, read back as BoundPort.
    for (TEngineProbe* p : {&a, &b}) {
        p->Call([](TOrvoCommEngine& e) {
            e.AddConnection(2, "UnicastClient", TOrvoConnectionType::ctUDPUnicast, Local, 0, "", 8001, true, true, true);
        });
    }
    TConnectionInfo ia, ib;
    a.Call([&](TOrvoCommEngine& e) { e.GetConnectionInfo(2, ia); });
    b.Call([&](TOrvoCommEngine& e) { e.GetConnectionInfo(2, ib); });
    ASSERT_TRUE(ia.Active && ib.Active);
    // On receipt, 0x10 before byte 3 is dropped while 0x10 before 0xC9 stays; the whole datagram
    // is one frame.
    const QByteArray stuffed = B({1, 'u', 2, 0x10, 3, 0x10, 0xC9, 3, 0});
    a.Call([&](TOrvoCommEngine& e) { e.SendTo(2, "B", Local, ib.BoundPort, stuffed); });
    ASSERT_TRUE(b.WaitForCount("in", 1));
    EXPECT_EQ(b.Of("in")[0].Text, B({1, 'u', 2, 3, 0x10, 0xC9, 3, 0}));
    EXPECT_EQ(b.Of("in")[0].Address, Local);
    EXPECT_EQ(b.Of("in")[0].Port, ia.BoundPort);
    ASSERT_TRUE(a.WaitForCount("out", 1));
    // The "out" report carries the bytes as sent, still stuffed.
    EXPECT_EQ(a.Of("out")[0].Text, stuffed);
    EXPECT_EQ(a.Reentered + b.Reentered, 0);
}

// Multicast stays on loopback: the group is joined on 127.0.0.1 and sent out through it, the
// same socket calls the engine makes.
bool LoopbackMulticastWorks(const char* aGroup)
{
    const int rx = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int tx = ::socket(AF_INET, SOCK_DGRAM, 0);
    // Zero address and port bind to any address on a system-chosen port, which getsockname reads
    // back so the probe can be sent there.
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    socklen_t len = sizeof bound;
    ip_mreq join{};
    join.imr_multiaddr.s_addr = ::inet_addr(aGroup);
    // Joins the group on the loopback interface, as the engine does.
    join.imr_interface.s_addr = ::inet_addr(Local);
    const in_addr iface = join.imr_interface;
    // Enables IP_MULTICAST_LOOP, so the sending host receives its own datagram.
    const int on = 1;
    char buffer[8];
    const bool ok = rx >= 0 && tx >= 0 && ::bind(rx, reinterpret_cast<sockaddr*>(&bound), sizeof bound) == 0
        && ::getsockname(rx, reinterpret_cast<sockaddr*>(&bound), &len) == 0
        && ::setsockopt(rx, IPPROTO_IP, IP_ADD_MEMBERSHIP, &join, sizeof join) == 0
        && ::setsockopt(tx, IPPROTO_IP, IP_MULTICAST_IF, &iface, sizeof iface) == 0
        && ::setsockopt(tx, IPPROTO_IP, IP_MULTICAST_LOOP, &on, sizeof on) == 0
        && [&] {
               // The probe goes to the group address on the receiver's port.
               sockaddr_in to = bound;
               to.sin_addr = join.imr_multiaddr;
               return ::sendto(tx, "probe", 5, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) == 5;
           }()
        && WaitFor([&, got = false]() mutable { return got = got || ::recv(rx, buffer, sizeof buffer, MSG_DONTWAIT) == 5; }, 2000);
    ::close(rx);
    ::close(tx);
    // False when any step failed or the probe did not arrive within the 2000 given to WaitFor;
    // once five bytes are read, got stays true.
    return ok;
}

TEST(EngineMulticast, TwoEnginesShareThePortAndHearTheGroup)
{
    // Checked first with raw sockets, so a machine without loopback multicast skips the test
    // rather than failing it.
    if (!LoopbackMulticastWorks("239.255.42.7"))
        GTEST_SKIP() << "this machine cannot do multicast on loopback";
    TEngineProbe a;
    TEngineProbe b;
    ASSERT_TRUE(a.Loaded() && b.Loaded());
    // Both engines bind the same port and join the same group, so one send reaches both.
    const int port = FreePort<QUdpSocket>();
    for (TEngineProbe* p : {&a, &b}) {
        p->Call([&](TOrvoCommEngine& e) {
            e.AddConnection(0, "MulticastGeneral", TOrvoConnectionType::ctMultiCast, Local, port, "", port, true, true, true);
            e.ConnectUserToPort(0, "239.255.42.7", "GROUP", port);
            e.ConnectUserToPort(0, "192.168.1.1", "NOTAGROUP", port);   // not a group: ignored
        });
    }
    Settle();
    // The streamed error is evaluated only on failure, when the list is not empty.
    ASSERT_TRUE(a.Of("error").empty()) << a.Of("error")[0];
    ASSERT_TRUE(b.Of("error").empty()) << b.Of("error")[0];
    a.Call([&](TOrvoCommEngine& e) { e.SendTo(0, "GROUP", "239.255.42.7", port, Lo); });
    ASSERT_TRUE(b.WaitForCount("in", 1));
    EXPECT_EQ(b.Of("in")[0].Text, Lo);
    // b's connection text lists its group membership.
    EXPECT_TRUE(b.Call([](TOrvoCommEngine& e) { return e.ConnectionsText(); }).contains("member of group 239.255.42.7"));

    b.Call([](TOrvoCommEngine& e) { e.LeaveMulticastGroup(0, "239.255.42.7"); });
    a.Call([&](TOrvoCommEngine& e) { e.SendTo(0, "GROUP", "239.255.42.7", port, Uci); });
    ASSERT_TRUE(a.WaitForCount("in", 2));   // a hears its own two datagrams (loop-back on)
    Settle();
    // b left the group, so it still holds only the first datagram.
    EXPECT_EQ(b.Of("in").size(), 1u);
}

} // namespace
