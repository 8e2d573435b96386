#include "simpeer.h"

#include "buyercatalogue.h"

#include <QCoreApplication>

// The messaging component with its decoder turned towards the peer: a server has no typed
// events of its own, it reads the client's messages by the catalogue.
class TSimPeer::TZentar : public TOrvoBaseZentar
{
public:
    TZentar(TSimPeer& aPeer, const QStringList& aEngineCandidates)
        : TOrvoBaseZentar(aEngineCandidates), m_Peer(aPeer)
    {
    }

    bool Listening(int aConnectionID) const
    {
        TConnectionInfo info;
        if (Engine())
            Engine()->GetConnectionInfo(aConnectionID, info);
        return info.Found && info.Active;
    }

protected:
    void DecodeMessage(int, const QByteArray& aNetworkID, const QByteArray&, int, const QByteArray& aTrigger,
                       const TVariantArray& data) override
    {
        TSimSession* session = m_Peer.Session(aNetworkID);
        if (!session) {
            m_Peer.Log("dropped \"" + aTrigger + "\" from " + aNetworkID + ": no handshake on this connection");
            return;
        }
        // Only messages cross the line; the handshake and the connection's opening and closing
        // take effect at once.
        const TSimLine::TConnection connection = session->Connection;
        m_Peer.m_Line->Pass(connection, TSimLine::TDirection::FromClient, [this, aNetworkID, connection, aTrigger, data] {
            TSimSession* arrivedOn = m_Peer.Session(aNetworkID);
            if (arrivedOn && arrivedOn->Connection == connection && m_Peer.OnMessage)
                m_Peer.OnMessage(*arrivedOn, aTrigger, data);
        });
    }

private:
    TSimPeer& m_Peer;
};

namespace {

// Everything either role sends to a client; a handshake peer has application type -1.
constexpr const char* kClientTriggers[] = {"lr", "gwi", "cim", "cls", "sub", "cbd", "cst", "fdm",
                                           "rta", "dm",  "cs",  "csp", "ba",  "bi",  "odm"};

} // namespace

TSimPeer::TSimPeer(QByteArray aRole, QByteArray aNetworkID, QStringList aEngineCandidates, TSimLogSink aLog,
                   QObject* aParent)
    : QObject(aParent), m_Role(std::move(aRole)), m_NetworkID(std::move(aNetworkID)), m_Log(std::move(aLog)),
      m_Zentar(std::make_unique<TZentar>(*this, aEngineCandidates)), m_Line(std::make_unique<TSimLine>(TSimLineSettings{}, 0))
{
    TZentar& z = *m_Zentar;
    z.SetLogCatalogue({BuyerLogTemplates(), BuyerSecretFields()});
    z.SetUseUserLevelLog(true);
    z.OnUserlevelLogEvent = [this](const QByteArray& aAddress, TOrvoDataDirection aDirection, const QByteArray& aLine) {
        Log((aDirection == TOrvoDataDirection::ddIn ? "<- " : "-> ") + aAddress + "  " + aLine);
    };
    z.OnConnected = [this](int, int, const QByteArray& aNetworkID, const QByteArray& aAddress, int aPort) {
        if (m_Sessions.contains(aNetworkID))
            return;
        m_Sessions.insert(aNetworkID, TSimSession{aNetworkID, aAddress, aPort, {}, 0, ++m_LastConnection});
        Log("client " + aNetworkID + " connected from " + aAddress + ":" + QByteArray::number(aPort));
    };
    z.OnSocketDisconnected = [this](int, int, const QByteArray& aNetworkID, const QByteArray& aAddress, int aPort) {
        Log("connection from " + aAddress + ":" + QByteArray::number(aPort) + " closed"
            + (aNetworkID.isEmpty() ? QByteArray() : " (" + aNetworkID + ")"));
        const TSimSession* session = Session(aNetworkID);
        if (!session)
            return;
        // The client's close travels behind what it sent before it, as TCP delivers its end after
        // the data: a logout sent just before closing still arrives.
        const TSimLine::TConnection connection = session->Connection;
        m_Line->Pass(connection, TSimLine::TDirection::FromClient, [this, aNetworkID, connection] {
            const TSimSession* closing = Session(aNetworkID);
            if (closing && closing->Connection == connection)
                Closed(aNetworkID);
        });
    };
    z.OnError = [this](int aCode, const QByteArray& aText) {
        m_Errors.append(aText);
        Log("error (" + QByteArray::number(aCode) + ") " + aText);
    };
}

