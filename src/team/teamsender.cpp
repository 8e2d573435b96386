/*
 * The team sender works on its own thread. It opens its own outbox connection and then sends in
 * rounds. Each round passes pending entries to the sink in batches, marks the stored keys sent and
 * reports the status. Each round ends by arming a single-shot timer. That timer uses the poll
 * interval while the server takes entries, and a growing retry delay after a failure.
 */
#include "teamsender.h"

#include "teamoutbox.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcTeamSender, "quaydesk.team")

TTeamSender::TTeamSender(QString aOutboxPath, std::shared_ptr<ITeamSink> aSink, TTeamTiming aTiming)
    : mPath(std::move(aOutboxPath)), mSink(std::move(aSink)), mTiming(aTiming)
{
    qRegisterMetaType<TTeamStatus>();
}

TTeamSender::~TTeamSender() = default;

void TTeamSender::Start()
{
    // The timer and the outbox connection are made here, not in the constructor, so both belong to
    // the thread that runs Start.
    mTimer = new QTimer(this);
    mTimer->setSingleShot(true);
    connect(mTimer, &QTimer::timeout, this, &TTeamSender::SendPending);
    mOutbox = std::make_unique<TTeamOutbox>(mPath);
    try {
        mOutbox->Open();
    } catch (const ETeamOutboxError& error) {
        mOutbox.reset();
        mStatus = {TTeamStatus::TState::OutboxFailed, 0, QString::fromStdString(error.what())};
        qCWarning(lcTeamSender).noquote() << "Team outbox not opened by the sender:" << mStatus.Reason;
        Report();
        return;
    }
    SendPending();
}

void TTeamSender::SendPending()
{
    if (!mOutbox || mStopping)
        return;
    try {
        // Keeps going while each batch came back full and wholly stored; a short batch or a
        // failure ends the round.
        while (SendBatch()) {
        }
        mStatus.Pending = mOutbox->PendingCount();
    } catch (const ETeamOutboxError& error) {
        // A locked or full disk passes; the next round tries again.
        qCWarning(lcTeamSender) << "Team outbox not read:" << error.what();
        Failed(QString::fromStdString(error.what()));
    }
    Report();
    // With RetryFirst 1 s and RetryMost 8 s, failures wait 1, 2, 4, 8, 8 s; a stored batch resets
    // mRetry to 0, bringing back Poll.
    mTimer->start(mRetry.count() > 0 ? mRetry : mTiming.Poll);
}

bool TTeamSender::SendBatch()
{
    if (mStopping)
        return false;
    const QList<TTeamEntry> batch = mOutbox->Pending(mTiming.BatchSize);
    // Only a connected sender skips an empty outbox; otherwise the empty batch is sent as a probe.
    if (batch.isEmpty() && mStatus.State == TTeamStatus::TState::Connected)
        return false;
    // With nothing to send, an empty batch asks the sink whether the server is there.
    const TTeamSendResult result = mSink->Send(batch);
    if (batch.isEmpty() && !result.Failure.isEmpty()) {
        Failed(result.Failure);
        return false;
    }
    // Keys the server stored are marked sent even when others failed, so they are not sent again.
    QList<QString> stored;
    for (const TTeamEntry& entry : batch) {
        if (result.StoredKeys.contains(entry.Key))
            stored.append(entry.Key);
    }
    mOutbox->MarkSent(stored);
    if (stored.size() < batch.size()) {
        Failed(result.Failure.isEmpty() ? QStringLiteral("the server did not store %1 of %2 entries")
                                              .arg(batch.size() - stored.size()).arg(batch.size())
                                        : result.Failure);
        return false;
    }
    if (mStatus.State != TTeamStatus::TState::Connected)
        qCInfo(lcTeamSender) << "Team server takes the outbox again";
    mStatus.State = TTeamStatus::TState::Connected;
    mStatus.Reason.clear();
    mRetry = std::chrono::milliseconds{0};
    // A full batch means more may wait: with BatchSize 100, a batch of 100 asks for another.
    return !batch.isEmpty() && batch.size() >= mTiming.BatchSize;
}

void TTeamSender::Failed(const QString& aReason)
{
    // A repeated fault with the same reason is not logged again.
    if (mStatus.State != TTeamStatus::TState::Offline || mStatus.Reason != aReason)
        qCWarning(lcTeamSender).noquote() << "Team server not reached, tried again later:" << aReason;
    mStatus.State = TTeamStatus::TState::Offline;
    mStatus.Reason = aReason;
    mRetry = mRetry.count() == 0 ? mTiming.RetryFirst : std::min(mRetry * 2, mTiming.RetryMost);
}

void TTeamSender::Report()
{
    // Every round, even unchanged: the recorder counts its own additions in between.
    emit StatusChanged(mStatus);
}
