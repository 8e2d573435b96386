// A base messaging component on the fake engine, with its events, errors and protocol log
// recorded, and a clock the test moves by hand.
#pragma once

#include "fakecommengine.h"
#include "orvobasezentar.h"
#include "recordingzentarlog.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

// Shared IDs and addresses. kServerID and kServerIP also appear inside the log and error texts the
// tests expect.
inline constexpr char kServerID[] = "4467YR62";
inline constexpr char kServerIP[] = "127.0.0.10";
inline constexpr char kGatewayID[] = "GW01";
inline constexpr char kGatewayIP[] = "127.0.0.11";

// Decodes nothing itself; "bad" makes it throw, like a decoder meeting a broken field.
class TTestZentar : public TOrvoBaseZentar
{
public:
    using TOrvoBaseZentar::TOrvoBaseZentar;
    // Counts every call, including ones that then throw, because the count goes up before the
    // check.
    int Decoded = 0;

protected:
    void DecodeMessage(int aConnectionID, const QByteArray& aNetworkID, const QByteArray& aRemoteHost, int aRemotePort,
                       const QByteArray& aTrigger, const TVariantArray& data) override
    {
        ++Decoded;
        if (aTrigger == "bad")
            throw std::runtime_error("decoder broke");
        // Any other trigger goes through the base decoder unchanged.
        TOrvoBaseZentar::DecodeMessage(aConnectionID, aNetworkID, aRemoteHost, aRemotePort, aTrigger, data);
    }
};

// One OnUnknownMessage report, kept in arrival order.
struct TReceived
{
    QByteArray NetworkID;
    QByteArray Trigger;
    TVariantArray Data;
};

struct TRaisedError
{
    int Code = -1;
    QByteArray Text;
};

class ZentarFixture : public ::testing::Test
{
protected:
    TFakeCommEngine engine;
    // The component reads time only through the tick source set in SetUp, so a test moves time by
    // assigning this value.
    std::uint32_t tick = 1000;
    // Shared with the component through SetLoggingForm, so the tests can read every protocol line
    // it writes.
    std::shared_ptr<TRecordingZentarLog> log = std::make_shared<TRecordingZentarLog>();
    // Declared after engine, so it is destroyed first and never outlives the engine it was built
    // on.
    std::unique_ptr<TTestZentar> zentar;
    QList<TRaisedError> errors;
    QList<TReceived> unknown;
    QList<QByteArray> connected;   // network IDs of OnConnected
    QList<QByteArray> userLines;   // OnUserlevelLogEvent texts

    void SetUp() override
    {
        zentar = std::make_unique<TTestZentar>(engine);
        // The lambda captures this, so the component sees each change to tick at once.
        zentar->SetTickSource([this] { return tick; });
        zentar->SetLoggingForm(log);
        zentar->OnError = [this](int aCode, const QByteArray& aText) { errors.append({aCode, aText}); };
        zentar->OnUnknownMessage = [this](int, const QByteArray& aNetworkID, const QByteArray&, int,
                                          const QByteArray& aTrigger, const TVariantArray& aData) {
            unknown.append({aNetworkID, aTrigger, aData});
        };
        zentar->OnConnected = [this](int, int, const QByteArray& aNetworkID, const QByteArray&, int) {
            connected.append(aNetworkID);
        };
        zentar->OnUserlevelLogEvent = [this](const QByteArray&, TOrvoDataDirection, const QByteArray& aText) {
            userLines.append(aText);
        };
        // Activation comes after all hooks are in place, so anything reported while activating is
        // already recorded.
        zentar->Activate("buyer1");
    }

    // A named peer whose connection is up: registered, connected, and the engine's report in.
    void ConnectPeer(const QByteArray& aNetworkID, int aApplicationType, const QByteArray& aAddress, int aConnectionID,
                     int aPort, int aClientID = 7)
    {
        // Register, then connect, then inject the engine's report. The entry ConnectUser creates
        // is replaced by the reported one, with client ID 7 unless one is given.
        zentar->RegisterApplication(aNetworkID, aApplicationType, aAddress);
        zentar->ConnectUser(aNetworkID, aAddress, aConnectionID, aPort);
        engine.InjectConnected(aConnectionID, aClientID, aNetworkID, aAddress, aPort);
    }

    // A frame as a peer sends it on the connection.
    QByteArray Frame(const QByteArray& aTrigger, const TVariantArray& aFields, int aConnectionID, int aSerial = 1,
                     int aResendCount = 0, bool aScramble = false)
    {
        // Type and serial flag are read from the fake engine's connection, so the frame carries
        // the prefix the receiving side expects. The user number is always 1.
        TConnectionInfo info;
        engine.GetConnectionInfo(aConnectionID, info);
        TOrvoOutgoingFacts facts;
        facts.connectionType = info.ConnectionType;
        facts.useSerialNumbers = info.UseSerialNumbers;
        facts.scramble = aScramble;
        facts.destinationUserNumber = 1;
        facts.serialNumber = aSerial;
        facts.resendCount = aResendCount;
        return BuildMessageText(aTrigger, aFields, facts);
    }

    TOrvoParsedText ParseSent(const TFakeEngineCall& aCall)
    {
        TConnectionInfo info;
        engine.GetConnectionInfo(aCall.ConnectionID, info);
        // Parses with the sending connection's own facts, so serial and user number are read the
        // way that connection prefixes them.
        return ParseMessageText(aCall.ConnectionID, aCall.Data, {info.ConnectionType, info.UseSerialNumbers});
    }

    TOrvoUserConnectionItem* Entry(const QByteArray& aNetworkID, int aConnectionID)
    {
        TOrvoConnectedUserItem* user = zentar->Users().FindUserByNetworkID(aNetworkID);
        // Null if the user is unknown or has no entry on that connection.
        return user ? user->FindConnection(aConnectionID) : nullptr;
    }

    static QByteArray ControlFrame(const QByteArray& aTrigger, const QByteArray& aBody)
    {
        // No serial prefix is added. The caller's body must already end in ETX, because the
        // checksum is taken over the body as given.
        return '\x01' + aTrigger + '\x02' + aBody + static_cast<char>(MessageChecksum(aBody));
    }
};
