// A record of the buyer's own purchases kept beside the purchase file (the team desk's outbox).
// The purchase book tells it each purchase before the purchase line is appended, and again once
// the line is in the file: the journal's copy is written ahead, so that a crash between the two
// writes leaves a purchase the journal can put into the file at the next start, never one of the
// two without the other. Both calls run on the buy path: local and quick, never the network.
#pragma once

#include "clockevents.h"

#include <QByteArray>

class IPurchaseJournal
{
public:
    virtual ~IPurchaseJournal() = default;

    // aPurchase is the sale as the engine saw it, aLoginID the desk's login, aFileLine the line as
    // it goes into the purchase file. Durable when it returns; a failure is the journal's to
    // report (the purchase line is written either way).
    virtual void PurchaseRecorded(const TSaleRecord& aPurchase, const QByteArray& aLoginID,
                                  const QByteArray& aFileLine) = 0;
    // aFileLine of aLoginID reached the purchase file.
    virtual void PurchaseFiled(const QByteArray& aLoginID, const QByteArray& aFileLine) = 0;
};
