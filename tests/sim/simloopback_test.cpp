// quaysim over the real engine library on a private loopback pair, with a scripted client made
// of the bare messaging component: handshake, scrambled login, what the server and the gateway
// answer, one purchase, and messages over an emulated line.
#include "buyercatalogue.h"
#include "orvobasezentar.h"
#include "simapp.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QStringList kEngine{QStringLiteral(QUAY_COMMENGINE_PATH)};
constexpr char kServerID[] = "4467YR62";

// ctest runs each test as a process of its own, side by side under -j: each test has its own
// block of addresses, so that no two simulators ask for the same listening port.
struct TAddresses
{
    const char* Server;
    const char* Gateway;
    const char* Clients[4];
};
constexpr TAddresses kLoginBlock{"127.0.81.1", "127.0.81.2", {"127.0.81.3"}};
constexpr TAddresses kRefusalBlock{"127.0.81.11",
                                   "127.0.81.12",
                                   {"127.0.81.13", "127.0.81.14", "127.0.81.15", "127.0.81.16"}};
constexpr TAddresses kDropBlock{"127.0.81.21", "127.0.81.22", {"127.0.81.23"}};
constexpr TAddresses kNoCreditBlock{"127.0.81.31", "127.0.81.32", {"127.0.81.33"}};
constexpr TAddresses kLineBlock{"127.0.81.41", "127.0.81.42", {"127.0.81.43"}};
constexpr TAddresses kLineDropBlock{"127.0.81.51", "127.0.81.52", {"127.0.81.53"}};
constexpr TAddresses kLineCloseBlock{"127.0.81.61", "127.0.81.62", {"127.0.81.63"}};
constexpr TAddresses kSteps3Block{"127.0.86.1", "127.0.86.2", {}};
constexpr TAddresses kSteps15Block{"127.0.86.3", "127.0.86.4", {}};
constexpr TAddresses kArrivalBlock{"127.0.86.11", "127.0.86.12", {"127.0.86.13"}};

bool WaitFor(const std::function<bool()>& aDone, int aMs = 5000)
{
    QDeadlineTimer deadline(aMs);
    while (!aDone() && !deadline.hasExpired())
        QTest::qWait(1);
    return aDone();
}

struct TScriptedClient
{
    TOrvoBaseZentar Zentar{kEngine};
    QList<QByteArray> Connected;
    QList<QPair<QByteArray, TVariantArray>> Received; // (sender trigger, fields)
    QList<QByteArray> Errors;
    int Lost = 0;

    explicit TScriptedClient(const char* aOwnIP, const QByteArray& aLogin)
    {
        Zentar.OnConnected = [this](int, int, const QByteArray& id, const QByteArray&, int) { Connected.append(id); };
        Zentar.OnUnknownMessage = [this](int, const QByteArray& id, const QByteArray&, int, const QByteArray& trigger,
                                         const TVariantArray& data) { Received.append({id + " " + trigger, data}); };
        Zentar.OnError = [this](int, const QByteArray& text) { Errors.append(text); };
        Zentar.OnSocketDisconnected = [this](int, int, const QByteArray&, const QByteArray&, int) { ++Lost; };
        Zentar.SetLogCatalogue({BuyerLogTemplates(), BuyerSecretFields()});
        Zentar.SetNetworkInterface(aOwnIP);
        Zentar.Activate(aLogin);
    }
    bool Connect(const QByteArray& aID, int aType, const char* aIP)
    {
        const qsizetype before = Connected.count(aID);
        Zentar.RegisterApplication(aID, aType, aIP);
        Zentar.ConnectUser(aID, aIP, TOrvoBaseZentar::kTCPClient, -1); // port 8003, as the buyer does
        // Once when the socket is up, once when the peer's "_UCC" names it.
        return WaitFor([&] { return Connected.count(aID) >= before + 2; });
    }
    // The first message from aFrom with this trigger and (optionally) this field 2, waited for.
    const TVariantArray* Await(const QByteArray& aFrom, const QByteArray& aTrigger, const QByteArray& aField2 = {})
    {
        const TVariantArray* found = nullptr;
        WaitFor([&] {
            for (const auto& [key, fields] : Received)
                if (key == aFrom + " " + aTrigger && (aField2.isEmpty() || fields.value(1) == aField2)) {
                    found = &fields;
                    return true;
                }
            return false;
        });
        return found;
    }
};

