// The communication module on the fake engine, with a recording engine attached: helpers that
// play the server and the gateway (connections and frames from their network IDs) and read
// back what the module sent.
#pragma once

#include "fakecommengine.h"
#include "orvomessagetext.h"
#include "recordingengine.h"
#include "scriptedpeer.h"
#include "communicationmodule.h"

#include <gtest/gtest.h>

namespace commtest {

inline constexpr char kServerID[] = "4467YR62";
inline constexpr char kServerIP[] = "127.0.90.1";
inline constexpr char kGatewayID[] = "GW07";
inline constexpr char kGatewayPublicIP[] = "127.0.90.2";
inline constexpr char kGatewayLocalIP[] = "127.0.90.3";
inline constexpr char kStrangerIP[] = "127.0.90.9";
inline constexpr int kTCP = TOrvoBaseZentar::kTCPClient;
inline constexpr int kServerClient = 7;
inline constexpr int kGatewayClient = 8;
inline constexpr int kStrangerClient = 9;

struct TSent
{
    QByteArray Trigger;
    TVariantArray Fields; // without the closing pair
    QByteArray IPAddress;
};

class CommFixture : public ::testing::Test
{
protected:
    TFakeCommEngine fake;
    TRecordingEngine engine;
    TdmCommunication comm{fake};
    int serial = 0;

    void SetUp() override
    {
        comm.SetCommandLine({});
        comm.AttachEngine(&engine);
        comm.Initialise("buyer1", {}, 0);
        fake.ClearCalls();
        engine.Clear();
    }

    QByteArray Frame(const QByteArray& aTrigger, const TVariantArray& aFields)
    {
        TOrvoOutgoingFacts facts;
        facts.connectionType = TOrvoConnectionType::ctTCP;
        facts.useSerialNumbers = true;
        facts.serialNumber = ++serial;
        return BuildMessageText(aTrigger, aFields, facts);
    }

    void ServerSends(const QByteArray& aTrigger, const TVariantArray& aFields)
    {
        fake.InjectDataIn(kTCP, kServerClient, Frame(aTrigger, aFields), kServerIP, 8003);
    }
    void GatewaySends(const QByteArray& aTrigger, const TVariantArray& aFields)
    {
        fake.InjectDataIn(kTCP, kGatewayClient, Frame(aTrigger, aFields), comm.GatewayIP(), 8003);
    }
    // A peer the module never connected to; aIntroduced: it sent its own "_UCI" first, so the
    // component knows it by a network ID.
    void StrangerSends(const QByteArray& aTrigger, const TVariantArray& aFields, bool aIntroduced = false)
    {
        if (aIntroduced) {
            const QByteArray body = QByteArray("EVIL01") + char(0x03);
            QByteArray uci;
            uci.append(char(0x01)).append("_UCI").append(char(0x02)).append(body).append(char(MessageChecksum(body)));
            fake.InjectDataIn(kTCP, kStrangerClient, uci, kStrangerIP, 8003);
        }
        fake.InjectDataIn(kTCP, kStrangerClient, Frame(aTrigger, aFields), kStrangerIP, 8003);
    }

    void LoginToServer(bool aInternetBuyer = true)
    {
        comm.Login(kServerID, kServerIP, "secret", aInternetBuyer, 5);
        fake.InjectConnected(kTCP, kServerClient, kServerID, kServerIP, 8003);
        ServerSends("lr", {"", "0"});
    }
    static TVariantArray Gwi()
    {
        return {kGatewayID, "0", kGatewayLocalIP, "8003", "8001", kGatewayPublicIP, "8003", "8001"};
    }
    // Server and gateway both logged in; calls and records cleared afterwards.
    void FullLogin()
    {
        LoginToServer();
        ServerSends("gwi", Gwi());
        fake.InjectConnected(kTCP, kGatewayClient, kGatewayID, comm.GatewayIP(), 8003);
        GatewaySends("lr", {"", "0"});
        ASSERT_EQ(comm.GatewayID(), kGatewayID);
        fake.ClearCalls();
        engine.Clear();
    }

    // Every message the module handed to the engine, handshake frames left out.
    QList<TSent> Sent() const
    {
        QList<TSent> out;
        for (const TFakeEngineCall& call : fake.Sends()) {
            TOrvoParsedText parsed = ParseMessageText(call.ConnectionID, call.Data, {TOrvoConnectionType::ctTCP, true});
            if (!parsed.valid || parsed.trigger.startsWith('_'))
                continue;
            if (!parsed.fields.isEmpty())
                parsed.fields.removeLast();
            out.append({parsed.trigger, parsed.fields, call.IPAddress});
        }
        return out;
    }
    QList<TSent> SentOf(const QByteArray& aTrigger) const
    {
        QList<TSent> out;
        for (const TSent& s : Sent())
            if (s.Trigger == aTrigger)
                out.append(s);
        return out;
    }
};

} // namespace commtest
