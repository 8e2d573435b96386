// The engine's outgoing reports (connected, disconnected, data in, data out, error), held in
// arrival order until they can be handed to the owner. Keeping them here is what lets the engine
// promise that no callback is ever made from inside one of its own operations.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <deque>

struct TOrvoReport
{
    enum class Kind { Connected, Disconnected, DataIn, DataOut, Error };
    Kind What = Kind::Error;
    std::uint64_t Channel = 0;   // the socket it concerns; 0 = none
    int ConnectionID = -1;
    int ClientConnectionID = -1;
    QByteArray NetworkID;
    QByteArray Data;             // frame, or the error text
    QByteArray Address;
    int Port = 0;
    int ErrorCode = 0;
};

class TOrvoReportQueue
{
public:
    void Push(TOrvoReport aReport) { m_Reports.push_back(std::move(aReport)); }
    bool Empty() const { return m_Reports.empty(); }
    std::size_t Size() const { return m_Reports.size(); }

    // Drops every queued report about aChannel: the owner closed that socket itself and already
    // knows; a late "disconnected" would read as a new loss.
    void DropChannel(std::uint64_t aChannel);
    // Drops every report that concerns any socket (the owner stopped them all).
    void DropAllChannels();

    // The oldest report; the queue must not be empty.
    TOrvoReport Pop();

private:
    std::deque<TOrvoReport> m_Reports;
};
