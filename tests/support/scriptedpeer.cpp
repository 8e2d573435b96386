/*
 * Accept turns each incoming connection into a TClient with its own frame scanner and serial
 * counter. Read feeds that socket's bytes to the scanner and passes each complete frame to Handle.
 * Handle records the frame, answers the handshake, sends scripted replies and heartbeat answers,
 * then calls OnMessage. Write adds the client's next serial number to each outgoing frame and
 * sends nothing while Silent. Send always targets the back of mClients, the newest client, and the
 * two wait helpers either block on that socket or spin the event loop.
 */
#include "scriptedpeer.h"

#include "orvoframescanner.h"
#include "orvomessagetext.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTest>

namespace {

// Frame layout as Handle reads and builds it: SOH, trigger, STX, body closed by ETX, then one
// checksum byte.
constexpr char SOH = 0x01;
constexpr char STX = 0x02;
constexpr char ETX = 0x03;

// The connection facts that every non-handshake frame is parsed with.
TOrvoConnectionFacts TcpFacts()
{
    return {TOrvoConnectionType::ctTCP, true};
}

} // namespace

TScriptedPeer::TScriptedPeer(const QByteArray& aNetworkID, QObject* aParent)
    : QObject(aParent), mNetworkID(aNetworkID)
{
    // Accept drains every pending connection in a loop, so one signal for several connections
    // loses none.
    connect(&mServer, &QTcpServer::newConnection, this, [this] { Accept(); });
}

TScriptedPeer::~TScriptedPeer()
{
    // Cutting the signals first means no socket closing during teardown can run the lambdas that
    // use mClients.
    for (TClient& client : mClients)
        client.Socket->disconnect(this);
}

bool TScriptedPeer::Listen(const QByteArray& aAddress, quint16 aPort)
{
    // The address is read as Latin-1 text; one that cannot be parsed makes listen fail and returns
    // false.
    return mServer.listen(QHostAddress(QString::fromLatin1(aAddress)), aPort);
}

void TScriptedPeer::Accept()
{
    while (QTcpSocket* socket = mServer.nextPendingConnection()) {
        // Parented to the peer so it lives no longer than it; LowDelay turns off Nagle's delay so
        // small frames leave at once.
        socket->setParent(this);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // This counts every connection ever accepted, dropped ones too, and it becomes the first
        // field of the _UCC answer.
        ++mAccepted;
        // A std::list keeps this reference, and the one Read holds, valid while other clients are
        // added or removed.
        TClient& client = mClients.emplace_back();
        client.Socket = socket;
        client.Scanner = std::make_unique<TOrvoFrameScanner>();
        // The lambda looks the client up by socket instead of capturing it, because disconnected
        // or DropClients may already have removed it.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            for (TClient& c : mClients)
                if (c.Socket == socket)
                    Read(c);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Erasing the entry destroys its scanner; the socket is only deleted later, since this
            // runs inside its own signal.
            mClients.remove_if([socket](const TClient& c) { return c.Socket == socket; });
            socket->deleteLater();
        });
        // Bytes that arrived before the signals were connected raise no readyRead, so they are
        // read here.
        if (socket->bytesAvailable() > 0)
            Read(client);
    }
}

void TScriptedPeer::Read(TClient& aClient)
{
    // The scanner keeps a partial frame between calls; results other than whole frames are
    // dropped.
    const QList<TOrvoFrameScanner::TResult> results = aClient.Scanner->Feed(aClient.Socket->readAll());
    for (const TOrvoFrameScanner::TResult& r : results)
        if (r.What == TOrvoFrameScanner::TResult::Kind::Frame)
            Handle(aClient, r.Frame);
}