class SimLoopback : public ::testing::Test
{
protected:
    // Starts quaysim on aAt's server and gateway addresses; the error when it could not listen.
    QString StartSim(const TAddresses& aAt, const std::function<void(TSimScenario&)>& aChange = {},
                     const TSimLineSettings& aLine = {})
    {
        TSimScenario scenario = *ParseSimScenario(DefaultSimScenarioText()).Scenario;
        scenario.Robots.Count = 0; // no competition: the scripted buyer's intention decides
        if (aChange)
            aChange(scenario);
        TSimOptions options;
        options.ServerAddress = aAt.Server;
        options.GatewayAddress = aAt.Gateway;
        options.Speed = speed;
        options.EngineCandidates = kEngine;
        options.Line = aLine;
        sim = std::make_unique<TSimApp>(
            scenario, options, [this](const QByteArray& aRole, const QByteArray& aLine) { log.append(aRole + " " + aLine); },
            realClock);
        QString error;
        sim->Start(error);
        return error;
    }
    QByteArray Log() const { return log.join('\n'); }

    double speed = 10;
    TSimRealClock realClock; // empty: the machine's
    QList<QByteArray> log;
    std::unique_ptr<TSimApp> sim;
};

TEST_F(SimLoopback, AScrambledLoginIsAcceptedNamesTheGatewayAndTheBuyerBuysThere)
{
    const TAddresses& at = kLoginBlock;
    if (const QString error = StartSim(at); !error.isEmpty())
        GTEST_SKIP() << error.toStdString();
    TScriptedClient client(at.Clients[0], "demo");
    ASSERT_TRUE(client.Connect(kServerID, 0, at.Server)) << client.Errors.join('\n').constData();
    client.Zentar.SendMessage(kServerID, "li", {"DEMO", "demo1234", "2", "0", "T"}, false);

    const TVariantArray* lr = client.Await(kServerID, "lr");
    ASSERT_TRUE(lr) << Log().constData();
    EXPECT_EQ(lr->value(1), "0");
    const TVariantArray* gwi = client.Await(kServerID, "gwi");
    ASSERT_TRUE(gwi);
    EXPECT_EQ(gwi->value(0), "GW01");
    EXPECT_EQ(gwi->value(2), at.Gateway);
    EXPECT_EQ(gwi->value(5), at.Gateway);
    EXPECT_TRUE(client.Await(kServerID, "cbd", "1"));
    EXPECT_TRUE(client.Await(kServerID, "fdm"));
    EXPECT_FALSE(Log().contains("demo1234")) << "the password never reaches the log";
    EXPECT_TRUE(Log().contains("Password=*****"));

    ASSERT_TRUE(client.Connect("GW01", 1, at.Gateway));
    client.Zentar.SendMessage("GW01", "li", {"DEMO", "", "2", "0", "T"}, false);
    const TVariantArray* gatewayLr = client.Await("GW01", "lr");
    ASSERT_TRUE(gatewayLr) << Log().constData();
    EXPECT_EQ(gatewayLr->value(1), "0");

    // The next start on clock 1; its lot record came first and carries the same check identity.
    const TVariantArray* start = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& [key, fields] : client.Received)
            if (key == "GW01 cs" && fields.value(0) == "1")
                start = &fields;
        return start && start->value(0) == "1";
    }, 10000)) << Log().constData();
    const QByteArray checkID = start->value(1);
    QByteArray lotRecord;
    for (const auto& [key, fields] : client.Received)
        if (key == "GW01 dm" && fields.value(0) == "1" && fields.value(1) == "LD" && fields.value(5).startsWith(checkID + "|"))
            lotRecord = fields.value(5);
    ASSERT_FALSE(lotRecord.isEmpty()) << "no lot record for " << checkID.constData();
    const QList<QByteArray> lot = lotRecord.split('#').first().split('|');
    const QByteArray lotNumber = lot[1], startPrice = lot[2];

    client.Zentar.SendMessage("GW01", "bi",
                              {"1", checkID + "|" + lotNumber + "|", "DEMO", "412", "0", startPrice, "0", "0", "5", "2", "0", "F"},
                              false);
    const TVariantArray* agreement = client.Await("GW01", "ba");
    ASSERT_TRUE(agreement) << Log().constData();
    EXPECT_EQ(agreement->value(2), "I412");
    EXPECT_EQ(agreement->value(4), startPrice);
    const TVariantArray* transaction = client.Await("GW01", "dm", "TR");
    ASSERT_TRUE(transaction);
    const QList<QByteArray> tr = transaction->value(5).split('|');
    ASSERT_EQ(tr.size(), 7);
    EXPECT_EQ(tr[1], "412");
    EXPECT_EQ(tr[2], startPrice);
    EXPECT_EQ(tr[4], "2");
    EXPECT_EQ(tr[5], "DEMO");
    EXPECT_TRUE(client.Errors.isEmpty()) << client.Errors.join('\n').constData();
}

