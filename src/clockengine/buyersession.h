// Who is logged in, over which link, following which clock, on a line good enough to buy: the
// facts the engine's parts read and only the engine writes. Plain data, so that the buy path
// reads it without a call.
#pragma once

#include "clockcommon.h"

#include <QByteArray>
#include <QList>

struct TBuyerSession
{
    bool LoggedIn = false;
    // The buyer's login ID, upper case; empty before one is known.
    QByteArray LoginID;
    // The clock the buyer follows; 0: none.
    int CurrentClock = 0;
    // Cleared while the line is unusable: the function keys stop buying.
    bool HotkeysEnabled = true;
    QList<ICommLink*> CommLinks;

    // Only the first link is ever called.
    ICommLink* Link() const { return CommLinks.isEmpty() ? nullptr : CommLinks.first(); }
    // aLoginID is this buyer's, compared without case.
    bool IsOwnLoginID(const QByteArray& aLoginID) const;
};
