// A Zentar peer for tests, on a loopback address: it accepts clients on a TCP port, answers the
// client's "_UCI" handshake with "_UCC" (as a real peer does), reads every frame it receives
// (the scrambled login included) and sends frames with serial numbers. Scripted replies answer a
// trigger with a list of frames; a test can also send or drop the line at any time.
#pragma once

#include "orvohelper.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>

class TOrvoFrameScanner;

class TScriptedPeer : public QObject
{
public:
    struct TFrame
    {
        QByteArray Trigger;
        TVariantArray Fields; // without the closing pair
    };
    struct TReceived
    {
        QByteArray Trigger;
        TVariantArray Fields; // without the closing pair; handshake frames: the raw body
        std::chrono::steady_clock::time_point Arrived;
    };

    explicit TScriptedPeer(const QByteArray& aNetworkID, QObject* aParent = nullptr);
    ~TScriptedPeer() override;

    // Listens on aAddress (a 127.x.y.z text) and aPort; false when that fails.
    bool Listen(const QByteArray& aAddress, quint16 aPort = 8003);
    QByteArray NetworkID() const { return mNetworkID; }

    // When a message with aTrigger arrives, these frames go back, in order.
    void ReplyTo(const QByteArray& aTrigger, QList<TFrame> aReplies) { mReplies[aTrigger] = std::move(aReplies); }
    // Runs for every message (handshake frames included) after its scripted replies.
    std::function<void(TScriptedPeer&, const TReceived&)> OnMessage;
    // False: "_UCI" gets no "_UCC" (a peer that does not confirm).
    bool AnswerHandshake = true;
    // True: every "rtr" heartbeat request is answered with its "rta", as the real peers do.
    bool AnswerHeartbeats = false;
    // True: reads and records everything but sends nothing, not even the handshake answer or a
    // scripted reply; the sockets stay open (a peer that hangs without closing its line).
    bool Silent = false;

    // To the most recent client; nothing when there is none.
    void Send(const QByteArray& aTrigger, const TVariantArray& aFields);
    void Send(const QList<TFrame>& aFrames);
    // Closes every client socket: the client sees its connection lost.
    void DropClients();

    bool HasClient() const;
    int Accepted() const { return mAccepted; }
    const QList<TReceived>& Received() const { return mReceived; }
    QList<TReceived> ReceivedOf(const QByteArray& aTrigger) const;
    void ClearReceived() { mReceived.clear(); }

    // Blocks (no event loop) until the newest client's next message has been read; for timing a
    // frame's arrival without the event loop's own delays. False after aMs without one.
    bool WaitForMessageBlocking(int aMs = 5000);

    // Runs the event loop until aDone or aMs have passed.
    static bool WaitFor(const std::function<bool()>& aDone, int aMs = 5000);

private:
    struct TClient
    {
        QTcpSocket* Socket = nullptr;
        std::unique_ptr<TOrvoFrameScanner> Scanner;
        int Serial = 0;
    };

    void Accept();
    void Read(TClient& aClient);
    void Handle(TClient& aClient, const QByteArray& aFrame);
    void Write(TClient& aClient, const QByteArray& aTrigger, const TVariantArray& aFields);

    QByteArray mNetworkID;
    QTcpServer mServer;
    std::list<TClient> mClients;
    int mAccepted = 0;
    std::map<QByteArray, QList<TFrame>> mReplies;
    QList<TReceived> mReceived;
};
