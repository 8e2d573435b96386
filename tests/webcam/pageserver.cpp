/*
 * Serves canned HTTP answers on the loopback interface, so tests can point a browser at pages that
 * load, fail or hang. With no port given, listen lets the system choose a free one, which Url
 * reads back through serverPort. Each accepted socket sends readyRead to Answer. Answer reads only
 * the request line, records the path and emits Requested, and then does one of three things:
 * aborts the connection, stays silent, or writes a whole response and disconnects.
 */
#include "pageserver.h"

#include <QRegularExpression>
#include <QTcpSocket>

TPageServer::TPageServer()
{
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
        }
    });
}

QUrl TPageServer::Url(const QString& aPath) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(aPath));
}

void TPageServer::Answer(QTcpSocket* aSocket)
{
    // readyRead can fire again as more of the request arrives. The property makes each socket
    // answer at most once. A first line that is still incomplete waits for more data.
    if (!aSocket->canReadLine() || aSocket->property("answered").toBool())
        return;
    aSocket->setProperty("answered", true);
    const QList<QByteArray> requestLine = aSocket->readLine().split(' ');
    // A request line without a space yields an empty path, which falls through to the 404 answer.
    const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine[1]) : QString();
    mRequestedPaths << path;
    emit Requested(path);

    if (path == u"/broken") {
        aSocket->abort();
        return;
    }
    if (path == u"/stall")
        return;

    QByteArray status = "404 Not Found";
    QByteArray body = "<html><body>not here</body></html>";
    // Only digits may follow /clock. For example, "/clock3" gives a page titled "Camera 3", while
    // "/clock" and "/clock3x" get 404.
    const QRegularExpressionMatch clock = QRegularExpression(QStringLiteral("^/clock(\\d+)$")).match(path);
    if (clock.hasMatch()) {
        status = "200 OK";
        body = "<html><head><title>Camera " + clock.captured(1).toLatin1()
               + "</title></head><body style=\"background:#246\"><p style=\"color:white\">Camera "
               + clock.captured(1).toLatin1() + "</p></body></html>";
    }
    aSocket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\nContent-Length: "
                   + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    aSocket->disconnectFromHost();
}
