// TOrvoBaseZentar: the operations on the users table and the route table, and the user
// connection handshake ("_UCI", "_UCC", "_UCO", "_UCT").
#include "orvobasezentar.h"

#include <exception>

namespace {

// Rethrows the exception being handled and returns its what() text, or "unknown error" for
// anything not derived from std::exception; it may only be called inside a catch block, since a
// bare throw with no active exception ends the program.
QByteArray CurrentErrorText()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return QByteArray(e.what());
    } catch (...) {
        return QByteArrayLiteral("unknown error");
    }
}

} // namespace

// --- handshake frames ----------------------------------------------------------------------

QByteArray TOrvoBaseZentar::ControlFrame(const QByteArray& aTrigger, const QByteArray& aBody) const
{
    // A frame is SOH, trigger, STX, body, then one checksum byte computed over the body alone; the
    // reserve of three covers SOH, STX and that byte. Callers put ETX at the end of the body, so
    // ETX falls inside the checksum.
    QByteArray frame;
    frame.reserve(aTrigger.size() + aBody.size() + 3);
    frame.append(OrvoControl::SOH);
    frame.append(aTrigger);
    frame.append(OrvoControl::STX);
    frame.append(aBody);
    frame.append(static_cast<char>(MessageChecksum(aBody)));
    return frame;
}

// The body is the master network ID plus ETX; the receiving side cuts field 0 at ETX to get the
// sender's ID back.
QByteArray TOrvoBaseZentar::UCIFrame() const
{
    return ControlFrame("_UCI", m_MasterNetworkID + OrvoControl::ETX);
}

// With client ID 7 the body reads "7", delimiter, peer address, delimiter, master ID, ETX; the
// receiver stores the first field as the entry's RemoteID.
QByteArray TOrvoBaseZentar::UCCFrame(int aClientID, const QByteArray& aPeerAddress) const
{
    const char d = m_TextForm.delimiter;
    return ControlFrame("_UCC", QByteArray::number(aClientID) + d + aPeerAddress + d + m_MasterNetworkID + OrvoControl::ETX);
}

QByteArray TOrvoBaseZentar::UCOFrame() const
{
    return ControlFrame("_UCO", m_MasterNetworkID + OrvoControl::ETX);
}

QByteArray TOrvoBaseZentar::UCTFrame() const
{
    // The body starts with the delimiter, so its first field is empty and the master ID is the
    // second.
    return ControlFrame("_UCT", m_TextForm.delimiter + m_MasterNetworkID + OrvoControl::ETX);
}

void TOrvoBaseZentar::SendHandshake(int aConnectionID, const QByteArray& aNetworkID, const QByteArray& aIPAddress,
                                    int aPort, const QByteArray& aFrame)
{
    if (!m_Engine)
        return;
    // Port -1 leaves the choice to the engine's default remote port for the connection; with no
    // engine the frame is dropped without an error.
    if (aPort == -1)
        m_Engine->SendToDefaultPort(aConnectionID, aNetworkID, aIPAddress, aFrame);
    else
        m_Engine->SendTo(aConnectionID, aNetworkID, aIPAddress, aPort, aFrame);
}

// Sends "_UCT" to the peer's old port; multicast connections get no such frame.
void TOrvoBaseZentar::SendUserUpdate(int aConnectionID, const QByteArray& aNetworkID, const QByteArray& aIPAddress,
                                     int aOldPort)
{
    TConnectionInfo info;
    ConnectionInfo(aConnectionID, info);
    if (info.ConnectionType == TOrvoConnectionType::ctMultiCast)
        return;
    SendHandshake(aConnectionID, aNetworkID, aIPAddress, aOldPort, UCTFrame());
}

