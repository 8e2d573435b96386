/*
 * Connects a communication engine to the rest of the program. The engine is either loaded from a
 * list of library candidates, which this object then owns, or supplied from outside. Engine events
 * enter through callbacks that guard against teardown, log frames with secrets masked, track users
 * and serial numbers, and hand each message to the handshake, to the hook functions or to
 * OnUnknownMessage. Outgoing messages get a route and a serial number before going to the engine.
 * Certified UDP unicast messages are also queued, and a precise timer resends them from that
 * queue.
 */
#include "orvobasezentar.h"

#include "orvoengineloader.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcOrvoBaseZentar, "quaydesk.messaging")

namespace {

// Rethrows the captured exception to read what() from a std::exception; anything else gives a
// fixed text. Callers pass std::current_exception() from catch (...), so non-standard throws are
// still reported.
QByteArray ErrorText(const std::exception_ptr& aError)
{
    try {
        std::rethrow_exception(aError);
    } catch (const std::exception& e) {
        return QByteArray(e.what());
    } catch (...) {
        return QByteArrayLiteral("unknown error");
    }
}

QByteArray Number(int aValue)
{
    return QByteArray::number(aValue);
}

} // namespace

// Delegates with the loader's default candidate list.
TOrvoBaseZentar::TOrvoBaseZentar(QObject* aParent) : TOrvoBaseZentar(TOrvoEngineLoader::DefaultCandidates(), aParent)
{
}

// Construct runs first so the timer and user hooks exist. When no engine loads, a warning is
// logged, InstallCallbacks returns at once and the resend timer still starts.
TOrvoBaseZentar::TOrvoBaseZentar(const QStringList& aEngineCandidates, QObject* aParent) : QObject(aParent)
{
    Construct();
    TOrvoEngineLoadResult loaded = TOrvoEngineLoader::Load(aEngineCandidates, this);
    m_EngineLoadLog = loaded.Log;
    m_EngineLoadReason = loaded.Reason;
    m_Engine = loaded.Engine();
    // Keeps the library alive for as long as the engine; the destructor resets it last.
    m_EngineLibrary = std::move(loaded.Library);
    if (!m_Engine)
        qCWarning(lcOrvoBaseZentar).noquote() << "No communication engine:" << m_EngineLoadReason;
    InstallCallbacks();
    m_ResendTimer.start();
}

// The library member stays empty here, so the destructor only detaches callbacks and never deletes
// this engine.
TOrvoBaseZentar::TOrvoBaseZentar(TOrvoCommEngine& aEngine, QObject* aParent) : QObject(aParent)
{
    Construct();
    m_Engine = &aEngine;
    InstallCallbacks();
    m_ResendTimer.start();
}

TOrvoBaseZentar::~TOrvoBaseZentar()
{
    // Set first, so any engine callback that still arrives during teardown returns at once.
    m_Destroying = true;
    m_ResendTimer.stop();
    m_LoggingActive = false;
    if (m_Engine) {
        // An engine supplied from outside lives on; it must not call into a freed component.
        m_Engine->SetOnError({});
        m_Engine->SetOnConnected({});
        m_Engine->SetOnDisconnected({});
        m_Engine->SetOnDataIn({});
        m_Engine->SetOnDataOut({});
    }
    m_Engine = nullptr;
    m_EngineLibrary.reset(); // deletes the engine, then unloads its library
}

void TOrvoBaseZentar::Construct()
{
    // PreciseTimer keeps resend ticks close to the interval. qOverload picks the no-argument
    // ProcessResendQueue because an overload taking a tick also exists.
    m_ResendTimer.setInterval(kDefaultResendTimerInterval);
    m_ResendTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_ResendTimer, &QTimer::timeout, this, qOverload<>(&TOrvoBaseZentar::ProcessResendQueue));
    // The user list reports back through this object: updates go to SendUserUpdate, and log lines
    // go to Log with "CONUSER" as the host text.
    m_Users.OnUserUpdate = [this](int aConnectionID, const QByteArray& aNetworkID, const QByteArray& aIPAddress,
                                  int aOldPort) { SendUserUpdate(aConnectionID, aNetworkID, aIPAddress, aOldPort); };
    m_Users.OnLog = [this](const QByteArray& aText) { Log(-1, -1, lkInformation, {}, "CONUSER", 0, aText); };
}

