// Datagrams in, and the reports: every event is queued and delivered from the event loop, never
// from inside one of the engine's operations, so that the caller is not re-entered.
#include "orvocommunicationengine.h"

#include "orvoenginetext.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

#include <exception>

using OrvoEngineText::AddressText;

// ---- UDP -------------------------------------------------------------------------------------

void TOrvoCommunicationEngine::UdpReadable(int aConnectionID)
{
    TConnection* connection = Find(aConnectionID, false);
    if (!connection || !connection->Udp)
        return;
    while (connection->Udp->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = connection->Udp->receiveDatagram();
        if (!datagram.isValid() || datagram.data().isEmpty())
            continue;
        Report({TOrvoReport::Kind::DataIn, connection->UdpKey, aConnectionID, connection->UdpClientID, {},
            TOrvoFrameScanner::Unstuff(datagram.data()), AddressText(datagram.senderAddress()),
            datagram.senderPort(), 0});
    }
    DeliverQueued();
}

// ---- reports ---------------------------------------------------------------------------------

void TOrvoCommunicationEngine::Report(TOrvoReport aReport)
{
    m_Reports.Push(std::move(aReport));
    if (m_CallDepth > 0)
        PostDelivery();
}

void TOrvoCommunicationEngine::ReportError(int aCode, const QString& aText, std::uint64_t aChannel)
{
    TOrvoReport report;
    report.What = TOrvoReport::Kind::Error;
    report.Channel = aChannel;
    report.ErrorCode = aCode;
    report.Data = aText.toLatin1();
    Report(std::move(report));
}

void TOrvoCommunicationEngine::PostDelivery()
{
    if (m_DeliveryPosted)
        return;
    m_DeliveryPosted = true;
    m_DeliveryTimer.start();
}

void TOrvoCommunicationEngine::DeliverQueued()
{
    // Never from inside an operation, and never overtaking a delivery further up the stack.
    if (m_CallDepth > 0 || m_Delivering)
        return;
    const std::shared_ptr<bool> alive = m_Alive;
    m_Delivering = true;
    while (!m_Reports.Empty()) {
        Deliver(m_Reports.Pop());
        if (!*alive)
            return;   // the owner deleted the engine from inside a callback
    }
    m_Delivering = false;
}

void TOrvoCommunicationEngine::Deliver(const TOrvoReport& r)
{
    try {
        switch (r.What) {
        case TOrvoReport::Kind::Connected:
            if (m_OnConnected) m_OnConnected(r.ConnectionID, r.ClientConnectionID, r.NetworkID, r.Address, r.Port);
            break;
        case TOrvoReport::Kind::Disconnected:
            if (m_OnDisconnected) m_OnDisconnected(r.ConnectionID, r.ClientConnectionID, r.NetworkID, r.Address, r.Port);
            break;
        case TOrvoReport::Kind::DataIn:
            if (m_OnDataIn) m_OnDataIn(r.ConnectionID, r.ClientConnectionID, r.Data, r.Address, r.Port);
            break;
        case TOrvoReport::Kind::DataOut:
            if (m_OnDataOut) m_OnDataOut(r.ConnectionID, r.ClientConnectionID, r.Data, r.Address, r.Port);
            break;
        case TOrvoReport::Kind::Error:
            if (m_OnError) m_OnError(r.ErrorCode, r.Data);
            break;
        }
    } catch (const std::exception& e) {
        // An exception must not unwind through the event loop; the owner handles its own.
        qWarning("orvocommunicationengine: callback raised: %s", e.what());
    }
}

