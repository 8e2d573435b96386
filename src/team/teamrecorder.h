// The team desk's side on the GUI thread: puts the desk's own purchases (through the purchase
// book's journal, flushed before the purchase line is written), the sales it sees and its logins
// and logouts into the outbox, and runs the sender on a worker thread of its own. Nothing here
// waits for the network; the outbox is a local file. Made only when the team setting is there.
#pragma once

#include "clockevents.h"
#include "purchasejournal.h"
#include "teamsender.h"
#include "teamstatus.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThread;
class TTeamOutbox;

class TTeamRecorder : public QObject, public IPurchaseJournal, public IClockEventListener
{
    Q_OBJECT

public:
    // aDataFolder ends in '/': the outbox file and the purchase files are there. aSink is used on
    // the sender's thread only (Cancel from this one, when closing).
    TTeamRecorder(QString aDataFolder, std::shared_ptr<ITeamSink> aSink, QObject* aParent = nullptr);
    // Stops the sender (a Send in progress is cancelled); what is pending stays in the outbox.
    ~TTeamRecorder() override;

    // Set before Start().
    void SetTiming(const TTeamTiming& aTiming) { mTiming = aTiming; }
    // Which shared order an own purchase was the automatic buy of (none: no shared order's), asked
    // on the buy path as the purchase is recorded; without it no purchase names an order.
    using TOrderOf = std::function<std::optional<qint64>(const TSaleRecord& aPurchase)>;
    void SetOrderOf(TOrderOf aOrderOf) { mOrderOf = std::move(aOrderOf); }
    // Opens the outbox, files the purchases a crash left out of their purchase file, and starts
    // the sender. A failure shows in the status; buying goes on either way.
    void Start();

    // Presence: the desk logged in as aLoginID, or out.
    void LoggedIn(const QByteArray& aLoginID, const QDateTime& aTime);
    void LoggedOut(const QDateTime& aTime);

    const TTeamStatus& Status() const { return mStatus; }
    QString OutboxPath() const;

    // IPurchaseJournal (the buy path).
    void PurchaseRecorded(const TSaleRecord& aPurchase, const QByteArray& aLoginID, const QByteArray& aFileLine) override;
    void PurchaseFiled(const QByteArray& aLoginID, const QByteArray& aFileLine) override;
    // IClockEventListener: every sale seen, for the pooled market (own ones come as purchases).
    void SaleSeen(const TSaleRecord& aSale) override;

signals:
    void StatusChanged(const TTeamStatus& aStatus);

private:
    void Add(const TTeamEntry& aEntry, bool aDurable, const QByteArray& aPurchaseLine = {});
    void OutboxFailed(const QString& aReason);
    void OnSenderStatus(const TTeamStatus& aStatus);

    QString mDataFolder;
    std::shared_ptr<ITeamSink> mSink;
    TTeamTiming mTiming;
    TOrderOf mOrderOf;
    std::unique_ptr<TTeamOutbox> mOutbox;
    QThread* mThread = nullptr;
    TTeamSender* mSender = nullptr; // lives on mThread; only Stop() is called from here
    TTeamStatus mStatus;
    QByteArray mLoginID;
};
