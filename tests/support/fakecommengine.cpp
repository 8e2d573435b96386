/*
 * Turns each engine operation into a TFakeEngineCall appended to Calls through Record, which then
 * runs the optional OnCall hook. Connections declared directly or through AddConnection are kept
 * by ID in m_Connections and answer both info queries. Callback setters store their handler and
 * record themselves. The Inject methods are the only place the handlers are called, and each does
 * nothing while its handler is unset.
 */
#include "fakecommengine.h"

void TFakeCommEngine::Record(TFakeEngineCall aCall)
{
    // Appending before the hook runs means the hook already finds its call in Calls, e.g. Sends()
    // includes a SendTo while that send's hook runs.
    Calls.append(aCall);
    if (OnCall)
        OnCall(Calls.last());
}

void TFakeCommEngine::DeclareStandardConnections()
{
    struct Standard
    {
        int id;
        const char* name;
        TOrvoConnectionType type;
        int localPort;
        int remotePort;
    };
    // IDs 0, 4 and 2 are declared in that order; m_Connections is keyed by ID, so a later
    // declaration with the same ID replaces one. Each takes the ResendInterval current at this
    // call, and every flag is set, so all three count as active.
    for (const Standard& s : {Standard{0, "MulticastGeneral", TOrvoConnectionType::ctMultiCast, 8002, 8002},
                              Standard{4, "TCPClient", TOrvoConnectionType::ctTCP, 0, 8003},
                              Standard{2, "UnicastClient", TOrvoConnectionType::ctUDPUnicast, 0, 8001}}) {
        TConnectionInfo info;
        info.Found = true;
        info.ConnectionID = s.id;
        info.ConnectionName = s.name;
        info.ConnectionType = s.type;
        info.LocalPort = s.localPort;
        info.DefaultRemotePort = s.remotePort;
        info.ResendInterval = ResendInterval;
        info.AutoStart = info.UseUCI = info.UseSerialNumbers = info.Active = true;
        DeclareConnection(info);
    }
}

QList<TFakeEngineCall> TFakeCommEngine::CallsOf(const QByteArray& aOperation) const
{
    QList<TFakeEngineCall> out;
    for (const TFakeEngineCall& c : Calls)
        if (c.Operation == aOperation)
            out.append(c);
    return out;
}

QList<TFakeEngineCall> TFakeCommEngine::Sends() const
{
    QList<TFakeEngineCall> out;
    for (const TFakeEngineCall& c : Calls)
        if (c.Operation == "SendTo" || c.Operation == "SendToDefaultPort")
            out.append(c);
    return out;
}

void TFakeCommEngine::InjectConnected(int aConnectionID, int aClientID, const QByteArray& aNetworkID,
                                      const QByteArray& aAddress, int aPort)
{
    // Without a handler the injection is dropped, and injections are never added to Calls.
    if (m_OnConnected)
        m_OnConnected(aConnectionID, aClientID, aNetworkID, aAddress, aPort);
}

void TFakeCommEngine::InjectDisconnected(int aConnectionID, int aClientID, const QByteArray& aNetworkID,
                                         const QByteArray& aAddress, int aPort)
{
    if (m_OnDisconnected)
        m_OnDisconnected(aConnectionID, aClientID, aNetworkID, aAddress, aPort);
}

void TFakeCommEngine::InjectDataIn(int aConnectionID, int aClientID, const QByteArray& aFrame,
                                   const QByteArray& aAddress, int aPort)
{
    if (m_OnDataIn)
        m_OnDataIn(aConnectionID, aClientID, aFrame, aAddress, aPort);
}

void TFakeCommEngine::InjectDataOut(int aConnectionID, int aClientID, const QByteArray& aFrame,
                                    const QByteArray& aAddress, int aPort)
{
    if (m_OnDataOut)
        m_OnDataOut(aConnectionID, aClientID, aFrame, aAddress, aPort);
}

void TFakeCommEngine::InjectError(int aCode, const QByteArray& aText)
{
    if (m_OnError)
        m_OnError(aCode, aText);
}

void TFakeCommEngine::AddConnection(int ConnectionID, const QByteArray& ConnectionName,
                                    TOrvoConnectionType ConnectionType, const QByteArray& NetworkAdapter,
                                    int LocalPort, const QByteArray& RemoteHost, int RemotePort, bool AutoStart,
                                    bool UseUCI, bool UseSerialNumbers)
{
    TConnectionInfo info;
    info.Found = true;
    info.ConnectionID = ConnectionID;
    info.ConnectionName = ConnectionName;
    info.ConnectionType = ConnectionType;
    info.NetworkAdapter = NetworkAdapter;
    info.LocalPort = LocalPort;
    info.RemoteHost = RemoteHost;
    info.DefaultRemotePort = RemotePort;
    info.ResendInterval = ResendInterval;
    info.AutoStart = AutoStart;
    info.UseUCI = UseUCI;
    info.UseSerialNumbers = UseSerialNumbers;
    // A connection is active from the start only when it auto-starts.
    info.Active = AutoStart;
    DeclareConnection(info);
    // The record reuses the generic fields: the name goes in IPAddress, the remote port in Port
    // and the adapter in Data; RemoteHost is kept only in the stored info.
    Record({"AddConnection", ConnectionID, {}, ConnectionName, RemotePort, NetworkAdapter});
}

