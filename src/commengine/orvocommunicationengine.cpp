#include "orvocommunicationengine.h"

#include "orvosocketoptions.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Keeps each accepted descriptor as it is, without wrapping it in a QTcpSocket: the engine reads
// and writes it itself. newConnection follows every accept, and the engine takes them all then.
class TOrvoTcpListener final : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;
    ~TOrvoTcpListener() override
    {
        for (const qintptr fd : m_Accepted)
            ::close(static_cast<int>(fd));
    }
    std::vector<qintptr> TakeAccepted() { return std::exchange(m_Accepted, {}); }

protected:
    void incomingConnection(qintptr aDescriptor) override { m_Accepted.push_back(aDescriptor); }

private:
    std::vector<qintptr> m_Accepted;
};

namespace {

const char* TypeName(TOrvoConnectionType aType)
{
    switch (aType) {
    case TOrvoConnectionType::ctCustom: return "custom";
    case TOrvoConnectionType::ctMultiCast: return "multicast";
    case TOrvoConnectionType::ctTCP: return "TCP";
    case TOrvoConnectionType::ctUDPUnicast: return "UDP unicast";
    }
    return "?";
}

// Accepted peers and datagram senders are named by their IPv4 text, the form the component
// stores and looks peers up by.
QByteArray AddressText(const QHostAddress& aAddress)
{
    bool ok = false;
    const quint32 v4 = aAddress.toIPv4Address(&ok);
    return (ok ? QHostAddress(v4) : aAddress).toString().toLatin1();
}

// NetworkAdapter is a local address or an interface name; empty means every interface.
QHostAddress ResolveAdapter(const QByteArray& aAdapter, QString& aError)
{
    if (aAdapter.isEmpty())
        return {};
    QHostAddress address(QString::fromLatin1(aAdapter));
    if (!address.isNull())
        return address;
    const QNetworkInterface iface = QNetworkInterface::interfaceFromName(QString::fromLatin1(aAdapter));
    for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            return entry.ip();
    }
    aError = QStringLiteral("network adapter \"%1\" not found").arg(QString::fromLatin1(aAdapter));
    return {};
}

QString Endpoint(const QByteArray& aAddress, int aPort)
{
    return QStringLiteral("%1:%2").arg(QString::fromLatin1(aAddress)).arg(aPort);
}

QString ErrnoText(int aError)
{
    return QString::fromLocal8Bit(std::strerror(aError));
}

// One send, retried only when a signal interrupts it. Never raises SIGPIPE on a dead peer.
ssize_t SendSome(int aFd, const char* aData, qsizetype aSize)
{
    ssize_t n;
    do
        n = ::send(aFd, aData, static_cast<size_t>(aSize), MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n;
}

bool WouldBlock(int aError)
{
    return aError == EAGAIN || aError == EWOULDBLOCK;
}

} // namespace

TOrvoCommunicationEngine::TCallScope::TCallScope(TOrvoCommunicationEngine& aEngine) : m_Engine(aEngine)
{
    ++m_Engine.m_CallDepth;
}

TOrvoCommunicationEngine::TCallScope::~TCallScope()
{
    if (--m_Engine.m_CallDepth == 0 && !m_Engine.m_Reports.Empty())
        m_Engine.PostDelivery();
}

TOrvoCommunicationEngine::TOrvoCommunicationEngine()
{
    m_ReadBuffer.resize(64 * 1024);
    m_DeliveryTimer.setSingleShot(true);
    m_DeliveryTimer.setInterval(0);
    connect(&m_DeliveryTimer, &QTimer::timeout, this, [this] {
        m_DeliveryPosted = false;
        DeliverQueued();
    });
}

