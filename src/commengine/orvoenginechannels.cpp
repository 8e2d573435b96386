// Sending and the TCP channels: a channel per connected or accepted socket, its reads through the
// frame scanner and its writes straight to the kernel, with what the kernel could not take kept
// in order. SendTo and WriteChannel are the buy path.
#include "orvocommunicationengine.h"

#include "orvoenginetext.h"
#include "orvosocketoptions.h"
#include "orvotcplistener.h"

#include <QSocketNotifier>
#include <QTcpSocket>
#include <QUdpSocket>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One send, retried only when a signal interrupts it. Never raises SIGPIPE on a dead peer.
ssize_t SendSome(int aFd, const char* aData, qsizetype aSize)
{
    ssize_t n;
    // send may take fewer bytes than asked, so callers loop on the count; a negative result leaves
    // errno for the caller to test.
    do
        n = ::send(aFd, aData, static_cast<size_t>(aSize), MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n;
}

bool WouldBlock(int aError)
{
    // Both names are tested because a platform may give them different values; either one means
    // the non-blocking socket has no room or no data right now, not that the connection failed.
    return aError == EAGAIN || aError == EWOULDBLOCK;
}

} // namespace

using OrvoEngineText::AddressText;
using OrvoEngineText::Endpoint;
using OrvoEngineText::ErrnoText;

// ---- sending ---------------------------------------------------------------------------------

void TOrvoCommunicationEngine::SendToDefaultPort(int ConnectionID, const QByteArray& NetworkID,
    const QByteArray& IPAddress, const QByteArray& Data)
{
    // Reports raised here, including those from Find, wait for the event loop; SendTo opens a
    // scope of its own inside this one.
    TCallScope scope(*this);
    if (TConnection* connection = Find(ConnectionID, true))
        SendTo(ConnectionID, NetworkID, IPAddress, connection->Info.DefaultRemotePort, Data);
}

void TOrvoCommunicationEngine::SendTo(int ConnectionID, const QByteArray& NetworkID, const QByteArray& IPAddress,
    int Port, const QByteArray& Data)
{
    TCallScope scope(*this);
    TConnection* connection = Find(ConnectionID, true);
    // A false result from EnsureStarted drops the data here with no further report from this
    // method.
    if (!connection || !EnsureStarted(*connection))
        return;
    // Anything that is not TCP goes out as one datagram to the caller's address and port; no
    // channel is involved.
    if (connection->Info.ConnectionType != TOrvoConnectionType::ctTCP) {
        SendDatagram(*connection, NetworkID, IPAddress, Port, Data);
        return;
    }
    TChannel* channel = FindChannel(ConnectionID, IPAddress, Port);
    if (!channel) {
        ReportError(oeNoSocket, QStringLiteral("Connection %1: no TCP connection to %2, %3 bytes not sent")
                                    .arg(ConnectionID).arg(Endpoint(IPAddress, Port)).arg(Data.size()));
        return;
    }
    // A client channel still connecting holds the data in Pending; ChannelConnected writes it in
    // order later, and no DataOut is reported before then.
    if (channel->Up)
        WriteChannel(*channel, Data);
    else
        channel->Pending.append(Data);   // sent once the connect completes
}

void TOrvoCommunicationEngine::SendDatagram(TConnection& aConnection, const QByteArray& aNetworkID,
    const QByteArray& aAddress, int aPort, const QByteArray& aData)
{
    Q_UNUSED(aNetworkID);
    // With no UDP socket the data is dropped without a report.
    if (!aConnection.Udp)
        return;
    // Only literal IPv4 or IPv6 text is accepted; a host name gives a null address and an error,
    // since no lookup is made.
    const QHostAddress address(QString::fromLatin1(aAddress));
    if (address.isNull()) {
        ReportError(oeSendFailed, QStringLiteral("Connection %1: \"%2\" is not an address, %3 bytes not sent")
                                      .arg(aConnection.Info.ConnectionID).arg(QString::fromLatin1(aAddress)).arg(aData.size()));
        return;
    }
    // writeDatagram returns -1 on failure, so any count other than the full size counts as unsent.
    if (aConnection.Udp->writeDatagram(aData, address, static_cast<quint16>(aPort)) != aData.size()) {
        ReportError(oeSendFailed, QStringLiteral("Connection %1: datagram to %2 not sent: %3")
                                      .arg(aConnection.Info.ConnectionID).arg(Endpoint(aAddress, aPort), aConnection.Udp->errorString()),
            aConnection.UdpKey);
        return;
    }
    Report({TOrvoReport::Kind::DataOut, aConnection.UdpKey, aConnection.Info.ConnectionID, aConnection.UdpClientID,
        {}, aData, aAddress, aPort, 0});
}