void TOrvoBaseZentar::InstallCallbacks()
{
    // Without an engine there is nothing to hook; every later engine call checks m_Engine itself.
    if (!m_Engine)
        return;
    m_Engine->SetOnError([this](int aCode, const QByteArray& aText) { EngineError(aCode, aText); });
    m_Engine->SetOnConnected([this](int aConn, int aClient, const QByteArray& aID, const QByteArray& aAddr, int aPort) {
        EngineConnected(aConn, aClient, aID, aAddr, aPort);
    });
    m_Engine->SetOnDisconnected([this](int aConn, int aClient, const QByteArray& aID, const QByteArray& aAddr,
                                       int aPort) { EngineDisconnected(aConn, aClient, aID, aAddr, aPort); });
    m_Engine->SetOnDataIn([this](int aConn, int aClient, const QByteArray& aData, const QByteArray& aAddr, int aPort) {
        EngineDataIn(aConn, aClient, aData, aAddr, aPort);
    });
    m_Engine->SetOnDataOut([this](int aConn, int aClient, const QByteArray& aData, const QByteArray& aAddr, int aPort) {
        EngineDataOut(aConn, aClient, aData, aAddr, aPort);
    });
}

// --- settings ------------------------------------------------------------------------------

void TOrvoBaseZentar::SetMasterNetworkID(const QByteArray& aValue)
{
    m_MasterNetworkID = aValue;
    // Keeps the name shown by the logging form in step with the master network ID.
    if (m_LoggingForm)
        m_LoggingForm->SetName(aValue);
}

void TOrvoBaseZentar::SetLoggingForm(std::shared_ptr<IOrvoBaseZentarLogging> aValue)
{
    m_LoggingForm = std::move(aValue);
    // The flag follows the form; the destructor clears it so nothing logs during teardown.
    m_LoggingActive = m_LoggingForm != nullptr;
    if (m_LoggingForm)
        m_LoggingForm->SetVersionSource(this);
}

void TOrvoBaseZentar::SetLogCatalogue(const TOrvoLogCatalogue& aCatalogue)
{
    m_Catalogue = aCatalogue;
    // The mask is rebuilt from the catalogue's secret fields, so later masking follows the new
    // catalogue.
    m_SecretMask = TOrvoSecretMask(aCatalogue.SecretFields);
}

void TOrvoBaseZentar::SetTickSource(TOrvoTickSource aSource)
{
    // An empty source falls back to OrvoSteadyTick, so the tick source is never left empty.
    m_TickSource = aSource ? std::move(aSource) : TOrvoTickSource(OrvoSteadyTick);
}

// --- life cycle ----------------------------------------------------------------------------

void TOrvoBaseZentar::Activate(const QByteArray& aMasterNetworkID)
{
    // The master network ID is stored upper-cased, then connections, routes and log templates are
    // added in that order.
    SetMasterNetworkID(aMasterNetworkID.toUpper());
    AddStandardConnections();
    AddStandardRoutes();
    AddLogTemplates();
}

void TOrvoBaseZentar::Deactivate()
{
    // Undoes Activate: users, routes and engine connections go first, and the master ID is cleared
    // last. A throw from StopAll is reported through EngineError instead of escaping.
    UnregisterAllUsers();
    m_Routes.Clear();
    if (m_Engine) {
        try {
            m_Engine->StopAll();
        } catch (...) {
            EngineError(0, ErrorText(std::current_exception()));
        }
    }
    m_LogTemplates.clear();
    SetMasterNetworkID({});
}