TOrvoCommunicationEngine::~TOrvoCommunicationEngine()
{
    *m_Alive = false;
    m_DeliveryTimer.stop();
    // No handler may run against a half-destroyed engine: cut every socket loose first.
    for (auto& channel : m_Channels) {
        if (channel->Connector)
            QObject::disconnect(channel->Connector, nullptr, this, nullptr);
        for (QSocketNotifier* notifier : {channel->ReadNotifier, channel->WriteNotifier}) {
            if (notifier) {
                QObject::disconnect(notifier, nullptr, this, nullptr);
                notifier->setEnabled(false);
            }
        }
        if (channel->Fd >= 0)
            ::close(channel->Fd);
    }
    for (auto& connection : m_Connections) {
        if (connection.Server)
            QObject::disconnect(connection.Server, nullptr, this, nullptr);
        if (connection.Udp)
            QObject::disconnect(connection.Udp, nullptr, this, nullptr);
    }
}

// ---- connections -----------------------------------------------------------------------------

void TOrvoCommunicationEngine::AddConnection(int ConnectionID, const QByteArray& ConnectionName,
    TOrvoConnectionType ConnectionType, const QByteArray& NetworkAdapter, int LocalPort,
    const QByteArray& RemoteHost, int RemotePort, bool AutoStart, bool UseUCI, bool UseSerialNumbers)
{
    TCallScope scope(*this);
    // Declaring an ID again replaces the connection (the component re-declares after StopAll).
    if (TConnection* old = Find(ConnectionID, false)) {
        StopConnection(*old);
        m_Connections.erase(m_Connections.begin() + (old - m_Connections.data()));
    }
    TConnection connection;
    TConnectionInfo& info = connection.Info;
    info.Found = true;
    info.ConnectionID = ConnectionID;
    info.ConnectionName = ConnectionName;
    info.ConnectionType = ConnectionType;
    info.NetworkAdapter = NetworkAdapter;
    info.LocalPort = LocalPort;
    info.RemoteHost = RemoteHost;
    info.DefaultRemotePort = RemotePort;
    info.ResendInterval = ResendInterval;
    info.AutoStart = AutoStart;
    info.UseUCI = UseUCI;
    info.UseSerialNumbers = UseSerialNumbers;
    m_Connections.push_back(std::move(connection));
    if (AutoStart)
        EnsureStarted(m_Connections.back());
}

void TOrvoCommunicationEngine::GetConnectionInfo(int ConnectionID, TConnectionInfo& Info)
{
    TCallScope scope(*this);
    const TConnection* connection = Find(ConnectionID, false);
    Info = connection ? connection->Info : TConnectionInfo{};
}

void TOrvoCommunicationEngine::GetConnectionInfoByType(TOrvoConnectionType ConnectionType, TConnectionInfo& Info)
{
    TCallScope scope(*this);
    const auto it = std::find_if(m_Connections.begin(), m_Connections.end(),
        [ConnectionType](const TConnection& c) { return c.Info.ConnectionType == ConnectionType; });
    Info = it != m_Connections.end() ? it->Info : TConnectionInfo{};
}

TOrvoCommunicationEngine::TConnection* TOrvoCommunicationEngine::Find(int aConnectionID, bool aReportMissing)
{
    for (TConnection& c : m_Connections) {
        if (c.Info.ConnectionID == aConnectionID)
            return &c;
    }
    if (aReportMissing)
        ReportError(oeUnknownConnection, QStringLiteral("Unknown connection %1").arg(aConnectionID));
    return nullptr;
}

bool TOrvoCommunicationEngine::EnsureStarted(TConnection& aConnection)
{
    if (aConnection.Info.Active)
        return true;
    QString error;
    aConnection.Adapter = ResolveAdapter(aConnection.Info.NetworkAdapter, error);
    if (!error.isEmpty()) {
        aConnection.LastError = error;
        ReportError(oeStartFailed, QStringLiteral("Connection %1 (%2): %3")
                                       .arg(aConnection.Info.ConnectionID)
                                       .arg(QString::fromLatin1(aConnection.Info.ConnectionName), error));
        return false;
    }
    bool started = true;
    switch (aConnection.Info.ConnectionType) {
    case TOrvoConnectionType::ctTCP:
        started = aConnection.Info.LocalPort <= 0 || StartListener(aConnection);
        break;
    case TOrvoConnectionType::ctMultiCast:
    case TOrvoConnectionType::ctUDPUnicast:
        started = StartUdp(aConnection);
        break;
    case TOrvoConnectionType::ctCustom:
        break;
    }
    aConnection.Info.Active = started;
    return started;
}

