/*
 * Keeps the table of known peers, each owned through a unique_ptr so user pointers survive growth
 * of the list, together with each peer's per-connection entries and a separate flat list of
 * multicast memberships. Users are found by network ID for changes, and by address for incoming
 * traffic, searching from the newest user. RegisterUser hands out user numbers and reuses the one
 * RemoveUser last freed. AddOrUpdateUser builds on RegisterUser and AddUserConnection to replace a
 * user's entry for a connection, firing OnUserUpdate first. Memberships are not tied to users, so
 * removing or clearing users leaves them in m_Multicasts.
 */
#include "orvoconnectedusers.h"

#include <algorithm>

namespace {

// Multicast groups are 224.0.0.0 to 239.255.255.255; the first octet decides.
bool IsMulticastGroup(const QByteArray& aGroup)
{
    const qsizetype dot = aGroup.indexOf('.');
    bool ok = false;
    const int first = (dot < 0 ? aGroup : aGroup.left(dot)).toInt(&ok);
    return ok && first >= 224 && first <= 239;
}

} // namespace

TOrvoUserConnectionItem* TOrvoConnectedUserItem::FindConnection(int aConnectionID)
{
    // Returns the first entry with that ConnID; the pointer is into the vector, so a push_back or
    // erase on Connections invalidates it.
    for (TOrvoUserConnectionItem& entry : Connections)
        if (entry.ConnID == aConnectionID)
            return &entry;
    return nullptr;
}

const TOrvoUserConnectionItem* TOrvoConnectedUserItem::FindConnection(int aConnectionID) const
{
    // The non-const search changes nothing, so casting away const here only shares the loop, and
    // the result goes back out as const.
    return const_cast<TOrvoConnectedUserItem*>(this)->FindConnection(aConnectionID);
}

void TOrvoConnectedUsersCollection::Log(const QByteArray& aText) const
{
    // With no OnLog set, the text callers built is simply dropped.
    if (OnLog)
        OnLog(aText);
}

TOrvoConnectedUserItem* TOrvoConnectedUsersCollection::FindUserByNetworkID(const QByteArray& aNetworkID)
{
    // Network IDs are unique in the table because RegisterUser, the only place users are added,
    // returns the existing index for a known ID, so the first match is the only one.
    for (auto& user : m_Users)
        if (user->NetworkID == aNetworkID)
            return user.get();
    return nullptr;
}

TOrvoConnectedUserItem* TOrvoConnectedUsersCollection::FindUserByIP(const QByteArray& aIPAddress)
{
    // Several users may share an address; this forward search returns the earliest registered one,
    // unlike the reverse searches below.
    for (auto& user : m_Users)
        if (user->IPAddress == aIPAddress)
            return user.get();
    return nullptr;
}

TOrvoConnectedUserItem* TOrvoConnectedUsersCollection::FindUserByAddress(const QByteArray& aIPAddress, int aPort,
                                                                         bool aAnyPort)
{
    // Walking backwards makes the most recently registered user win when several share the
    // address.
    for (auto it = m_Users.rbegin(); it != m_Users.rend(); ++it) {
        TOrvoConnectedUserItem& user = **it;
        if (user.IPAddress != aIPAddress)
            continue;
        for (const TOrvoUserConnectionItem& entry : user.Connections)
            if (entry.Port == aPort || (aAnyPort && entry.Port == -1))
                return &user;
    }
    return nullptr;
}

TOrvoConnectedUserItem* TOrvoConnectedUsersCollection::FindUserOnConnection(int aConnectionID,
                                                                            const QByteArray& aIPAddress, int aPort,
                                                                            bool aAnyPortOnConnection)
{
    for (auto it = m_Users.rbegin(); it != m_Users.rend(); ++it) {
        TOrvoConnectedUserItem& user = **it;
        if (user.IPAddress != aIPAddress)
            continue;
        for (const TOrvoUserConnectionItem& entry : user.Connections)
            if (entry.ConnID == aConnectionID && (aAnyPortOnConnection || entry.Port == aPort))
                return &user;
    }
    return nullptr;
}

