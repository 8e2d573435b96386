// The listening side of one simulated peer (the organisation server or the clock gateway): a
// messaging component on a TCP connection that listens, the sessions of the clients connected to
// it, and the readable log of every message in and out. The roles above it see decoded messages
// and send typed records; they never touch a socket. Messages both ways cross the peer's line
// (simline.h), which holds them for a set travel time when one is set.
#pragma once

#include "simline.h"
#include "zentardefevents.h"
#include "orvobasezentar.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>
#include <type_traits>

// One line for the simulator's log: which peer, and the text.
using TSimLogSink = std::function<void(const QByteArray& aRole, const QByteArray& aLine)>;

struct TSimSession
{
    QByteArray NetworkID; // as the handshake named the client: its ID, "_", its port
    QByteArray Address;
    int Port = 0;
    QByteArray Login;     // empty until a login is accepted
    int Clock = 0;        // the clock the buyer follows ("clc")
    TSimLine::TConnection Connection = 0; // the peer's number for this TCP connection
};

// Field texts of a typed record, in wire order; booleans as "T" and "F".
template <class Record> TVariantArray SimFieldsOf(const Record& aRecord)
{
    TVariantArray fields;
    ZentarDEF::ForEachField(aRecord, [&](const auto& aValue) {
        using Value = std::remove_cvref_t<decltype(aValue)>;
        if constexpr (std::is_same_v<Value, bool>)
            fields.append(aValue ? "T" : "F");
        else if constexpr (std::is_same_v<Value, QByteArray>)
            fields.append(aValue);
        else if constexpr (std::is_integral_v<Value>)
            fields.append(QByteArray::number(aValue));
        else
            fields.append(QByteArray());
    });
    return fields;
}

// A typed record from received fields; missing fields read as 0, false or empty, as a decoder
// reads them. No date-time field occurs in the messages a client sends.
template <class Record> Record SimRecordFrom(const TVariantArray& aFields)
{
    Record record;
    qsizetype i = 0;
    ZentarDEF::ForEachField(record, [&](auto& aValue) {
        using Value = std::remove_cvref_t<decltype(aValue)>;
        const QByteArray text = i + 1 < aFields.size() ? aFields[i] : QByteArray(); // the last is ETX + checksum
        ++i;
        if constexpr (std::is_same_v<Value, bool>)
            aValue = FieldToBool(text);
        else if constexpr (std::is_same_v<Value, std::int32_t>)
            aValue = FieldToInt(text);
        else if constexpr (std::is_same_v<Value, std::uint32_t>)
            aValue = static_cast<std::uint32_t>(FieldToInt64(text));
        else if constexpr (std::is_same_v<Value, QByteArray>)
            aValue = text;
    });
    return record;
}

class TSimPeer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kListenConnection = 4;
    // Peers registered by their handshake have no application type of their own.
    static constexpr int kClientApplicationType = -1;

    TSimPeer(QByteArray aRole, QByteArray aNetworkID, QStringList aEngineCandidates, TSimLogSink aLog,
             QObject* aParent = nullptr);
    ~TSimPeer() override;

    QByteArray Role() const { return m_Role; }
    QByteArray NetworkID() const { return m_NetworkID; }
    // Listens on aAddress:aPort. False with a reason a user can read when the engine is missing
    // or the address cannot be bound (for instance a port in use).
    bool Start(const QByteArray& aAddress, int aPort, QString& aError);
    void Stop();
    // Emulates a line on every client connection from now on; all zero (the default) passes
    // messages at once. aSeed makes the line's random draws repeat from run to run.
    void SetLine(const TSimLineSettings& aSettings, std::uint64_t aSeed);
    const TSimLine& Line() const { return *m_Line; }

    // Sessions by network ID.
    const QHash<QByteArray, TSimSession>& Sessions() const { return m_Sessions; }
    TSimSession* Session(const QByteArray& aNetworkID);
    // The session logged in as aLogin, if any.
    const TSimSession* SessionOf(const QByteArray& aLogin) const;
    // Closes every client connection, as a peer that goes down does.
    void DropConnections();

    template <class Record> void Send(const QByteArray& aNetworkID, const Record& aRecord)
    {
        const std::string_view trigger = BuyerMessage(Record::Id).Trigger;
        SendFields(aNetworkID, QByteArray(trigger.data(), qsizetype(trigger.size())), SimFieldsOf(aRecord));
    }
    void SendFields(const QByteArray& aNetworkID, const QByteArray& aTrigger, const TVariantArray& aFields);
    void Log(const QByteArray& aLine) const;

    // A decoded message from a connected client: its session, the trigger and the fields.
    std::function<void(TSimSession& aSession, const QByteArray& aTrigger, const TVariantArray& aFields)> OnMessage;
    // A client connection has gone (after its session was removed).
    std::function<void(const TSimSession& aSession)> OnSessionClosed;

private:
    class TZentar;
    void Closed(const QByteArray& aNetworkID);

    QByteArray m_Role;
    QByteArray m_NetworkID;
    TSimLogSink m_Log;
    std::unique_ptr<TZentar> m_Zentar;
    std::unique_ptr<TSimLine> m_Line;
    TSimLine::TConnection m_LastConnection = 0;
    QHash<QByteArray, TSimSession> m_Sessions;
    QList<QByteArray> m_Errors;
};