void TFakeCommEngine::GetConnectionInfo(int ConnectionID, TConnectionInfo& Info)
{
    // An unknown ID overwrites Info with a default-constructed TConnectionInfo instead of leaving
    // it untouched.
    Info = m_Connections.value(ConnectionID, TConnectionInfo());
}

void TFakeCommEngine::GetConnectionInfoByType(TOrvoConnectionType ConnectionType, TConnectionInfo& Info)
{
    // Reset first so that a type with no connection returns a default TConnectionInfo. QMap
    // iterates in ascending ID order, so the lowest ID of the type wins; with the standard set,
    // ctTCP gives ID 4.
    Info = TConnectionInfo();
    for (const TConnectionInfo& c : m_Connections)
        if (c.ConnectionType == ConnectionType) {
            Info = c;
            return;
        }
}

void TFakeCommEngine::ConnectUserToPort(int ConnectionID, const QByteArray& IPAddress, const QByteArray& NetworkID,
                                        int Port)
{
    Record({"ConnectUserToPort", ConnectionID, NetworkID, IPAddress, Port, {}});
}

void TFakeCommEngine::DisconnectUserAtPort(int ConnectionID, const QByteArray& IPAddress, int Port)
{
    Record({"DisconnectUserAtPort", ConnectionID, {}, IPAddress, Port, {}});
}

void TFakeCommEngine::ConnectUserToDefaultPort(int ConnectionID, const QByteArray& IPAddress,
                                               const QByteArray& NetworkID)
{
    // Port -1 marks the default-port form, as in SendToDefaultPort.
    Record({"ConnectUserToDefaultPort", ConnectionID, NetworkID, IPAddress, -1, {}});
}

void TFakeCommEngine::LeaveMulticastGroup(int ConnectionID, const QByteArray& Group)
{
    // The group is recorded in IPAddress, the field the call struct also uses for groups.
    Record({"LeaveMulticastGroup", ConnectionID, {}, Group, 0, {}});
}

void TFakeCommEngine::StopAll()
{
    // StopAll concerns no single connection, so its ID is -1.
    Record({"StopAll", -1, {}, {}, 0, {}});
}

void TFakeCommEngine::SendToDefaultPort(int ConnectionID, const QByteArray& NetworkID, const QByteArray& IPAddress,
                                        const QByteArray& Data)
{
    Record({"SendToDefaultPort", ConnectionID, NetworkID, IPAddress, -1, Data});
}

void TFakeCommEngine::SendTo(int ConnectionID, const QByteArray& NetworkID, const QByteArray& IPAddress, int Port,
                             const QByteArray& Data)
{
    Record({"SendTo", ConnectionID, NetworkID, IPAddress, Port, Data});
}

QByteArray TFakeCommEngine::ConnectionsText()
{
    return Connections;
}

QByteArray TFakeCommEngine::VersionText()
{
    return Version;
}

void TFakeCommEngine::SetOnConnected(TOrvoCEConnectedEvent aHandler)
{
    m_OnConnected = std::move(aHandler);
    // The handler is stored before the call is recorded, so an OnCall hook already sees it set.
    Record({"SetOnConnected", -1, {}, {}, 0, {}});
}

void TFakeCommEngine::SetOnDisconnected(TOrvoCEConnectedEvent aHandler)
{
    m_OnDisconnected = std::move(aHandler);
    Record({"SetOnDisconnected", -1, {}, {}, 0, {}});
}

void TFakeCommEngine::SetOnDataIn(TOrvoCEDataInEvent aHandler)
{
    m_OnDataIn = std::move(aHandler);
    Record({"SetOnDataIn", -1, {}, {}, 0, {}});
}

void TFakeCommEngine::SetOnDataOut(TOrvoCEDataInEvent aHandler)
{
    m_OnDataOut = std::move(aHandler);
    Record({"SetOnDataOut", -1, {}, {}, 0, {}});
}

void TFakeCommEngine::SetOnError(TOrvoCEErrorEvent aHandler)
{
    m_OnError = std::move(aHandler);
    Record({"SetOnError", -1, {}, {}, 0, {}});
}
