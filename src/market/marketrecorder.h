// Records every sale the engine sees into the market store without ever delaying the buy path:
// the engine's callback only copies the sale into a queue; a worker thread that owns the store
// writes the queue in one transaction. Today's going prices are kept in memory on the GUI thread,
// so the clock frame's line is answered without touching the file.
#pragma once

#include "clockevents.h"
#include "marketstore.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QThread;
class TMarketWorker;

class TMarketRecorder : public QObject, public IClockEventListener
{
    Q_OBJECT

public:
    // Today's local date; injectable so tests can cross midnight.
    using TTodayFunction = std::function<QDate()>;

    // aPath is the database file (normally DataFolderPath() + MarketFileName). Nothing is opened
    // until Start().
    explicit TMarketRecorder(QString aPath, QObject* aParent = nullptr);
    // How long a write waits for another copy holding the file; set before Start().
    void SetBusyTimeout(int aMilliseconds) { mBusyTimeoutMs = aMilliseconds; }
    // How often queued sales are written (default 100 ms); set before Start().
    void SetWriteInterval(int aMilliseconds) { mWriteIntervalMs = aMilliseconds; }
    // Writes what is still queued, then stops the worker.
    ~TMarketRecorder() override;

    void SetTodayFunction(TTodayFunction aToday);

    // Starts the worker, opens (creates, migrates) the file there and loads today's going prices.
    // Failures arrive as RecordingFailed; buying goes on either way.
    void Start();
    // Removes sales older than aKeepDays days, on the worker (call at login).
    void CleanUp(int aKeepDays);
    // Blocks until everything queued so far is written (or failed): for shutdown and tests.
    void Flush();

    const QString& Path() const { return mPath; }
    // False after a failure: sales are then only kept in memory for today's line.
    bool IsRecording() const { return mRecording; }
    // The plain-words reason of the failure, empty while recording.
    const QString& FailureReason() const { return mFailureReason; }

    // What this species, size and quality fetched today on this auction (GUI thread, no I/O).
    TGoingPrice GoingPrice(const QByteArray& aAuction, const TMarketKey& aKey) const;
    // The same for the lot now on aClock.
    TGoingPrice GoingPrice(const TClockInfo& aClock) const;

    // IClockEventListener (GUI thread, inside the engine's call).
    void SaleSeen(const TSaleRecord& aSale) override;

    // The words for a fault, in the buyer's language (translated in the "TMarketRecorder" context).
    static QString FaultText(TMarketFault aFault);
    // The words for a damaged file that was renamed to aNewPath.
    static QString MovedAsideText(const QString& aNewPath);

signals:
    // A sale was taken into today's prices (emitted at once, before it is on disk).
    void SaleRecorded(const TSaleRecord& aSale);
    // Today's going price of aKey on aAuction changed (a sale, or the prices loaded at start).
    void GoingPriceChanged(const QByteArray& aAuction, const TMarketKey& aKey);
    // Sales reached the file.
    void SalesWritten(int aCount);
    // Recording stopped; emitted once, with the reason in plain words.
    void RecordingFailed(const QString& aReason);
    // A damaged file was renamed aside and a new one started.
    void FileMovedAside(const QString& aNewPath);
    // The clean-up at login finished.
    void CleanedUp(qint64 aRemoved);

private:
    void OnWorkerFailed(int aFault, const QString& aDetail);
    void OnDayPricesLoaded(const QDate& aDay, const QList<TMarketStore::TDayPrice>& aPrices);
    // Today's prices start empty on a new day.
    void RollOverTo(const QDate& aDay);
    QDate Today() const;

    struct TDayKey
    {
        QByteArray Auction;
        TMarketKey Key;
        friend bool operator==(const TDayKey&, const TDayKey&) = default;
    };
    friend size_t qHash(const TDayKey& aKey, size_t aSeed) noexcept;

    QString mPath;
    TTodayFunction mToday;
    int mBusyTimeoutMs = 2000;
    int mWriteIntervalMs = 100;
    QThread* mThread = nullptr;
    TMarketWorker* mWorker = nullptr;
    bool mRecording = true;
    QString mFailureReason;
    QDate mDay;
    QHash<TDayKey, TGoingPrice> mPrices;
};
