// The base messaging component: everything the system says in the Zentar protocol passes here.
// It owns the communication engine, declares the standard connections, keeps the connected users
// and the route table, turns field lists into frames and back, resends certified messages and
// hands every received message to the application's events and to DecodeMessage. It knows no
// message of its own: a derived component decodes its triggers and supplies the log catalogue.
//
// Lives on its owner's thread; the engine calls back on that thread, one call at a time.
#pragma once

#include "orvobasezentarinterfaces.h"
#include "orvocommengine.h"
#include "orvoconnectedusers.h"
#include "orvologcatalogue.h"
#include "orvomessage.h"
#include "orvomessagequeue.h"
#include "orvomessageroutes.h"
#include "orvomessagetext.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class TOrvoLoadedEngine;

using TOrvoMessageDispatch = std::function<void(int aConnectionID, const QByteArray& aNetworkID,
    const QByteArray& aRemoteHost, int aRemotePort, const QByteArray& aTrigger, const TVariantArray& data,
    bool& Handled)>;
using TOrvoUnknownMessageDispatch = std::function<void(int aConnectionID, const QByteArray& aNetworkID,
    const QByteArray& aRemoteHost, int aRemotePort, const QByteArray& aTrigger, const TVariantArray& data)>;
using TOrvoMessageNetworkLookup = std::function<void(int aConnectionID, QByteArray& aNetworkID,
    const QByteArray& aRemoteHost, int aRemotePort, const QByteArray& aTrigger, const TVariantArray& data)>;
using TOrvoBeforeAddConnection = std::function<void(int& ConnectionID, QByteArray& ConnectionName,
    TOrvoConnectionType& ConnectionType, QByteArray& NetworkAdapter, int& LocalPort, QByteArray& RemoteHost,
    int& RemotePort, bool& AutoStart, bool& UseUCI, bool& UseSerialNumbers)>;
using TOrvoBeforeConnectUser = std::function<void(int aApplicationType, int aConnectionID,
    const QByteArray& aNetworkID, const QByteArray& aIPAddress, int& aIPPort)>;
using TOrvoUserlevelLogEvent = std::function<void(const QByteArray& aIpaddress, TOrvoDataDirection aDirection,
    const QByteArray& aLogMsg)>;

// Kinds of protocol log lines.
enum TOrvoLogKind : int {
    lkReceived = 0,
    lkSent = 1,
    lkConnect = 2,
    lkDisconnect = 3,
    lkError = 4,
    lkInformation = 5,
};

class TOrvoBaseZentar : public QObject, public IOrvoBaseZentar
{
    Q_OBJECT
public:
    // The three standard connections.
    static constexpr int kMulticastGeneral = 0;
    static constexpr int kUnicastClient = 2;
    static constexpr int kTCPClient = 4;
    static constexpr int kMaximumResendCount = 2;
    static constexpr int kDefaultResendTimerInterval = 30;

    // Loads the engine from the program's default places.
    explicit TOrvoBaseZentar(QObject* aParent = nullptr);
    // Loads the engine from the first usable of aEngineCandidates (full paths).
    explicit TOrvoBaseZentar(const QStringList& aEngineCandidates, QObject* aParent = nullptr);
    // Uses an engine made elsewhere; it is not owned and must outlive the component.
    explicit TOrvoBaseZentar(TOrvoCommEngine& aEngine, QObject* aParent = nullptr);
    ~TOrvoBaseZentar() override;

    // --- settings --------------------------------------------------------------------------
    int ApplicationVersion() const { return m_ApplicationVersion; }
    void SetApplicationVersion(int aValue) { m_ApplicationVersion = aValue; }
    QByteArray MasterNetworkID() const { return m_MasterNetworkID; }
    void SetMasterNetworkID(const QByteArray& aValue);
    char MessageDelimiter() const { return m_TextForm.delimiter; }
    void SetMessageDelimiter(char aValue) { m_TextForm.delimiter = aValue; }
    bool UseMessageDelimiterDLE() const { return m_TextForm.useMessageDelimiterDLE; }
    void SetUseMessageDelimiterDLE(bool aValue) { m_TextForm.useMessageDelimiterDLE = aValue; }
    std::uint8_t ScrambleKey() const { return m_TextForm.scrambleKey; }
    void SetScrambleKey(std::uint8_t aValue) { m_TextForm.scrambleKey = aValue; }
    QByteArray NetworkInterface() const { return m_NetworkInterface; }
    void SetNetworkInterface(const QByteArray& aValue) { m_NetworkInterface = aValue; }
    bool UseUserLevelLog() const { return m_UseUserLevelLog; }
    void SetUseUserLevelLog(bool aValue) { m_UseUserLevelLog = aValue; }
    // The protocol log; null switches it off.
    std::shared_ptr<IOrvoBaseZentarLogging> LoggingForm() const { return m_LoggingForm; }
    void SetLoggingForm(std::shared_ptr<IOrvoBaseZentarLogging> aValue);
    // Templates and secret fields of the message set this component speaks. The templates are
    // registered by Activate; the secret fields are masked in every log from now on.
    void SetLogCatalogue(const TOrvoLogCatalogue& aCatalogue);

