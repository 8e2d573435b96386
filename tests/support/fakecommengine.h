// An in-process communication engine for tests: it records every call made to it, answers
// GetConnectionInfo from the connections declared to it, and delivers callbacks only when a test
// injects them, never from inside one of its own operations (like the real engine).
#pragma once

#include "orvocommengine.h"

#include <QByteArray>
#include <QList>
#include <QMap>

#include <functional>

struct TFakeEngineCall
{
    QByteArray Operation; // the engine operation's name: "SendTo", "ConnectUserToPort", ...
    int ConnectionID = -1;
    QByteArray NetworkID;
    QByteArray IPAddress; // address, multicast group or connection name
    int Port = 0;
    QByteArray Data;      // the text of a send
};

class TFakeCommEngine : public TOrvoCommEngine
{
public:
    // ResendInterval of every connection declared from now on.
    int ResendInterval = 100;
    QByteArray Version = "3.9.0-fake";
    QByteArray Connections = "fake engine: no sockets";
    // Every call in order, setters of the callbacks included ("SetOnError", ...).
    QList<TFakeEngineCall> Calls;
    // Runs after each recorded call, e.g. to note the time of a send.
    std::function<void(const TFakeEngineCall&)> OnCall;

    // The three standard connections as the component declares them, without waiting for it.
    void DeclareStandardConnections();
    void DeclareConnection(const TConnectionInfo& aInfo) { m_Connections.insert(aInfo.ConnectionID, aInfo); }

    QList<TFakeEngineCall> CallsOf(const QByteArray& aOperation) const;
    // SendTo and SendToDefaultPort, in order.
    QList<TFakeEngineCall> Sends() const;
    void ClearCalls() { Calls.clear(); }

    // Callbacks as the engine would make them.
    void InjectConnected(int aConnectionID, int aClientID, const QByteArray& aNetworkID, const QByteArray& aAddress, int aPort);
    void InjectDisconnected(int aConnectionID, int aClientID, const QByteArray& aNetworkID, const QByteArray& aAddress, int aPort);
    void InjectDataIn(int aConnectionID, int aClientID, const QByteArray& aFrame, const QByteArray& aAddress, int aPort);
    void InjectDataOut(int aConnectionID, int aClientID, const QByteArray& aFrame, const QByteArray& aAddress, int aPort);
    void InjectError(int aCode, const QByteArray& aText);
    bool HasCallbacks() const { return m_OnConnected && m_OnDisconnected && m_OnDataIn && m_OnDataOut && m_OnError; }

    void AddConnection(int ConnectionID, const QByteArray& ConnectionName, TOrvoConnectionType ConnectionType,
                       const QByteArray& NetworkAdapter, int LocalPort, const QByteArray& RemoteHost, int RemotePort,
                       bool AutoStart, bool UseUCI, bool UseSerialNumbers) override;
    void GetConnectionInfo(int ConnectionID, TConnectionInfo& Info) override;
    void GetConnectionInfoByType(TOrvoConnectionType ConnectionType, TConnectionInfo& Info) override;
    void ConnectUserToPort(int ConnectionID, const QByteArray& IPAddress, const QByteArray& NetworkID, int Port) override;
    void DisconnectUserAtPort(int ConnectionID, const QByteArray& IPAddress, int Port) override;
    void ConnectUserToDefaultPort(int ConnectionID, const QByteArray& IPAddress, const QByteArray& NetworkID) override;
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
    void Record(TFakeEngineCall aCall);

    QMap<int, TConnectionInfo> m_Connections;
    TOrvoCEConnectedEvent m_OnConnected;
    TOrvoCEConnectedEvent m_OnDisconnected;
    TOrvoCEDataInEvent m_OnDataIn;
    TOrvoCEDataInEvent m_OnDataOut;
    TOrvoCEErrorEvent m_OnError;
};
