#include "teamstatus.h"

#include <QCoreApplication>

QString TeamStatusText(const TTeamStatus& aStatus)
{
    using TState = TTeamStatus::TState;
    switch (aStatus.State) {
    case TState::OutboxFailed:
        return QCoreApplication::translate("TTeamStatus", "@TeamOutboxFailed");
    case TState::Offline:
    case TState::Starting:
        return QCoreApplication::translate("TTeamStatus", "@TeamOffline %1").arg(aStatus.Pending);
    case TState::Connected:
        if (aStatus.Pending > 0)
            return QCoreApplication::translate("TTeamStatus", "@TeamSending %1").arg(aStatus.Pending);
        return QCoreApplication::translate("TTeamStatus", "@TeamConnected");
    }
    return {};
}
