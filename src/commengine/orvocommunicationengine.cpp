// The engine's life, its declared connections (start and stop of listeners and UDP sockets),
// the users it connects and disconnects, and its texts. Sending and the TCP channels are in
// orvoenginechannels.cpp, datagrams in and the delivery of reports in orvoenginereports.cpp.
#include "orvocommunicationengine.h"

#include "orvoenginetext.h"
#include "orvosocketoptions.h"
#include "orvotcplistener.h"

#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QUdpSocket>

#include <algorithm>
#include <utility>

#include <unistd.h>

namespace {

// Names shown by ConnectionsText; a value outside the four listed reads as "?".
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

// NetworkAdapter is a local address or an interface name; empty means every interface.
QHostAddress ResolveAdapter(const QByteArray& aAdapter, QString& aError)
{
    // Empty gives a null address, which StartListener and StartUdp turn into any IPv4 interface.
    if (aAdapter.isEmpty())
        return {};
    // An address literal is used as given; any other text is looked up as an interface name, whose
    // first IPv4 address is taken.
    QHostAddress address(QString::fromLatin1(aAdapter));
    if (!address.isNull())
        return address;
    const QNetworkInterface iface = QNetworkInterface::interfaceFromName(QString::fromLatin1(aAdapter));
    for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
        if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
            return entry.ip();
    }
    // Reached for an unknown interface name and for an interface without an IPv4 address alike.
    aError = QStringLiteral("network adapter \"%1\" not found").arg(QString::fromLatin1(aAdapter));
    return {};
}

} // namespace

using OrvoEngineText::Endpoint;

// Every public operation opens one scope, so m_CallDepth counts how deep the caller is inside the
// engine.
TOrvoCommunicationEngine::TCallScope::TCallScope(TOrvoCommunicationEngine& aEngine) : m_Engine(aEngine)
{
    ++m_Engine.m_CallDepth;
}

TOrvoCommunicationEngine::TCallScope::~TCallScope()
{
    // Only the outermost scope, on closing with reports waiting, posts a delivery; so no callback
    // runs inside an operation, and nested calls such as ConnectUserToDefaultPort into
    // ConnectUserToPort post nothing of their own.
    if (--m_Engine.m_CallDepth == 0 && !m_Engine.m_Reports.Empty())
        m_Engine.PostDelivery();
}

TOrvoCommunicationEngine::TOrvoCommunicationEngine()
{
    m_ReadBuffer.resize(64 * 1024);
    // A single-shot timer of interval 0 runs the delivery from the event loop, after the operation
    // that queued the reports has returned; m_DeliveryPosted is cleared before DeliverQueued runs.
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
    // A delivery already posted must not fire into the engine being torn down.
    m_DeliveryTimer.stop();
    // No handler may run against a half-destroyed engine: cut every socket loose first.
    for (auto& channel : m_Channels) {
        // Only the links to this engine are cut; a connector made in ConnectUserToPort has the
        // engine as its parent and is deleted along with it.
        if (channel->Connector)
            QObject::disconnect(channel->Connector, nullptr, this, nullptr);
        for (QSocketNotifier* notifier : {channel->ReadNotifier, channel->WriteNotifier}) {
            if (notifier) {
                QObject::disconnect(notifier, nullptr, this, nullptr);
                // Disabled as well, so the notifier stops watching a descriptor that is closed
                // next.
                notifier->setEnabled(false);
            }
        }
        // An open descriptor is closed by hand here; a negative Fd means there is none.
        if (channel->Fd >= 0)
            ::close(channel->Fd);
    }
    // Listeners and UDP sockets lose their links to the engine the same way.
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
        // old points into the vector, so its distance from data() is its index.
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
    // The resend interval is the engine's own, not a parameter of the call.
    info.ResendInterval = ResendInterval;
    info.AutoStart = AutoStart;
    info.UseUCI = UseUCI;
    info.UseSerialNumbers = UseSerialNumbers;
    // push_back may move every entry, which is why the socket handlers hold the ID and look the
    // entry up instead of keeping a pointer.
    m_Connections.push_back(std::move(connection));
    // Without AutoStart, the first ConnectUserToPort starts the connection through EnsureStarted.
    if (AutoStart)
        EnsureStarted(m_Connections.back());
}

void TOrvoCommunicationEngine::GetConnectionInfo(int ConnectionID, TConnectionInfo& Info)
{
    TCallScope scope(*this);
    const TConnection* connection = Find(ConnectionID, false);
    // An unknown ID gives a default record, with Found false.
    Info = connection ? connection->Info : TConnectionInfo{};
}

