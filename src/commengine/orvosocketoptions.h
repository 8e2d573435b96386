// The few socket settings Qt does not offer: keep-alive timing, the TCP user time-out and the
// IPv4 multicast calls bound to one local address.
#pragma once

#include <QHostAddress>
#include <QString>

namespace OrvoSocketOptions {

// A silent peer is probed after KeepIdle seconds, every KeepInterval seconds, KeepCount times:
// a dead line is noticed after 10 + 3 * 5 = 25 s. The user time-out gives up on unacknowledged
// data after the same 25 s, which keep-alive alone would not (it waits while data is in flight).
inline constexpr int KeepIdle = 10;
inline constexpr int KeepInterval = 5;
inline constexpr int KeepCount = 3;
inline constexpr int UserTimeoutMs = 25000;

// TCP_NODELAY, keep-alive and the user time-out. Returns an empty string or what failed.
QString TuneTcp(qintptr aSocket);

// Multicast datagrams go out through aInterface (any when null) and loop back to other programs
// on this machine; the socket hears only the groups it joined itself, not every group some other
// socket on the machine joined on the same port.
QString PrepareMulticast(qintptr aSocket, const QHostAddress& aInterface);

QString JoinGroup(qintptr aSocket, const QHostAddress& aGroup, const QHostAddress& aInterface);
QString LeaveGroup(qintptr aSocket, const QHostAddress& aGroup, const QHostAddress& aInterface);

// True for 224.0.0.0 to 239.255.255.255.
bool IsMulticastGroup(const QHostAddress& aAddress);

} // namespace OrvoSocketOptions