void TOrvoBaseZentar::ReceiveHandshake(const TOrvoMessage& aMessage, int aClientConnectionID,
                                       const QByteArray& aNetworkID, const QByteArray& SourceAddress, int SourcePort)
{
    // The connection comes from the message's route, not from the engine callback; triggers other
    // than the three below are ignored.
    const int connectionID = aMessage.Route.ConnectionID;
    const QByteArray& trigger = aMessage.Trigger;
    if (trigger == "_UCC") {
        // A "_UCC" reply only counts from a known sender that already has an entry on this
        // connection; anything else is dropped.
        TOrvoConnectedUserItem* user = m_Users.FindUserByAddress(SourceAddress, SourcePort, true);
        TOrvoUserConnectionItem* entry = user ? user->FindConnection(connectionID) : nullptr;
        if (!entry)
            return;
        // Records the engine's client ID, the peer's own ID, and the real source port in place of
        // the -1 that ConnectUser stored. LastRec -1 restarts the duplicate check.
        entry->ClientID = aClientConnectionID;
        entry->RemoteID = FieldToInt(aMessage.Data.value(0)); // not a number: 0
        entry->Port = SourcePort;
        entry->LastRec = -1;
        // The ID is copied so the handler gets a value that stays valid even if it changes the
        // users table.
        const QByteArray networkID = user->NetworkID;
        if (OnConnected)
            OnConnected(connectionID, aClientConnectionID, networkID, SourceAddress, SourcePort);
    } else if (trigger == "_UCI") {
        // An incoming "_UCI" is reported as a connection named peer ID + "_" + source port, e.g.
        // "NODE7" from port 5001 becomes "NODE7_5001"; UnregisterApplication depends on this
        // naming.
        QByteArray peerID = aMessage.Data.value(0);
        const qsizetype etx = peerID.indexOf(OrvoControl::ETX);
        if (etx >= 0)
            peerID.truncate(etx);
        EngineConnected(connectionID, aClientConnectionID, peerID + "_" + QByteArray::number(SourcePort), SourceAddress,
                        SourcePort);
    } else if (trigger == "_UCO") {
        // "_UCO" is acted on only when the sender already resolved to a network ID.
        if (!aNetworkID.isEmpty())
            EngineDisconnected(connectionID, aClientConnectionID, aNetworkID, SourceAddress, SourcePort);
    }
}

// --- users ---------------------------------------------------------------------------------

bool TOrvoBaseZentar::RegisterApplication(const QByteArray& aNetworkID, int aApplicationType,
                                          const QByteArray& aIPAddress)
{
    // Returns true only when a new user was added; an update, or any exception (reported through
    // EngineError rather than passed on), gives false.
    try {
        const QByteArray what = aNetworkID + "/" + aIPAddress + " (type=" + QByteArray::number(aApplicationType) + ")";
        Log(-1, -1, lkInformation, aNetworkID, aIPAddress, 0,
            "REGISTER APPLICATION: " + aNetworkID + " (type=" + QByteArray::number(aApplicationType) + ")");
        if (m_Users.FindUserByNetworkID(aNetworkID)) {
            Log(-1, -1, lkInformation, aNetworkID, aIPAddress, 0, "REGISTER APPLICATION: UpdateUser" + what);
            m_Users.UpdateUser(aNetworkID, aIPAddress, aApplicationType);
            return false;
        }
        Log(-1, -1, lkInformation, aNetworkID, aIPAddress, 0, "REGISTER APPLICATION: AddUser" + what);
        m_Users.RegisterUser(aNetworkID, aIPAddress, aApplicationType);
        return true;
    } catch (...) {
        EngineError(0, CurrentErrorText());
        return false;
    }
}

void TOrvoBaseZentar::UnregisterApplication(const QByteArray& aNetworkIDRef)
{
    // A copy: the caller's text may live in the very user that is removed here.
    const QByteArray aNetworkID = aNetworkIDRef;
    Log(-1, -1, lkInformation, aNetworkID, GetUserIPAddress(aNetworkID), 0, "UNREGISTER APPLICATION: " + aNetworkID);
    m_Users.RemoveUser(aNetworkID);
    // An ID containing "_" is itself a derived entry, so no other entries are removed for it.
    if (aNetworkID.contains('_'))
        return;
    // The entries the peer's "_UCI" created are named after it: network ID + "_" + port.
    const QByteArray prefix = aNetworkID + "_";
    // The loop runs backwards so that removals do not shift the indices still to be visited; the
    // bound is checked again on every pass.
    for (int i = m_Users.Count() - 1; i >= 0; --i) {
        if (i >= m_Users.Count())
            continue;
        // Copied because At(i) refers into the table that RemoveUser changes.
        const QByteArray networkID = m_Users.At(i).NetworkID;
        // Matches any ID that contains the prefix.
        if (!networkID.contains(prefix))
            continue;
        Log(-1, -1, lkInformation, networkID, m_Users.At(i).IPAddress, 0,
            "SPECIAL UNREGISTER APPLICATION: " + networkID);
        m_Users.RemoveUser(networkID);
    }
}

