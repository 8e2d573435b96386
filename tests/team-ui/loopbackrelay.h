// A TCP relay on 127.0.0.1 to a server on 127.0.0.1, that a test can cut (as if the server had
// stopped: every line dropped, nobody answering) and open again on the same port.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class TLoopbackRelay
{
public:
    explicit TLoopbackRelay(quint16 aTargetPort) : mTargetPort(aTargetPort)
    {
        QObject::connect(&mServer, &QTcpServer::newConnection, &mServer, [this] { Accept(); });
    }
    ~TLoopbackRelay() { Cut(); }

    // The first time on a free port, afterwards on the same one.
    bool Listen() { return mServer.listen(QHostAddress::LocalHost, mPort) && (mPort = mServer.serverPort()) != 0; }
    quint16 Port() const { return mPort; }

    void Cut()
    {
        mServer.close();
        for (const QPointer<QTcpSocket>& socket : std::as_const(mSockets)) {
            if (socket)
                socket->abort();
        }
        qDeleteAll(mSockets);
        mSockets.clear();
    }

private:
    void Accept()
    {
        while (QTcpSocket* client = mServer.nextPendingConnection()) {
            auto* server = new QTcpSocket;
            mSockets.append(client);
            mSockets.append(server);
            QObject::connect(client, &QTcpSocket::readyRead, server, [client, server] { server->write(client->readAll()); });
            QObject::connect(server, &QTcpSocket::readyRead, client, [client, server] { client->write(server->readAll()); });
            QObject::connect(client, &QTcpSocket::disconnected, server, &QTcpSocket::disconnectFromHost);
            QObject::connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
            server->connectToHost(QHostAddress::LocalHost, mTargetPort);
        }
    }

    quint16 mTargetPort;
    quint16 mPort = 0;
    QTcpServer mServer;
    QList<QPointer<QTcpSocket>> mSockets;
};