void TOrvoBaseZentar::AddConnection(int ConnectionID, const QByteArray& ConnectionName,
                                    TOrvoConnectionType ConnectionType, const QByteArray& NetworkAdapter,
                                    int LocalPort, const QByteArray& RemoteHost, int RemotePort, bool AutoStart,
                                    bool UseUCI, bool UseSerialNumbers)
{
    // Local copies let OnBeforeAddConnection change any setting by reference before the engine
    // sees it. The hook runs even when there is no engine.
    int id = ConnectionID;
    QByteArray name = ConnectionName;
    TOrvoConnectionType type = ConnectionType;
    QByteArray adapter = NetworkAdapter;
    int localPort = LocalPort;
    QByteArray remoteHost = RemoteHost;
    int remotePort = RemotePort;
    bool autoStart = AutoStart;
    bool useUCI = UseUCI;
    bool useSerialNumbers = UseSerialNumbers;
    if (OnBeforeAddConnection)
        OnBeforeAddConnection(id, name, type, adapter, localPort, remoteHost, remotePort, autoStart, useUCI,
                              useSerialNumbers);
    if (m_Engine)
        m_Engine->AddConnection(id, name, type, adapter, localPort, remoteHost, remotePort, autoStart, useUCI,
                                useSerialNumbers);
}

void TOrvoBaseZentar::AddStandardConnections()
{
    // Three auto-started connections on m_NetworkInterface, all with UCI and serial numbers:
    // multicast on 8002 both ways, a TCP client to remote port 8003 and a UDP unicast client to
    // remote port 8001.
    AddConnection(kMulticastGeneral, "MulticastGeneral", TOrvoConnectionType::ctMultiCast, m_NetworkInterface, 8002,
                  {}, 8002, true, true, true);
    AddConnection(kTCPClient, "TCPClient", TOrvoConnectionType::ctTCP, m_NetworkInterface, 0, {}, 8003, true, true,
                  true);
    AddConnection(kUnicastClient, "UnicastClient", TOrvoConnectionType::ctUDPUnicast, m_NetworkInterface, 0, {}, 8001,
                  true, true, true);
}

void TOrvoBaseZentar::AddLogTemplates()
{
    for (const auto& [trigger, logTemplate] : m_Catalogue.Templates)
        AddLogTemplate(trigger, logTemplate);
}

void TOrvoBaseZentar::AddLogTemplate(const QByteArray& aTrigger, const QByteArray& aTemplate)
{
    m_LogTemplates.insert(aTrigger, aTemplate);
}

QByteArray TOrvoBaseZentar::GetLogTemplate(const QByteArray& aTrigger) const
{
    // An unknown trigger yields an empty template, which UserLevelLog treats as nothing to log.
    return m_LogTemplates.value(aTrigger);
}

// --- connections and the protocol log ------------------------------------------------------

bool TOrvoBaseZentar::ConnectionInfo(int aConnectionID, TConnectionInfo& aInfo)
{
    // Reset first, so without an engine, or for an unknown ID, the caller gets Found false and
    // default fields.
    aInfo = TConnectionInfo();
    if (!m_Engine)
        return false;
    m_Engine->GetConnectionInfo(aConnectionID, aInfo);
    return aInfo.Found;
}

TOrvoConnectionFacts TOrvoBaseZentar::ConnectionFacts(int aConnectionID)
{
    TConnectionInfo info;
    ConnectionInfo(aConnectionID, info);
    // Connection type and serial-number flag, taken from default-constructed info when the
    // connection is unknown.
    return {info.ConnectionType, info.UseSerialNumbers};
}

void TOrvoBaseZentar::Log(int aConnectionID, int aClientConnectionID, int aKind, const QByteArray& aNetworkID,
                          const QByteArray& aHost, int aPort, const QByteArray& aText)
{
    if (m_LoggingActive && m_LoggingForm)
        m_LoggingForm->LogMessage(aConnectionID, aClientConnectionID, aKind, aNetworkID, aHost, aPort, aText);
}

void TOrvoBaseZentar::GetConnectionsText(QByteArray& Text)
{
    // Engine connections, a CRLF, then the users; without an engine only the CRLF and the users
    // remain.
    Text = m_Engine ? m_Engine->ConnectionsText() : QByteArray();
    Text += "\r\n";
    Text += m_Users.UsersText();
}

void TOrvoBaseZentar::GetVersionText(QByteArray& Text)
{
    // Without an engine the text says the engine was not found.
    if (m_Engine)
        Text = "Zentar v2.00 - Orvo Communicationengine v" + m_Engine->VersionText();
    else
        Text = "Zentar v2.00 - Orvo Communicationengine niet gevonden";
}

