// The team sender: lives on a worker thread of its own, owns its connection to the outbox and
// hands the pending entries to the sink in batches, oldest first. An entry is marked sent only
// when the sink names its key as stored; anything else stays pending and is tried again after a
// pause that doubles from RetryFirst up to RetryMost. It looks for new entries on a short timer
// rather than being woken, so the buy path never waits for it: the only thing the two threads
// share is the outbox file, and no transaction is held while the sink talks to the network.
#pragma once

#include "teamsink.h"
#include "teamstatus.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>

class QTimer;
class TTeamOutbox;

struct TTeamTiming
{
    // How often a connected sender looks for new entries: a purchase waits half of it on average
    // before it goes, and all of it at worst (100 ms keeps a purchase on the other desks within
    // about a tenth of a second; 250 ms made one in a hundred take longer than a quarter).
    std::chrono::milliseconds Poll{100};
    std::chrono::milliseconds RetryFirst{1000}; // the first pause after a failure
    std::chrono::milliseconds RetryMost{60000}; // the longest pause
    int BatchSize = 500;
};

class TTeamSender : public QObject
{
    Q_OBJECT

public:
    TTeamSender(QString aOutboxPath, std::shared_ptr<ITeamSink> aSink, TTeamTiming aTiming);
    ~TTeamSender() override;

    // Any thread: no further batch goes to the sink (the desk is closing).
    void Stop() { mStopping = true; }

public slots:
    // Opens the outbox and starts sending (on the worker thread).
    void Start();
    // Sends what is pending now, as far as the sink takes it.
    void SendPending();

signals:
    void StatusChanged(const TTeamStatus& aStatus);

private:
    // One batch; false when nothing more is to be sent now (empty, or a failure).
    bool SendBatch();
    void Failed(const QString& aReason);
    void Report();

    QString mPath;
    std::shared_ptr<ITeamSink> mSink;
    TTeamTiming mTiming;
    std::unique_ptr<TTeamOutbox> mOutbox;
    QTimer* mTimer = nullptr;
    std::chrono::milliseconds mRetry{0}; // the pause now, 0 while connected
    TTeamStatus mStatus;
    std::atomic<bool> mStopping{false};
};