void TOrvoCommunicationEngine::GetConnectionInfoByType(TOrvoConnectionType ConnectionType, TConnectionInfo& Info)
{
    TCallScope scope(*this);
    // The first match in m_Connections order wins; a re-declared ID is appended, so it moves
    // behind the others.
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
    // Queries pass false and stay silent; operations pass true so a caller naming an undeclared ID
    // hears of it.
    if (aReportMissing)
        ReportError(oeUnknownConnection, QStringLiteral("Unknown connection %1").arg(aConnectionID));
    return nullptr;
}

bool TOrvoCommunicationEngine::EnsureStarted(TConnection& aConnection)
{
    // A started connection is left as it is, so calling this before every use costs nothing more.
    if (aConnection.Info.Active)
        return true;
    QString error;
    aConnection.Adapter = ResolveAdapter(aConnection.Info.NetworkAdapter, error);
    // An adapter that cannot be resolved fails the start before any socket is made; LastError
    // keeps the text for ConnectionsText.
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
        // A TCP connection with LocalPort 0 or less only connects outward and counts as started
        // without a listener.
        started = aConnection.Info.LocalPort <= 0 || StartListener(aConnection);
        break;
    case TOrvoConnectionType::ctMultiCast:
    case TOrvoConnectionType::ctUDPUnicast:
        started = StartUdp(aConnection);
        break;
    // A custom connection opens nothing, and its start always succeeds.
    case TOrvoConnectionType::ctCustom:
        break;
    }
    // A failed start leaves Active false, so the next EnsureStarted tries again.
    aConnection.Info.Active = started;
    return started;
}

bool TOrvoCommunicationEngine::StartListener(TConnection& aConnection)
{
    auto* server = new TOrvoTcpListener(this);
    const QHostAddress address = aConnection.Adapter.isNull() ? QHostAddress(QHostAddress::AnyIPv4) : aConnection.Adapter;
    // Reached only with LocalPort above 0; on failure the listener is deleted at once, so Server
    // stays null.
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
    // The handler holds the ID, not the entry, and ignores a connection no longer declared.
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
    // ShareAddress with ReuseAddressHint lets other sockets bind the same multicast port; a
    // unicast socket keeps the platform default.
    const auto mode = multicast ? QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint
                                : QAbstractSocket::DefaultForPlatform;
    QString error;
    // A negative LocalPort binds port 0, so the system picks one; BoundPort then shows which.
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
    // The counters only grow, so a restarted socket never gets the key or client ID of the one
    // before; UdpKey also names its queued reports for StopConnection.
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
    // Keys are gathered first, so the walk over m_Channels is over before any channel closes.
    for (const auto& channel : m_Channels) {
        if (channel->ConnectionID == id)
            keys.push_back(channel->Key);
    }
    for (std::uint64_t key : keys)
        CloseChannelSilently(key);
    if (aConnection.Server) {
        // Unlinked before close so the close raises nothing in the engine; deleteLater lets any
        // signal of the object still on the stack finish first.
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
        // Reports still queued from this socket are dropped with it, so none arrives after the
        // stop.
        m_Reports.DropChannel(aConnection.UdpKey);
        aConnection.UdpKey = 0;
    }
    // Group memberships go with the socket, so a restart begins with none.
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
    // After the stops, reports queued for any channel are dropped as well.
    m_Reports.DropAllChannels();
}

// ---- users -----------------------------------------------------------------------------------

