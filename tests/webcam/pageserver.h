// A tiny HTTP server on 127.0.0.1 that stands in for the camera of an auction hall.
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

// "/clockN" answers a small HTML page titled "Camera N"; "/broken" closes the connection without
// an answer; "/stall" never answers; anything else gets 404.
class TPageServer : public QTcpServer
{
    Q_OBJECT

public:
    TPageServer();

    QUrl Url(const QString& aPath) const;
    const QStringList& RequestedPaths() const { return mRequestedPaths; }

signals:
    void Requested(const QString& aPath);

private:
    void Answer(QTcpSocket* aSocket);

    QStringList mRequestedPaths;
};
