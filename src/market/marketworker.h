// The market recorder's worker: lives on its own thread, owns the store, writes queued sales.
#pragma once

#include "marketstore.h"

#include <QObject>

#include <memory>

class TMarketWorker : public QObject
{
    Q_OBJECT

public:
    explicit TMarketWorker(QString aPath);
    ~TMarketWorker() override;

public slots:
    void Open(const QDate& aToday);
    void Queue(const TSaleRecord& aSale);
    void CleanUp(const QDate& aOldestKept);
    // Writes what is queued now (the recorder's Flush calls it blocking-queued).
    void WritePending();

signals:
    void Failed(int aFault, const QString& aDetail);
    void MovedAside(const QString& aNewPath);
    void DayPricesLoaded(const QDate& aDay, const QList<TMarketStore::TDayPrice>& aPrices);
    void Written(int aCount);
    void CleanedUp(qint64 aRemoved);

private:
    void Fail(const EMarketError& aError);

    QString mPath;
    std::unique_ptr<TMarketStore> mStore;
    QList<TSaleRecord> mPending;
    bool mWriteScheduled = false;
    bool mFailed = false;
};