TEST_F(SimLoopback, TheServerRefusesUnknownUsersWrongPasswordsAndASecondConnection)
{
    const TAddresses& at = kRefusalBlock;
    if (const QString error = StartSim(at); !error.isEmpty())
        GTEST_SKIP() << error.toStdString();
    TScriptedClient first(at.Clients[0], "demo");
    ASSERT_TRUE(first.Connect(kServerID, 0, at.Server));
    first.Zentar.SendMessage(kServerID, "li", {"DEMO", "demo1234", "2", "0", "T"}, false);
    ASSERT_TRUE(first.Await(kServerID, "lr", "0"));
    first.Zentar.SendMessage(kServerID, "li", {"DEMO", "demo1234", "2", "0", "T"}, false);
    EXPECT_TRUE(WaitFor([&] {
        int answers = 0;
        for (const auto& [key, fields] : first.Received)
            answers += key == QByteArray(kServerID) + " lr" && fields.value(1) == "0";
        return answers == 2;
    })) << "a repeated login on the same connection is answered with 0 again";

    struct TCase { QByteArray Login, Password, Expected; };
    const TCase cases[] = {{"NOBODY", "x", "1"}, {"BUYER2", "wrong", "2"}, {"DEMO", "demo1234", "7"}};
    for (int i = 0; i < 3; ++i) {
        TScriptedClient other(at.Clients[i + 1], cases[i].Login);
        ASSERT_TRUE(other.Connect(kServerID, 0, at.Server));
        other.Zentar.SendMessage(kServerID, "li", {cases[i].Login, cases[i].Password, "2", "0", "T"}, false);
        const TVariantArray* lr = other.Await(kServerID, "lr");
        ASSERT_TRUE(lr) << cases[i].Login.constData();
        EXPECT_EQ(lr->value(1), cases[i].Expected) << cases[i].Login.constData();
        // A refused buyer is told nothing more: no gateway is named after the answer.
        QTest::qWait(20);
        for (const auto& [key, fields] : other.Received)
            EXPECT_NE(key, QByteArray(kServerID) + " gwi");
    }
}

TEST_F(SimLoopback, AGatewayThatDropsItsConnectionsClosesTheClientsSocketAndForgetsIt)
{
    const TAddresses& at = kDropBlock;
    if (const QString error = StartSim(at); !error.isEmpty())
        GTEST_SKIP() << error.toStdString();
    TScriptedClient client(at.Clients[0], "demo");
    ASSERT_TRUE(client.Connect(kServerID, 0, at.Server));
    ASSERT_TRUE(client.Connect("GW01", 1, at.Gateway));
    ASSERT_TRUE(WaitFor([&] { return sim->GatewayPeer().Sessions().size() == 1; }));
    sim->GatewayPeer().DropConnections();
    EXPECT_TRUE(sim->GatewayPeer().Sessions().isEmpty());
    EXPECT_TRUE(WaitFor([&] { return client.Lost == 1; })) << Log().constData();
    EXPECT_EQ(sim->ServerPeer().Sessions().size(), 1) << "the server connection stays";
}

