// What the status line says about the team desk: whether the server takes the entries and how
// many wait in the outbox.
#pragma once

#include <QMetaType>
#include <QString>

struct TTeamStatus
{
    enum class TState {
        Starting,   // nothing tried yet
        Connected,  // the last batch was stored
        Offline,    // the last try failed; Reason says why
        OutboxFailed, // the outbox file cannot be used: nothing is recorded for the team
    };
    TState State = TState::Starting;
    qint64 Pending = 0;
    QString Reason; // the sink's or the outbox's words, for the log and a tooltip

    friend bool operator==(const TTeamStatus&, const TTeamStatus&) = default;
};
Q_DECLARE_METATYPE(TTeamStatus)

// The status line's message in the "TTeamStatus" context of the translations ("@TeamOffline %1":
// "Team offline - 12 to send"); "%1", where it appears, is the number pending.
const char* TeamStatusMessage(const TTeamStatus& aStatus);