bool TOrvoCommunicationEngine::StartListener(TConnection& aConnection)
{
    auto* server = new TOrvoTcpListener(this);
    const QHostAddress address = aConnection.Adapter.isNull() ? QHostAddress(QHostAddress::AnyIPv4) : aConnection.Adapter;
    if (!server->listen(address, static_cast<quint16>(aConnection.Info.LocalPort))) {
        aConnection.LastError = server->errorString();
        ReportError(oeStartFailed, QStringLiteral("Connection %1 (%2): cannot listen on %3:%4: %5")
                                       .arg(aConnection.Info.ConnectionID)
                                       .arg(QString::fromLatin1(aConnection.Info.ConnectionName), address.toString())
                                       .arg(aConnection.Info.LocalPort)
                                       .arg(server->errorString()));
        delete server;
        return false;
    }
    aConnection.Server = server;
    aConnection.Info.BoundPort = server->serverPort();
    const int id = aConnection.Info.ConnectionID;
    connect(server, &QTcpServer::newConnection, this, [this, id] {
        if (TConnection* c = Find(id, false))
            Accept(*c);
    });
    return true;
}

bool TOrvoCommunicationEngine::StartUdp(TConnection& aConnection)
{
    auto* socket = new QUdpSocket(this);
    const bool multicast = aConnection.Info.ConnectionType == TOrvoConnectionType::ctMultiCast;
    // A multicast port is shared: every program on this machine that listens to the group binds it.
    const QHostAddress address = multicast || aConnection.Adapter.isNull() ? QHostAddress(QHostAddress::AnyIPv4)
                                                                           : aConnection.Adapter;
    const auto mode = multicast ? QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint
                                : QAbstractSocket::DefaultForPlatform;
    QString error;
    if (!socket->bind(address, static_cast<quint16>(std::max(0, aConnection.Info.LocalPort)), mode))
        error = QStringLiteral("cannot bind %1:%2: %3").arg(address.toString()).arg(aConnection.Info.LocalPort).arg(socket->errorString());
    else if (multicast)
        error = OrvoSocketOptions::PrepareMulticast(socket->socketDescriptor(), aConnection.Adapter);
    if (!error.isEmpty()) {
        aConnection.LastError = error;
        ReportError(oeStartFailed, QStringLiteral("Connection %1 (%2): %3")
                                       .arg(aConnection.Info.ConnectionID)
                                       .arg(QString::fromLatin1(aConnection.Info.ConnectionName), error));
        delete socket;
        return false;
    }
    aConnection.Udp = socket;
    aConnection.UdpKey = m_NextKey++;
    aConnection.UdpClientID = m_NextClientID++;
    aConnection.Info.BoundPort = socket->localPort();
    const int id = aConnection.Info.ConnectionID;
    connect(socket, &QUdpSocket::readyRead, this, [this, id] { UdpReadable(id); });
    return true;
}

void TOrvoCommunicationEngine::StopConnection(TConnection& aConnection)
{
    const int id = aConnection.Info.ConnectionID;
    std::vector<std::uint64_t> keys;
    for (const auto& channel : m_Channels) {
        if (channel->ConnectionID == id)
            keys.push_back(channel->Key);
    }
    for (std::uint64_t key : keys)
        CloseChannelSilently(key);
    if (aConnection.Server) {
        QObject::disconnect(aConnection.Server, nullptr, this, nullptr);
        aConnection.Server->close();
        aConnection.Server->deleteLater();
        aConnection.Server = nullptr;
    }
    if (aConnection.Udp) {
        // Closing the socket also leaves its groups.
        QObject::disconnect(aConnection.Udp, nullptr, this, nullptr);
        aConnection.Udp->close();
        aConnection.Udp->deleteLater();
        aConnection.Udp = nullptr;
        m_Reports.DropChannel(aConnection.UdpKey);
        aConnection.UdpKey = 0;
    }
    aConnection.Groups.clear();
    aConnection.Info.Active = false;
    aConnection.Info.BoundPort = 0;
}

