/*
 * Decides whether a sender is one of the current login's peers, logging each dropped sender at
 * debug level with the message's short name.
 */
#include "linkstate.h"

#include "communicationlog.h"

bool TLinkState::FromLoginPeer(const QByteArray& aSenderID, const char* aTrigger) const
{
    if (IsServer(aSenderID) || IsGateway(aSenderID))
        return true;
    qCDebug(lcCommunication).noquote() << "Dropped" << aTrigger << "from" << (aSenderID.isEmpty() ? "?" : aSenderID)
                                       << ": neither the server nor the gateway of this login";
    return false;
}