// --- engine callbacks ----------------------------------------------------------------------

void TOrvoBaseZentar::EngineConnected(int ConnectionID, int aClientConnectionID, const QByteArray& aNetworkID,
                                      const QByteArray& SourceAddress, int SourcePort)
{
    if (m_Destroying)
        return;
    const QByteArray where = SourceAddress + ":" + Number(SourcePort);
    // A network ID of "?" is a bare socket connect with no identified peer. It is logged and
    // passed to OnSocketConnected, but no user is recorded.
    if (aNetworkID == "?") {
        Log(ConnectionID, aClientConnectionID, lkConnect, aNetworkID, SourceAddress, SourcePort,
            "Socket connected to " + where);
        if (OnSocketConnected)
            OnSocketConnected(ConnectionID, aClientConnectionID, aNetworkID, SourceAddress, SourcePort);
        return;
    }

    int clientID = aClientConnectionID;
    // Records the user on this connection with -1 as its port argument before logging and greeting
    // it.
    m_Users.AddOrUpdateUser(aNetworkID, SourceAddress, -1, ConnectionID, clientID, SourcePort);
    Log(ConnectionID, aClientConnectionID, lkConnect, aNetworkID, SourceAddress, SourcePort,
        "Connected to " + where + ". NetworkID " + aNetworkID);
    TConnectionInfo info;
    ConnectionInfo(ConnectionID, info);
    // Every connection except multicast gets a UCC frame. A send failure is reported, and
    // OnConnected still fires.
    if (info.ConnectionType != TOrvoConnectionType::ctMultiCast) {
        try {
            SendToUser(ConnectionID, aNetworkID, UCCFrame(clientID, SourceAddress));
        } catch (...) {
            EngineError(0, ErrorText(std::current_exception()));
        }
    }
    if (OnConnected)
        OnConnected(ConnectionID, aClientConnectionID, aNetworkID, SourceAddress, SourcePort);
}

void TOrvoBaseZentar::EngineDisconnected(int ConnectionID, int aClientConnectionID, const QByteArray& aNetworkID,
                                         const QByteArray& SourceAddress, int SourcePort)
{
    if (m_Destroying)
        return;
    const QByteArray where = SourceAddress + ":" + Number(SourcePort);
    if (aNetworkID == "?") {
        QByteArray networkID;
        // For a bare socket, the user is found by address and port, and its entries on this
        // ConnectionID are removed. The network ID stays empty when nobody matches.
        if (const TOrvoConnectedUserItem* user = m_Users.FindUserByAddress(SourceAddress, SourcePort, false)) {
            networkID = user->NetworkID;
            m_Users.RemoveUserConnections(networkID, ConnectionID);
        }
        Log(ConnectionID, aClientConnectionID, lkDisconnect, networkID, SourceAddress, SourcePort,
            "Socket disconnected from " + where + " NetworkID=" + networkID);
        if (OnSocketDisconnected)
            OnSocketDisconnected(ConnectionID, aClientConnectionID, networkID, SourceAddress, SourcePort);
        return;
    }

    // An identified peer keeps its user entry, but LastRec goes back to -1, the same value
    // AcceptSerial uses when no entry exists.
    if (TOrvoConnectedUserItem* user = m_Users.FindUserByNetworkID(aNetworkID))
        if (TOrvoUserConnectionItem* entry = user->FindConnection(ConnectionID))
            entry->LastRec = -1;
    Log(ConnectionID, aClientConnectionID, lkDisconnect, aNetworkID, SourceAddress, SourcePort,
        "Disconnected from " + where + ". NetworkID " + aNetworkID);
    if (OnDisconnected)
        OnDisconnected(ConnectionID, aClientConnectionID, aNetworkID, SourceAddress, SourcePort);
}

