/*
 * Implements the communication module. Every constructor ends in the private one, which builds the
 * buyer component and then the line watch, login sequence and mapper over the shared link state
 * and engine holder. Construct then sets the component's message framing and hands each of its
 * events to one of those parts. Each ICommLink call, setting and timer handler forwards to a
 * single part. Initialise reactivates the component under a new network ID and may open a protocol
 * log. The destructor silences the heartbeat clients before the component is freed.
 */
#include "communicationmodule.h"

#include "orvoutil.h"
#include "datafolder.h"

#include <QCoreApplication>

// Defines the category that communicationlog.h declares, so every part logs under the name
// "quay.communication".
Q_LOGGING_CATEGORY(lcCommunication, "quay.communication")

// --- creation ------------------------------------------------------------------------------

TdmCommunication::TdmCommunication(QObject* aParent)
    : TdmCommunication(std::make_unique<TZentarDEFBuyer>(), aParent)
{
    // Only this constructor reads the settings file. The other constructors keep
    // kDefaultSilenceLimit until SetSilenceLimit or ReadLineSettings is called.
    ReadLineSettings(TProfileFile(DataFolderPath() + QLatin1String(DataFile::Settings)));
}

TdmCommunication::TdmCommunication(const QStringList& aEngineCandidates, QObject* aParent)
    : TdmCommunication(std::make_unique<TZentarDEFBuyer>(aEngineCandidates), aParent)
{
}

TdmCommunication::TdmCommunication(TOrvoCommEngine& aEngine, QObject* aParent)
    : TdmCommunication(std::make_unique<TZentarDEFBuyer>(aEngine), aParent)
{
}

// Members are built in their header order, not the order of this list. mZentar therefore exists
// before the parts take references to *mZentar, and mLink exists before the parts that hold it.
TdmCommunication::TdmCommunication(std::unique_ptr<TZentarDEFBuyer> aZentar, QObject* aParent)
    : QObject(aParent), mZentar(std::move(aZentar)), mEngine(*this),
      mLineWatch(*this, *mZentar, mLink, mEngine),
      mLogin(*this, *mZentar, mLink, mLineWatch, mEngine),
      mMapper(*mZentar, mLink, mEngine)
{
    // Runs only once every part exists, because the event lambdas that AssignEvents installs call
    // into them.
    Construct();
}

TdmCommunication::~TdmCommunication()
{
    // The component may still report while it closes; nothing of this module may hear it.
    mLineWatch.Silence();
    // Freed here, while the parts still exist, rather than last among the members. Anything the
    // component raises while it closes then still finds live parts.
    mZentar.reset();
}

void TdmCommunication::Construct()
{
    // Initialise sets the delimiter again before each activation.
    mZentar->SetMessageDelimiter(';');
    mZentar->SetUseMessageDelimiterDLE(false);
    mZentar->SetApplicationVersion(TZentarDEFBuyer::kDefaultApplicationVersion);
    mZentar->SetUseUserLevelLog(false);
    AssignEvents();
}

void TdmCommunication::AssignEvents()
{
    TZentarDEFBuyer& z = *mZentar;
    // The connect and disconnect events carry a network ID, address and port rather than a
    // message, so they are wired by hand and their two leading ints are ignored.
    z.OnConnected = [this](int, int, const QByteArray& aNetworkID, const QByteArray&, int aPort) {
        mLogin.Connected(aNetworkID, aPort);
    };
    z.OnSocketDisconnected = [this](int, int, const QByteArray& aNetworkID, const QByteArray& aAddress, int aPort) {
        mLogin.SocketDisconnected(aNetworkID, aAddress, aPort);
    };
    // Every event handler of the component has the form (SenderID, ReceiverID, message).
#define QUAY_ASSIGN(Event, Part, Handler)                                                          \
    z.Event = [this](const QByteArray& aSenderID, const QByteArray&, const auto& aMessage) {       \
        Part.Handler(aSenderID, aMessage);                                                         \
    }
    // The receiver ID is dropped, and the sender ID goes on so each part can check it against the
    // login's peers.
    QUAY_ASSIGN(OnLoginResponse, mLogin, LoginResponse);
    QUAY_ASSIGN(OnGatewayInformation, mLogin, GatewayInformation);
    QUAY_ASSIGN(OnRoundTripAnswer, mLineWatch, RoundTripAnswer);
    QUAY_ASSIGN(OnClockSettings, mLineWatch, ClockSettings);
    QUAY_ASSIGN(OnClockInfo, mMapper, ClockInfo);
    QUAY_ASSIGN(OnClockStatus, mMapper, ClockStatus);
    QUAY_ASSIGN(OnSubnumbers, mMapper, Subnumbers);
    QUAY_ASSIGN(OnClockBuyerData, mMapper, ClockBuyerData);
    QUAY_ASSIGN(OnClockStart, mMapper, ClockStart);
    QUAY_ASSIGN(OnClockStop, mMapper, ClockStop);
    QUAY_ASSIGN(OnBuyerAgreement, mMapper, BuyerAgreement);
    QUAY_ASSIGN(OnBuyIntention, mMapper, BuyIntention);
    QUAY_ASSIGN(OnDataMessage, mMapper, DataMessage);
    QUAY_ASSIGN(OnFennDataMessage, mMapper, FennDataMessage);
    QUAY_ASSIGN(OnOmhoogDraaiDataMessage, mMapper, OmhoogDraaiDataMessage);
#undef QUAY_ASSIGN

    // A silent line is lost like a closed one.
    mLineWatch.OnServerSilent = [this] { mLogin.ServerSilent(); };
    mLineWatch.OnGatewaySilent = [this] { mLogin.GatewaySilent(); };
}

