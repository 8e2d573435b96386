// The communication engine as the messaging component sees it: an abstract class that
// liborvocommunicationengine.so implements, the record it describes a connection with, and the
// callbacks it reports through. Both sides include this header; the library is loaded at run time.
#pragma once

#include "orvowire.h"

#include <QByteArray>

#include <functional>

class QObject;

// One declared connection. The engine fills every field; the component reads Found,
// ConnectionID, ConnectionType, ResendInterval, DefaultRemotePort, UseUCI and UseSerialNumbers.
struct TConnectionInfo
{
    bool Found = false;
    int ConnectionID = -1;
    QByteArray ConnectionName;
    TOrvoConnectionType ConnectionType = TOrvoConnectionType::ctCustom;
    QByteArray NetworkAdapter;   // local address or interface name; empty = every interface
    int LocalPort = 0;           // as declared; for TCP above 0 means "also listen"
    int BoundPort = 0;           // the port actually bound (differs when LocalPort is 0)
    QByteArray RemoteHost;
    int DefaultRemotePort = 0;   // the RemotePort given to AddConnection
    int ResendInterval = 0;      // milliseconds between resends of a certified message
    bool AutoStart = false;
    bool UseUCI = false;
    bool UseSerialNumbers = false;
    bool Active = false;         // sockets are open
};

// connected / disconnected: the network ID is "?" for a socket whose peer has none.
using TOrvoCEConnectedEvent = std::function<void(int ConnectionID, int aClientConnectionID,
    const QByteArray& aNetworkID, const QByteArray& SourceAddress, int SourcePort)>;
// data in: one whole frame (SOH .. ETX + checksum byte); data out: one sent frame.
using TOrvoCEDataInEvent = std::function<void(int ConnectionID, int aClientConnectionID,
    const QByteArray& DataGram, const QByteArray& SourceAddress, int SourcePort)>;
using TOrvoCEErrorEvent = std::function<void(int ErrorCode, const QByteArray& ErrorMessage)>;

// Codes passed to the error callback.
enum TOrvoEngineErrorCode : int {
    oeUnknownConnection = 1,  // an operation named a connection that was never declared
    oeStartFailed = 2,        // bind or listen failed
    oeConnectFailed = 3,      // a client connection could not be made
    oeSocketError = 4,        // an open socket failed
    oeNoSocket = 5,           // nothing open towards the destination of a send
    oeSendFailed = 6,
    oeFrameTooLong = 7,       // a frame outgrew the bound and was dropped
    oeMulticastFailed = 8,    // join or leave of a multicast group failed
};

// Every callback comes on the thread that created the engine, one at a time, in the order the
// events happened, and never from inside one of the operations below: the caller is never
// re-entered.
class TOrvoCommEngine
{
public:
    virtual ~TOrvoCommEngine() = default;

    virtual void AddConnection(int ConnectionID, const QByteArray& ConnectionName,
        TOrvoConnectionType ConnectionType, const QByteArray& NetworkAdapter, int LocalPort,
        const QByteArray& RemoteHost, int RemotePort, bool AutoStart, bool UseUCI,
        bool UseSerialNumbers) = 0;
    virtual void GetConnectionInfo(int ConnectionID, TConnectionInfo& Info) = 0;
    virtual void GetConnectionInfoByType(TOrvoConnectionType ConnectionType, TConnectionInfo& Info) = 0;
    virtual void ConnectUserToPort(int ConnectionID, const QByteArray& IPAddress,
        const QByteArray& NetworkID, int Port) = 0;
    virtual void DisconnectUserAtPort(int ConnectionID, const QByteArray& IPAddress, int Port) = 0;
    virtual void ConnectUserToDefaultPort(int ConnectionID, const QByteArray& IPAddress,
        const QByteArray& NetworkID) = 0;
    virtual void LeaveMulticastGroup(int ConnectionID, const QByteArray& Group) = 0;
    virtual void StopAll() = 0;
    virtual void SendToDefaultPort(int ConnectionID, const QByteArray& NetworkID,
        const QByteArray& IPAddress, const QByteArray& Data) = 0;
    virtual void SendTo(int ConnectionID, const QByteArray& NetworkID, const QByteArray& IPAddress,
        int Port, const QByteArray& Data) = 0;
    virtual QByteArray ConnectionsText() = 0;
    virtual QByteArray VersionText() = 0;
    virtual void SetOnConnected(TOrvoCEConnectedEvent aHandler) = 0;
    virtual void SetOnDisconnected(TOrvoCEConnectedEvent aHandler) = 0;
    virtual void SetOnDataIn(TOrvoCEDataInEvent aHandler) = 0;
    virtual void SetOnDataOut(TOrvoCEDataInEvent aHandler) = 0;
    virtual void SetOnError(TOrvoCEErrorEvent aHandler) = 0;
};

// The library's two exports (extern "C"):
//   const char* GetVersion();           "3." followed by the engine version
//   TOrvoCommEngineFactory GetCommEngine();
// The factory creates one engine for aOwner; the engine's callbacks run on aOwner's thread
// (the calling thread when aOwner is null). The caller deletes the engine before unloading.
using TOrvoCommEngineFactory = TOrvoCommEngine* (*)(QObject* aOwner);
using TOrvoGetVersionFunc = const char* (*)();
using TOrvoGetCommEngineFunc = TOrvoCommEngineFactory (*)();

inline constexpr char OrvoCommEngineLibraryName[] = "liborvocommunicationengine.so";