// A user the scenario gives no credit figure buys without limit; a balance message would show
// him a credit of 0.00 he is not held to, so none is sent.
TEST_F(SimLoopback, AUserWithoutACreditLineIsSentNoBalance)
{
    const TAddresses& at = kNoCreditBlock;
    if (const QString error = StartSim(at, [](TSimScenario& aScenario) {
            for (TSimUser& user : aScenario.Users)
                if (user.Login == "DEMO")
                    user.HasCreditLine = false;
        });
        !error.isEmpty())
        GTEST_SKIP() << error.toStdString();
    TScriptedClient client(at.Clients[0], "demo");
    ASSERT_TRUE(client.Connect(kServerID, 0, at.Server));
    client.Zentar.SendMessage(kServerID, "li", {"DEMO", "demo1234", "2", "0", "T"}, false);
    // The welcome message is the last the server sends after a login.
    auto types = [&] {
        QList<QByteArray> seen;
        for (const auto& [key, fields] : client.Received)
            if (key == QByteArray(kServerID) + " fdm")
                seen.append(fields.value(2));
        return seen;
    };
    ASSERT_TRUE(WaitFor([&] { return types().contains("MESSAGE"); })) << Log().constData();
    EXPECT_EQ(types(), (QList<QByteArray>{"INVOICEINFO", "MESSAGE"}));
}

// Over a 30 ms line the request waits 30 ms on its way in and the answer 30 ms on its way out.
TEST_F(SimLoopback, ARoundTripOverALineTakesTheLinesDelayBothWays)
{
    const TAddresses& at = kLineBlock;
    if (const QString error = StartSim(at, {}, {30, 0, 0, 200}); !error.isEmpty())
        GTEST_SKIP() << error.toStdString();
    TScriptedClient client(at.Clients[0], "demo");
    ASSERT_TRUE(client.Connect(kServerID, 0, at.Server)) << "connecting is not delayed";
    for (int request = 1; request <= 3; ++request) {
        QElapsedTimer roundTrip;
        roundTrip.start();
        client.Zentar.SendMessage(kServerID, "rtr", {"1", "", QByteArray::number(request), "0", "0"}, false);
        ASSERT_TRUE(WaitFor([&] {
            for (const auto& [key, fields] : client.Received)
                if (key == QByteArray(kServerID) + " rta" && fields.value(1) == QByteArray::number(request))
                    return true;
            return false;
        }, 2000)) << Log().constData();
        const qint64 took = roundTrip.elapsed();
        EXPECT_GE(took, 60) << "request " << request;
        // Twice the delay each way would be 120 ms: the bound leaves the loaded machine 60 ms.
        EXPECT_LT(took, 120) << "request " << request << ": the line's delay is added once each way";
    }
}

// A peer that drops its connections loses what its line still held for them.
TEST_F(SimLoopback, DroppedConnectionsLoseWhatTheLineHeld)
{
    const TAddresses& at = kLineDropBlock;
    if (const QString error = StartSim(at, {}, {50, 0, 0, 200}); !error.isEmpty())
        GTEST_SKIP() << error.toStdString();
    TScriptedClient client(at.Clients[0], "demo");
    ASSERT_TRUE(client.Connect(kServerID, 0, at.Server));
    client.Zentar.SendMessage(kServerID, "rtr", {"1", "", "1", "0", "0"}, false);
    ASSERT_TRUE(WaitFor([&] { return sim->ServerPeer().Line().InFlight() == 1; })) << Log().constData();
    sim->ServerPeer().DropConnections();
    EXPECT_EQ(sim->ServerPeer().Line().InFlight(), 0u);
    ASSERT_TRUE(WaitFor([&] { return client.Lost == 1; }));
    QTest::qWait(60); // past the request's due time: it never reaches the server
    EXPECT_FALSE(Log().contains("-> " + QByteArray(at.Clients[0]))) << Log().constData();
}

// A client that logs out and closes at once: its logout crosses the line before its close does.
TEST_F(SimLoopback, ALogoutSentJustBeforeTheCloseStillArrivesOverALine)
{
    const TAddresses& at = kLineCloseBlock;
    if (const QString error = StartSim(at, {}, {30, 0, 0, 200}); !error.isEmpty())
        GTEST_SKIP() << error.toStdString();
    TScriptedClient client(at.Clients[0], "demo");
    ASSERT_TRUE(client.Connect(kServerID, 0, at.Server));
    client.Zentar.SendMessage(kServerID, "li", {"DEMO", "demo1234", "2", "0", "T"}, false);
    ASSERT_TRUE(client.Await(kServerID, "lr")) << Log().constData();

    client.Zentar.SendMessage(kServerID, "lo", {"DEMO", "2"}, false);
    client.Zentar.DisconnectUser(kServerID, TOrvoBaseZentar::kTCPClient);
    ASSERT_TRUE(WaitFor([&] { return Log().contains("server DEMO logged out"); }, 2000)) << Log().constData();
    EXPECT_TRUE(WaitFor([&] { return sim->ServerPeer().Sessions().isEmpty(); }, 2000));
}

