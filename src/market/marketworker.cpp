/*
 * Runs the market recorder on its worker thread. Sales arrive through a lock-free stack, and a
 * timer started in Open drains that stack into the store in batches. Any store fault stops the
 * timer and closes the store for good. CleanUp and WritePending share mFailed and mStore with
 * Fail, and both return early once Fail has run.
 */
#include "marketworker.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcMarketWorker, "quaydesk.market")

TMarketWorker::TMarketWorker(QString aPath, int aBusyTimeoutMs, int aWriteIntervalMs)
    : mPath(std::move(aPath)), mBusyTimeoutMs(aBusyTimeoutMs), mWriteIntervalMs(aWriteIntervalMs)
{
}

TMarketWorker::~TMarketWorker()
{
    // Frees any nodes still queued at destruction; the sales in them are not written.
    TakeQueue();
}

void TMarketWorker::Enqueue(const TSaleRecord& aSale)
{
    // When compare_exchange_weak fails, it reloads the current head into node->Next, so the loop
    // retries until the node sits on top. The release order pairs with the acquire in TakeQueue.
    auto* node = new TNode{aSale, mQueue.load(std::memory_order_relaxed)};
    while (!mQueue.compare_exchange_weak(node->Next, node, std::memory_order_release, std::memory_order_relaxed)) {
    }
}

QList<TSaleRecord> TMarketWorker::TakeQueue()
{
    // One exchange detaches the whole stack at once, so pushes that land after it wait for the
    // next tick.
    TNode* node = mQueue.exchange(nullptr, std::memory_order_acquire);
    QList<TSaleRecord> sales;
    for (; node; delete std::exchange(node, node->Next))
        sales.append(std::move(node->Sale));
    // The stack comes off newest first. Pushes A, B, C are read as C, B, A and then reversed, so
    // they are written A, B, C.
    std::reverse(sales.begin(), sales.end());
    return sales;
}

void TMarketWorker::Open(const QDate& aToday)
{
    mTimer = new QTimer(this);
    mTimer->setInterval(mWriteIntervalMs);
    connect(mTimer, &QTimer::timeout, this, &TMarketWorker::WritePending);
    mTimer->start();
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
        // Today's prices are read right after opening; a failure here also goes to Fail.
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
    // The queue is taken before the checks, so sales queued after a failure, or before the store
    // is open, are dropped rather than piling up.
    const QList<TSaleRecord> sales = TakeQueue();
    if (sales.isEmpty() || mFailed || !mStore || !mStore->IsOpen())
        return;
    try {
        Write(sales);
    } catch (const EMarketError& error) {
        // Only Damaged gets one retry, on a fresh file; a fault during that retry goes to Fail.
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
    if (mTimer)
        mTimer->stop();
    if (mStore)
        mStore->Close();
    // The fault travels as its int value; what() already names the file and the SQLite reason.
    emit Failed(static_cast<int>(aError.Fault()), QString::fromStdString(aError.what()));
}