void TOrvoBaseZentar::UnregisterAllUsers()
{
    // The IDs are collected first so the multicast pass does not walk the table while it changes.
    QList<QByteArray> networkIDs;
    for (int i = 0; i < m_Users.Count(); ++i)
        networkIDs.append(m_Users.At(i).NetworkID);
    for (const QByteArray& networkID : networkIDs)
        LeaveAllMulticastGroups(networkID);
    // Each UnregisterApplication can also remove the derived "_" entries, so the count may drop by
    // more than one per step; hence the index check.
    for (int i = m_Users.Count() - 1; i >= 0; --i)
        if (i < m_Users.Count())
            UnregisterApplication(m_Users.At(i).NetworkID);
}

void TOrvoBaseZentar::ConnectUser(const QByteArray& aNetworkID, const QByteArray& aIPAddress, int aConnectionID,
                                  int aIPPort)
{
    // Unknown network IDs are ignored.
    const TOrvoConnectedUserItem* known = m_Users.FindUserByNetworkID(aNetworkID);
    if (!known)
        return;
    int port = aIPPort;
    // The handler may change the port, for example from -1 to a fixed one.
    if (OnBeforeConnectUser)
        OnBeforeConnectUser(known->ApplicationType, aConnectionID, aNetworkID, aIPAddress, port);

    // Looked up again because the handler may have changed the users table.
    TOrvoConnectedUserItem* user = m_Users.FindUserByNetworkID(aNetworkID);
    if (!user)
        return;
    if (TOrvoUserConnectionItem* entry = user->FindConnection(aConnectionID)) {
        entry->LastRec = -1; // already connected: only the duplicate check starts again
        return;
    }
    // The entry is stored with client ID -1 and the chosen port before the engine is asked to
    // connect; "_UCC" later fills in the real values.
    m_Users.AddUserConnection(aNetworkID, aConnectionID, -1, port);
    if (m_Engine) {
        if (port == -1)
            m_Engine->ConnectUserToDefaultPort(aConnectionID, aIPAddress, aNetworkID);
        else
            m_Engine->ConnectUserToPort(aConnectionID, aIPAddress, aNetworkID, port);
    }
    Log(aConnectionID, -1, lkConnect, aNetworkID, "CONNECT", 0, "Connect to user " + aNetworkID + " [" + aIPAddress + "]");

    TConnectionInfo info;
    ConnectionInfo(aConnectionID, info);
    // Multicast gets a group registration and no handshake. This runs after the entry and the
    // engine connection are made, and those stay in place if it throws.
    if (info.ConnectionType == TOrvoConnectionType::ctMultiCast) {
        m_Users.AddMulticastGroup(aNetworkID, aConnectionID, aIPAddress, port); // may throw to the caller
        return;
    }
    // The handshake is sent only on UCI connections and only when there is an address to send to.
    if (info.UseUCI && !aIPAddress.isEmpty()) {
        // Line noise first, so that a peer's stream scanner is at a frame boundary.
        for (int i = 0; i < 5; ++i)
            SendHandshake(aConnectionID, aNetworkID, aIPAddress, port, "\r\n");
        SendHandshake(aConnectionID, aNetworkID, aIPAddress, port, UCIFrame());
    }
}

