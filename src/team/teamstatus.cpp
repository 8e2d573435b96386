/*
 * Picks the status line's source text for each state: Starting shares Offline's text, and
 * Connected reads as sending while any entry is pending.
 */
#include "teamstatus.h"

const char* TeamStatusMessage(const TTeamStatus& aStatus)
{
    using TState = TTeamStatus::TState;
    switch (aStatus.State) {
    case TState::OutboxFailed:
        return "@TeamOutboxFailed";
    case TState::Starting:
    case TState::Offline:
        return "@TeamOffline %1";
    case TState::Connected:
        return aStatus.Pending > 0 ? "@TeamSending %1" : "@TeamConnected";
    }
    return "@TeamOffline %1";
}
