// Whole protocol messages, well formed and mutated, from the server, the gateway, a stranger and
// as datagrams, mixed with function keys, price-run ticks, the module's timers and lost lines:
// through the buyer decoder, the communication module and the clock engine of one logged-in
// desk. Nothing may crash, hang, or trip a sanitizer; and no datagram may name a peer.
//
// The input is a list of operations; each starts with one byte that picks what happens:
//   0 / 1  a message from the server / the gateway: trigger index, field count, fields
//   2      raw frame bytes on the gateway's TCP connection (two length bytes, then the bytes)
//   3      a message as a datagram from the gateway's address (must name no peer)
//   4      a function key, F1..F12
//   5      one tick of a clock's price-run timer
//   6      one of the module's timers or heartbeat checks, fired by hand
//   7      the server's or the gateway's line lost, or the whole login made again
#include "clocktimer.h"
#include "fakecommengine.h"
#include "orvomessagetext.h"
#include "communicationmodule.h"
#include "clockengine.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

constexpr char kServerID[] = "4467YR62";
constexpr char kServerIP[] = "127.0.95.1";
constexpr char kGatewayID[] = "GW07";
constexpr char kGatewayIP[] = "127.0.95.2";
constexpr int kTCP = TOrvoBaseZentar::kTCPClient;
constexpr int kServerClient = 7;
constexpr int kGatewayClient = 8;

// What the buyer's decoder knows, and a few it does not.
const char* const kTriggers[] = {
    "cim", "cls", "sub", "cbd", "cs",  "csp", "ba",  "bi",  "dm",  "fdm", "odm", "lr",  "gwi", "rta", "cst", "cd",
    "clm", "AO",  "ACI", "LV",  "auc", "agi", "ags", "KB",  "bas", "bgs", "bys", "BR",  "AC",  "LE",  "LgM", "cli",
    "LgU", "KIM", "KIU", "KS",  "BL",  "AG",  "cas", "cus", "dgi", "dgs", "dsp", "fcc", "flo", "GAN", "giU", "GLV",
    "gws", "gm",  "GM",  "GTZ", "KKU", "KKM", "LCA", "LA",  "LO",  "nms", "AL",  "ALT", "OS",  "PAM", "pcd", "pgs",
    "ppc", "pc",  "PC",  "KP",  "sta", "Va",  "SAB", "KT",  "TRT", "ups", "MFW", "MLR", "MRF", "mst", "zz",  "",
};
constexpr std::size_t kTriggerCount = sizeof(kTriggers) / sizeof(kTriggers[0]);

// Data message types the module maps, so that mutated contents reach the engine's parsers.
const char* const kDataTypes[] = {"LD", "DI", "TR", "CLOCKSTART", "CLOCKSTOP", "SALDOINFO", "INVOICEINFO",
                                  "MESSAGE", "BEA", "ld", "tr"};
constexpr std::size_t kDataTypeCount = sizeof(kDataTypes) / sizeof(kDataTypes[0]);