void TOrvoBaseZentar::EngineDataIn(int ConnectionID, int aClientConnectionID, const QByteArray& DataGram,
                                   const QByteArray& SourceAddress, int SourcePort)
{
    if (m_Destroying)
        return;
    // Nothing may escape into the engine: whatever the steps raise is reported once.
    try {
        ReceiveText(ConnectionID, aClientConnectionID, DataGram, SourceAddress, SourcePort);
    } catch (...) {
        // Each exception is reported once, with the EngineDataIn prefix.
        EngineError(0, "EngineDataIn: " + ErrorText(std::current_exception()));
    }
}

void TOrvoBaseZentar::ReceiveText(int ConnectionID, int aClientConnectionID, const QByteArray& DataGram,
                                  const QByteArray& SourceAddress, int SourcePort)
{
    // Order: identify the sender, parse, log, run the hooks, then either the handshake or the
    // serial check and dispatch.
    TConnectionInfo info;
    if (!m_Engine)
        return;
    ConnectionInfo(ConnectionID, info);

    QByteArray networkID;
    // Multicast is flagged to the lookup, since many senders share one connection.
    LookupNetworkID(ConnectionID, SourceAddress, SourcePort, networkID, info.ConnectionType == TOrvoConnectionType::ctMultiCast);
    if (!info.UseUCI && networkID.isEmpty()) {
        // A peer that never introduces itself is known by where it sends from.
        networkID = SourceAddress + "_" + Number(SourcePort);
        m_Users.RegisterUser(networkID, SourceAddress, -1);
        TOrvoConnectedUserItem* user = m_Users.FindUserByNetworkID(networkID);
        if (user && !user->FindConnection(ConnectionID))
            m_Users.AddUserConnection(networkID, ConnectionID, aClientConnectionID, SourcePort);
    }

    TOrvoMessage message;
    // An unparsable datagram is dropped before any logging or hook.
    if (!ParseMessageText(ConnectionID, DataGram, message))
        return;
    const QByteArray& trigger = message.Trigger;

    // The received frame is logged only after the secret mask has blanked its secret fields.
    if (m_LoggingActive)
        Log(ConnectionID, aClientConnectionID, lkReceived, networkID, SourceAddress, SourcePort,
            m_SecretMask.MaskFrame(DataGram, {info.ConnectionType, info.UseSerialNumbers}, m_TextForm));
    if (OnDataIn)
        OnDataIn(ConnectionID, aClientConnectionID, DataGram, SourceAddress, SourcePort);
    if (m_UseUserLevelLog)
        UserLevelLog(SourceAddress, TOrvoDataDirection::ddIn, m_SecretMask.MaskFields(trigger, message.Data),
                     GetLogTemplate(trigger));

    // Triggers starting with '_' go only to the handshake; they skip the serial check and both
    // dispatch hooks.
    if (trigger.startsWith('_')) {
        ReceiveHandshake(message, aClientConnectionID, networkID, SourceAddress, SourcePort);
        return;
    }
    // Only routes marked CheckSerial are filtered; a serial that is not new drops the message
    // silently.
    if (message.Route.CheckSerial && !AcceptSerial(message, networkID))
        return;

    bool handled = false;
    // The lookup hook runs first. The dispatch hook can then claim the message through handled; a
    // throw from it is reported with the trigger and ends processing.
    if (OnMessageNetworkLookup)
        OnMessageNetworkLookup(ConnectionID, networkID, SourceAddress, SourcePort, trigger, message.Data);
    if (OnMessageDispatch) {
        try {
            OnMessageDispatch(ConnectionID, networkID, SourceAddress, SourcePort, trigger, message.Data, handled);
        } catch (...) {
            EngineError(0, "MessageDispatchEvent [" + trigger + "]: " + ErrorText(std::current_exception()));
            return;
        }
    }
    if (handled)
        return;
    try {
        // Unclaimed messages fall through to DecodeMessage, which only forwards them to
        // OnUnknownMessage.
        DecodeMessage(ConnectionID, networkID, SourceAddress, SourcePort, trigger, message.Data);
    } catch (...) {
        EngineError(0, "MessageDispatch [" + trigger + "]: " + ErrorText(std::current_exception()));
    }
}

