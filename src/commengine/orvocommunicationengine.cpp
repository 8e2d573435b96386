#include "orvocommunicationengine.h"

#include "orvosocketoptions.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <algorithm>
#include <exception>
#include <utility>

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
}

TOrvoCommunicationEngine::~TOrvoCommunicationEngine()
{
    *m_Alive = false;
    // No handler may run against a half-destroyed engine: cut every socket loose first.
    for (auto& channel : m_Channels)
        QObject::disconnect(channel->Socket, nullptr, this, nullptr);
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
    auto* server = new QTcpServer(this);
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
        auto* socket = new QTcpSocket(this);
        TChannel& channel = AddChannel(ConnectionID, socket);
        channel.Address = IPAddress;
        channel.Port = Port;
        channel.NetworkID = NetworkID;
        WireChannel(channel);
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

TOrvoCommunicationEngine::TChannel& TOrvoCommunicationEngine::AddChannel(int aConnectionID, QTcpSocket* aSocket)
{
    auto channel = std::make_unique<TChannel>();
    channel->Key = m_NextKey++;
    channel->ConnectionID = aConnectionID;
    channel->ClientID = m_NextClientID++;
    channel->Socket = aSocket;
    m_Channels.push_back(std::move(channel));
    return *m_Channels.back();
}

void TOrvoCommunicationEngine::WireChannel(TChannel& aChannel)
{
    // Handlers find the channel by key: it may have been closed between signal and handler.
    const std::uint64_t key = aChannel.Key;
    QTcpSocket* socket = aChannel.Socket;
    connect(socket, &QTcpSocket::connected, this, [this, key] { ChannelConnected(key); });
    connect(socket, &QTcpSocket::readyRead, this, [this, key] { ChannelReadable(key); });
    connect(socket, &QTcpSocket::disconnected, this, [this, key] { ChannelMaybeLost(key); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, key] { ChannelMaybeLost(key); });
}

void TOrvoCommunicationEngine::Accept(TConnection& aConnection)
{
    while (QTcpSocket* socket = aConnection.Server->nextPendingConnection()) {
        socket->setParent(this);
        TChannel& channel = AddChannel(aConnection.Info.ConnectionID, socket);
        channel.Accepted = true;
        channel.Up = true;
        channel.Address = AddressText(socket->peerAddress());
        channel.Port = socket->peerPort();
        channel.NetworkID = QByteArrayLiteral("?");
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        OrvoSocketOptions::TuneTcp(socket->socketDescriptor());
        WireChannel(channel);
        Report({TOrvoReport::Kind::Connected, channel.Key, channel.ConnectionID, channel.ClientID, channel.NetworkID,
            {}, channel.Address, channel.Port, 0});
        // Bytes may already be waiting; readyRead would not be raised for them again.
        if (socket->bytesAvailable() > 0)
            ReadChannel(channel);
    }
    DeliverQueued();
}

void TOrvoCommunicationEngine::ChannelConnected(std::uint64_t aKey)
{
    auto it = std::find_if(m_Channels.begin(), m_Channels.end(), [aKey](const auto& c) { return c->Key == aKey; });
    if (it == m_Channels.end())
        return;
    TChannel& channel = **it;
    channel.Up = true;
    channel.Socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    OrvoSocketOptions::TuneTcp(channel.Socket->socketDescriptor());
    Report({TOrvoReport::Kind::Connected, channel.Key, channel.ConnectionID, channel.ClientID, channel.NetworkID, {},
        channel.Address, channel.Port, 0});
    const QList<QByteArray> pending = std::exchange(channel.Pending, {});
    for (const QByteArray& data : pending)
        WriteChannel(channel, data);
    DeliverQueued();
}

void TOrvoCommunicationEngine::ChannelReadable(std::uint64_t aKey)
{
    auto it = std::find_if(m_Channels.begin(), m_Channels.end(), [aKey](const auto& c) { return c->Key == aKey; });
    if (it == m_Channels.end())
        return;
    ReadChannel(**it);
    DeliverQueued();
}

void TOrvoCommunicationEngine::ReadChannel(TChannel& aChannel)
{
    QList<TOrvoFrameScanner::TResult> results;
    while (aChannel.Socket->bytesAvailable() > 0) {
        const qint64 n = aChannel.Socket->read(m_ReadBuffer.data(), m_ReadBuffer.size());
        if (n <= 0)
            break;
        aChannel.BytesIn += n;
        aChannel.Scanner.Feed(QByteArrayView(m_ReadBuffer.constData(), n), results);
    }
    for (TOrvoFrameScanner::TResult& result : results) {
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
}

void TOrvoCommunicationEngine::WriteChannel(TChannel& aChannel, const QByteArray& aData)
{
    aChannel.Socket->write(aData);
    // Out now, not on the next pass of the event loop: a buy intention must not wait.
    aChannel.Socket->flush();
    aChannel.BytesOut += aData.size();
    Report({TOrvoReport::Kind::DataOut, aChannel.Key, aChannel.ConnectionID, aChannel.ClientID, aChannel.NetworkID,
        aData, aChannel.Address, aChannel.Port, 0});
}

void TOrvoCommunicationEngine::ChannelMaybeLost(std::uint64_t aKey)
{
    // Qt raises error, state change and disconnected in an order that varies with the cause;
    // judge once it has finished, from the socket's final state.
    auto it = std::find_if(m_Channels.begin(), m_Channels.end(), [aKey](const auto& c) { return c->Key == aKey; });
    if (it == m_Channels.end() || (*it)->LossCheckPosted)
        return;
    (*it)->LossCheckPosted = true;
    QMetaObject::invokeMethod(this, [this, aKey] { CheckChannelLost(aKey); }, Qt::QueuedConnection);
}

void TOrvoCommunicationEngine::CheckChannelLost(std::uint64_t aKey)
{
    auto it = std::find_if(m_Channels.begin(), m_Channels.end(), [aKey](const auto& c) { return c->Key == aKey; });
    if (it == m_Channels.end())
        return;
    TChannel& channel = **it;
    channel.LossCheckPosted = false;
    if (channel.Socket->state() == QAbstractSocket::ConnectedState)
        return;   // an error that did not end the connection
    if (channel.Up) {
        ReadChannel(channel);   // whatever the peer sent before closing still counts
        Report({TOrvoReport::Kind::Disconnected, channel.Key, channel.ConnectionID, channel.ClientID,
            QByteArrayLiteral("?"), {}, channel.Address, channel.Port, 0});
    } else {
        ReportError(oeConnectFailed, QStringLiteral("Connection %1: connect to %2 failed: %3")
                                         .arg(channel.ConnectionID).arg(Endpoint(channel.Address, channel.Port),
                                             channel.Socket->errorString()),
            channel.Key);
    }
    RemoveChannel(aKey);
    DeliverQueued();
}

void TOrvoCommunicationEngine::CloseChannelSilently(std::uint64_t aKey)
{
    auto it = std::find_if(m_Channels.begin(), m_Channels.end(), [aKey](const auto& c) { return c->Key == aKey; });
    if (it == m_Channels.end())
        return;
    QObject::disconnect((*it)->Socket, nullptr, this, nullptr);
    (*it)->Socket->close();
    RemoveChannel(aKey);
    m_Reports.DropChannel(aKey);
}

void TOrvoCommunicationEngine::RemoveChannel(std::uint64_t aKey)
{
    auto it = std::find_if(m_Channels.begin(), m_Channels.end(), [aKey](const auto& c) { return c->Key == aKey; });
    if (it == m_Channels.end())
        return;
    QObject::disconnect((*it)->Socket, nullptr, this, nullptr);
    (*it)->Socket->abort();
    // A Qt signal of this socket may be on the stack.
    (*it)->Socket->deleteLater();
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
    QMetaObject::invokeMethod(this, [this] {
        m_DeliveryPosted = false;
        DeliverQueued();
    }, Qt::QueuedConnection);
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