void TOrvoBaseZentar::DisconnectUser(const QByteArray& aNetworkID, int aConnectionID)
{
    // The address is read before any entries are removed.
    const QByteArray address = GetUserIPAddress(aNetworkID);
    TConnectionInfo info;
    ConnectionInfo(aConnectionID, info);
    // Multicast peers only lose their entries: no "_UCO" and no engine disconnect.
    if (info.ConnectionType == TOrvoConnectionType::ctMultiCast) {
        m_Users.RemoveUserConnections(aNetworkID, aConnectionID);
        return;
    }
    // Sent while the entry still exists, because SendToUser resolves the address through that
    // entry.
    if (info.UseUCI)
        SendToUser(aConnectionID, aNetworkID, UCOFrame());
    if (address.isEmpty())
        return;
    // An entry with port -1 maps to the default remote port only when UCI is off. Example: default
    // 4000, UCI off gives 4000; UCI on keeps -1, so the engine is not told to disconnect.
    int port = -1;
    if (TOrvoConnectedUserItem* user = m_Users.FindUserByNetworkID(aNetworkID))
        if (const TOrvoUserConnectionItem* entry = user->FindConnection(aConnectionID))
            port = entry->Port == -1 && !info.UseUCI ? info.DefaultRemotePort : entry->Port;
    m_Users.RemoveUserConnections(aNetworkID, aConnectionID);
    if (port != -1 && m_Engine)
        m_Engine->DisconnectUserAtPort(aConnectionID, address, port);
    Log(aConnectionID, -1, lkDisconnect, aNetworkID, "DISCONNECT", 0, "Disconnect user " + aNetworkID + " [" + address + "]");
}

// Empty for an unknown network ID.
QByteArray TOrvoBaseZentar::GetUserIPAddress(const QByteArray& aNetworkID)
{
    const TOrvoConnectedUserItem* user = m_Users.FindUserByNetworkID(aNetworkID);
    return user ? user->IPAddress : QByteArray();
}

void TOrvoBaseZentar::LookupNetworkID(int aConnectionID, const QByteArray& aIPAddress, int aPort,
                                      QByteArray& aNetworkID, bool aIPOnly)
{
    // Only the connection a peer was connected on names it: anyone can send a datagram from the
    // address of a peer that is connected over TCP.
    const TOrvoConnectedUserItem* user = m_Users.FindUserOnConnection(aConnectionID, aIPAddress, aPort, false);
    // The exact address-and-port search comes first; the port-free search is tried only when
    // aIPOnly allows it.
    if (!user && aIPOnly)
        user = m_Users.FindUserOnConnection(aConnectionID, aIPAddress, aPort, true);
    aNetworkID = user ? user->NetworkID : QByteArray();
}

// Each failure is reported through EngineError and returns false; a stored port of -1 becomes the
// connection's default remote port.
bool TOrvoBaseZentar::LookupUserAddress(int aConnectionID, const QByteArray& aNetworkID, QByteArray& aIPAddress,
                                        int& aPort)
{
    const QByteArray error = "Lookup user info error: Conn=" + QByteArray::number(aConnectionID) + " NetworkID=" + aNetworkID;
    TOrvoConnectedUserItem* user = m_Users.FindUserByNetworkID(aNetworkID);
    if (!user) {
        EngineError(0, error);
        return false;
    }
    const TOrvoUserConnectionItem* entry = user->FindConnection(aConnectionID);
    if (!entry) {
        EngineError(0, error + " IP=" + user->IPAddress);
        return false;
    }
    aIPAddress = user->IPAddress;
    aPort = entry->Port;
    if (aPort == -1) {
        TConnectionInfo info;
        ConnectionInfo(aConnectionID, info);
        aPort = info.DefaultRemotePort;
    }
    return true;
}

void TOrvoBaseZentar::SendToUser(int aConnectionID, const QByteArray& aNetworkID, const QByteArray& aText)
{
    QByteArray address;
    int port = 0;
    // A failed lookup yields two errors: LookupUserAddress's own and this one.
    if (!LookupUserAddress(aConnectionID, aNetworkID, address, port)) {
        EngineError(0, "Gebruiker informatie niet gevonden voor " + aNetworkID + " ConnID=" + QByteArray::number(aConnectionID));
        return;
    }
    if (m_Engine)
        m_Engine->SendTo(aConnectionID, aNetworkID, address, port, aText);
}

