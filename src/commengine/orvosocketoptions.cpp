/*
 * Wraps setsockopt for options Qt lacks and turns each failure into text naming the option and the
 * strerror message; an empty string means success. Callers pass the native descriptor, and nothing
 * here keeps state.
 */
#include "orvosocketoptions.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace OrvoSocketOptions {
namespace {

QString SetInt(qintptr aSocket, int aLevel, int aName, int aValue, const char* aWhat)
{
    if (::setsockopt(static_cast<int>(aSocket), aLevel, aName, &aValue, sizeof aValue) == 0)
        return {};
    // Example: a refused TCP_KEEPCNT gives "TCP_KEEPCNT: " followed by the system message.
    return QStringLiteral("%1: %2").arg(QLatin1String(aWhat), QString::fromLocal8Bit(std::strerror(errno)));
}

in_addr ToInAddr(const QHostAddress& aAddress)
{
    in_addr a{};
    // A null address becomes INADDR_ANY, which lets the system pick the interface.
    a.s_addr = aAddress.isNull() ? htonl(INADDR_ANY) : htonl(aAddress.toIPv4Address());
    return a;
}

QString Membership(qintptr aSocket, int aName, const QHostAddress& aGroup, const QHostAddress& aInterface,
    const char* aWhat)
{
    ip_mreq request{};
    request.imr_multiaddr = ToInAddr(aGroup);
    request.imr_interface = ToInAddr(aInterface);
    if (::setsockopt(static_cast<int>(aSocket), IPPROTO_IP, aName, &request, sizeof request) == 0)
        return {};
    return QStringLiteral("%1 %2: %3")
        .arg(QLatin1String(aWhat), aGroup.toString(), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

QString TuneTcp(qintptr aSocket)
{
    QString failed;
    // The initializer list builds every string before the loop runs, so all six options are tried
    // even after one fails, and the failures are joined with "; ".
    for (const QString& e : {SetInt(aSocket, IPPROTO_TCP, TCP_NODELAY, 1, "TCP_NODELAY"),
             SetInt(aSocket, SOL_SOCKET, SO_KEEPALIVE, 1, "SO_KEEPALIVE"),
             SetInt(aSocket, IPPROTO_TCP, TCP_KEEPIDLE, KeepIdle, "TCP_KEEPIDLE"),
             SetInt(aSocket, IPPROTO_TCP, TCP_KEEPINTVL, KeepInterval, "TCP_KEEPINTVL"),
             SetInt(aSocket, IPPROTO_TCP, TCP_KEEPCNT, KeepCount, "TCP_KEEPCNT"),
             SetInt(aSocket, IPPROTO_TCP, TCP_USER_TIMEOUT, UserTimeoutMs, "TCP_USER_TIMEOUT")}) {
        if (!e.isEmpty())
            failed += (failed.isEmpty() ? QString() : QStringLiteral("; ")) + e;
    }
    return failed;
}

QString PrepareMulticast(qintptr aSocket, const QHostAddress& aInterface)
{
    QString failed = SetInt(aSocket, IPPROTO_IP, IP_MULTICAST_LOOP, 1, "IP_MULTICAST_LOOP");
    // Unlike TuneTcp, each later step runs only if the earlier ones succeeded, so the text names
    // the first failure.
    if (failed.isEmpty())
        failed = SetInt(aSocket, IPPROTO_IP, IP_MULTICAST_ALL, 0, "IP_MULTICAST_ALL");
    if (failed.isEmpty() && !aInterface.isNull()) {
        const in_addr iface = ToInAddr(aInterface);
        if (::setsockopt(static_cast<int>(aSocket), IPPROTO_IP, IP_MULTICAST_IF, &iface, sizeof iface) != 0)
            failed = QStringLiteral("IP_MULTICAST_IF %1: %2")
                         .arg(aInterface.toString(), QString::fromLocal8Bit(std::strerror(errno)));
    }
    return failed;
}

QString JoinGroup(qintptr aSocket, const QHostAddress& aGroup, const QHostAddress& aInterface)
{
    return Membership(aSocket, IP_ADD_MEMBERSHIP, aGroup, aInterface, "join");
}

QString LeaveGroup(qintptr aSocket, const QHostAddress& aGroup, const QHostAddress& aInterface)
{
    return Membership(aSocket, IP_DROP_MEMBERSHIP, aGroup, aInterface, "leave");
}

bool IsMulticastGroup(const QHostAddress& aAddress)
{
    bool ok = false;
    const quint32 v4 = aAddress.toIPv4Address(&ok);
    return ok && (v4 >> 28) == 0xE;
}

} // namespace OrvoSocketOptions