void TOrvoCommunicationEngine::ConnectUserToPort(int ConnectionID, const QByteArray& IPAddress,
    const QByteArray& NetworkID, int Port)
{
    TCallScope scope(*this);
    // Find reports an unknown ID, and EnsureStarted has already reported a failed start, so both
    // cases just return.
    TConnection* connection = Find(ConnectionID, true);
    if (!connection || !EnsureStarted(*connection))
        return;
    switch (connection->Info.ConnectionType) {
    case TOrvoConnectionType::ctTCP: {
        // A repeat connect to the same address text and port makes no second socket; an outgoing
        // channel takes the new NetworkID, while an accepted one keeps its own.
        if (TChannel* existing = FindChannel(ConnectionID, IPAddress, Port)) {
            if (!existing->Accepted)
                existing->NetworkID = NetworkID;
            return;
        }
        // Qt makes the connection (name lookup, its error texts); the engine takes the socket over
        // once it is up.
        auto* socket = new QTcpSocket(this);
        // The channel exists from now on, so a repeat connect finds it and ConnectionsText lists
        // it before the socket is up.
        TChannel& channel = AddChannel(ConnectionID);
        channel.Connector = socket;
        channel.Address = IPAddress;
        channel.Port = Port;
        channel.NetworkID = NetworkID;
        const std::uint64_t key = channel.Key;
        // The handlers hold only the key; ChannelConnected and ConnectorMaybeFailed look the
        // channel up by it.
        connect(socket, &QTcpSocket::connected, this, [this, key] { ChannelConnected(key); });
        connect(socket, &QTcpSocket::disconnected, this, [this, key] { ConnectorMaybeFailed(key); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, key] { ConnectorMaybeFailed(key); });
        socket->connectToHost(QString::fromLatin1(IPAddress), static_cast<quint16>(Port));
        return;
    }
    case TOrvoConnectionType::ctMultiCast: {
        const QHostAddress group(QString::fromLatin1(IPAddress));
        // Udp is set here, since EnsureStarted succeeded for a multicast connection; a text that
        // is no group, or a group already joined, is ignored.
        if (!OrvoSocketOptions::IsMulticastGroup(group) || connection->Groups.contains(group))
            return;
        const QString error = OrvoSocketOptions::JoinGroup(connection->Udp->socketDescriptor(), group, connection->Adapter);
        if (!error.isEmpty()) {
            connection->LastError = error;
            ReportError(oeMulticastFailed, QStringLiteral("Connection %1: %2").arg(ConnectionID).arg(error));
            return;
        }
        // Only joins that worked are kept, so Groups matches the socket for LeaveMulticastGroup
        // and ConnectionsText.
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
    // The nested call opens a second scope, so delivery still waits for this outer one; an unknown
    // ID is reported once, here.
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
        // The address is compared as the text stored in the channel, not resolved, so a host name
        // and its address do not match.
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
    // A stopped connection or a group not joined is ignored without an error; removeOne runs
    // before the leave, so a failed leave still forgets the group.
    if (!connection->Udp || !connection->Groups.removeOne(group))
        return;
    const QString error = OrvoSocketOptions::LeaveGroup(connection->Udp->socketDescriptor(), group, connection->Adapter);
    if (!error.isEmpty())
        ReportError(oeMulticastFailed, QStringLiteral("Connection %1: %2").arg(ConnectionID).arg(error));
}

// ---- texts and handlers ----------------------------------------------------------------------

QByteArray TOrvoCommunicationEngine::ConnectionsText()
{
    TCallScope scope(*this);
    // Built as QString and turned into Latin-1, where a character outside Latin-1 becomes '?'.
    QByteArray text = QByteArrayLiteral("Orvo communication engine ") + Version + "\r\n";
    for (const TConnection& c : m_Connections) {
        const TConnectionInfo& i = c.Info;
        // Each multi-string arg fills the lowest placeholders in one pass, so a name holding a %
        // sequence is not expanded again.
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
        // Starting does not clear LastError, so it may date from an earlier failed start.
        if (!c.LastError.isEmpty())
            text += "  last error: " + c.LastError.toLatin1() + "\r\n";
        for (const auto& ch : m_Channels) {
            if (ch->ConnectionID != i.ConnectionID)
                continue;
            // An accepted channel shows "from" its peer, an outgoing one "to"; Up picks connected
            // or connecting, and the sends-waiting note appears only when Pending holds any.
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
    // No scope: nothing here can queue a report.
    return QByteArray(Version);
}

// The setters open no scope either; they queue nothing.
void TOrvoCommunicationEngine::SetOnConnected(TOrvoCEConnectedEvent aHandler) { m_OnConnected = std::move(aHandler); }
void TOrvoCommunicationEngine::SetOnDisconnected(TOrvoCEConnectedEvent aHandler) { m_OnDisconnected = std::move(aHandler); }
void TOrvoCommunicationEngine::SetOnDataIn(TOrvoCEDataInEvent aHandler) { m_OnDataIn = std::move(aHandler); }
void TOrvoCommunicationEngine::SetOnDataOut(TOrvoCEDataInEvent aHandler) { m_OnDataOut = std::move(aHandler); }
void TOrvoCommunicationEngine::SetOnError(TOrvoCEErrorEvent aHandler) { m_OnError = std::move(aHandler); }