void TOrvoBaseZentar::LeaveMulticast(const QByteArray& aNetworkID, int aConnectionID, const QByteArray& aGroup)
{
    // Connection -1 means the multicast connection the engine reports. If none is found, or there
    // is no engine, nothing changes and nothing is logged.
    int connectionID = aConnectionID;
    if (connectionID == -1 && m_Engine) {
        try {
            TConnectionInfo info;
            m_Engine->GetConnectionInfoByType(TOrvoConnectionType::ctMultiCast, info);
            connectionID = info.Found ? info.ConnectionID : -1;
        } catch (...) {
            EngineError(0, CurrentErrorText());
        }
    }
    if (connectionID == -1)
        return;
    if (m_Engine)
        m_Engine->LeaveMulticastGroup(connectionID, aGroup);
    m_Users.RemoveMulticastGroup(aNetworkID, connectionID, aGroup);
    Log(connectionID, -1, lkInformation, aNetworkID, aGroup, 0, "LEAVE MULTICAST [" + aGroup + "]");
}

void TOrvoBaseZentar::LeaveAllMulticastGroups(const QByteArray& aNetworkID)
{
    // The groups are copied first because each LeaveMulticast removes its group from the table;
    // they are walked last to first.
    const QList<TOrvoUserMulticast> groups = m_Users.MulticastGroupsOf(aNetworkID);
    for (qsizetype i = groups.size() - 1; i >= 0; --i)
        LeaveMulticast(aNetworkID, groups[i].ConnectionID, groups[i].Group);
}

// --- routes --------------------------------------------------------------------------------

void TOrvoBaseZentar::AddRoute(const QByteArray& aTrigger, int aApplicationType, int aConnectionID, bool aScramble)
{
    m_Routes.AddRoute(aTrigger, aApplicationType, aConnectionID, aScramble);
}

void TOrvoBaseZentar::AddStandardRoutes()
{
    m_Routes.AddStandardRoutes();
}

void TOrvoBaseZentar::LookupRoute(const QByteArray& aNetworkID, const QByteArray& aTrigger,
                                  TOrvoRouteInformation& aRoute)
{
    // The route is reset first, so each early return keeps the default for every field not yet
    // filled; Valid is set only at the two successful ends.
    aRoute = TOrvoRouteInformation();
    TOrvoConnectedUserItem* user = m_Users.FindUserByNetworkID(aNetworkID);
    if (!user) {
        EngineError(0, "Message route not found " + aTrigger + " " + aNetworkID);
        return;
    }
    aRoute.NetworkID = aNetworkID;
    aRoute.Trigger = aTrigger;
    aRoute.IPAddress = user->IPAddress;
    aRoute.UserNumber = user->Number;
    aRoute.User = user;

    // No route for this trigger and the user's application type leaves only the user fields set.
    const TOrvoMessageRouteItem* route = m_Routes.FindRoute(aTrigger, user->ApplicationType);
    if (!route)
        return;
    aRoute.ConnectionID = route->ConnectionID;
    aRoute.Scramble = route->Scramble;
    TConnectionInfo info;
    if (!ConnectionInfo(route->ConnectionID, info))
        return;
    aRoute.ConnectionType = info.ConnectionType;
    aRoute.ResendInterval = info.ResendInterval;
    aRoute.UseSerialNumbers = info.UseSerialNumbers;

    // For multicast, the destination is the user's group address rather than the user's address. A
    // group port of -1 uses the default remote port.
    if (info.ConnectionType == TOrvoConnectionType::ctMultiCast) {
        const TOrvoUserMulticast* group = m_Users.FindMulticast(aNetworkID, route->ConnectionID);
        if (!group)
            return;
        aRoute.IPAddress = group->Group;
        aRoute.Port = group->Port == -1 ? info.DefaultRemotePort : group->Port;
        aRoute.Valid = true;
        return;
    }
    const TOrvoUserConnectionItem* entry = user->FindConnection(route->ConnectionID);
    if (!entry)
        return;
    // Example: an entry port of -1 with default 4000 routes to port 4000.
    aRoute.Port = entry->Port == -1 ? info.DefaultRemotePort : entry->Port;
    aRoute.Valid = true;
}
