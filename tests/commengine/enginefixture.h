// An engine loaded from the built library, with every callback recorded and a check that none is
// ever made from inside one of the engine's own operations.
#pragma once

#include "orvoengineloader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct TEngineEvent
{
    std::string Kind;   // "connected", "disconnected", "in", "out", "error"
    int ConnectionID = -1;
    int ClientID = -1;
    QByteArray Text;    // network ID, frame or error text
    QByteArray Address;
    int Port = 0;
    int Code = 0;
};

inline std::ostream& operator<<(std::ostream& aOut, const TEngineEvent& e)
{
    return aOut << e.Kind << '(' << e.ConnectionID << ", " << e.Text.toHex(' ').constData() << ", "
                << e.Address.constData() << ':' << e.Port << ", code " << e.Code << ')';
}

// Bounded wait on events; never a fixed sleep.
inline bool WaitFor(const std::function<bool()>& aDone, int aMs = 5000)
{
    QDeadlineTimer deadline(aMs);
    while (!aDone() && !deadline.hasExpired())
        QTest::qWait(1);
    return aDone();
}

// Runs the event loop until everything posted so far (queued deliveries included) has run.
inline void Settle()
{
    for (int round = 0; round < 3; ++round) {
        bool ran = false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
        WaitFor([&ran] { return ran; });
    }
}

// A port the OS just handed out and took back: free for the test to bind again.
template <class TServer>
int FreePort()
{
    TServer probe;
    if constexpr (std::is_same_v<TServer, QUdpSocket>) {
        probe.bind(QHostAddress::LocalHost, 0);
        return probe.localPort();
    } else {
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }
}

class TEngineProbe
{
public:
    TEngineProbe()
        : m_Load(TOrvoEngineLoader::Load({QStringLiteral(QUAY_COMMENGINE_PATH)}, nullptr))
    {
        TOrvoCommEngine* e = m_Load.Engine();
        if (!e)
            return;
        e->SetOnConnected([this](int c, int cl, const QByteArray& id, const QByteArray& a, int p) {
            Record({"connected", c, cl, id, a, p, 0});
        });
        e->SetOnDisconnected([this](int c, int cl, const QByteArray& id, const QByteArray& a, int p) {
            Record({"disconnected", c, cl, id, a, p, 0});
        });
        e->SetOnDataIn([this](int c, int cl, const QByteArray& d, const QByteArray& a, int p) {
            Record({"in", c, cl, d, a, p, 0});
        });
        e->SetOnDataOut([this](int c, int cl, const QByteArray& d, const QByteArray& a, int p) {
            Record({"out", c, cl, d, a, p, 0});
        });
        e->SetOnError([this](int code, const QByteArray& text) { Record({"error", -1, -1, text, {}, 0, code}); });
    }

    bool Loaded() const { return m_Load.Engine() != nullptr; }
    QString Reason() const { return m_Load.Reason; }

    // Every engine operation in a test goes through here, so a callback made from inside one
    // is caught.
    template <class F>
    auto Call(F aOperation)
    {
        ++m_Depth;
        struct TLeave { int& Depth; ~TLeave() { --Depth; } } leave{m_Depth};
        return aOperation(*m_Load.Engine());
    }

    std::vector<TEngineEvent> Events;
    int Reentered = 0;
    std::function<void(const TEngineEvent&)> OnEvent;   // lets a test act from inside a callback

    std::vector<TEngineEvent> Of(const std::string& aKind) const
    {
        std::vector<TEngineEvent> out;
        for (const auto& e : Events) {
            if (e.Kind == aKind)
                out.push_back(e);
        }
        return out;
    }
    bool WaitForCount(const std::string& aKind, std::size_t aCount, int aMs = 5000)
    {
        return WaitFor([&] { return Of(aKind).size() >= aCount; }, aMs);
    }

private:
    void Record(TEngineEvent aEvent)
    {
        if (m_Depth > 0)
            ++Reentered;
        Events.push_back(aEvent);
        if (OnEvent)
            OnEvent(Events.back());
    }

    TOrvoEngineLoadResult m_Load;
    int m_Depth = 0;
};