void TScriptedPeer::Handle(TClient& aClient, const QByteArray& aFrame)
{
    TReceived received;
    received.Arrived = std::chrono::steady_clock::now();
    const qsizetype stx = aFrame.indexOf(STX);
    // The trigger lies between the SOH at index 0 and STX: for "\x01_UCI\x02..." stx is 5 and
    // mid(1, 4) gives "_UCI"; stx of 1 or -1 gives an empty trigger.
    const QByteArray trigger = stx > 1 ? aFrame.mid(1, stx - 1) : QByteArray();
    if (trigger.startsWith('_')) {
        // Handshake frames have no serial prefix and no field escaping: keep the body.
        received.Trigger = trigger;
        // This drops the last two bytes, ETX and checksum: with size 10 and stx 5, mid(6, 2) keeps
        // bytes 6 and 7.
        received.Fields = {aFrame.mid(stx + 1, aFrame.size() - stx - 3)};
        if (trigger == "_UCI" && AnswerHandshake && !Silent) {
            // The body carries the connection count, the client's address and the network ID,
            // separated by ';'; the checksum is taken over it with its ETX.
            const QByteArray body = QByteArray::number(mAccepted) + ';'
                                    + aClient.Socket->peerAddress().toString().toLatin1() + ';' + mNetworkID + ETX;
            QByteArray frame;
            frame.append(SOH).append("_UCC").append(STX).append(body).append(char(MessageChecksum(body)));
            aClient.Socket->write(frame);
            aClient.Socket->flush();
        }
    } else {
        TOrvoParsedText parsed = ParseMessageText(4, aFrame, TcpFacts());
        // An invalid frame is neither recorded nor answered.
        if (!parsed.valid)
            return;
        if (!parsed.fields.isEmpty())
            parsed.fields.removeLast();
        received.Trigger = parsed.trigger;
        received.Fields = parsed.fields;
    }
    // Recorded even when Silent, and before any reply, so OnMessage and waiting tests already see
    // it.
    mReceived.append(received);
    // Replies go to the client that sent the trigger, each with that client's next serial.
    if (auto it = mReplies.find(received.Trigger); it != mReplies.end())
        for (const TFrame& reply : it->second)
            Write(aClient, reply.Trigger, reply.Fields);
    // ClusterID, AanvraagID and TimeStamp of the request go back.
    if (AnswerHeartbeats && received.Trigger == "rtr" && received.Fields.size() >= 4)
        Write(aClient, "rta", {received.Fields[0], received.Fields[2], received.Fields[3]});
    if (OnMessage)
        OnMessage(*this, received);
}

void TScriptedPeer::Write(TClient& aClient, const QByteArray& aTrigger, const TVariantArray& aFields)
{
    if (Silent)
        return;
    // Silent is checked here so that replies, heartbeat answers and Send all go quiet; the
    // handshake answer checks it in Handle.
    TOrvoOutgoingFacts facts;
    facts.connectionType = TOrvoConnectionType::ctTCP;
    facts.useSerialNumbers = true;
    // Pre-increment: a client's first frame carries 1, and each new connection starts again from
    // 1.
    facts.serialNumber = ++aClient.Serial;
    aClient.Socket->write(BuildMessageText(aTrigger, aFields, facts));
    aClient.Socket->flush();
}

void TScriptedPeer::Send(const QByteArray& aTrigger, const TVariantArray& aFields)
{
    if (!mClients.empty())
        Write(mClients.back(), aTrigger, aFields);
}

void TScriptedPeer::Send(const QList<TFrame>& aFrames)
{
    for (const TFrame& f : aFrames)
        Send(f.Trigger, f.Fields);
}

void TScriptedPeer::DropClients()
{
    // Emptying mClients first, plus cutting the signals, keeps the disconnected lambda out; abort
    // closes at once without sending pending data.
    std::list<TClient> clients = std::exchange(mClients, {});
    for (TClient& c : clients) {
        c.Socket->disconnect(this);
        c.Socket->abort();
        c.Socket->deleteLater();
    }
}

bool TScriptedPeer::HasClient() const
{
    return !mClients.empty();
}

QList<TScriptedPeer::TReceived> TScriptedPeer::ReceivedOf(const QByteArray& aTrigger) const
{
    QList<TReceived> out;
    for (const TReceived& r : mReceived)
        if (r.Trigger == aTrigger)
            out.append(r);
    return out;
}

bool TScriptedPeer::WaitForMessageBlocking(int aMs)
{
    // Only the newest client's socket is watched.
    if (mClients.empty())
        return false;
    QTcpSocket* socket = mClients.back().Socket;
    const qsizetype before = mReceived.size();
    QDeadlineTimer deadline(aMs);
    // waitForReadyRead raises readyRead itself, which reads and records the frames.
    while (mReceived.size() == before && !deadline.hasExpired())
        if (!socket->waitForReadyRead(int(deadline.remainingTime())))
            break;
    // True once at least one frame was recorded; a partial frame keeps the loop waiting, and a
    // false from waitForReadyRead (timeout or error) ends it.
    return mReceived.size() > before;
}

bool TScriptedPeer::WaitFor(const std::function<bool()>& aDone, int aMs)
{
    QDeadlineTimer deadline(aMs);
    // QTest::qWait(1) runs the event loop, so the sockets' signals are delivered between checks.
    while (!aDone() && !deadline.hasExpired())
        QTest::qWait(1);
    // Checked once more, so a condition met on the last pass still counts.
    return aDone();
}