int TOrvoConnectedUsersCollection::RegisterUser(const QByteArray& aNetworkID, const QByteArray& aIPAddress,
                                                int aApplicationType)
{
    // A known network ID returns its index at once, leaving that user's address and application
    // type as they were.
    for (size_t i = 0; i < m_Users.size(); ++i)
        if (m_Users[i]->NetworkID == aNetworkID)
            return static_cast<int>(i);

    auto user = std::make_unique<TOrvoConnectedUserItem>();
    user->NetworkID = aNetworkID;
    user->IPAddress = aIPAddress;
    user->ApplicationType = aApplicationType;
    // A freed number is handed out again; the counter keeps the highest number given, so that a
    // later new user never gets a number that is still in use.
    if (m_FreedNumber >= 0) {
        user->Number = m_FreedNumber;
        m_FreedNumber = -1;
    } else {
        // Worked case: users numbered 1, 2, 3 leave m_LastNumber at 3; removing 2 sets
        // m_FreedNumber to 2, the next new user gets 2 with m_LastNumber still 3, and the one
        // after gets 4. The first user ever gets 1, as m_LastNumber starts at 0.
        user->Number = m_LastNumber + 1;
    }
    m_LastNumber = std::max(m_LastNumber, user->Number);
    m_Users.push_back(std::move(user));
    // The index stays right only until RemoveUser erases a user before it.
    return static_cast<int>(m_Users.size() - 1);
}

void TOrvoConnectedUsersCollection::UpdateUser(const QByteArray& aNetworkID, const QByteArray& aIPAddress,
                                               int aApplicationType)
{
    // Logged before the lookup so calls for unknown network IDs are still traced, after which the
    // method returns silently.
    Log("UpdateUser: " + aNetworkID + "/" + aIPAddress + "/" + QByteArray::number(aApplicationType));
    TOrvoConnectedUserItem* user = FindUserByNetworkID(aNetworkID);
    if (!user)
        return;
    Log("UpdateUser: " + aNetworkID + " gevonden");
    user->ApplicationType = aApplicationType;
    Log("UpdateUser: Geupdate = " + user->NetworkID + " " + QByteArray::number(aApplicationType) + " oude ip=" + user->IPAddress);
}

void TOrvoConnectedUsersCollection::RemoveUser(const QByteArray& aNetworkID)
{
    auto it = std::find_if(m_Users.begin(), m_Users.end(),
                           [&](const auto& user) { return user->NetworkID == aNetworkID; });
    if (it == m_Users.end())
        return;
    // Only one freed number is held: two removals before the next RegisterUser keep just the
    // second one.
    m_FreedNumber = (*it)->Number;
    // Erasing destroys the user, so pointers the Find methods returned for it dangle from here on.
    m_Users.erase(it);
}

void TOrvoConnectedUsersCollection::Clear()
{
    // Only users go: m_LastNumber and m_FreedNumber keep their values, so numbering continues past
    // the previous highest, and multicast records stay.
    m_Users.clear();
}

void TOrvoConnectedUsersCollection::AddUserConnection(const QByteArray& aNetworkID, int aConnectionID, int aClientID,
                                                      int aPort)
{
    // Unknown network IDs are ignored. No check for an existing entry on aConnectionID is made, so
    // two calls leave two entries, and FindConnection returns the first.
    TOrvoConnectedUserItem* user = FindUserByNetworkID(aNetworkID);
    if (!user)
        return;
    // GlobSerial, LastRec and RemoteID keep their defaults (0, -1, 0), so serial tracking starts
    // over for this entry.
    TOrvoUserConnectionItem entry;
    entry.ClientID = aClientID;
    entry.ConnID = aConnectionID;
    entry.Port = aPort;
    user->Connections.push_back(entry);
}

void TOrvoConnectedUsersCollection::RemoveUserConnections(const QByteArray& aNetworkID, int aConnectionID)
{
    if (TOrvoConnectedUserItem* user = FindUserByNetworkID(aNetworkID))
        std::erase_if(user->Connections, [&](const auto& entry) { return entry.ConnID == aConnectionID; });
}