void TOrvoCommunicationEngine::StopAll()
{
    TCallScope scope(*this);
    // The definitions stay, so a later send or connect starts the connection again.
    for (TConnection& connection : m_Connections)
        StopConnection(connection);
    m_Reports.DropAllChannels();
}

// ---- users -----------------------------------------------------------------------------------

void TOrvoCommunicationEngine::ConnectUserToPort(int ConnectionID, const QByteArray& IPAddress,
    const QByteArray& NetworkID, int Port)
{
    TCallScope scope(*this);
    TConnection* connection = Find(ConnectionID, true);
    if (!connection || !EnsureStarted(*connection))
        return;
    switch (connection->Info.ConnectionType) {
    case TOrvoConnectionType::ctTCP: {
        if (TChannel* existing = FindChannel(ConnectionID, IPAddress, Port)) {
            if (!existing->Accepted)
                existing->NetworkID = NetworkID;
            return;
        }
        // Qt makes the connection (name lookup, its error texts); the engine takes the socket over
        // once it is up.
        auto* socket = new QTcpSocket(this);
        TChannel& channel = AddChannel(ConnectionID);
        channel.Connector = socket;
        channel.Address = IPAddress;
        channel.Port = Port;
        channel.NetworkID = NetworkID;
        const std::uint64_t key = channel.Key;
        connect(socket, &QTcpSocket::connected, this, [this, key] { ChannelConnected(key); });
        connect(socket, &QTcpSocket::disconnected, this, [this, key] { ConnectorMaybeFailed(key); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, key] { ConnectorMaybeFailed(key); });
        socket->connectToHost(QString::fromLatin1(IPAddress), static_cast<quint16>(Port));
        return;
    }
    case TOrvoConnectionType::ctMultiCast: {
        const QHostAddress group(QString::fromLatin1(IPAddress));
        if (!OrvoSocketOptions::IsMulticastGroup(group) || connection->Groups.contains(group))
            return;
        const QString error = OrvoSocketOptions::JoinGroup(connection->Udp->socketDescriptor(), group, connection->Adapter);
        if (!error.isEmpty()) {
            connection->LastError = error;
            ReportError(oeMulticastFailed, QStringLiteral("Connection %1: %2").arg(ConnectionID).arg(error));
            return;
        }
        connection->Groups.append(group);
        return;
    }
    case TOrvoConnectionType::ctUDPUnicast:
    case TOrvoConnectionType::ctCustom:
        // Datagrams need no connection; the bound socket is all there is.
        return;
    }
}

void TOrvoCommunicationEngine::ConnectUserToDefaultPort(int ConnectionID, const QByteArray& IPAddress,
    const QByteArray& NetworkID)
{
    TCallScope scope(*this);
    if (TConnection* connection = Find(ConnectionID, true))
        ConnectUserToPort(ConnectionID, IPAddress, NetworkID, connection->Info.DefaultRemotePort);
}

void TOrvoCommunicationEngine::DisconnectUserAtPort(int ConnectionID, const QByteArray& IPAddress, int Port)
{
    TCallScope scope(*this);
    if (!Find(ConnectionID, true))
        return;
    std::vector<std::uint64_t> keys;
    for (const auto& channel : m_Channels) {
        if (channel->ConnectionID == ConnectionID && channel->Address == IPAddress && channel->Port == Port)
            keys.push_back(channel->Key);
    }
    for (std::uint64_t key : keys)
        CloseChannelSilently(key);
}