// Clock 1 with one lot that runs from aStart down by 10 every 100 scenario ms.
std::function<void(TSimScenario&)> OneLongLot(int aStart, int aMinimum, int aBoxes)
{
    return [=](TSimScenario& aScenario) {
        TSimClockSetup& clock = aScenario.Clocks[0];
        clock.StepTable = {100, {{0, 10}, {100000, 10}}};
        clock.Lots = {TSimLot{1, aStart, aMinimum, aBoxes, 100, "Mar Azul", "Pescada", "T2", "A", "Inteiro"}};
    };
}

// The client steps at the whole real milliseconds "DI" and "cs" announce; so does quaysim, from
// the run's start, however far the speed makes the scenario's step time from a whole number.
// 600 steps of 10 run the lot down to its minimum; the grace ticks at the minimum are steps too.
TEST_F(SimLoopback, ALongRunStepsAtTheAnnouncedRealMillisecondsAtAnySpeed)
{
    struct TCase { double Speed; const TAddresses* At; int AnnouncedMs; };
    const TCase cases[] = {{3.0, &kSteps3Block, 33}, {1.5, &kSteps15Block, 67}};
    for (const TCase& k : cases) {
        double realMs = 1000;
        speed = k.Speed;
        realClock = [&realMs] { return realMs; };
        if (const QString error = StartSim(*k.At, OneLongLot(6100, 100, 5)); !error.isEmpty())
            GTEST_SKIP() << error.toStdString();
        const TSimClock* clock = sim->Gateway().Clock(1);
        ASSERT_TRUE(clock);
        // The lot is shown, then started at a tick of the sim's timer.
        while (!clock->Running() && realMs < 60000) {
            realMs += TSimApp::kTickIntervalMs;
            sim->Tick();
        }
        ASSERT_TRUE(clock->Running());
        ASSERT_TRUE(clock->StepTableText().startsWith(QByteArray::number(k.AnnouncedMs) + "|"))
            << clock->StepTableText().constData();
        const double start = realMs;
        auto priceAt = [&](double aRealMs) {
            realMs = aRealMs;
            sim->Tick();
            return clock->PriceAt(sim->ScenarioNow());
        };
        for (int step = 1; step <= 600; ++step) {
            const double due = start + double(step) * k.AnnouncedMs;
            ASSERT_EQ(priceAt(due - 0.01), 6100 - 10 * (step - 1)) << "speed " << k.Speed << ", just before step " << step;
            ASSERT_EQ(priceAt(due), 6100 - 10 * step) << "speed " << k.Speed << ", step " << step;
        }
        const int grace = sim->Scenario().Timings.FloorGraceTicks;
        const double graceEnds = start + double(600 + grace) * k.AnnouncedMs;
        priceAt(graceEnds - 0.01);
        EXPECT_TRUE(clock->UnsoldLots().isEmpty()) << "speed " << k.Speed;
        priceAt(graceEnds);
        EXPECT_EQ(clock->UnsoldLots(), QList<int>{1}) << "speed " << k.Speed;
        sim.reset();
    }
}