// ---- TCP channels ----------------------------------------------------------------------------

TOrvoCommunicationEngine::TChannel* TOrvoCommunicationEngine::FindChannel(int aConnectionID,
    const QByteArray& aAddress, int aPort)
{
    // Linear scan for the first channel matching all three; a client and an accepted channel with
    // the same address and port on one connection cannot be told apart here.
    for (const auto& channel : m_Channels) {
        if (channel->ConnectionID == aConnectionID && channel->Address == aAddress && channel->Port == aPort)
            return channel.get();
    }
    return nullptr;
}

TOrvoCommunicationEngine::TChannel* TOrvoCommunicationEngine::ChannelByKey(std::uint64_t aKey)
{
    // Queued handlers and notifier lambdas hold keys, not pointers: a key whose channel is gone
    // yields null instead of a dangling pointer.
    for (const auto& channel : m_Channels) {
        if (channel->Key == aKey)
            return channel.get();
    }
    return nullptr;
}

TOrvoCommunicationEngine::TChannel& TOrvoCommunicationEngine::AddChannel(int aConnectionID)
{
    // Each channel sits behind a unique_ptr, so a TChannel& stays valid while other channels are
    // added or erased, until that channel itself is removed.
    auto channel = std::make_unique<TChannel>();
    // Keys start at 1 and only grow, so 0 stays free for "no channel" in ReportError. Client IDs
    // are counted across all connections: after two channels anywhere, the next gets 3.
    channel->Key = m_NextKey++;
    channel->ConnectionID = aConnectionID;
    channel->ClientID = m_NextClientID++;
    m_Channels.push_back(std::move(channel));
    return *m_Channels.back();
}

void TOrvoCommunicationEngine::ChannelUp(TChannel& aChannel, int aFd)
{
    ::fcntl(aFd, F_SETFL, ::fcntl(aFd, F_GETFL) | O_NONBLOCK);
    OrvoSocketOptions::TuneTcp(aFd);
    aChannel.Fd = aFd;
    aChannel.Up = true;
    // Handlers find the channel by key: it may have been closed between notice and handler.
    const std::uint64_t key = aChannel.Key;
    // Both notifiers are children of the engine; RemoveChannel disconnects them and deletes them
    // later.
    aChannel.ReadNotifier = new QSocketNotifier(QSocketNotifier::Read, this);
    aChannel.ReadNotifier->setSocket(aFd);
    connect(aChannel.ReadNotifier, &QSocketNotifier::activated, this, [this, key] { ChannelReadable(key); });
    aChannel.ReadNotifier->setEnabled(true);
    // Watched only while the kernel has refused part of a write.
    aChannel.WriteNotifier = new QSocketNotifier(QSocketNotifier::Write, this);
    aChannel.WriteNotifier->setSocket(aFd);
    // Left disabled: WriteChannel enables it when bytes remain, and ChannelWritable turns it off
    // once Unsent is empty.
    connect(aChannel.WriteNotifier, &QSocketNotifier::activated, this, [this, key] { ChannelWritable(key); });
}

void TOrvoCommunicationEngine::Accept(TConnection& aConnection)
{
    // The engine owns each descriptor from here on; RemoveChannel closes it.
    for (const qintptr descriptor : aConnection.Server->TakeAccepted()) {
        const int fd = static_cast<int>(descriptor);
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        quint16 port = 0;
        QHostAddress address;
        // If getpeername fails, the channel is still made, with a null address and port 0.
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0) {
            address.setAddress(reinterpret_cast<const sockaddr*>(&peer));
            // The family picks the cast because the port sits at different offsets; ntohs turns
            // network order into a number, so bytes 0x1F 0x90 give 8080.
            if (peer.ss_family == AF_INET)
                port = ntohs(reinterpret_cast<const sockaddr_in*>(&peer)->sin_port);
            else if (peer.ss_family == AF_INET6)
                port = ntohs(reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_port);
        }
        TChannel& channel = AddChannel(aConnection.Info.ConnectionID);
        channel.Accepted = true;
        channel.Address = AddressText(address);
        channel.Port = port;
        channel.NetworkID = QByteArrayLiteral("?");
        ChannelUp(channel, fd);
        Report({TOrvoReport::Kind::Connected, channel.Key, channel.ConnectionID, channel.ClientID, channel.NetworkID,
            {}, channel.Address, channel.Port, 0});
    }
    // Every accepted channel exists before the owner hears of the first.
    DeliverQueued();
}

