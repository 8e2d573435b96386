// The connected users table: every known peer with its address, application type and user
// number, one entry per engine connection to it (with the serial numbers of certified delivery),
// and the multicast groups the peers use. Pure bookkeeping: it talks to no engine.
#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

// The peer as seen on one engine connection.
struct TOrvoUserConnectionItem
{
    int ClientID = -1;   // the engine's client connection ID, -1 until known
    int ConnID = -1;
    int Port = -1;       // -1: the connection's default remote port
    int GlobSerial = 0;  // last serial number sent to the peer on this connection
    int LastRec = -1;    // last serial number accepted from the peer; -1 = none
    int RemoteID = 0;    // the client connection ID the peer reported in its "_UCC"
};

class TOrvoConnectedUserItem
{
public:
    int ApplicationType = -1; // -1 for peers known only from their address
    QByteArray NetworkID;
    QByteArray IPAddress;
    std::vector<TOrvoUserConnectionItem> Connections;
    int Number = 0;

    // Pointers into Connections are valid until the next change of this user's entries.
    TOrvoUserConnectionItem* FindConnection(int aConnectionID);
    const TOrvoUserConnectionItem* FindConnection(int aConnectionID) const;
};

struct TOrvoUserMulticast
{
    int ConnectionID = -1;
    QByteArray NetworkID;
    QByteArray Group;
    int Port = -1;
};

// A second membership of one group on one connection.
class EOrvoMulticastAssigned : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TOrvoConnectedUsersCollection
{
public:
    // A user's entry for a connection is about to be replaced; aOldPort is the entry's port.
    using TUserUpdateEvent = std::function<void(int aConnectionID, const QByteArray& aNetworkID,
                                                const QByteArray& aIPAddress, int aOldPort)>;
    using TLogEvent = std::function<void(const QByteArray& aText)>;

    TUserUpdateEvent OnUserUpdate;
    TLogEvent OnLog;

    int Count() const { return static_cast<int>(m_Users.size()); }
    TOrvoConnectedUserItem& At(int aIndex) { return *m_Users.at(static_cast<size_t>(aIndex)); }
    int LastNumber() const { return m_LastNumber; }
    int FreedNumber() const { return m_FreedNumber; }

    // User pointers stay valid until that user is removed.
    TOrvoConnectedUserItem* FindUserByNetworkID(const QByteArray& aNetworkID);
    TOrvoConnectedUserItem* FindUserByIP(const QByteArray& aIPAddress);
    // Searching from the last user: one with that address and an entry on aPort (or, with
    // aAnyPort, an entry on the default port -1).
    TOrvoConnectedUserItem* FindUserByAddress(const QByteArray& aIPAddress, int aPort, bool aAnyPort);
    // Searching from the last user: one with that address and an entry on the connection
    // aConnectionID with aPort (with aAnyPortOnConnection, any entry on that connection). A peer
    // counts only on the connection it was connected on: a datagram from its address is not it.
    TOrvoConnectedUserItem* FindUserOnConnection(int aConnectionID, const QByteArray& aIPAddress, int aPort,
                                                 bool aAnyPortOnConnection);

    // Index of the user; an existing user is returned unchanged.
    int RegisterUser(const QByteArray& aNetworkID, const QByteArray& aIPAddress, int aApplicationType);
    // An existing user takes the new application type and keeps its address.
    void UpdateUser(const QByteArray& aNetworkID, const QByteArray& aIPAddress, int aApplicationType);
    void RemoveUser(const QByteArray& aNetworkID);
    void Clear();

    void AddUserConnection(const QByteArray& aNetworkID, int aConnectionID, int aClientID, int aPort);
    void RemoveUserConnections(const QByteArray& aNetworkID, int aConnectionID);
    // Registers the user if needed and gives it a fresh entry for the connection; an aClientID of
    // -1 becomes the user's number.
    void AddOrUpdateUser(const QByteArray& aNetworkID, const QByteArray& aIPAddress, int aApplicationType,
                         int aConnectionID, int& aClientID, int aPort);

    // Records multicast groups (224.x to 239.x) only; throws EOrvoMulticastAssigned when the group
    // is already recorded on that connection.
    void AddMulticastGroup(const QByteArray& aNetworkID, int aConnectionID, const QByteArray& aGroup, int aPort);
    void RemoveMulticastGroup(const QByteArray& aNetworkID, int aConnectionID, const QByteArray& aGroup);
    const TOrvoUserMulticast* FindMulticast(const QByteArray& aNetworkID, int aConnectionID) const;
    QList<TOrvoUserMulticast> MulticastGroupsOf(const QByteArray& aNetworkID) const;
    const std::vector<TOrvoUserMulticast>& Multicasts() const { return m_Multicasts; }
    void ClearMulticasts() { m_Multicasts.clear(); }

    QByteArray UsersText() const;

private:
    void Log(const QByteArray& aText) const;

    std::vector<std::unique_ptr<TOrvoConnectedUserItem>> m_Users;
    std::vector<TOrvoUserMulticast> m_Multicasts;
    int m_LastNumber = 0;
    int m_FreedNumber = -1;
};