    // For tests and tools: the resend timer's period and the tick source it reads.
    int ResendTimerInterval() const { return m_ResendTimer.interval(); }
    void SetResendTimerInterval(int aMilliseconds) { m_ResendTimer.setInterval(aMilliseconds); }
    void SetTickSource(TOrvoTickSource aSource);

    // --- events ----------------------------------------------------------------------------
    TOrvoCEConnectedEvent OnConnected;
    TOrvoCEDataInEvent OnDataIn;
    TOrvoCEDataInEvent OnDataOut;
    TOrvoCEConnectedEvent OnDisconnected;
    TOrvoCEErrorEvent OnError;
    TOrvoCEConnectedEvent OnSocketConnected;
    TOrvoCEConnectedEvent OnSocketDisconnected;
    TOrvoMessageDispatch OnMessageDispatch;
    TOrvoUnknownMessageDispatch OnUnknownMessage;
    TOrvoBeforeAddConnection OnBeforeAddConnection;
    TOrvoUserlevelLogEvent OnUserlevelLogEvent;
    TOrvoMessageNetworkLookup OnMessageNetworkLookup;
    TOrvoBeforeConnectUser OnBeforeConnectUser;

    // --- life cycle ------------------------------------------------------------------------
    void Activate(const QByteArray& aMasterNetworkID);
    void Deactivate();
    bool EngineLoaded() const { return m_Engine != nullptr; }
    // Why no engine was loaded (empty when one was), and the loader's line per candidate.
    QString EngineLoadReason() const { return m_EngineLoadReason; }
    QStringList EngineLoadLog() const { return m_EngineLoadLog; }

    void AddConnection(int ConnectionID, const QByteArray& ConnectionName, TOrvoConnectionType ConnectionType,
                       const QByteArray& NetworkAdapter, int LocalPort, const QByteArray& RemoteHost, int RemotePort,
                       bool AutoStart, bool UseUCI, bool UseSerialNumbers);
    void AddStandardConnections();
    void AddLogTemplates();
    void AddLogTemplate(const QByteArray& aTrigger, const QByteArray& aTemplate);
    QByteArray GetLogTemplate(const QByteArray& aTrigger) const;

    // --- sending ---------------------------------------------------------------------------
    void SendMessage(const QByteArray& aNetworkID, const QByteArray& aTrigger, const TVariantArray& aData,
                     bool aCertified);
    // The frame of an outgoing message. A first transmission takes its serial number here and
    // stores it in the message; resends reuse it.
    QByteArray BuildMessageText(TOrvoMessage& aMessage);
    bool ParseMessageText(int aConnectionID, const QByteArray& aDataGram, TOrvoMessage& aMessage);
    static QDateTime ParseDateTime(const QByteArray& aText) { return ::ParseDateTime(aText); }

    // --- certified delivery ----------------------------------------------------------------
    int NextSerialNumber(TOrvoConnectedUserItem* aUser, int aConnectionID);
    void EnqueueMessage(const TOrvoMessage& aMessage);
    // The resend timer's handler: one tick read, then the queue pass.
    void ProcessResendQueue();
    void ProcessResendQueue(std::uint32_t aNow);
    const TOrvoMessageQueue& MessageQueue() const { return m_MessageQueue; }

    // --- users, routes and the handshake ---------------------------------------------------
    bool RegisterApplication(const QByteArray& aNetworkID, int aApplicationType, const QByteArray& aIPAddress);
    void UnregisterApplication(const QByteArray& aNetworkID);
    void UnregisterAllUsers();
    // aIPPort -1: the connection's default remote port. Throws EOrvoMulticastAssigned when a
    // multicast group is already in use on that connection.
    void ConnectUser(const QByteArray& aNetworkID, const QByteArray& aIPAddress, int aConnectionID, int aIPPort);
    void DisconnectUser(const QByteArray& aNetworkID, int aConnectionID);
    QByteArray GetUserIPAddress(const QByteArray& aNetworkID);
    // The peer that a message arriving on aConnectionID from aIPAddress:aPort comes from: one
    // with an entry on that connection (aIPOnly, for multicast: any port on it); empty if none.
    void LookupNetworkID(int aConnectionID, const QByteArray& aIPAddress, int aPort, QByteArray& aNetworkID,
                         bool aIPOnly);
    bool LookupUserAddress(int aConnectionID, const QByteArray& aNetworkID, QByteArray& aIPAddress, int& aPort);
    void SendToUser(int aConnectionID, const QByteArray& aNetworkID, const QByteArray& aText);
    void LeaveMulticast(const QByteArray& aNetworkID, int aConnectionID, const QByteArray& aGroup);
    void LeaveAllMulticastGroups(const QByteArray& aNetworkID);
    void AddRoute(const QByteArray& aTrigger, int aApplicationType, int aConnectionID, bool aScramble);
    void AddStandardRoutes();
    void LookupRoute(const QByteArray& aNetworkID, const QByteArray& aTrigger, TOrvoRouteInformation& aRoute);
    QByteArray UsersText() const { return m_Users.UsersText(); }
    TOrvoConnectedUsersCollection& Users() { return m_Users; }
    const TOrvoMessageRouteCollection& Routes() const { return m_Routes; }

