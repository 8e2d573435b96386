/*
 * Serves the scenario's newsletter and a live page per hall over HTTP. The constructor registers
 * the routes, and Listen binds the server and stores the base URL that the newsletter's hall links
 * are built from. Each hall request builds one view per clock in that hall from the gateway's
 * clocks at the scenario's current time.
 */
#include "simhttp.h"

#include "simpages.h"

#include <QHostAddress>

TSimHttp::TSimHttp(TSimApp& aApp) : m_App(aApp)
{
    const QByteArray html = "text/html; charset=utf-8";
    // Both "/" and "/newsletter" serve the same page. m_BaseUrl is read when the request arrives,
    // so the links use whatever Listen stored.
    m_Server.route("/", [this, html] {
        return QHttpServerResponse(html, SimNewsletterPage(m_App.Scenario(), m_BaseUrl + "webcam/"));
    });
    m_Server.route("/newsletter", [this, html] {
        return QHttpServerResponse(html, SimNewsletterPage(m_App.Scenario(), m_BaseUrl + "webcam/"));
    });
    m_Server.route("/webcam/<arg>", [this, html](const QString& aHall) {
        const QByteArray id = aHall.toLatin1();
        const QByteArray page = SimWebcamPage(m_App.Scenario(), id, Views(id));
        // An empty page means the scenario has no hall with that ID, and the request gets a 404.
        return page.isEmpty() ? QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound)
                              : QHttpServerResponse(html, page);
    });
}

bool TSimHttp::Listen(const QByteArray& aAddress, int aPort, QString& aError)
{
    const QHostAddress address(QString::fromLatin1(aAddress));
    const int port = m_Server.listen(address, static_cast<quint16>(aPort));
    if (port == 0) {
        aError = QStringLiteral("http: cannot listen on %1:%2").arg(QString::fromLatin1(aAddress)).arg(aPort);
        return false;
    }
    // The port that listen returned goes into the URL, not aPort.
    m_BaseUrl = "http://" + aAddress + ":" + QByteArray::number(port) + "/";
    return true;
}

QList<TSimHallView> TSimHttp::Views(const QByteArray& aHallID) const
{
    QList<TSimHallView> views;
    const TSimTime now = m_App.ScenarioNow();
    for (const auto& clock : m_App.Gateway().Clocks()) {
        if (clock->Setup().HallID != aHallID)
            continue;
        TSimHallView view;
        // A clock with no current lot leaves ClockLine empty. The price is shown divided by 100
        // with two decimals, so 650 reads "6.50".
        if (const TSimLot* lot = clock->CurrentLot())
            view.ClockLine = "Clock " + QByteArray::number(clock->Number()) + ": lot " + QByteArray::number(lot->Number)
                             + ", " + lot->Species + ", " + lot->Vessel + ", " + QByteArray::number(lot->Boxes)
                             + " box(es), " + QByteArray::number(clock->PriceAt(now) / 100.0, 'f', 2);
        views.append(view);
    }
    return views;
}