void TOrvoConnectedUsersCollection::AddOrUpdateUser(const QByteArray& aNetworkID, const QByteArray& aIPAddress,
                                                    int aApplicationType, int aConnectionID, int& aClientID,
                                                    int aPort)
{
    // RegisterUser ensures the user exists, so the lookup below finds it; a user already known
    // keeps its old address and type.
    RegisterUser(aNetworkID, aIPAddress, aApplicationType);
    TOrvoConnectedUserItem* user = FindUserByNetworkID(aNetworkID);
    if (const TOrvoUserConnectionItem* old = user->FindConnection(aConnectionID)) {
        // The port is copied before the callback so that nothing read after it goes through the
        // entry pointer.
        const int oldPort = old->Port;
        if (OnUserUpdate)
            OnUserUpdate(aConnectionID, aNetworkID, aIPAddress, oldPort);
        // The handler only sends; look the user up again all the same.
        user = FindUserByNetworkID(aNetworkID);
        if (!user)
            return;
        // The old entry, with its serial numbers and RemoteID, is dropped; the entry added below
        // starts fresh with aPort.
        std::erase_if(user->Connections, [&](const auto& entry) { return entry.ConnID == aConnectionID; });
    }
    // aClientID is in/out: a -1 passed in is replaced by the user's number, which the caller then
    // sees.
    if (aClientID == -1)
        aClientID = user->Number;
    AddUserConnection(aNetworkID, aConnectionID, aClientID, aPort);
}

void TOrvoConnectedUsersCollection::AddMulticastGroup(const QByteArray& aNetworkID, int aConnectionID,
                                                      const QByteArray& aGroup, int aPort)
{
    // Non-multicast addresses are dropped without an error.
    if (!IsMulticastGroup(aGroup))
        return;
    // The clash test ignores the network ID: a group is held once per connection, and the message
    // names the user already holding it.
    for (const TOrvoUserMulticast& m : m_Multicasts)
        if (m.Group == aGroup && m.ConnectionID == aConnectionID)
            throw EOrvoMulticastAssigned(("[" + aNetworkID + "] Adding multicast group " + aGroup
                                          + " - already assigned for user " + m.NetworkID)
                                             .toStdString());
    m_Multicasts.push_back({aConnectionID, aNetworkID, aGroup, aPort});
}

void TOrvoConnectedUsersCollection::RemoveMulticastGroup(const QByteArray& aNetworkID, int aConnectionID,
                                                         const QByteArray& aGroup)
{
    std::erase_if(m_Multicasts, [&](const TOrvoUserMulticast& m) {
        // All three must match, so another user's membership of the same group on the same
        // connection is never touched.
        return m.NetworkID == aNetworkID && m.ConnectionID == aConnectionID && m.Group == aGroup;
    });
}

const TOrvoUserMulticast* TOrvoConnectedUsersCollection::FindMulticast(const QByteArray& aNetworkID,
                                                                       int aConnectionID) const
{
    // Returns the first membership recorded for that user on that connection, in insertion order.
    for (const TOrvoUserMulticast& m : m_Multicasts)
        if (m.NetworkID == aNetworkID && m.ConnectionID == aConnectionID)
            return &m;
    return nullptr;
}

QList<TOrvoUserMulticast> TOrvoConnectedUsersCollection::MulticastGroupsOf(const QByteArray& aNetworkID) const
{
    QList<TOrvoUserMulticast> groups;
    for (const TOrvoUserMulticast& m : m_Multicasts)
        if (m.NetworkID == aNetworkID)
            groups.append(m);
    return groups;
}

QByteArray TOrvoConnectedUsersCollection::UsersText() const
{
    QByteArray text;
    // One header line per user, an indented line per connection entry and a blank line after each
    // user, all with CRLF endings.
    for (const auto& user : m_Users) {
        text += "TOrvoConnectedUserItem : " + user->NetworkID + " " + user->IPAddress + " ("
            + QByteArray::number(user->ApplicationType) + "):\r\n";
        for (const TOrvoUserConnectionItem& e : user->Connections)
            text += "  ConnID=" + QByteArray::number(e.ConnID) + " ClientID=" + QByteArray::number(e.ClientID) + " RemoteID="
                + QByteArray::number(e.RemoteID) + " Port=" + QByteArray::number(e.Port) + " GlobSerial=" + QByteArray::number(e.GlobSerial)
                + " LastRec=" + QByteArray::number(e.LastRec) + "\r\n";
        text += "\r\n";
    }
    // Memberships are listed after all users, one per line as network ID, group:port and
    // connection ID.
    text += "==========[multicast]==========\r\n";
    for (const TOrvoUserMulticast& m : m_Multicasts)
        text += m.NetworkID + " - " + m.Group + ":" + QByteArray::number(m.Port) + " (" + QByteArray::number(m.ConnectionID) + ")\r\n";
    return text;
}