void TOrvoCommunicationEngine::ChannelConnected(std::uint64_t aKey)
{
    TChannel* channel = ChannelByKey(aKey);
    // No connector means the channel is already up, or the signal came late; nothing to do.
    if (!channel || !channel->Connector)
        return;
    // Take the descriptor and drop Qt's socket, so that its buffered reading never competes for
    // the bytes; closing Qt's copy leaves the connection open on ours.
    QTcpSocket* connector = std::exchange(channel->Connector, nullptr);
    // Disconnecting first keeps abort's state and error signals from reaching
    // ConnectorMaybeFailed.
    QObject::disconnect(connector, nullptr, this, nullptr);
    // errno is saved at once, before abort or deleteLater can overwrite it.
    const int fd = ::fcntl(static_cast<int>(connector->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    const int error = errno;
    connector->abort();
    connector->deleteLater();
    // On failure the channel goes, and with it any Pending data, which gets no report of its own.
    if (fd < 0) {
        ReportError(oeConnectFailed, QStringLiteral("Connection %1: connect to %2 failed: %3")
                                         .arg(channel->ConnectionID).arg(Endpoint(channel->Address, channel->Port),
                                             ErrnoText(error)),
            aKey);
        RemoveChannel(aKey);
        DeliverQueued();
        return;
    }
    ChannelUp(*channel, fd);
    // Connected is queued before the pending writes, so the owner sees it ahead of their DataOut
    // reports.
    Report({TOrvoReport::Kind::Connected, channel->Key, channel->ConnectionID, channel->ClientID, channel->NetworkID, {},
        channel->Address, channel->Port, 0});
    // Once a write fails, Broken makes each remaining WriteChannel call return at once.
    const QList<QByteArray> pending = std::exchange(channel->Pending, {});
    for (const QByteArray& data : pending)
        WriteChannel(*channel, data);
    DeliverQueued();
}

void TOrvoCommunicationEngine::ConnectorMaybeFailed(std::uint64_t aKey)
{
    // Qt raises error, state change and disconnected in an order that varies with the cause;
    // judge once it has finished, from the socket's final state.
    TChannel* channel = ChannelByKey(aKey);
    // LossCheckPosted lets the several signals of one failure post a single check.
    if (!channel || !channel->Connector || channel->LossCheckPosted)
        return;
    channel->LossCheckPosted = true;
    // Queued so the check runs after Qt has raised all its signals; the key is captured because
    // the channel may be gone by then.
    QMetaObject::invokeMethod(this, [this, aKey] { CheckConnectorFailed(aKey); }, Qt::QueuedConnection);
}

void TOrvoCommunicationEngine::CheckConnectorFailed(std::uint64_t aKey)
{
    TChannel* channel = ChannelByKey(aKey);
    if (!channel || !channel->Connector)
        return;   // closed, or up in the meantime
    // Cleared so a later failure of the same connector can post a new check.
    channel->LossCheckPosted = false;
    if (channel->Connector->state() == QAbstractSocket::ConnectedState)
        return;
    // The error text is read before RemoveChannel aborts and deletes the connector.
    ReportError(oeConnectFailed, QStringLiteral("Connection %1: connect to %2 failed: %3")
                                     .arg(channel->ConnectionID).arg(Endpoint(channel->Address, channel->Port),
                                         channel->Connector->errorString()),
        aKey);
    RemoveChannel(aKey);
    DeliverQueued();
}

int TOrvoCommunicationEngine::ReadChannel(TChannel& aChannel)
{
    // -1 survives only when the loop stops on would-block or a short read, meaning the connection
    // is still open.
    int end = -1;
    m_Results.clear();
    // The buffer's size(), not its capacity(), bounds each recv.
    const qsizetype capacity = m_ReadBuffer.size();
    for (;;) {
        const ssize_t n = ::recv(aChannel.Fd, m_ReadBuffer.data(), static_cast<size_t>(capacity), 0);
        if (n > 0) {
            aChannel.BytesIn += n;
            // The scanner keeps partial frames between calls, so a frame split across two reads
            // comes out whole on the second.
            aChannel.Scanner.Feed(QByteArrayView(m_ReadBuffer.constData(), n), m_Results);
            // A short read emptied the socket; asking again would only answer "would block".
            if (n < capacity)
                break;
            // A full read may leave more waiting. With a 4096-byte buffer and 5000 bytes queued,
            // reads of 4096 and then 904 end the loop.
            continue;
        }
        if (n == 0) {
            end = 0;
            break;
        }
        if (errno == EINTR)
            continue;
        // Would-block keeps -1; any other errno, ECONNRESET for one, becomes the result.
        if (!WouldBlock(errno))
            end = errno;
        break;
    }
    // Frames read in the same pass as a close are still reported, and ahead of the Disconnected
    // that the caller may add.
    for (TOrvoFrameScanner::TResult& result : m_Results) {
        if (result.What == TOrvoFrameScanner::TResult::Kind::Frame) {
            Report({TOrvoReport::Kind::DataIn, aChannel.Key, aChannel.ConnectionID, aChannel.ClientID, aChannel.NetworkID,
                std::move(result.Frame), aChannel.Address, aChannel.Port, 0});
        } else {
            ReportError(oeFrameTooLong, QStringLiteral("Connection %1: frame from %2 longer than %3 bytes dropped")
                                            .arg(aChannel.ConnectionID).arg(Endpoint(aChannel.Address, aChannel.Port))
                                            .arg(TOrvoFrameScanner::MaxFrameSize),
                aChannel.Key);
        }
    }
    m_Results.clear();
    return end;
}

void TOrvoCommunicationEngine::ChannelReadable(std::uint64_t aKey)
{
    TChannel* channel = ChannelByKey(aKey);
    // A negative Fd is a channel still connecting, whose bytes Qt's socket holds.
    if (!channel || channel->Fd < 0)
        return;
    // Reports go out at the end of this same pass, not on a later one.
    if (ReadChannel(*channel) >= 0)
        LoseChannel(*channel);
    DeliverQueued();
}

void TOrvoCommunicationEngine::LoseChannel(TChannel& aChannel)
{
    // Disconnected always carries "?" as NetworkID, whatever the channel held.
    Report({TOrvoReport::Kind::Disconnected, aChannel.Key, aChannel.ConnectionID, aChannel.ClientID,
        QByteArrayLiteral("?"), {}, aChannel.Address, aChannel.Port, 0});
    // The channel is destroyed here; the caller must not touch aChannel afterward.
    RemoveChannel(aChannel.Key);
}

void TOrvoCommunicationEngine::WriteChannel(TChannel& aChannel, const QByteArray& aData)
{
    if (aChannel.Broken)
        return;   // its loss is already on the way
    // Data may go straight to the kernel only when nothing waits, or it would overtake earlier
    // bytes.
    if (aChannel.Unsent.empty()) {
        // Out now, in this call: a buy intention must not wait for the event loop.
        qsizetype sent = 0;
        while (sent < aData.size()) {
            const ssize_t n = SendSome(aChannel.Fd, aData.constData() + sent, aData.size() - sent);
            if (n < 0) {
                if (WouldBlock(errno))
                    break;
                // SendFailed only marks the channel; this data gets no DataOut report and is not
                // counted.
                SendFailed(aChannel);
                return;
            }
            sent += n;
        }
        // If the kernel takes 600 of 1000 bytes, the whole array goes to Unsent with UnsentOffset
        // 600, and ChannelWritable resumes at byte 600.
        if (sent < aData.size()) {
            aChannel.Unsent.push_back(aData);
            aChannel.UnsentOffset = sent;
            aChannel.WriteNotifier->setEnabled(true);
        }
    } else {
        aChannel.Unsent.push_back(aData);   // behind what the kernel has not taken yet
    }
    // BytesOut and DataOut count data the engine accepted, including bytes still waiting in
    // Unsent.
    aChannel.BytesOut += aData.size();
    Report({TOrvoReport::Kind::DataOut, aChannel.Key, aChannel.ConnectionID, aChannel.ClientID, aChannel.NetworkID,
        aData, aChannel.Address, aChannel.Port, 0});
}

void TOrvoCommunicationEngine::ChannelWritable(std::uint64_t aKey)
{
    TChannel* channel = ChannelByKey(aKey);
    if (!channel || channel->Fd < 0 || channel->Broken)
        return;
    while (!channel->Unsent.empty()) {
        // Taken anew each round, since pop_front invalidates the previous reference.
        const QByteArray& first = channel->Unsent.front();
        const ssize_t n = SendSome(channel->Fd, first.constData() + channel->UnsentOffset,
            first.size() - channel->UnsentOffset);
        if (n < 0) {
            // Would-block keeps the notifier on for the next notice; the offset records progress
            // in the front array.
            if (WouldBlock(errno))
                return;
            SendFailed(*channel);
            return;
        }
        channel->UnsentOffset += n;
        if (channel->UnsentOffset == first.size()) {
            channel->Unsent.pop_front();
            channel->UnsentOffset = 0;
        }
    }
    // Turned off only when all is sent; left on, it would fire whenever the socket can take data.
    channel->WriteNotifier->setEnabled(false);
}

void TOrvoCommunicationEngine::SendFailed(TChannel& aChannel)
{
    // The connection is gone. This may be inside an operation, so the loss is judged on the next
    // pass; the peer's last bytes are read first.
    aChannel.Broken = true;
    // What is still queued is dropped, since the connection cannot take it.
    aChannel.Unsent.clear();
    aChannel.UnsentOffset = 0;
    aChannel.WriteNotifier->setEnabled(false);
    const std::uint64_t key = aChannel.Key;
    // ReadChannel's result is ignored: the channel is lost either way, and the lambda finds it by
    // key in case it was closed first.
    QMetaObject::invokeMethod(this, [this, key] {
        TChannel* channel = ChannelByKey(key);
        if (!channel)
            return;
        ReadChannel(*channel);
        LoseChannel(*channel);
        DeliverQueued();
    }, Qt::QueuedConnection);
}

void TOrvoCommunicationEngine::CloseChannelSilently(std::uint64_t aKey)
{
    TChannel* channel = ChannelByKey(aKey);
    if (!channel)
        return;
    // Whatever the kernel refused so far gets one more chance before the close.
    if (channel->Fd >= 0 && !channel->Broken) {
        qsizetype offset = channel->UnsentOffset;
        for (const QByteArray& data : channel->Unsent) {
            // Each remaining array gets one send; only the first starts at UnsentOffset, and a
            // short or failed send drops the rest.
            if (SendSome(channel->Fd, data.constData() + offset, data.size() - offset) != data.size() - offset)
                break;
            offset = 0;
        }
    }
    // Unlike LoseChannel, no Disconnected report is made.
    RemoveChannel(aKey);
    m_Reports.DropChannel(aKey);
}

void TOrvoCommunicationEngine::RemoveChannel(std::uint64_t aKey)
{
    // A queued handler may arrive after removal; an unknown key does nothing.
    auto it = std::find_if(m_Channels.begin(), m_Channels.end(), [aKey](const auto& c) { return c->Key == aKey; });
    if (it == m_Channels.end())
        return;
    TChannel& channel = **it;
    if (channel.Connector) {
        // Disconnecting before abort keeps its signals from posting a failure check for this
        // channel.
        QObject::disconnect(channel.Connector, nullptr, this, nullptr);
        channel.Connector->abort();
        // A Qt signal of this socket may be on the stack.
        channel.Connector->deleteLater();
    }
    for (QSocketNotifier* notifier : {channel.ReadNotifier, channel.WriteNotifier}) {
        if (notifier) {
            QObject::disconnect(notifier, nullptr, this, nullptr);
            notifier->setEnabled(false);
            notifier->deleteLater();   // it may be the one whose notice is being handled
        }
    }
    // Only a channel that is up owns a descriptor; while connecting, the connector holds it.
    if (channel.Fd >= 0)
        ::close(channel.Fd);
    // Erasing destroys the TChannel, so every reference to it is invalid from here on.
    m_Channels.erase(it);
}

