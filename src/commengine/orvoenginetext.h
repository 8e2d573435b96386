// How the engine names addresses, endpoints and system errors in its reports and texts.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <cstring>

namespace OrvoEngineText {

// Accepted peers and datagram senders are named by their IPv4 text, the form the component
// stores and looks peers up by.
inline QByteArray AddressText(const QHostAddress& aAddress)
{
    bool ok = false;
    const quint32 v4 = aAddress.toIPv4Address(&ok);
    return (ok ? QHostAddress(v4) : aAddress).toString().toLatin1();
}

inline QString Endpoint(const QByteArray& aAddress, int aPort)
{
    return QStringLiteral("%1:%2").arg(QString::fromLatin1(aAddress)).arg(aPort);
}

inline QString ErrnoText(int aError)
{
    return QString::fromLocal8Bit(std::strerror(aError));
}

} // namespace OrvoEngineText