// Each buy is logged and kept with the gateway's price when it arrived, taken before the buy is
// judged, and the steps between that and the price it carried; the summary counts them.
TEST_F(SimLoopback, EachBuyIsKeptWithTheClocksPriceOnArrivalAndTheStepsBetween)
{
    const TAddresses& at = kArrivalBlock;
    double realMs = 1000;
    speed = 1;
    realClock = [&realMs] { return realMs; };
    if (const QString error = StartSim(at, OneLongLot(5000, 1000, 20)); !error.isEmpty())
        GTEST_SKIP() << error.toStdString();
    TScriptedClient client(at.Clients[0], "demo");
    ASSERT_TRUE(client.Connect(kServerID, 0, at.Server));
    client.Zentar.SendMessage(kServerID, "li", {"DEMO", "demo1234", "2", "0", "T"}, false);
    ASSERT_TRUE(client.Await(kServerID, "lr", "0")) << Log().constData();
    ASSERT_TRUE(client.Connect("GW01", 1, at.Gateway));
    client.Zentar.SendMessage("GW01", "li", {"DEMO", "", "2", "0", "T"}, false);
    ASSERT_TRUE(client.Await("GW01", "lr", "0")) << Log().constData();

    const TSimClock* clock = sim->Gateway().Clock(1);
    const auto& records = sim->Gateway().BuyRecords();
    auto buy = [&](int aPrice, const QByteArray& aCheckID) {
        const qsizetype before = records.size();
        client.Zentar.SendMessage(
            "GW01", "bi", {"1", aCheckID, "DEMO", "412", "0", QByteArray::number(aPrice), "0", "0", "0", "1", "0", "F"},
            false);
        return WaitFor([&] { return records.size() == before + 1; });
    };
    auto lastBuyLine = [&] {
        for (qsizetype i = log.size() - 1; i >= 0; --i)
            if (log[i].contains(" buys "))
                return log[i];
        return QByteArray();
    };

    // Each arrives in the middle of step 10 of a run, the clock at 4900; each accepted buy takes one
    // box and the rest of the lot comes again.
    struct TCase { int Carried; TSimVerdict Verdict; qint64 Steps; QByteArray Line; };
    const TCase cases[] = {
        {4910, TSimVerdict::Accepted, 1, "accepted (clock at 4900 on arrival: 1 step high)"},
        {4900, TSimVerdict::Accepted, 0, "accepted (clock at 4900 on arrival: at the clock's price)"},
        {4890, TSimVerdict::Accepted, -1, "accepted (clock at 4900 on arrival: 1 step low)"},
        {4930, TSimVerdict::Accepted, 3, "accepted (clock at 4900 on arrival: 3 steps high)"},
        // Between two steps: the run reached 4905 only when it showed 4900.
        {4905, TSimVerdict::Accepted, 0, "accepted (clock at 4900 on arrival: at the clock's price)"},
        {4870, TSimVerdict::PriceTooLow, -3, "refused: price below the clock (clock at 4900 on arrival: 3 steps low)"},
        {4880, TSimVerdict::Accepted, -2, "accepted (clock at 4900 on arrival: 2 steps low)"},
    };
    for (const TCase& k : cases) {
        if (!clock->Running()) { // a refused buy leaves the run going: the next one arrives at the same moment
            while (!clock->Running() && realMs < 600000) {
                realMs += TSimApp::kTickIntervalMs;
                sim->Tick();
            }
            ASSERT_TRUE(clock->Running());
            realMs += 10.5 * 100;
            sim->Tick();
        }
        ASSERT_EQ(clock->PriceAt(sim->ScenarioNow()), 4900);
        ASSERT_TRUE(buy(k.Carried, clock->CurrentCheckID() + "|1|")) << k.Carried << "\n" << Log().constData();
        EXPECT_EQ(lastBuyLine(), "gateway DEMO buys 1 on clock 1 at " + QByteArray::number(k.Carried) + " as 412: " + k.Line);
        const TSimBuyRecord& r = records.last();
        EXPECT_EQ(r.Clock, 1);
        EXPECT_EQ(r.Login, "DEMO");
        EXPECT_EQ(r.CarriedPrice, k.Carried);
        EXPECT_EQ(r.ClockPrice, 4900) << k.Carried;
        EXPECT_TRUE(r.OnRun) << k.Carried;
        EXPECT_EQ(r.Steps, k.Steps) << k.Carried;
        EXPECT_EQ(r.Verdict, k.Verdict) << k.Carried;
    }
    // Sold at 4880: a buy for the same offer now is late, the clock standing at the sale's price.
    ASSERT_FALSE(clock->Running());
    ASSERT_TRUE(buy(4870, clock->CurrentCheckID() + "|1|"));
    EXPECT_EQ(lastBuyLine(),
              "gateway DEMO buys 1 on clock 1 at 4870 as 412: refused: late, the offer is closed (clock at 4880 on arrival)");
    EXPECT_FALSE(records.last().OnRun);

    EXPECT_TRUE(sim->Summary().endsWith(
        "buys on a running clock: 7 (at the clock's price 2, 1 step high 1, 2 or more high 1, 1 step low 1, 2 or more low 2),"
        " refused for price 1\n"
        "buys not on a running clock: 1 late, 0 stale, 0 with no offer running\n"))
        << sim->Summary().constData();
}

} // namespace
