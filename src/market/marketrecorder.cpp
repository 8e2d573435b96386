/*
 * Keeps today's going prices per auction and species, size and quality in memory on this object's
 * thread, and hands every valid sale to a worker on a thread of its own that owns the file. Start
 * creates the thread and worker, wires the worker's signals back here and queues Open for today.
 * Prices the worker loads for that day are merged into what was seen meanwhile. CleanUp and Flush
 * queue calls onto the worker, and the destructor flushes before it stops the thread.
 */
#include "marketrecorder.h"

#include "marketworker.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QThread>

Q_LOGGING_CATEGORY(lcMarketRecorder, "quaydesk.market")

namespace {

// Adds what the file knew of a day to what was seen since the program started.
TGoingPrice Merged(const TGoingPrice& aStored, const TGoingPrice& aSeen)
{
    TGoingPrice merged = aStored;
    merged.Sales += aSeen.Sales;
    merged.WeightTenths += aSeen.WeightTenths;
    merged.PriceWeight += aSeen.PriceWeight;
    merged.PriceSum += aSeen.PriceSum;
    // The last price moves to aSeen only when it holds a sale at least as late as the stored one;
    // on equal times the seen sale wins, as in TGoingPrice::Add.
    if (aSeen.Sales > 0 && (!merged.LastTime.isValid() || aSeen.LastTime >= merged.LastTime)) {
        merged.LastTime = aSeen.LastTime;
        merged.LastPrice = aSeen.LastPrice;
    }
    // The same rule as TGoingPrice::Add: weighted by weight, the plain mean without weights.
    if (merged.WeightTenths > 0)
        merged.AveragePrice = static_cast<std::int32_t>((merged.PriceWeight + merged.WeightTenths / 2) / merged.WeightTenths);
    else if (merged.Sales > 0)
        merged.AveragePrice = static_cast<std::int32_t>((merged.PriceSum + merged.Sales / 2) / merged.Sales);
    return merged;
}

} // namespace

// Hashes the auction name together with the key's species, size and quality, the same fields the
// defaulted equality of TDayKey compares.
size_t qHash(const TMarketRecorder::TDayKey& aKey, size_t aSeed) noexcept
{
    return qHashMulti(aSeed, aKey.Auction, aKey.Key);
}

TMarketRecorder::TMarketRecorder(QString aPath, QObject* aParent)
    : QObject(aParent), mPath(std::move(aPath)), mToday([] { return QDate::currentDate(); })
{
    // This list type reaches this object through DayPricesLoaded from the worker's thread, and a
    // queued connection can only carry a registered type.
    qRegisterMetaType<QList<TMarketStore::TDayPrice>>();
}

TMarketRecorder::~TMarketRecorder()
{
    if (!mThread)
        return;
    // The last queued sales reach the file before the worker and its connection go; the worker
    // is deleted on its own thread as that thread finishes, where its connection belongs.
    Flush();
    mThread->quit();
    mThread->wait();
    delete mThread;
}

void TMarketRecorder::SetTodayFunction(TTodayFunction aToday)
{
    mToday = std::move(aToday);
}

QDate TMarketRecorder::Today() const
{
    return mToday();
}

void TMarketRecorder::Start()
{
    if (mThread)
        return;
    mThread = new QThread;
    mThread->setObjectName("market");
    // The busy timeout and write interval are handed over here only once, so setting them after
    // Start does not reach the worker.
    mWorker = new TMarketWorker(mPath, mBusyTimeoutMs, mWriteIntervalMs);
    mWorker->moveToThread(mThread);
    connect(mThread, &QThread::finished, mWorker, &QObject::deleteLater);
    connect(mWorker, &TMarketWorker::Failed, this, &TMarketRecorder::OnWorkerFailed);
    connect(mWorker, &TMarketWorker::DayPricesLoaded, this, &TMarketRecorder::OnDayPricesLoaded);
    connect(mWorker, &TMarketWorker::MovedAside, this, &TMarketRecorder::FileMovedAside);
    connect(mWorker, &TMarketWorker::Written, this, &TMarketRecorder::SalesWritten);
    connect(mWorker, &TMarketWorker::CleanedUp, this, &TMarketRecorder::CleanedUp);
    mThread->start();
    // The day is set before Open is queued and the same day is passed to it, so OnDayPricesLoaded
    // accepts the loaded prices only while that day is still current.
    RollOverTo(Today());
    QMetaObject::invokeMethod(mWorker, [worker = mWorker, day = mDay] { worker->Open(day); }, Qt::QueuedConnection);
}

