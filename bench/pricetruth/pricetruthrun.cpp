/*
 * Runs one bench row end to end: it writes a desk data folder and a quaysim scenario into a
 * temporary home, starts quaysim as a child process on an address pair picked by the row's index,
 * and logs the desk in through TdmCommunication and TClockEngine. After the heartbeats warm up,
 * TStartWatch hears each clock start and schedules one F1 press at a random step of that run,
 * until the row's buys are scheduled. The event loop is then pumped until every press is judged in
 * quaysim's output, which TSimOutput reads into a TArrivalTally, or refused by the desk, which
 * TBenchFrame counts, or until a deadline passes.
 */
#include "pricetruthrun.h"

#include "clockengine.h"
#include "communicationmodule.h"
#include "datafolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>
#include <random>

namespace {

// The one clock used in the scenario, activated on the desk and watched for starts.
constexpr int kClock = 1;
// Set both as the scenario's allowed sub-buyer and as the desk's subnumber, so the two must agree.
constexpr int kSubBuyer = 4121;
constexpr int kHeartbeatSecondMs = 200; // five of these between heartbeats: one a second
constexpr int kWarmUpMs = 3500;         // after the first answered heartbeat: three more at least
// Scaled by the row's speed into scenario time: at speed 3, 200 real ms becomes 600 in the
// scenario.
constexpr int kAnnounceMs = 200;        // real milliseconds of a lot shown, and of a result
constexpr int kResultMs = 200;
// The clock's first start waits for the desk's log-in and warm-up, so no run goes by unused.
constexpr int kFirstStartMs = 8000;

// Runs the event loop until aDone holds or aMs pass.
bool PumpUntil(const std::function<bool()>& aDone, int aMs)
{
    // Each pass runs a nested loop for 2 ms, so socket, process and timer events are delivered
    // while the predicate is polled.
    QDeadlineTimer deadline(aMs);
    while (!aDone() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Tested once more, so a predicate that turns true at the deadline still counts as done.
    return aDone();
}

QByteArray ScenarioText(const TPriceTruthRow& aRow, const QByteArray& aGatewayIP)
{
    // An explicit ScenarioTickMs wins; otherwise StepMs 25 at speed 3 gives 75.
    const int tickMs = aRow.ScenarioTickMs > 0 ? aRow.ScenarioTickMs : int(std::lround(aRow.StepMs * aRow.Speed));
    auto scenarioMs = [&](int aRealMs) { return int(std::lround(aRealMs * aRow.Speed)); };
    // One lot with boxes for every buy of a row: each buy sells one box and the rest comes again.
    const QJsonObject lot{{"number", 101}, {"startPrice", aRow.StartPrice}, {"minimumPrice", aRow.MinimumPrice},
                          {"boxes", 100000}, {"boxWeight", 10}, {"vessel", "Mar Azul"}, {"species", "Sardinha"},
                          {"size", "T3"}, {"freshness", "E"}, {"presentation", "Inteiro"}};
    const QJsonObject clock{
        {"number", kClock}, {"hall", "MAT"}, {"clusterID", "KLOK01"}, {"startAfterMs", scenarioMs(kFirstStartMs)},
        {"stepTable", QJsonObject{{"tickMs", tickMs}, {"rows", QJsonArray{QJsonArray{0, 10}, QJsonArray{100000, 10}}}}},
        {"lots", QJsonArray{lot}}};
    // Login, password and buyer "412" must match the Login call and the buyer check in
    // RunPriceTruthRow.
    const QJsonObject demo{
        {"login", "DEMO"}, {"password", "demo1234"},
        // Credit for far more buys than a row makes.
        {"creditLimit", 9999999999.0}, {"balance", 9999999999.0},
        {"clocks", QJsonArray{QJsonObject{
                       {"number", kClock}, {"buyer", "412"},
                       {"subBuyers", QJsonArray{QJsonObject{{"number", QString::number(kSubBuyer)},
                                                            {"name", "Peixaria Sul"}, {"allowed", true}}}}}}}};
    // No robots are asked for, so the judged buys in quaysim's log are the desk's own.
    const QJsonObject scenario{
        {"name", "Price truth bench"},
        {"gateway", QJsonObject{{"id", "GW01"}, {"localIP", QString::fromLatin1(aGatewayIP)},
                                {"publicIP", QString::fromLatin1(aGatewayIP)}}},
        {"timings", QJsonObject{{"announceMs", scenarioMs(kAnnounceMs)}, {"resultMs", scenarioMs(kResultMs)},
                                {"amountTimeoutMs", scenarioMs(5000)}, {"floorGraceTicks", 2}}},
        {"thresholds", QJsonObject{{"good", 50}, {"average", 150}, {"bad", 500}}},
        {"halls", QJsonArray{QJsonObject{{"id", "MAT"}, {"name", "Lota de Matosinhos"}, {"shortName", "MATOS"},
                                         {"auctionCode", "MAT"}}}},
        {"clocks", QJsonArray{clock}},
        {"users", QJsonArray{demo}},
        {"robots", QJsonObject{{"count", 0}, {"appetite", 0}, {"firstBuyerNumber", 900}}}};
    return QJsonDocument(scenario).toJson();
}

bool WriteFile(const QString& aPath, const QByteArray& aText)
{
    QFile file(aPath);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(aText) == aText.size();
}

// The frame of clock 1: the connection states, and the presses the desk sent nothing for.
class TBenchFrame : public IClockListener
{
public:
    // Set once by the login notification and never cleared.
    bool GatewayLoggedIn = false;
    // Counts BuyRefused notices; the completion test and DeskRefused both read it.
    int Refused = 0;

    void ClearDisplay() override {}
    void AttachEngine(TCallbackInterfaceObject*) override {}
    void DetachEngine() override {}
    void Notify(int aCode, const QVariant& aValue) override
    {
        if (aCode == NotifyCode::ConnectionState && aValue.toInt() == ConnectionState::GatewayLoggedIn)
            GatewayLoggedIn = true;
        else if (aCode == NotifyCode::BuyRefused)
            ++Refused;
    }
    void ShowClockInfo(const TClockInfo&) override {}
    void ClockStateChanged(int, const QByteArray&, bool) override {}
    // Reports kClock, the clock activated with this frame.
    int GetClockNr() const override { return kClock; }
    void RequestAmount(int, int) override {}
};

class TStartWatch : public IClockEventListener
{
public:
    // Empty until warm-up ends, so earlier starts schedule nothing; tearDown clears it before the
    // engine goes.
    std::function<void(const TClockInfo&)> OnStart;
    void ClockStarted(const TClockInfo& aClock) override
    {
        if (aClock.ClockNr == kClock && OnStart)
            OnStart(aClock);
    }
};

// quaysim's standard output, read as it comes: the judged buys counted, the rest kept for the log file.
class TSimOutput
{
public:
    explicit TSimOutput(QProcess& aProcess) : mProcess(aProcess) {}

    void Read()
    {
        mPending += mProcess.readAllStandardOutput();
        qsizetype end;
        // Only whole lines are handled: with "ab\ncd" pending, "ab" is taken and "cd" waits for
        // its newline.
        while ((end = mPending.indexOf('\n')) >= 0) {
            const QByteArray line = mPending.left(end);
            mPending.remove(0, end + 1);
            Log += line + '\n';
            // quaysim's gateway line marks it as listening, which PumpUntil waits for before the
            // desk connects.
            if (line.startsWith("  gateway "))
                Listening = true;
            if (const std::optional<TArrival> arrival = ParseArrivalLine(line))
                Tally.Add(*arrival);
        }
    }

    bool Listening = false;
    QByteArray Log;
    TArrivalTally Tally;

private:
    // sim is declared before output in RunPriceTruthRow, so the process outlives this reference.
    QProcess& mProcess;
    QByteArray mPending;
};

} // namespace

QByteArray LineText(const TPriceTruthRow& aRow)
{
    if (aRow.DelayMs == 0 && aRow.JitterMs == 0 && aRow.LossPercent == 0)
        return "loopback";
    // Delay 20, jitter 5 and loss 1 give "20 ms +/- 5 ms, 1% loss".
    QByteArray text = QByteArray::number(aRow.DelayMs) + " ms +/- " + QByteArray::number(aRow.JitterMs) + " ms";
    if (aRow.LossPercent > 0)
        text += ", " + QByteArray::number(aRow.LossPercent) + "% loss";
    return text;
}

TPriceTruthResult RunPriceTruthRow(const TPriceTruthRow& aRow, int aBuys, int aPair, std::uint32_t aSeed,
                                   const QString& aLogFile)
{
    TPriceTruthResult result;
    // Returns a copy of result with the error set and Ok still false; counts gathered so far stay
    // in it.
    auto fail = [&](const QString& aError) {
        result.Error = aError;
        return result;
    };
    QTemporaryDir home;
    if (!home.isValid())
        return fail(QStringLiteral("no temporary folder"));
    // Each row index gets its own pair of last octets: index 3 gives 7 and 8, so rows never share
    // addresses.
    const QByteArray serverIP = "127.0.97." + QByteArray::number(2 * aPair + 1);
    const QByteArray gatewayIP = "127.0.97." + QByteArray::number(2 * aPair + 2);

    // The desk's data home: the lead switch is read when the engine is made.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    // Both variables must be set before DataFolderPath is called and before the engine is made, or
    // the desk would read another folder.
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(QStringLiteral("state"))));
    if (!QDir().mkpath(DataFolderPath())
        || !WriteFile(DataFolderPath() + QLatin1String(DataFile::AuctionList), "1=MAT=Lota de Matosinhos\r\n")
        || !WriteFile(DataFolderPath() + QLatin1String(DataFile::Settings),
                      QByteArray("[LINE]\r\nCOMPENSATEDELAY=") + (aRow.Lead ? "1" : "0") + "\r\n"))
        return fail(QStringLiteral("cannot write the data folder"));
    const QString scenarioPath = home.filePath(QStringLiteral("scenario.json"));
    if (!WriteFile(scenarioPath, ScenarioText(aRow, gatewayIP)))
        return fail(QStringLiteral("cannot write the scenario"));

    QProcess sim;
    // quaysim's stderr goes straight to this program's; only stdout is parsed.
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    TSimOutput output(sim);
    QObject::connect(&sim, &QProcess::readyReadStandardOutput, [&output] { output.Read(); });
    sim.start(QStringLiteral(QUAYSIM_PATH),
              {QStringLiteral("--scenario"), scenarioPath, QStringLiteral("--server-address"), QString::fromLatin1(serverIP),
               QStringLiteral("--gateway-address"), QString::fromLatin1(gatewayIP), QStringLiteral("--http-port"),
               QStringLiteral("0"), QStringLiteral("--seed"), QString::number(aSeed), QStringLiteral("--speed"),
               QString::number(aRow.Speed), QStringLiteral("--line-delay"), QString::number(aRow.DelayMs),
               QStringLiteral("--line-jitter"), QString::number(aRow.JitterMs), QStringLiteral("--line-loss"),
               QString::number(aRow.LossPercent)});
    // SIGTERM first, kill after 5 s; the final Read takes output left unread, and the log is
    // written on success and on failure alike.
    auto stopSim = [&] {
        if (sim.state() != QProcess::NotRunning) {
            sim.terminate(); // SIGTERM: quaysim stops cleanly
            if (!sim.waitForFinished(5000))
                sim.kill();
        }
        output.Read();
        if (!aLogFile.isEmpty())
            WriteFile(aLogFile, output.Log);
    };
    // Returns true on either listening or exit; the next check tells them apart.
    if (!PumpUntil([&] { return output.Listening || sim.state() == QProcess::NotRunning; }, 10000)) {
        stopSim();
        return fail(QStringLiteral("quaysim did not start listening"));
    }
    if (sim.state() == QProcess::NotRunning) {
        stopSim();
        return fail(QStringLiteral("quaysim ended: ") + QString::fromLatin1(output.Log.right(500)));
    }

    const QStringList engineLibrary{QStringLiteral(QUAY_COMMENGINE_PATH)};
    auto comm = std::make_unique<TdmCommunication>(engineLibrary);
    if (!comm->Zentar().EngineLoaded()) {
        stopSim();
        return fail(comm->Zentar().EngineLoadReason());
    }
    comm->SetCommandLine({});
    // Reconnects every 100 ms so a slow first connect does not eat the row's time.
    comm->SetReconnectInterval(100);
    comm->SetHeartbeatSecondMs(kHeartbeatSecondMs);
    TClockEngineEnvironment environment;
    environment.CommandLine = QStringList();
    // Pause does nothing and StartProgram starts nothing and reports false.
    environment.Pause = [](std::chrono::milliseconds) {};
    environment.StartProgram = [](const QString&, const QStringList&) { return false; };
    auto engine = std::make_unique<TClockEngine>(std::move(environment));
    TBenchFrame frame;
    TStartWatch starts;
    // Listeners are added before Login, so the gateway login notice reaches the frame.
    engine->AddCommLink(comm.get());
    engine->AddListener(&frame);
    engine->AddEventListener(&starts);
    // Order matters: OnStart is cleared so no late start schedules a press, listeners are removed
    // before the engine is destroyed, the engine goes before its comm link, and quaysim is stopped
    // last so its final lines are still read.
    auto tearDown = [&] {
        starts.OnStart = {};
        engine->Logout();
        engine->RemoveEventListener(&starts);
        engine->RemoveListener(&frame);
        engine->RemoveCommLink(comm.get());
        engine.reset();
        comm.reset();
        stopSim();
    };

    engine->SetServerIP(serverIP);
    engine->SetLoginID("DEMO");
    engine->Login(serverIP, "DEMO", "demo1234");
    // Both the frame's gateway notice and the engine's own login state must hold.
    if (!PumpUntil([&] { return frame.GatewayLoggedIn && engine->IsLoggedIn(); }, 20000)) {
        tearDown();
        return fail(QStringLiteral("the desk did not log in at the gateway"));
    }
    engine->ActivateClock(kClock, &frame);
    if (!PumpUntil([&] { return engine->Clock(kClock).BuyerID.Text() == "412"; }, 10000)) {
        tearDown();
        return fail(QStringLiteral("no buyer number for clock 1"));
    }
    engine->SetSubnumber(&frame, kSubBuyer);
    // The lead is only as good as the round trips behind it: several answered heartbeats first.
    if (!PumpUntil([&] { return comm->GatewayRoundTrip().count() > 0; }, 20000)) {
        tearDown();
        return fail(QStringLiteral("no heartbeat answered"));
    }
    // Always pumps the full warm-up, since the predicate never holds.
    PumpUntil([] { return false; }, kWarmUpMs);

    // Seeded with the row's seed, so a given seed repeats the same press times.
    std::mt19937 random(aSeed);
    // Draws a step count from PressFromSteps up to PressFromSteps + PressSpanSteps: 600 to 601 on
    // the long rows.
    std::uniform_real_distribution<double> when(aRow.PressFromSteps, aRow.PressFromSteps + aRow.PressSpanSteps);
    int scheduled = 0;
    QObject pressContext;
    starts.OnStart = [&](const TClockInfo& aClock) {
        if (scheduled >= aBuys)
            return;
        ++scheduled;
        // Steps times the announced tick: 12.4 steps at 50 ms gives a press 620 ms after the
        // start.
        const int delayMs = int(std::lround(when(random) * aClock.TickDelayMs));
        const QByteArray checkID = aClock.LotCheckID;
        QTimer::singleShot(delayMs, Qt::PreciseTimer, &pressContext, [&, checkID] {
            // The run this press was drawn for; a press for an offer already gone is not made.
            if (!engine || engine->Clock(kClock).LotCheckID != checkID) {
                --scheduled;
                return;
            }
            ++result.Pressed;
            engine->HandleShortcutKey(Qt::Key_F1, Qt::NoModifier);
        });
    };
    // Real ms to the latest press: (600 + 1) × 25 = 15025 on the long rows.
    const double runMs = (aRow.PressFromSteps + aRow.PressSpanSteps) * aRow.StepMs;
    // Budget per buy plus 30 s: three long-row buys with no delay give 3 × (200 + 200 + 15025 +
    // 500) + 30000 = 77775 ms.
    const int rowMs = int(aBuys * (kAnnounceMs + kResultMs + runMs + 8.0 * (aRow.DelayMs + aRow.JitterMs) + 500)) + 30000;
    const bool done = PumpUntil(
        [&] { return result.Pressed >= aBuys && output.Tally.Buys + frame.Refused >= result.Pressed; }, rowMs);
    // Read before tearDown destroys the comm link.
    result.RoundTripMs = std::chrono::duration<double, std::milli>(comm->GatewayRoundTrip()).count();
    result.DeskRefused = frame.Refused;
    tearDown();
    // Copied after tearDown, because stopSim's final Read can add the last judged lines.
    result.Tally = output.Tally;
    // On timeout the counts, refusals and round trip are still filled in for the table.
    if (!done)
        return fail(QStringLiteral("timed out after %1 presses and %2 judged buys").arg(result.Pressed).arg(result.Tally.Buys));
    result.Ok = true;
    return result;
}