void TOrvoCommunicationEngine::LeaveMulticastGroup(int ConnectionID, const QByteArray& Group)
{
    TCallScope scope(*this);
    TConnection* connection = Find(ConnectionID, true);
    if (!connection)
        return;
    const QHostAddress group(QString::fromLatin1(Group));
    if (!connection->Udp || !connection->Groups.removeOne(group))
        return;
    const QString error = OrvoSocketOptions::LeaveGroup(connection->Udp->socketDescriptor(), group, connection->Adapter);
    if (!error.isEmpty())
        ReportError(oeMulticastFailed, QStringLiteral("Connection %1: %2").arg(ConnectionID).arg(error));
}

// ---- sending ---------------------------------------------------------------------------------

void TOrvoCommunicationEngine::SendToDefaultPort(int ConnectionID, const QByteArray& NetworkID,
    const QByteArray& IPAddress, const QByteArray& Data)
{
    TCallScope scope(*this);
    if (TConnection* connection = Find(ConnectionID, true))
        SendTo(ConnectionID, NetworkID, IPAddress, connection->Info.DefaultRemotePort, Data);
}

void TOrvoCommunicationEngine::SendTo(int ConnectionID, const QByteArray& NetworkID, const QByteArray& IPAddress,
    int Port, const QByteArray& Data)
{
    TCallScope scope(*this);
    TConnection* connection = Find(ConnectionID, true);
    if (!connection || !EnsureStarted(*connection))
        return;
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
    if (channel->Up)
        WriteChannel(*channel, Data);
    else
        channel->Pending.append(Data);   // sent once the connect completes
}

void TOrvoCommunicationEngine::SendDatagram(TConnection& aConnection, const QByteArray& aNetworkID,
    const QByteArray& aAddress, int aPort, const QByteArray& aData)
{
    Q_UNUSED(aNetworkID);
    if (!aConnection.Udp)
        return;
    const QHostAddress address(QString::fromLatin1(aAddress));
    if (address.isNull()) {
        ReportError(oeSendFailed, QStringLiteral("Connection %1: \"%2\" is not an address, %3 bytes not sent")
                                      .arg(aConnection.Info.ConnectionID).arg(QString::fromLatin1(aAddress)).arg(aData.size()));
        return;
    }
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
    for (const auto& channel : m_Channels) {
        if (channel->ConnectionID == aConnectionID && channel->Address == aAddress && channel->Port == aPort)
            return channel.get();
    }
    return nullptr;
}

TOrvoCommunicationEngine::TChannel* TOrvoCommunicationEngine::ChannelByKey(std::uint64_t aKey)
{
    for (const auto& channel : m_Channels) {
        if (channel->Key == aKey)
            return channel.get();
    }
    return nullptr;
}

TOrvoCommunicationEngine::TChannel& TOrvoCommunicationEngine::AddChannel(int aConnectionID)
{
    auto channel = std::make_unique<TChannel>();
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
    aChannel.ReadNotifier = new QSocketNotifier(QSocketNotifier::Read, this);
    aChannel.ReadNotifier->setSocket(aFd);
    connect(aChannel.ReadNotifier, &QSocketNotifier::activated, this, [this, key] { ChannelReadable(key); });
    aChannel.ReadNotifier->setEnabled(true);
    // Watched only while the kernel has refused part of a write.
    aChannel.WriteNotifier = new QSocketNotifier(QSocketNotifier::Write, this);
    aChannel.WriteNotifier->setSocket(aFd);
    connect(aChannel.WriteNotifier, &QSocketNotifier::activated, this, [this, key] { ChannelWritable(key); });
}