class TInput
{
public:
    TInput(const std::uint8_t* aData, std::size_t aSize) : mData(aData), mSize(aSize) {}
    bool AtEnd() const { return mPos >= mSize; }
    std::uint8_t Byte() { return mPos < mSize ? mData[mPos++] : 0; }
    QByteArray Bytes(std::size_t aCount)
    {
        const std::size_t n = std::min(aCount, mSize - std::min(mPos, mSize));
        QByteArray out(reinterpret_cast<const char*>(mData + mPos), qsizetype(n));
        mPos += n;
        return out;
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mPos = 0;
};

class TManualTimer final : public IClockTimer
{
public:
    bool Enabled() const override { return mEnabled; }
    void SetEnabled(bool aEnabled) override
    {
        if (aEnabled && !mEnabled)
            mRunning = mDelay;
        mEnabled = aEnabled;
    }
    std::uint32_t Delay() const override { return mDelay; }
    void SetDelay(std::uint32_t aMilliseconds) override { mDelay = aMilliseconds; }
    void SetOnTimer(std::function<void()> aHandler) override { mOnTimer = std::move(aHandler); }
    void Fire()
    {
        if (mEnabled && mRunning > 0 && mOnTimer) {
            const std::function<void()> handler = mOnTimer;
            handler();
        }
    }

private:
    bool mEnabled = false;
    std::uint32_t mDelay = 100;
    std::uint32_t mRunning = 0;
    std::function<void()> mOnTimer;
};

QByteArray Frame(TOrvoConnectionType aType, int aSerial, const QByteArray& aTrigger, const TVariantArray& aFields)
{
    TOrvoOutgoingFacts facts;
    facts.connectionType = aType;
    facts.useSerialNumbers = true;
    facts.serialNumber = aSerial;
    return BuildMessageText(aTrigger, aFields, facts);
}

// A trigger and its fields from the input; a "dm" often gets a type the module maps.
std::pair<QByteArray, TVariantArray> Message(TInput& aIn)
{
    const QByteArray trigger = kTriggers[aIn.Byte() % kTriggerCount];
    TVariantArray fields;
    const int count = aIn.Byte() % 24;
    for (int i = 0; i < count; ++i)
        fields.append(aIn.Bytes(aIn.Byte() % 48));
    if ((trigger == "dm" || trigger == "odm" || trigger == "fdm") && fields.size() > 2 && (aIn.Byte() & 1)) {
        const qsizetype at = trigger == "fdm" ? 2 : 1;
        fields[at] = kDataTypes[aIn.Byte() % kDataTypeCount];
    }
    return {trigger, fields};
}

class TDesk
{
public:
    explicit TDesk(const QString& aFolder)
    {
        TClockEngineEnvironment environment;
        environment.DataFolder = aFolder;
        environment.CommandLine = QStringList();
        environment.Pause = [](std::chrono::milliseconds) {};
        environment.StartProgram = [](const QString&, const QStringList&) { return true; };
        environment.TimerFactory = [this](int aClockNr) {
            auto timer = std::make_unique<TManualTimer>();
            mTimers[aClockNr] = timer.get();
            return timer;
        };
        mEngine = std::make_unique<TClockEngine>(std::move(environment));
        mComm.SetCommandLine({});
        // The peers of this login speak on TCP only: a message on any other connection that
        // names a peer would reach the handlers as that peer's.
        mComm.Zentar().OnMessageNetworkLookup = [](int aConnectionID, QByteArray& aNetworkID, const QByteArray&, int,
                                                   const QByteArray&, const TVariantArray&) {
            if (aConnectionID != kTCP && !aNetworkID.isEmpty())
                std::abort();
        };
        mEngine->AddCommLink(&mComm);
        mEngine->SetLoginID("buyer1");
        LogIn();
        mEngine->ActivateClock(1, nullptr);
        mEngine->SetSubnumber(nullptr, 7);
    }
    ~TDesk()
    {
        mEngine->Logout();
        mEngine->RemoveCommLink(&mComm);
    }

    void EnsureLoggedIn()
    {
        mFake.ClearCalls(); // it records every send; only the sending matters here
        if (!mEngine->IsLoggedIn() || mComm.GatewayID().isEmpty() || mComm.ServerID().isEmpty())
            LogIn();
    }

