// The newsletter and the hall pages over HTTP on loopback, so the demo needs no outside network.
#pragma once

#include "simapp.h"
#include "simpages.h"

#include <QHttpServer>

class TSimHttp
{
public:
    explicit TSimHttp(TSimApp& aApp);
    // False with a reason when the address cannot be bound.
    bool Listen(const QByteArray& aAddress, int aPort, QString& aError);
    QByteArray BaseUrl() const { return m_BaseUrl; }

private:
    QList<TSimHallView> Views(const QByteArray& aHallID) const;

    TSimApp& m_App;
    QHttpServer m_Server;
    QByteArray m_BaseUrl;
};