bool TOrvoBaseZentar::AcceptSerial(const TOrvoMessage& aMessage, const QByteArray& aNetworkID)
{
    TOrvoConnectedUserItem* user = m_Users.FindUserByNetworkID(aNetworkID);
    // A sender with no user entry is accepted unchecked.
    if (!user)
        return true;
    TOrvoUserConnectionItem* entry = user->FindConnection(aMessage.Route.ConnectionID);
    // Without an entry for this connection, -1 is the last serial, and the accepted serial is not
    // stored anywhere.
    const int last = entry ? entry->LastRec : -1;
    const int serial = aMessage.Route.SerialNumber;
    if (!OrvoSerial::IsNew(last, serial))
        return false;
    // An accepted message with ResendCount above 0 is one whose first copy never arrived, so it is
    // logged as a missed certified message.
    if (aMessage.Route.ResendCount > 0)
        Log(aMessage.Route.ConnectionID, -1, lkInformation, aNetworkID, user->IPAddress, 0,
            "[Certified missed] missed message " + Number(serial) + " [" + Number(aMessage.Route.ResendCount) + "]");
    if (entry)
        entry->LastRec = serial;
    return true;
}

void TOrvoBaseZentar::EngineDataOut(int ConnectionID, int aClientConnectionID, const QByteArray& DataGram,
                                    const QByteArray& SourceAddress, int SourcePort)
{
    if (m_Destroying)
        return;
    if (m_LoggingActive)
        Log(ConnectionID, aClientConnectionID, lkSent, {}, SourceAddress, SourcePort,
            m_SecretMask.MaskFrame(DataGram, ConnectionFacts(ConnectionID), m_TextForm));
    if (OnDataOut)
        OnDataOut(ConnectionID, aClientConnectionID, DataGram, SourceAddress, SourcePort);
}

void TOrvoBaseZentar::EngineError(int ErrorCode, const QByteArray& ErrorMessage)
{
    if (m_Destroying)
        return;
    // Logged with "ERROR" as the host text, then forwarded to OnError; during destruction both are
    // skipped.
    Log(-1, -1, lkError, {}, "ERROR", 0, "Error (" + Number(ErrorCode) + ") " + ErrorMessage);
    if (OnError)
        OnError(ErrorCode, ErrorMessage);
}

void TOrvoBaseZentar::UserLevelLog(const QByteArray& aIpaddress, TOrvoDataDirection aDirection,
                                   const TVariantArray& aFields, const QByteArray& aTemplate)
{
    // Needs the flag, a template for the trigger and a receiver; otherwise nothing is formatted.
    if (!m_UseUserLevelLog || aTemplate.isEmpty() || !OnUserlevelLogEvent)
        return;
    OnUserlevelLogEvent(aIpaddress, aDirection, FormatLogTemplate(aTemplate, aFields));
}

void TOrvoBaseZentar::DecodeMessage(int aConnectionID, const QByteArray& aNetworkID, const QByteArray& aRemoteHost,
                                    int aRemotePort, const QByteArray& aTrigger, const TVariantArray& data)
{
    if (OnUnknownMessage)
        OnUnknownMessage(aConnectionID, aNetworkID, aRemoteHost, aRemotePort, aTrigger, data);
}

// --- sending and certified delivery --------------------------------------------------------

void TOrvoBaseZentar::SendMessage(const QByteArray& aNetworkID, const QByteArray& aTrigger, const TVariantArray& aData,
                                  bool aCertified)
{
    TOrvoMessage message;
    LookupRoute(aNetworkID, aTrigger, message.Route);
    // Without a route nothing is logged, sent or queued; only the error is raised.
    if (!message.Route.Valid) {
        EngineError(0, "No route found for message " + aTrigger + " to " + aNetworkID);
        return;
    }
    message.Trigger = aTrigger;
    message.Data = aData;
    if (m_UseUserLevelLog)
        UserLevelLog(message.Route.IPAddress, TOrvoDataDirection::ddOut, m_SecretMask.MaskFields(aTrigger, aData),
                     GetLogTemplate(aTrigger));
    const QByteArray text = BuildMessageText(message);
    if (m_Engine)
        m_Engine->SendTo(message.Route.ConnectionID, aNetworkID, message.Route.IPAddress, message.Route.Port, text);
    // Certified messages are queued only on UDP unicast routes and only when kMaximumResendCount
    // is above 0. They are queued even if no engine sent them.
    if (aCertified && kMaximumResendCount > 0 && message.Route.ConnectionType == TOrvoConnectionType::ctUDPUnicast)
        EnqueueMessage(message);
}

