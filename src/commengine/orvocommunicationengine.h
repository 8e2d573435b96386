// The communication engine behind liborvocommunicationengine.so: TCP (client sockets per peer,
// and a listener when LocalPort is above 0), UDP unicast and UDP multicast, driven by the owner's
// event loop. Qt makes and accepts TCP connections; once a connection is up its bytes move through
// plain non-blocking socket calls watched by socket notifiers, which keeps the buy path to one
// send and one receive.
#pragma once

#include "orvocommengine.h"
#include "orvoframescanner.h"
#include "orvoreportqueue.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class QSocketNotifier;
class QTcpSocket;
class QUdpSocket;
class TOrvoTcpListener;

class TOrvoCommunicationEngine final : public QObject, public TOrvoCommEngine
{
    Q_OBJECT
public:
    // Milliseconds between resends of a certified message on every connection: three resend
    // timer periods, so each copy is a distinct retry, and short enough that all three copies of
    // a buy intention leave within a quarter second.
    static constexpr int ResendInterval = 100;
    static constexpr const char* Version = "3.1.0";

    TOrvoCommunicationEngine();
    ~TOrvoCommunicationEngine() override;

    void AddConnection(int ConnectionID, const QByteArray& ConnectionName,
        TOrvoConnectionType ConnectionType, const QByteArray& NetworkAdapter, int LocalPort,
        const QByteArray& RemoteHost, int RemotePort, bool AutoStart, bool UseUCI,
        bool UseSerialNumbers) override;
    void GetConnectionInfo(int ConnectionID, TConnectionInfo& Info) override;
    void GetConnectionInfoByType(TOrvoConnectionType ConnectionType, TConnectionInfo& Info) override;
    void ConnectUserToPort(int ConnectionID, const QByteArray& IPAddress, const QByteArray& NetworkID,
        int Port) override;
    void DisconnectUserAtPort(int ConnectionID, const QByteArray& IPAddress, int Port) override;
    void ConnectUserToDefaultPort(int ConnectionID, const QByteArray& IPAddress,
        const QByteArray& NetworkID) override;
    void LeaveMulticastGroup(int ConnectionID, const QByteArray& Group) override;
    void StopAll() override;
    void SendToDefaultPort(int ConnectionID, const QByteArray& NetworkID, const QByteArray& IPAddress,
        const QByteArray& Data) override;
    void SendTo(int ConnectionID, const QByteArray& NetworkID, const QByteArray& IPAddress, int Port,
        const QByteArray& Data) override;
    QByteArray ConnectionsText() override;
    QByteArray VersionText() override;
    void SetOnConnected(TOrvoCEConnectedEvent aHandler) override;
    void SetOnDisconnected(TOrvoCEConnectedEvent aHandler) override;
    void SetOnDataIn(TOrvoCEDataInEvent aHandler) override;
    void SetOnDataOut(TOrvoCEDataInEvent aHandler) override;
    void SetOnError(TOrvoCEErrorEvent aHandler) override;

private:
    // One TCP socket: who is at the other end, its framing state, and writes made before it was up
    // or that the kernel could not take at once.
    struct TChannel
    {
        std::uint64_t Key = 0;
        int ConnectionID = -1;
        int ClientID = -1;
        QTcpSocket* Connector = nullptr;   // a client socket while it connects
        int Fd = -1;                       // the connection once it is up
        QSocketNotifier* ReadNotifier = nullptr;
        QSocketNotifier* WriteNotifier = nullptr;
        QByteArray Address;       // as the caller named it (client) or the peer's address (accepted)
        int Port = 0;
        QByteArray NetworkID;     // "?" for an accepted socket
        bool Accepted = false;
        bool Up = false;
        bool LossCheckPosted = false;      // the connector's failure is being judged
        bool Broken = false;               // a send failed; the loss is being reported
        TOrvoFrameScanner Scanner;
        QList<QByteArray> Pending;
        std::deque<QByteArray> Unsent;     // what the kernel has not taken yet, in order
        qsizetype UnsentOffset = 0;        // bytes of the first one already sent
        qint64 BytesIn = 0;
        qint64 BytesOut = 0;
    };

    struct TConnection
    {
        TConnectionInfo Info;
        QHostAddress Adapter;     // resolved NetworkAdapter; null = any
        TOrvoTcpListener* Server = nullptr;
        QUdpSocket* Udp = nullptr;
        std::uint64_t UdpKey = 0;
        int UdpClientID = -1;
        QList<QHostAddress> Groups;
        QString LastError;
    };

    // Marks the span of one public operation: reports raised inside it wait for the event loop.
    class TCallScope
    {
    public:
        explicit TCallScope(TOrvoCommunicationEngine& aEngine);
        ~TCallScope();
    private:
        TOrvoCommunicationEngine& m_Engine;
    };

    TConnection* Find(int aConnectionID, bool aReportMissing);
    bool EnsureStarted(TConnection& aConnection);
    bool StartUdp(TConnection& aConnection);
    bool StartListener(TConnection& aConnection);
    void StopConnection(TConnection& aConnection);

    TChannel* FindChannel(int aConnectionID, const QByteArray& aAddress, int aPort);
    TChannel* ChannelByKey(std::uint64_t aKey);
    TChannel& AddChannel(int aConnectionID);
    void ChannelUp(TChannel& aChannel, int aFd);
    void ChannelConnected(std::uint64_t aKey);
    void ConnectorMaybeFailed(std::uint64_t aKey);
    void CheckConnectorFailed(std::uint64_t aKey);
    void ChannelReadable(std::uint64_t aKey);
    void ChannelWritable(std::uint64_t aKey);
    // Reads all the kernel holds and reports its frames; -1 while the connection stays open,
    // else 0 (closed by the peer) or the errno that ended it.
    int ReadChannel(TChannel& aChannel);
    void LoseChannel(TChannel& aChannel);
    void SendFailed(TChannel& aChannel);
    void CloseChannelSilently(std::uint64_t aKey);
    void RemoveChannel(std::uint64_t aKey);
    void WriteChannel(TChannel& aChannel, const QByteArray& aData);

    void Accept(TConnection& aConnection);
    void UdpReadable(int aConnectionID);
    void SendDatagram(TConnection& aConnection, const QByteArray& aNetworkID, const QByteArray& aAddress,
        int aPort, const QByteArray& aData);

    void Report(TOrvoReport aReport);
    void ReportError(int aCode, const QString& aText, std::uint64_t aChannel = 0);
    void PostDelivery();
    void DeliverQueued();
    void Deliver(const TOrvoReport& aReport);

    std::vector<TConnection> m_Connections;   // in declaration order
    std::vector<std::unique_ptr<TChannel>> m_Channels;
    TOrvoReportQueue m_Reports;
    int m_CallDepth = 0;
    bool m_Delivering = false;
    bool m_DeliveryPosted = false;
    // A zero-time timer rather than a posted event: starting it costs no wake-up of the loop.
    QTimer m_DeliveryTimer;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    std::uint64_t m_NextKey = 1;
    int m_NextClientID = 1;
    QByteArray m_ReadBuffer;
    QList<TOrvoFrameScanner::TResult> m_Results;   // kept to spare an allocation per read

    TOrvoCEConnectedEvent m_OnConnected;
    TOrvoCEConnectedEvent m_OnDisconnected;
    TOrvoCEDataInEvent m_OnDataIn;
    TOrvoCEDataInEvent m_OnDataOut;
    TOrvoCEErrorEvent m_OnError;
};