    // The handshake control frames: no serial prefix, no field escaping.
    QByteArray UCIFrame() const;
    QByteArray UCCFrame(int aClientID, const QByteArray& aPeerAddress) const;
    QByteArray UCOFrame() const;
    QByteArray UCTFrame() const;

    // --- IOrvoBaseZentar -------------------------------------------------------------------
    void GetConnectionsText(QByteArray& Text) override;
    void GetVersionText(QByteArray& Text) override;

    // --- engine callbacks and overridable steps --------------------------------------------
    virtual void EngineConnected(int ConnectionID, int aClientConnectionID, const QByteArray& aNetworkID,
                                 const QByteArray& SourceAddress, int SourcePort);
    virtual void EngineDisconnected(int ConnectionID, int aClientConnectionID, const QByteArray& aNetworkID,
                                    const QByteArray& SourceAddress, int SourcePort);
    virtual void EngineDataIn(int ConnectionID, int aClientConnectionID, const QByteArray& DataGram,
                              const QByteArray& SourceAddress, int SourcePort);
    virtual void EngineDataOut(int ConnectionID, int aClientConnectionID, const QByteArray& DataGram,
                               const QByteArray& SourceAddress, int SourcePort);
    virtual void EngineError(int ErrorCode, const QByteArray& ErrorMessage);
    // Fields reaching here are already masked.
    virtual void UserLevelLog(const QByteArray& aIpaddress, TOrvoDataDirection aDirection, const TVariantArray& aFields,
                              const QByteArray& aTemplate);

protected:
    // This class knows no trigger: everything goes to OnUnknownMessage. A derived component
    // decodes its own triggers and calls this for the rest. May throw; the receive path reports it.
    virtual void DecodeMessage(int aConnectionID, const QByteArray& aNetworkID, const QByteArray& aRemoteHost,
                               int aRemotePort, const QByteArray& aTrigger, const TVariantArray& data);

    TOrvoCommEngine* Engine() const { return m_Engine; }
    void Log(int aConnectionID, int aClientConnectionID, int aKind, const QByteArray& aNetworkID,
             const QByteArray& aHost, int aPort, const QByteArray& aText);

private:
    void Construct();
    void InstallCallbacks();
    bool ConnectionInfo(int aConnectionID, TConnectionInfo& aInfo);
    TOrvoConnectionFacts ConnectionFacts(int aConnectionID);
    void ReceiveText(int ConnectionID, int aClientConnectionID, const QByteArray& DataGram,
                     const QByteArray& SourceAddress, int SourcePort);
    void ReceiveHandshake(const TOrvoMessage& aMessage, int aClientConnectionID, const QByteArray& aNetworkID,
                          const QByteArray& SourceAddress, int SourcePort);
    // False when the message repeats one already accepted from this peer.
    bool AcceptSerial(const TOrvoMessage& aMessage, const QByteArray& aNetworkID);
    void SendUserUpdate(int aConnectionID, const QByteArray& aNetworkID, const QByteArray& aIPAddress, int aOldPort);
    void SendHandshake(int aConnectionID, const QByteArray& aNetworkID, const QByteArray& aIPAddress, int aPort,
                       const QByteArray& aFrame);
    QByteArray ControlFrame(const QByteArray& aTrigger, const QByteArray& aBody) const;
    std::uint32_t Now() const { return m_TickSource(); }

    int m_ApplicationVersion = 0;
    QByteArray m_MasterNetworkID;
    QHash<QByteArray, QByteArray> m_LogTemplates;
    TOrvoLogCatalogue m_Catalogue;
    TOrvoSecretMask m_SecretMask;
    TOrvoTextForm m_TextForm;
    TOrvoMessageQueue m_MessageQueue;
    QTimer m_ResendTimer;
    TOrvoTickSource m_TickSource = OrvoSteadyTick;
    std::shared_ptr<IOrvoBaseZentarLogging> m_LoggingForm;
    QByteArray m_NetworkInterface;
    bool m_UseUserLevelLog = false;
    bool m_LoggingActive = false;
    bool m_Destroying = false;
    TOrvoConnectedUsersCollection m_Users;
    TOrvoMessageRouteCollection m_Routes;
    std::unique_ptr<TOrvoLoadedEngine> m_EngineLibrary;
    QString m_EngineLoadReason;
    QStringList m_EngineLoadLog;
    TOrvoCommEngine* m_Engine = nullptr;
};
