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
        options.Speed = 10;
        options.EngineCandidates = kEngine;
        options.Line = aLine;
        sim = std::make_unique<TSimApp>(scenario, options, [this](const QByteArray& aRole, const QByteArray& aLine) {
            log.append(aRole + " " + aLine);
        });
        QString error;
        sim->Start(error);
        return error;
    }
    QByteArray Log() const { return log.join('\n'); }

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
        EXPECT_LT(took, 100) << "request " << request << ": the line's delay is added once each way";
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

} // namespace
