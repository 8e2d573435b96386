// The market recorder's worker: lives on its own thread, owns the store and writes the queued
// sales in one transaction per batch. Enqueue is the one call made from another thread.
#pragma once

#include "marketstore.h"

#include <QMutex>
#include <QObject>

#include <memory>

class TMarketWorker : public QObject
{
    Q_OBJECT

public:
    explicit TMarketWorker(QString aPath, int aBusyTimeoutMs);
    ~TMarketWorker() override;

    // Any thread: adds a sale to the queue and, if none is pending, asks the worker to write.
    // Holds the lock only to append, so the caller (the GUI thread) never waits for the disk.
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
    void Fail(const EMarketError& aError);
    void Write(const QList<TSaleRecord>& aSales);

    QString mPath;
    int mBusyTimeoutMs;
    std::unique_ptr<TMarketStore> mStore;
    bool mFailed = false;

    QMutex mQueueLock;
    QList<TSaleRecord> mQueue;     // guarded by mQueueLock
    bool mWriteScheduled = false;  // guarded by mQueueLock
};
