// A server and a gateway as scripted peers on a pair of loopback addresses, answering the
// module's logins the way the real peers do: the server accepts and names the gateway, the
// gateway accepts.
#pragma once

#include "scriptedpeer.h"

#include <QByteArray>

namespace commtest {

struct TLoopbackPeers
{
    // aPair picks the addresses 127.0.91.(10 × aPair + 1) and + 2, so that each test listens
    // on its own pair.
    explicit TLoopbackPeers(int aPair, int aServerResult = 0)
        : ServerIP("127.0.91." + QByteArray::number(10 * aPair + 1)),
          GatewayIP("127.0.91." + QByteArray::number(10 * aPair + 2))
    {
        Server.ReplyTo("li", {{"lr", {"", QByteArray::number(aServerResult)}},
                              {"gwi", {"GW07", "0", GatewayIP, "8003", "8001", GatewayIP, "8003", "8001"}}});
        if (aServerResult != 0)
            Server.ReplyTo("li", {{"lr", {"", QByteArray::number(aServerResult)}}});
        Gateway.ReplyTo("li", {{"lr", {"", "0"}}});
    }
    bool Listen() { return Server.Listen(ServerIP) && Gateway.Listen(GatewayIP); }

    QByteArray ServerIP;
    QByteArray GatewayIP;
    TScriptedPeer Server{"4467YR62"};
    TScriptedPeer Gateway{"GW07"};
};

} // namespace commtest