// --- ICommLink -----------------------------------------------------------------------------

void TdmCommunication::AttachEngine(TCallbackInterfaceObject* aEngine)
{
    // mEngine is shared by reference with the line watch, login sequence and mapper, so this one
    // call changes the engine all of them report to.
    mEngine.Set(aEngine);
}

void TdmCommunication::DetachEngine()
{
    // The engine detaches its link just before it is freed, while this module lives on and its
    // timers and peers may still report: a kept reference would reach a freed engine.
    mEngine.Set(nullptr);
}

void TdmCommunication::Initialise(const QByteArray& aNetworkID, const QByteArray& aNetworkInterface,
                                  int aApplicationVersion)
{
    // The own ID is stored before the old login ends. The component is reconfigured only while it
    // is deactivated and is activated last, under the new ID and interface.
    mLogin.SetOwnNetworkID(aNetworkID);
    mZentar->Deactivate();
    // Passing the current KeepDisconnected() leaves that flag as it was.
    mLogin.Logout(mLogin.KeepDisconnected()); // ends any login still open
    mZentar->SetMessageDelimiter(';');
    mZentar->SetMasterNetworkID(aNetworkID);
    mZentar->SetNetworkInterface(aNetworkInterface);
    mZentar->SetApplicationVersion(aApplicationVersion);
    mZentar->Activate(mZentar->MasterNetworkID());
    if (LoggingSwitchGiven())
        CreateProtocolLog();
}

bool TdmCommunication::LoggingSwitchGiven() const
{
    // A list given through SetCommandLine wins, even an empty one. Otherwise the application's
    // arguments are used, minus their first entry, the program path.
    QStringList parameters;
    if (mCommandLine) {
        parameters = *mCommandLine;
    } else {
        parameters = QCoreApplication::arguments();
        if (!parameters.isEmpty())
            parameters.removeFirst();
    }
    // An empty parameter list answers false without asking ParamBool.
    return !parameters.isEmpty() && ParamBool(QStringLiteral("ZENTARLOGGING"), parameters);
}

void TdmCommunication::CreateProtocolLog()
{
    // A new log for every Initialise that sees the switch; it replaces the previous one.
    auto log = std::make_shared<TZentarFileLog>(false);
    log->SetName(mZentar->MasterNetworkID());
    log->SetAutoCleanEnabled(true);
    log->SetAutoCleanDays(7);
    log->SetDailyLimit(mProtocolLogDailyLimit);
    // An empty folder falls back to OrvoProtocolLogFolder().
    log->SetLogFolder(mProtocolLogFolder.isEmpty() ? OrvoProtocolLogFolder() : mProtocolLogFolder);
    // The module keeps its own reference so ProtocolLog() can return the log the component writes
    // to.
    mProtocolLog = log;
    mZentar->SetLoggingForm(std::move(log));
}

void TdmCommunication::CloseConnections()
{
    // Only deactivates the component; the login sequence's state is left as it is.
    mZentar->Deactivate();
}

void TdmCommunication::Login(const QByteArray& aServerID, const QByteArray& aServerIP, const QByteArray& aPassword,
                             bool aInternetBuyer, int aRetrySeconds)
{
    mLogin.Login(aServerID, aServerIP, aPassword, aInternetBuyer, aRetrySeconds);
}

void TdmCommunication::Logout(bool aKeepDisconnected)
{
    mLogin.Logout(aKeepDisconnected);
}

void TdmCommunication::SelectClock(int aClockNr)
{
    mMapper.SelectClock(aClockNr);
}

void TdmCommunication::SendBuyIntention(const QByteArray& aSubNr, int aPrice, int aBuyRound, int aBuyPosition,
                                        int aBuyTimeMs, int aAmount, int aLotNumber)
{
    mMapper.SendBuyIntention(aSubNr, aPrice, aBuyRound, aBuyPosition, aBuyTimeMs, aAmount, aLotNumber);
}

void TdmCommunication::SendFloorReached()
{
    mMapper.SendFloorReached();
}

void TdmCommunication::SendAmount(int aClockNr, int aLotNumber, const QByteArray& aSubNr, int aAmount,
                                  const QByteArray& aLoginID)
{
    mMapper.SendAmount(aClockNr, aLotNumber, aSubNr, aAmount, aLoginID);
}

// --- settings ------------------------------------------------------------------------------

void TdmCommunication::SetSilenceLimit(int aMilliseconds)
{
    mLineWatch.SetSilenceLimit(aMilliseconds);
}

void TdmCommunication::ReadLineSettings(const TProfileFile& aProfile)
{
    // A missing key reads as 0. For example, SILENCELIMIT=15000 sets both silence timers to 15000
    // ms, while 0 or a negative value leaves the current limit.
    const int silenceLimit = aProfile.ReadInteger("LINE", "SILENCELIMIT", 0);
    if (silenceLimit > 0)
        SetSilenceLimit(silenceLimit);
}

void TdmCommunication::SetHeartbeatSecondMs(int aMilliseconds)
{
    mLineWatch.SetHeartbeatSecondMs(aMilliseconds);
}

// --- timer handlers ------------------------------------------------------------------------

void TdmCommunication::tmrLoginTimer()
{
    mLogin.LoginTimer();
}

void TdmCommunication::tmrReconnectTimer()
{
    mLogin.ReconnectTimer();
}

void TdmCommunication::tmrServerSilenceTimer()
{
    mLineWatch.ServerSilenceTimer();
}

void TdmCommunication::tmrGatewaySilenceTimer()
{
    mLineWatch.GatewaySilenceTimer();
}