    void Run(TInput& aIn)
    {
        while (!aIn.AtEnd()) {
            const std::uint8_t op = aIn.Byte();
            switch (op % 8) {
            case 0:
            case 1: {
                const bool server = op % 8 == 0;
                const auto [trigger, fields] = Message(aIn);
                mFake.InjectDataIn(kTCP, server ? kServerClient : kGatewayClient,
                                   Frame(TOrvoConnectionType::ctTCP, ++mSerial, trigger, fields),
                                   server ? kServerIP : mComm.GatewayIP(), 8003);
                break;
            }
            case 2: {
                const int length = aIn.Byte() | (aIn.Byte() << 8);
                mFake.InjectDataIn(kTCP, kGatewayClient, aIn.Bytes(std::size_t(length)), mComm.GatewayIP(), 8003);
                break;
            }
            case 3: {
                const auto [trigger, fields] = Message(aIn);
                const bool multicast = op & 8;
                const int port = (op & 16) ? 8003 : 8001;
                const QByteArray frame = Frame(multicast ? TOrvoConnectionType::ctMultiCast
                                                         : TOrvoConnectionType::ctUDPUnicast,
                                               ++mSerial, trigger, fields);
                mFake.InjectDataIn(multicast ? TOrvoBaseZentar::kMulticastGeneral : TOrvoBaseZentar::kUnicastClient,
                                   -1, frame, kGatewayIP, port);
                break;
            }
            case 4:
                mEngine->HandleShortcutKey(Qt::Key_F1 + aIn.Byte() % 12, Qt::NoModifier);
                break;
            case 5:
                if (auto it = mTimers.find(aIn.Byte() % 22); it != mTimers.end())
                    it->second->Fire();
                break;
            case 6:
                FireModuleTimer(aIn.Byte());
                break;
            case 7:
                LoseOrLogIn(aIn.Byte());
                break;
            }
        }
    }

private:
    void LogIn()
    {
        mEngine->Login(kServerIP, "buyer1", "secret");
        mFake.InjectConnected(kTCP, kServerClient, kServerID, kServerIP, 8003);
        Inject(kServerClient, kServerIP, "lr", {"", "0"});
        Inject(kServerClient, kServerIP, "gwi", {kGatewayID, "0", kGatewayIP, "8003", "8001", kGatewayIP, "8003", "8001"});
        mFake.InjectConnected(kTCP, kGatewayClient, kGatewayID, kGatewayIP, 8003);
        Inject(kGatewayClient, kGatewayIP, "lr", {"", "0"});
    }
    void Inject(int aClient, const QByteArray& aAddress, const QByteArray& aTrigger, const TVariantArray& aFields)
    {
        mFake.InjectDataIn(kTCP, aClient, Frame(TOrvoConnectionType::ctTCP, ++mSerial, aTrigger, aFields), aAddress,
                           8003);
    }
    void FireModuleTimer(std::uint8_t aWhich)
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        TOrvo_CheckAliveClient_V300& client = (aWhich & 16) ? mComm.CheckAliveGateway() : mComm.CheckAliveMarr();
        switch (aWhich % 8) {
        case 0: mComm.tmrLoginTimer(); break;
        case 1: mComm.tmrReconnectTimer(); break;
        case 2: mComm.tmrServerSilenceTimer(); break;
        case 3: mComm.tmrGatewaySilenceTimer(); break;
        case 4: client.IntervalTick(now); break;
        case 5: client.AnswerTimeoutTick(now + std::chrono::seconds(aWhich)); break;
        case 6: mComm.SelectClock(aWhich % 23); break;
        case 7: mEngine->SetSubnumber(nullptr, aWhich); break;
        }
    }
    void LoseOrLogIn(std::uint8_t aWhich)
    {
        switch (aWhich % 3) {
        case 0: mFake.InjectDisconnected(kTCP, kServerClient, "?", kServerIP, 8003); break;
        case 1: mFake.InjectDisconnected(kTCP, kGatewayClient, "?", kGatewayIP, 8003); break;
        case 2: LogIn(); break;
        }
    }

    TFakeCommEngine mFake;
    TdmCommunication mComm{mFake};
    std::unique_ptr<TClockEngine> mEngine;
    std::map<int, TManualTimer*> mTimers;
    int mSerial = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize)
{
    // One desk for the whole run: making the engine reads and writes its files, which would cost
    // more than the messages themselves. Each input starts from a logged-in desk.
    static QTemporaryDir home;
    static TDesk desk(home.path() + QLatin1Char('/'));
    desk.EnsureLoggedIn();
    TInput in(aData, aSize);
    desk.Run(in);
    // What the program's event loop would deliver next (queued calls, objects deleted later);
    // timers are left alone, their handlers are fired by the input.
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
