// The market recorder's worker: lives on its own thread, owns the store and writes the queued
// sales in one transaction per batch. Enqueue is the one call made from another thread: it never
// takes a lock and never wakes the worker, so the GUI thread cannot be held up by a worker that
// the scheduler took away in the middle of a hand-over. The worker collects the queue on a short
// timer instead; a crash loses at most the sales of that interval.
#pragma once

#include "marketstore.h"

#include <QObject>

#include <atomic>
#include <memory>

class QTimer;

class TMarketWorker : public QObject
{
    Q_OBJECT

public:
    // aWriteIntervalMs: how often the queue is collected and written.
    TMarketWorker(QString aPath, int aBusyTimeoutMs, int aWriteIntervalMs);
    ~TMarketWorker() override;

    // Any thread, lock-free: adds a sale to the queue.
    void Enqueue(const TSaleRecord& aSale);

public slots:
    void Open(const QDate& aToday);
    void CleanUp(const QDate& aOldestKept);
    // Writes what is queued now.
    void WritePending();

signals:
    void Failed(int aFault, const QString& aDetail);
    void MovedAside(const QString& aNewPath);
    void DayPricesLoaded(const QDate& aDay, const QList<TMarketStore::TDayPrice>& aPrices);
    void Written(int aCount);
    void CleanedUp(qint64 aRemoved);

private:
    struct TNode
    {
        TSaleRecord Sale;
        TNode* Next = nullptr;
    };

    void Fail(const EMarketError& aError);
    void Write(const QList<TSaleRecord>& aSales);
    // Takes the whole queue, oldest first.
    QList<TSaleRecord> TakeQueue();

    QString mPath;
    int mBusyTimeoutMs;
    int mWriteIntervalMs;
    std::unique_ptr<TMarketStore> mStore;
    QTimer* mTimer = nullptr;
    bool mFailed = false;
    // The queue: a stack pushed by compare-and-swap, newest first, taken whole by the worker.
    std::atomic<TNode*> mQueue{nullptr};
};