TSimPeer::~TSimPeer()
{
    Stop();
}

bool TSimPeer::Start(const QByteArray& aAddress, int aPort, QString& aError)
{
    TZentar& z = *m_Zentar;
    if (!z.EngineLoaded()) {
        aError = QStringLiteral("%1: no communication engine: %2").arg(QString::fromLatin1(m_Role), z.EngineLoadReason());
        return false;
    }
    z.SetMasterNetworkID(m_NetworkID);
    z.AddLogTemplates();
    for (const char* trigger : kClientTriggers)
        z.AddRoute(trigger, kClientApplicationType, kListenConnection, false);
    m_Errors.clear();
    // Serial numbers on: every frame to the client carries the TCP prefix its connection expects.
    z.AddConnection(kListenConnection, "TCPServer", TOrvoConnectionType::ctTCP, aAddress, aPort, {}, aPort, true, true,
                    true);
    if (z.Listening(kListenConnection)) {
        Log("listening on " + aAddress + ":" + QByteArray::number(aPort) + " as " + m_NetworkID);
        return true;
    }
    QCoreApplication::processEvents(); // the engine reports why through a queued callback
    aError = QStringLiteral("%1: cannot listen on %2:%3%4")
                 .arg(QString::fromLatin1(m_Role), QString::fromLatin1(aAddress))
                 .arg(aPort)
                 .arg(m_Errors.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromLatin1(m_Errors.last())));
    z.Deactivate();
    return false;
}

void TSimPeer::Stop()
{
    if (m_Line)
        m_Line->Clear();
    if (m_Zentar && !m_Zentar->MasterNetworkID().isEmpty()) {
        m_Zentar->Deactivate();
        m_Sessions.clear();
    }
}

void TSimPeer::SetLine(const TSimLineSettings& aSettings, std::uint64_t aSeed)
{
    m_Line = std::make_unique<TSimLine>(aSettings, aSeed);
}

TSimSession* TSimPeer::Session(const QByteArray& aNetworkID)
{
    auto it = m_Sessions.find(aNetworkID);
    return it == m_Sessions.end() ? nullptr : &it.value();
}

const TSimSession* TSimPeer::SessionOf(const QByteArray& aLogin) const
{
    for (const TSimSession& session : m_Sessions)
        if (!aLogin.isEmpty() && session.Login == aLogin)
            return &session;
    return nullptr;
}

void TSimPeer::DropConnections()
{
    const QList<QByteArray> ids = m_Sessions.keys();
    Log("dropping " + QByteArray::number(ids.size()) + " connection(s)");
    for (const QByteArray& id : ids) {
        m_Zentar->DisconnectUser(id, kListenConnection);
        Closed(id);
    }
}

void TSimPeer::Closed(const QByteArray& aNetworkID)
{
    const auto it = m_Sessions.find(aNetworkID);
    if (it == m_Sessions.end())
        return;
    const TSimSession session = it.value();
    m_Sessions.erase(it);
    m_Line->Close(session.Connection);
    // The handshake registered the client under a name of its own; forget it with the connection,
    // so reconnecting clients do not pile up in the users table.
    m_Zentar->UnregisterApplication(aNetworkID);
    if (OnSessionClosed)
        OnSessionClosed(session);
}

void TSimPeer::SendFields(const QByteArray& aNetworkID, const QByteArray& aTrigger, const TVariantArray& aFields)
{
    const TSimSession* session = Session(aNetworkID);
    if (!session) { // no client connection to hold it on
        m_Zentar->SendMessage(aNetworkID, aTrigger, aFields, false);
        return;
    }
    const TSimLine::TConnection connection = session->Connection;
    m_Line->Pass(connection, TSimLine::TDirection::ToClient, [this, aNetworkID, connection, aTrigger, aFields] {
        const TSimSession* leavingOn = Session(aNetworkID);
        if (leavingOn && leavingOn->Connection == connection)
            m_Zentar->SendMessage(aNetworkID, aTrigger, aFields, false);
    });
}

void TSimPeer::Log(const QByteArray& aLine) const
{
    if (m_Log)
        m_Log(m_Role, aLine);
}
