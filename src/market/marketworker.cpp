#include "marketworker.h"

#include <QLoggingCategory>
#include <QMetaObject>

Q_LOGGING_CATEGORY(lcMarketWorker, "quaydesk.market")

TMarketWorker::TMarketWorker(QString aPath, int aBusyTimeoutMs)
    : mPath(std::move(aPath)), mBusyTimeoutMs(aBusyTimeoutMs)
{
}

TMarketWorker::~TMarketWorker() = default;

void TMarketWorker::Enqueue(const TSaleRecord& aSale)
{
    bool schedule = false;
    {
        const QMutexLocker lock(&mQueueLock);
        mQueue.append(aSale);
        schedule = !std::exchange(mWriteScheduled, true);
    }
    // One posted call per batch: sales arriving while the worker writes join the next one.
    if (schedule)
        QMetaObject::invokeMethod(this, &TMarketWorker::WritePending, Qt::QueuedConnection);
}

void TMarketWorker::Open(const QDate& aToday)
{
    mStore = std::make_unique<TMarketStore>(mPath);
    mStore->SetBusyTimeout(mBusyTimeoutMs);
    try {
        const TMarketStore::TOpenResult result = mStore->Open();
        if (!result.MovedAsidePath.isEmpty()) {
            qCWarning(lcMarketWorker) << "Damaged market file moved aside to" << result.MovedAsidePath;
            emit MovedAside(result.MovedAsidePath);
        }
        if (result.MigratedFrom > 0)
            qCInfo(lcMarketWorker) << "Market file migrated from version" << result.MigratedFrom;
        emit DayPricesLoaded(aToday, mStore->DayPrices(aToday));
    } catch (const EMarketError& error) {
        Fail(error);
    }
}

void TMarketWorker::CleanUp(const QDate& aOldestKept)
{
    if (mFailed || !mStore || !mStore->IsOpen())
        return;
    try {
        const qint64 removed = mStore->CleanUp(aOldestKept);
        if (removed > 0)
            qCInfo(lcMarketWorker) << "Market file cleaned:" << removed << "sales before" << aOldestKept << "removed";
        emit CleanedUp(removed);
    } catch (const EMarketError& error) {
        Fail(error);
    }
}

void TMarketWorker::WritePending()
{
    QList<TSaleRecord> sales;
    {
        const QMutexLocker lock(&mQueueLock);
        sales.swap(mQueue);
        mWriteScheduled = false;
    }
    if (sales.isEmpty() || mFailed || !mStore || !mStore->IsOpen())
        return;
    try {
        Write(sales);
    } catch (const EMarketError& error) {
        if (error.Fault() != TMarketFault::Damaged) {
            Fail(error);
            return;
        }
        // Damage found while writing: keep the damaged file aside, start a new one, write there.
        try {
            const QString aside = mStore->ReopenAfterDamage();
            qCWarning(lcMarketWorker) << "Damaged market file moved aside to" << aside << ":" << error.what();
            emit MovedAside(aside);
            Write(sales);
        } catch (const EMarketError& again) {
            Fail(again);
        }
    }
}

void TMarketWorker::Write(const QList<TSaleRecord>& aSales)
{
    const int written = mStore->Record(aSales);
    emit Written(written);
}

void TMarketWorker::Fail(const EMarketError& aError)
{
    // The recorder logs it and tells the buyer, once.
    mFailed = true;
    if (mStore)
        mStore->Close();
    emit Failed(static_cast<int>(aError.Fault()), QString::fromStdString(aError.what()));
}
