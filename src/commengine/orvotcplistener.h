// The TCP listener of a connection that has a LocalPort above 0. It keeps each accepted descriptor
// as it is, without wrapping it in a QTcpSocket: the engine reads and writes it itself.
#pragma once

#include <QTcpServer>

#include <utility>
#include <vector>

#include <unistd.h>

// newConnection follows every accept, and the engine takes them all then.
class TOrvoTcpListener final : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;
    ~TOrvoTcpListener() override
    {
        for (const qintptr fd : m_Accepted)
            ::close(static_cast<int>(fd));
    }
    std::vector<qintptr> TakeAccepted() { return std::exchange(m_Accepted, {}); }

protected:
    void incomingConnection(qintptr aDescriptor) override { m_Accepted.push_back(aDescriptor); }

private:
    std::vector<qintptr> m_Accepted;
};
