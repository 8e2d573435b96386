// What the team sender hands the outbox's pending entries to: the firm's server (the PostgreSQL
// sender), or a fake in tests and benchmarks. The sender calls it on its own worker thread, never
// on the buy path, and marks an entry sent only when the sink names its key as stored.
#pragma once

#include "teamentry.h"

#include <QList>
#include <QSet>
#include <QString>

struct TTeamSendResult
{
    // The keys the server now holds, stored by this call or before it (a key it had already
    // counts as stored: that is what makes a resend harmless).
    QSet<QString> StoredKeys;
    // Why the others were not stored, in one line for the status and the log (never a password);
    // empty when the connection is fine.
    QString Failure;
};

class ITeamSink
{
public:
    virtual ~ITeamSink() = default;

    // Stores aBatch (oldest first, at most the sender's batch size) on the server, each entry
    // once per key. An empty batch only checks that the server can be reached (Failure says
    // why not). May block on the network. Must not throw.
    virtual TTeamSendResult Send(const QList<TTeamEntry>& aBatch) = 0;
    // Any thread: the desk is closing. A Send in progress is to give up soon; the sender makes no
    // further call. The default does nothing; a sink whose Send can hang must make it return.
    virtual void Cancel() {}
};
