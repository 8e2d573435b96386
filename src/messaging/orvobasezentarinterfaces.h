// The two interfaces between the base messaging component and its protocol log: the component
// reports its traffic through IOrvoBaseZentarLogging, and the log asks the component for its
// version and connection texts through IOrvoBaseZentar. Texts are 8-bit wire texts.
#pragma once

#include <QByteArray>

class IOrvoBaseZentar
{
public:
    virtual ~IOrvoBaseZentar() = default;

    // The engine's connections, CR LF, then the table of connected users.
    virtual void GetConnectionsText(QByteArray& Text) = 0;
    // "Zentar v2.00 - Orvo Communicationengine v" + the engine's version, or the "niet gevonden"
    // form when no engine is loaded.
    virtual void GetVersionText(QByteArray& Text) = 0;
};

// Held by the component through a std::shared_ptr (the log may outlive the component's use of it).
class IOrvoBaseZentarLogging
{
public:
    virtual ~IOrvoBaseZentarLogging() = default;

    virtual void WriteLog(int Kind, const QByteArray& Text) = 0;
    // Kind: 0 received text, 1 sent text, 2 connect, 3 disconnect, 4 error, 5 information,
    // 6 and 7 the two double-arrow directions. ConnectionID -1 and Port 0 mean "none".
    virtual void LogMessage(int ConnectionID, int ClientConnectionID, int Kind, const QByteArray& NetworkID,
                            const QByteArray& Host, int Port, const QByteArray& Text) = 0;
    // Source is not owned; the log asks it for its version text at once.
    virtual void SetVersionSource(IOrvoBaseZentar* Source) = 0;
    virtual void SetName(const QByteArray& Name) = 0;
    virtual void LogStarted() = 0;
    virtual void LogEnded() = 0;
    virtual void SetActive(bool Value) = 0;
};