QByteArray TOrvoBaseZentar::BuildMessageText(TOrvoMessage& aMessage)
{
    TOrvoRouteInformation& route = aMessage.Route;
    // A serial is given only when ResendCount is 0, so a resend keeps its first serial. Multicast
    // always carries 0; other routes draw the next serial of their user connection.
    if (route.UseSerialNumbers && route.ResendCount == 0)
        route.SerialNumber = route.ConnectionType == TOrvoConnectionType::ctMultiCast
            ? 0
            : NextSerialNumber(route.User, route.ConnectionID);
    TOrvoOutgoingFacts facts;
    facts.connectionType = route.ConnectionType;
    facts.useSerialNumbers = route.UseSerialNumbers;
    facts.scramble = route.Scramble;
    facts.destinationUserNumber = route.UserNumber;
    facts.serialNumber = route.SerialNumber;
    facts.resendCount = route.ResendCount;
    return ::BuildMessageText(aMessage.Trigger, aMessage.Data, facts, m_TextForm);
}

bool TOrvoBaseZentar::ParseMessageText(int aConnectionID, const QByteArray& aDataGram, TOrvoMessage& aMessage)
{
    // Reset first so a failed parse leaves no stale route or data; without an engine nothing is
    // parsed.
    aMessage = TOrvoMessage();
    if (!m_Engine)
        return false;
    const TOrvoParsedText parsed = ::ParseMessageText(aConnectionID, aDataGram, ConnectionFacts(aConnectionID),
                                                      m_TextForm);
    TOrvoRouteInformation& route = aMessage.Route;
    route.Valid = parsed.valid;
    if (!parsed.valid)
        return false;
    route.ConnectionID = parsed.connectionID;
    route.ConnectionType = parsed.connectionType;
    route.UserNumber = parsed.userNumber;
    route.SerialNumber = parsed.serialNumber;
    route.ResendCount = parsed.resendCount;
    route.Trigger = parsed.trigger;
    route.CheckSerial = parsed.checkSerial;
    // The parsed text carries no port, so Port is set to 0 explicitly.
    route.Port = 0;
    aMessage.Trigger = parsed.trigger;
    aMessage.Data = parsed.fields;
    return true;
}

int TOrvoBaseZentar::NextSerialNumber(TOrvoConnectedUserItem* aUser, int aConnectionID)
{
    // Without a user or a connection entry this returns 1 and stores nothing; otherwise GlobSerial
    // advances through OrvoSerial::Next and the new value is returned.
    TOrvoUserConnectionItem* entry = aUser ? aUser->FindConnection(aConnectionID) : nullptr;
    if (!entry)
        return 1;
    entry->GlobSerial = OrvoSerial::Next(entry->GlobSerial);
    return entry->GlobSerial;
}

void TOrvoBaseZentar::EnqueueMessage(const TOrvoMessage& aMessage)
{
    // Stamped with the current tick so the queue can tell when a resend is due.
    m_MessageQueue.EnqueueMessage(aMessage, Now());
}

void TOrvoBaseZentar::ProcessResendQueue()
{
    ProcessResendQueue(Now());
}

void TOrvoBaseZentar::ProcessResendQueue(std::uint32_t aNow)
{
    // The queue chooses the due messages within kMaximumResendCount. Each one is rebuilt through
    // BuildMessageText, which keeps its serial once ResendCount is above 0, and is sent only when
    // an engine is present.
    m_MessageQueue.ProcessResendQueue(aNow, kMaximumResendCount, [this](TOrvoMessage& aMessage) {
        const QByteArray text = BuildMessageText(aMessage);
        if (m_Engine)
            m_Engine->SendTo(aMessage.Route.ConnectionID, aMessage.Route.NetworkID, aMessage.Route.IPAddress,
                             aMessage.Route.Port, text);
    });
}