void TOrvoCommunicationEngine::Accept(TConnection& aConnection)
{
    for (const qintptr descriptor : aConnection.Server->TakeAccepted()) {
        const int fd = static_cast<int>(descriptor);
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        quint16 port = 0;
        QHostAddress address;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0) {
            address.setAddress(reinterpret_cast<const sockaddr*>(&peer));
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
    DeliverQueued();
}

void TOrvoCommunicationEngine::ChannelConnected(std::uint64_t aKey)
{
    TChannel* channel = ChannelByKey(aKey);
    if (!channel || !channel->Connector)
        return;
    // Take the descriptor and drop Qt's socket, so that its buffered reading never competes for
    // the bytes; closing Qt's copy leaves the connection open on ours.
    QTcpSocket* connector = std::exchange(channel->Connector, nullptr);
    QObject::disconnect(connector, nullptr, this, nullptr);
    const int fd = ::fcntl(static_cast<int>(connector->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    const int error = errno;
    connector->abort();
    connector->deleteLater();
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
    Report({TOrvoReport::Kind::Connected, channel->Key, channel->ConnectionID, channel->ClientID, channel->NetworkID, {},
        channel->Address, channel->Port, 0});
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
    if (!channel || !channel->Connector || channel->LossCheckPosted)
        return;
    channel->LossCheckPosted = true;
    QMetaObject::invokeMethod(this, [this, aKey] { CheckConnectorFailed(aKey); }, Qt::QueuedConnection);
}

void TOrvoCommunicationEngine::CheckConnectorFailed(std::uint64_t aKey)
{
    TChannel* channel = ChannelByKey(aKey);
    if (!channel || !channel->Connector)
        return;   // closed, or up in the meantime
    channel->LossCheckPosted = false;
    if (channel->Connector->state() == QAbstractSocket::ConnectedState)
        return;
    ReportError(oeConnectFailed, QStringLiteral("Connection %1: connect to %2 failed: %3")
                                     .arg(channel->ConnectionID).arg(Endpoint(channel->Address, channel->Port),
                                         channel->Connector->errorString()),
        aKey);
    RemoveChannel(aKey);
    DeliverQueued();
}

int TOrvoCommunicationEngine::ReadChannel(TChannel& aChannel)
{
    int end = -1;
    m_Results.clear();
    const qsizetype capacity = m_ReadBuffer.size();
    for (;;) {
        const ssize_t n = ::recv(aChannel.Fd, m_ReadBuffer.data(), static_cast<size_t>(capacity), 0);
        if (n > 0) {
            aChannel.BytesIn += n;
            aChannel.Scanner.Feed(QByteArrayView(m_ReadBuffer.constData(), n), m_Results);
            // A short read emptied the socket; asking again would only answer "would block".
            if (n < capacity)
                break;
            continue;
        }
        if (n == 0) {
            end = 0;
            break;
        }
        if (errno == EINTR)
            continue;
        if (!WouldBlock(errno))
            end = errno;
        break;
    }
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
    if (!channel || channel->Fd < 0)
        return;
    // Reports go out at the end of this same pass, not on a later one.
    if (ReadChannel(*channel) >= 0)
        LoseChannel(*channel);
    DeliverQueued();
}

void TOrvoCommunicationEngine::LoseChannel(TChannel& aChannel)
{
    Report({TOrvoReport::Kind::Disconnected, aChannel.Key, aChannel.ConnectionID, aChannel.ClientID,
        QByteArrayLiteral("?"), {}, aChannel.Address, aChannel.Port, 0});
    RemoveChannel(aChannel.Key);
}

void TOrvoCommunicationEngine::WriteChannel(TChannel& aChannel, const QByteArray& aData)
{
    if (aChannel.Broken)
        return;   // its loss is already on the way
    if (aChannel.Unsent.empty()) {
        // Out now, in this call: a buy intention must not wait for the event loop.
        qsizetype sent = 0;
        while (sent < aData.size()) {
            const ssize_t n = SendSome(aChannel.Fd, aData.constData() + sent, aData.size() - sent);
            if (n < 0) {
                if (WouldBlock(errno))
                    break;
                SendFailed(aChannel);
                return;
            }
            sent += n;
        }
        if (sent < aData.size()) {
            aChannel.Unsent.push_back(aData);
            aChannel.UnsentOffset = sent;
            aChannel.WriteNotifier->setEnabled(true);
        }
    } else {
        aChannel.Unsent.push_back(aData);   // behind what the kernel has not taken yet
    }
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
        const QByteArray& first = channel->Unsent.front();
        const ssize_t n = SendSome(channel->Fd, first.constData() + channel->UnsentOffset,
            first.size() - channel->UnsentOffset);
        if (n < 0) {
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
    channel->WriteNotifier->setEnabled(false);
}

void TOrvoCommunicationEngine::SendFailed(TChannel& aChannel)
{
    // The connection is gone. This may be inside an operation, so the loss is judged on the next
    // pass; the peer's last bytes are read first.
    aChannel.Broken = true;
    aChannel.Unsent.clear();
    aChannel.UnsentOffset = 0;
    aChannel.WriteNotifier->setEnabled(false);
    const std::uint64_t key = aChannel.Key;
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
            if (SendSome(channel->Fd, data.constData() + offset, data.size() - offset) != data.size() - offset)
                break;
            offset = 0;
        }
    }
    RemoveChannel(aKey);
    m_Reports.DropChannel(aKey);
}

void TOrvoCommunicationEngine::RemoveChannel(std::uint64_t aKey)
{
    auto it = std::find_if(m_Channels.begin(), m_Channels.end(), [aKey](const auto& c) { return c->Key == aKey; });
    if (it == m_Channels.end())
        return;
    TChannel& channel = **it;
    if (channel.Connector) {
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
    if (channel.Fd >= 0)
        ::close(channel.Fd);
    m_Channels.erase(it);
}

// ---- UDP -------------------------------------------------------------------------------------

void TOrvoCommunicationEngine::UdpReadable(int aConnectionID)
{
    TConnection* connection = Find(aConnectionID, false);
    if (!connection || !connection->Udp)
        return;
    while (connection->Udp->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = connection->Udp->receiveDatagram();
        if (!datagram.isValid() || datagram.data().isEmpty())
            continue;
        Report({TOrvoReport::Kind::DataIn, connection->UdpKey, aConnectionID, connection->UdpClientID, {},
            TOrvoFrameScanner::Unstuff(datagram.data()), AddressText(datagram.senderAddress()),
            datagram.senderPort(), 0});
    }
    DeliverQueued();
}

// ---- reports ---------------------------------------------------------------------------------

void TOrvoCommunicationEngine::Report(TOrvoReport aReport)
{
    m_Reports.Push(std::move(aReport));
    if (m_CallDepth > 0)
        PostDelivery();
}

void TOrvoCommunicationEngine::ReportError(int aCode, const QString& aText, std::uint64_t aChannel)
{
    TOrvoReport report;
    report.What = TOrvoReport::Kind::Error;
    report.Channel = aChannel;
    report.ErrorCode = aCode;
    report.Data = aText.toLatin1();
    Report(std::move(report));
}

void TOrvoCommunicationEngine::PostDelivery()
{
    if (m_DeliveryPosted)
        return;
    m_DeliveryPosted = true;
    m_DeliveryTimer.start();
}

void TOrvoCommunicationEngine::DeliverQueued()
{
    // Never from inside an operation, and never overtaking a delivery further up the stack.
    if (m_CallDepth > 0 || m_Delivering)
        return;
    const std::shared_ptr<bool> alive = m_Alive;
    m_Delivering = true;
    while (!m_Reports.Empty()) {
        Deliver(m_Reports.Pop());
        if (!*alive)
            return;   // the owner deleted the engine from inside a callback
    }
    m_Delivering = false;
}

void TOrvoCommunicationEngine::Deliver(const TOrvoReport& r)
{
    try {
        switch (r.What) {
        case TOrvoReport::Kind::Connected:
            if (m_OnConnected) m_OnConnected(r.ConnectionID, r.ClientConnectionID, r.NetworkID, r.Address, r.Port);
            break;
        case TOrvoReport::Kind::Disconnected:
            if (m_OnDisconnected) m_OnDisconnected(r.ConnectionID, r.ClientConnectionID, r.NetworkID, r.Address, r.Port);
            break;
        case TOrvoReport::Kind::DataIn:
            if (m_OnDataIn) m_OnDataIn(r.ConnectionID, r.ClientConnectionID, r.Data, r.Address, r.Port);
            break;
        case TOrvoReport::Kind::DataOut:
            if (m_OnDataOut) m_OnDataOut(r.ConnectionID, r.ClientConnectionID, r.Data, r.Address, r.Port);
            break;
        case TOrvoReport::Kind::Error:
            if (m_OnError) m_OnError(r.ErrorCode, r.Data);
            break;
        }
    } catch (const std::exception& e) {
        // An exception must not unwind through the event loop; the owner handles its own.
        qWarning("orvocommunicationengine: callback raised: %s", e.what());
    }
}

// ---- texts and handlers ----------------------------------------------------------------------

QByteArray TOrvoCommunicationEngine::ConnectionsText()
{
    TCallScope scope(*this);
    QByteArray text = QByteArrayLiteral("Orvo communication engine ") + Version + "\r\n";
    for (const TConnection& c : m_Connections) {
        const TConnectionInfo& i = c.Info;
        text += QStringLiteral("[%1] %2: %3, adapter %4, local port %5 (bound %6), remote %7:%8, %9; "
                               "UCI %10, serial numbers %11, resend every %12 ms\r\n")
                    .arg(i.ConnectionID)
                    .arg(QString::fromLatin1(i.ConnectionName), QLatin1String(TypeName(i.ConnectionType)),
                        i.NetworkAdapter.isEmpty() ? QStringLiteral("any") : QString::fromLatin1(i.NetworkAdapter))
                    .arg(i.LocalPort)
                    .arg(i.BoundPort)
                    .arg(QString::fromLatin1(i.RemoteHost))
                    .arg(i.DefaultRemotePort)
                    .arg(i.Active ? QStringLiteral("started") : QStringLiteral("stopped"),
                        i.UseUCI ? QStringLiteral("yes") : QStringLiteral("no"),
                        i.UseSerialNumbers ? QStringLiteral("yes") : QStringLiteral("no"))
                    .arg(i.ResendInterval)
                    .toLatin1();
        if (c.Server)
            text += "  listening on " + c.Server->serverAddress().toString().toLatin1() + ':'
                + QByteArray::number(c.Server->serverPort()) + "\r\n";
        for (const QHostAddress& group : c.Groups)
            text += "  member of group " + group.toString().toLatin1() + "\r\n";
        if (!c.LastError.isEmpty())
            text += "  last error: " + c.LastError.toLatin1() + "\r\n";
        for (const auto& ch : m_Channels) {
            if (ch->ConnectionID != i.ConnectionID)
                continue;
            text += QStringLiteral("  #%1 %2 %3 network ID %4, %5, %6 bytes in, %7 bytes out%8\r\n")
                        .arg(ch->ClientID)
                        .arg(ch->Accepted ? QStringLiteral("from") : QStringLiteral("to"), Endpoint(ch->Address, ch->Port),
                            QString::fromLatin1(ch->NetworkID),
                            ch->Up ? QStringLiteral("connected") : QStringLiteral("connecting"))
                        .arg(ch->BytesIn)
                        .arg(ch->BytesOut)
                        .arg(ch->Pending.isEmpty() ? QString() : QStringLiteral(", %1 sends waiting").arg(ch->Pending.size()))
                        .toLatin1();
        }
    }
    return text;
}

QByteArray TOrvoCommunicationEngine::VersionText()
{
    return QByteArray(Version);
}

void TOrvoCommunicationEngine::SetOnConnected(TOrvoCEConnectedEvent aHandler) { m_OnConnected = std::move(aHandler); }
void TOrvoCommunicationEngine::SetOnDisconnected(TOrvoCEConnectedEvent aHandler) { m_OnDisconnected = std::move(aHandler); }
void TOrvoCommunicationEngine::SetOnDataIn(TOrvoCEDataInEvent aHandler) { m_OnDataIn = std::move(aHandler); }
void TOrvoCommunicationEngine::SetOnDataOut(TOrvoCEDataInEvent aHandler) { m_OnDataOut = std::move(aHandler); }
void TOrvoCommunicationEngine::SetOnError(TOrvoCEErrorEvent aHandler) { m_OnError = std::move(aHandler); }