void TMarketRecorder::CleanUp(int aKeepDays)
{
    if (!mWorker)
        return;
    // With aKeepDays 30, oldestKept is 30 days before today; zero or a negative count is taken as
    // 1.
    const QDate oldestKept = Today().addDays(-std::max(aKeepDays, 1));
    QMetaObject::invokeMethod(mWorker, [worker = mWorker, oldestKept] { worker->CleanUp(oldestKept); },
                              Qt::QueuedConnection);
}

void TMarketRecorder::Flush()
{
    if (!mWorker)
        return;
    // Blocks the calling thread until WritePending has returned on the worker's thread; called
    // from that thread itself it would wait forever.
    QMetaObject::invokeMethod(mWorker, &TMarketWorker::WritePending, Qt::BlockingQueuedConnection);
}

TGoingPrice TMarketRecorder::GoingPrice(const QByteArray& aAuction, const TMarketKey& aKey) const
{
    // Just after midnight, before a sale of the new day rolls the prices over, yesterday's figures
    // are not handed out as today's.
    if (mDay != Today())
        return {};
    return mPrices.value(TDayKey{aAuction, aKey});
}

TGoingPrice TMarketRecorder::GoingPrice(const TClockInfo& aClock) const
{
    // The same trimming the engine gives the sales, so the lot on the clock finds its group.
    return GoingPrice(aClock.AuctionName.Text(),
                      {aClock.Species.Text().trimmed(), aClock.Size.Text().trimmed(), aClock.Quality.Text().trimmed()});
}

void TMarketRecorder::SaleSeen(const TSaleRecord& aSale)
{
    // Nothing here waits for the disk: the sale is copied into the worker's queue and counted in
    // today's prices in memory.
    if (!aSale.Time.isValid() || aSale.Price <= 0)
        return;
    // A sale is queued for the file whatever its day, an earlier one included; after a failure
    // nothing more is queued.
    if (mWorker && mRecording)
        mWorker->Enqueue(aSale);
    const QDate day = aSale.Time.date();
    // A sale of a later day clears the prices first, so it becomes the first figure of the new
    // day.
    if (day > mDay)
        RollOverTo(day);
    else if (day < mDay)
        return; // a late report of an earlier day: on file, but not today's price
    const TMarketKey key{aSale.Species, aSale.Size, aSale.Quality};
    mPrices[TDayKey{aSale.AuctionName, key}].Add(aSale.Time, aSale.Price, aSale.WeightTenths);
    emit SaleRecorded(aSale);
    emit GoingPriceChanged(aSale.AuctionName, key);
}

void TMarketRecorder::RollOverTo(const QDate& aDay)
{
    mDay = aDay;
    mPrices.clear();
}

void TMarketRecorder::OnDayPricesLoaded(const QDate& aDay, const QList<TMarketStore::TDayPrice>& aPrices)
{
    if (aDay != mDay)
        return;
    for (const TMarketStore::TDayPrice& stored : aPrices) {
        TGoingPrice& price = mPrices[TDayKey{stored.Auction, stored.Key}];
        price = Merged(stored.Price, price);
        emit GoingPriceChanged(stored.Auction, stored.Key);
    }
}

void TMarketRecorder::OnWorkerFailed(int aFault, const QString& aDetail)
{
    // Only the first failure is reported, and it also stops SaleSeen from queuing further sales.
    if (!mRecording)
        return;
    mRecording = false;
    mFailureReason = FaultText(static_cast<TMarketFault>(aFault));
    qCWarning(lcMarketRecorder).noquote() << "Market history not recorded:" << aDetail;
    emit RecordingFailed(mFailureReason);
}

QString TMarketRecorder::FaultText(TMarketFault aFault)
{
    switch (aFault) {
    case TMarketFault::MissingFolder:
        return QCoreApplication::translate("TMarketRecorder", "@MarketMissingFolder");
    case TMarketFault::ReadOnly:
        return QCoreApplication::translate("TMarketRecorder", "@MarketReadOnly");
    case TMarketFault::Locked:
        return QCoreApplication::translate("TMarketRecorder", "@MarketLocked");
    case TMarketFault::Damaged:
        return QCoreApplication::translate("TMarketRecorder", "@MarketDamaged");
    case TMarketFault::DiskFull:
        return QCoreApplication::translate("TMarketRecorder", "@MarketDiskFull");
    case TMarketFault::Newer:
        return QCoreApplication::translate("TMarketRecorder", "@MarketNewer");
    // No fault and an unnamed fault both get the general text below.
    case TMarketFault::None:
    case TMarketFault::Other:
        break;
    }
    return QCoreApplication::translate("TMarketRecorder", "@MarketOther");
}

QString TMarketRecorder::MovedAsideText(const QString& aNewPath)
{
    return QCoreApplication::translate("TMarketRecorder", "@MarketMovedAside").arg(aNewPath);
}
