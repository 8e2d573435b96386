// What the parts of the communication module share about the line: the two peers of the current
// login (the login sequence writes them) and the clock the buyer follows (the clock message mapper
// writes it). The line watch and the mapper read them to address their messages and to decide
// whether a sender may be heard.
#pragma once

#include <QByteArray>

struct TLinkState
{
    QByteArray ServerID;
    QByteArray ServerIP;
    int ServerPort = 0;
    // The server address the reconnect logs in to again; it outlives the login that set it.
    QByteArray LastServerIP;
    QByteArray GatewayID;
    QByteArray GatewayIP;
    int GatewayPort = 0;
    int CurrentClock = 0;
    // Sent with the login and every clock change; set by the first login and kept from then on.
    bool InternetMode = false;

    // The peer's connection has ended: it is no longer one of the login's peers.
    void ForgetServer()
    {
        ServerID.clear();
        ServerIP.clear();
        ServerPort = 0;
    }
    void ForgetGateway()
    {
        GatewayID.clear();
        GatewayIP.clear();
        GatewayPort = 0;
    }

    bool IsServer(const QByteArray& aSenderID) const { return !aSenderID.isEmpty() && aSenderID == ServerID; }
    bool IsGateway(const QByteArray& aSenderID) const { return !aSenderID.isEmpty() && aSenderID == GatewayID; }
    // The clock and data messages count only from the two peers of the current login; a dropped
    // one is logged with aTrigger, the message's short name.
    bool FromLoginPeer(const QByteArray& aSenderID, const char* aTrigger) const;
};
