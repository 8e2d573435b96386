// An armed rule against the simulator, end to end without a display: the real clock engine and
// communication module log in to quaysim on a private loopback pair, a frame follows clock 1,
// quaysim puts a watched lot on that clock on demand, and the auto-buyer buys it at its limit
// through the engine's function-key path. quaysim sells it; the purchase line is written.
#include "autobuyarming.h"
#include "autobuyer.h"
#include "datafolder.h"
#include "engineautobuyhost.h"
#include "purchasefile.h"
#include "recordingclock.h"
#include "simapp.h"
#include "unCommunicationModule.h"
#include "unclockengine.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

const QStringList kEngineLibrary{QStringLiteral(QUAY_COMMENGINE_PATH)};
constexpr int kPutLotAtMs = 6000000; // far off: the test moves the scenario's time there itself

bool WaitFor(const std::function<bool()>& aDone, int aMs = 20000)
{
    QDeadlineTimer deadline(aMs);
    while (!aDone() && !deadline.hasExpired())
        QTest::qWait(1);
    return aDone();
}

class AutoBuyEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(DataFolderPath()));

        TSimScenario scenario = *ParseSimScenario(DefaultSimScenarioText()).Scenario;
        scenario.Robots.Count = 0;
        TSimEvent putLot;
        putLot.AtMs = kPutLotAtMs;
        putLot.Action = TSimEvent::TAction::PutLot;
        putLot.ClockNr = 1;
        putLot.Lot = TSimLot{150, 1200, 500, 8, 100, "Mar Azul", "Garoupa", "T1", "E", "Inteiro"};
        scenario.Events.append(putLot);
        TSimOptions options;
        options.ServerAddress = serverIP;
        options.GatewayAddress = gatewayIP;
        options.Speed = 10;
        options.EngineCandidates = kEngineLibrary;
        const auto origin = std::chrono::steady_clock::now();
        sim = std::make_unique<TSimApp>(
            scenario, options, [this](const QByteArray& aRole, const QByteArray& aLine) { simLog.append(aRole + " " + aLine); },
            [this, origin] {
                return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - origin)
                           .count()
                       + jumpMs;
            });
        QString error;
        ASSERT_TRUE(sim->Start(error)) << error.toStdString();

        comm = std::make_unique<TdmCommunication>(kEngineLibrary);
        ASSERT_TRUE(comm->Zentar().EngineLoaded()) << comm->Zentar().EngineLoadReason().toStdString();
        comm->SetCommandLine({});
        TClockEngineEnvironment environment;
        environment.CommandLine = QStringList();
        environment.Pause = [](std::chrono::milliseconds) {};
        environment.StartProgram = [](const QString&, const QStringList&) { return false; };
        engine = std::make_unique<TClockEngine>(std::move(environment));
        engine->AddCommLink(comm.get());
        engine->AddListener(&frame);
        host = std::make_unique<TEngineAutoBuyHost>(*engine);
        buyer = std::make_unique<TAutoBuyer>(*host, arming);
        engine->AddEventListener(buyer.get());
    }

    void TearDown() override
    {
        if (engine) {
            engine->RemoveEventListener(buyer.get());
            engine->Logout();
            engine->RemoveListener(&frame);
            engine->RemoveCommLink(comm.get());
            engine.reset();
        }
        comm.reset();
        sim.reset();
        qputenv("XDG_DATA_HOME", oldDataHome);
    }

    QByteArray SimLog() const { return simLog.join('\n'); }

    QTemporaryDir home;
    QByteArray oldDataHome;
    const QByteArray serverIP = "127.0.96.1";
    const QByteArray gatewayIP = "127.0.96.2";
    qint64 jumpMs = 0;
    QList<QByteArray> simLog;
    std::unique_ptr<TSimApp> sim;
    std::unique_ptr<TdmCommunication> comm;
    std::unique_ptr<TClockEngine> engine;
    TRecordingClockListener frame{1};
    TAutoBuyArming arming;
    std::unique_ptr<TEngineAutoBuyHost> host;
    std::unique_ptr<TAutoBuyer> buyer;
};

TEST_F(AutoBuyEndToEnd, AnArmedRuleBuysTheWatchedLotAtItsLimitAndThePurchaseIsWritten)
{
    TWatchRule rule;
    rule.Name = "garoupa for 4121";
    rule.Species = " garoupa";
    rule.Size = "t1";
    rule.LimitPrice = 1003; // between two steps: the first price at or below it is 10.00
    rule.Amount = TWatchAmount{TWatchAmount::TKind::Boxes, 2};
    rule.SubBuyer = 4121;
    rule.AutoBuy = true;
    buyer->SetRules({rule});
    arming.Arm();
    QSignalSpy bought(buyer.get(), &TAutoBuyer::Bought);

    engine->SetServerIP(serverIP);
    engine->SetLoginID("DEMO");
    engine->Login(serverIP, "DEMO", "demo1234");
    ASSERT_TRUE(WaitFor([&] { return engine->IsLoggedIn() && engine->Clock(1).Active; })) << SimLog().constData();
    engine->ActivateClock(1, &frame);
    ASSERT_TRUE(WaitFor([&] { return engine->Clock(1).Subnumbers.Text().contains("4121"); }));
    engine->SetSubnumber(&frame, 412); // the frame's own choice, which the rule overrides

    jumpMs = kPutLotAtMs / 10; // the scenario runs ten times real time: the lot is put on now
    ASSERT_TRUE(WaitFor([&] { return bought.size() > 0; })) << SimLog().constData();
    const TAutoBuyRecord record = bought[0][0].value<TAutoBuyRecord>();
    EXPECT_EQ(record.ClockNr, 1);
    EXPECT_EQ(record.Price, 1000);
    EXPECT_EQ(record.RuleName, rule.Name);
    EXPECT_EQ(engine->Subnumber(), 412);

    // quaysim sold it to the buyer: two boxes of lot 150 at the price bought at, for sub-buyer 4121.
    const TSimClock* simClock = sim->Gateway().Clock(1);
    ASSERT_TRUE(WaitFor([&] { return !simClock->Sales().isEmpty(); })) << SimLog().constData();
    const TSimSale sale = simClock->Sales().first();
    EXPECT_EQ(sale.Login, "DEMO");
    EXPECT_EQ(sale.Lot, 150);
    EXPECT_EQ(sale.Price, 1000);
    EXPECT_EQ(sale.Boxes, 2);
    EXPECT_EQ(sale.KoperID, "I4121");
    EXPECT_TRUE(sim->Summary().contains("DEMO: 2 box(es) for 200.00")) << sim->Summary().constData();

    QFile file(DataFolderPath() + "TRANSACTIONS/DEMO/transactions.dat");
    ASSERT_TRUE(WaitFor([&] { return file.exists() && file.size() > 0; })) << SimLog().constData();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> fields = SplitPurchaseLine(file.readAll().trimmed().split('\n').first().trimmed());
    ASSERT_EQ(fields.size(), PurchaseField::Count);
    EXPECT_EQ(fields[PurchaseField::Species], "Garoupa");
    EXPECT_EQ(fields[PurchaseField::Price].toInt(), 1000);
    EXPECT_EQ(fields[PurchaseField::Boxes], "2");
    EXPECT_EQ(bought.size(), 1);
}

} // namespace
