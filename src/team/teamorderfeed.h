// The firm's orders and purchases, live, for a team desk: read from the team server on a worker
// thread of its own and followed through LISTEN (a new purchase, changed orders), with a slow
// look now and then that also finds a connection lost without a word, and a quick local watch
// for a connection the server closed. The GUI thread and the buy path only ever receive what was
// read, queued; they never wait for the server. A server that cannot be reached is tried again
// after a pause; what was read last stays in force meanwhile.
#pragma once

#include "orderbook.h"
#include "teamdatabase.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>

class QThread;
class QTimer;

struct TTeamFeedTiming
{
    std::chrono::milliseconds Look{15000}; // how often new purchases are looked for without a word
    std::chrono::milliseconds Retry{5000}; // the pause before connecting again after a failure
    // How often the connection's own state is looked at (no traffic): a server that went down or
    // restarted is noticed this soon, and everything is read again once it is back.
    std::chrono::milliseconds LineWatch{1000};
};

// A shared order as the desk's rules hold it: its own rule identity, marked Shared.
TWatchRule SharedOrderRule(const TTeamOrder& aOrder);
// A purchase of the firm as the orders count it; its shared order's rule when the server knows it.
TOrderPurchase FirmPurchaseOf(const TTeamPurchase& aPurchase);

// Lives on the feed's thread (made, started and destroyed there through TTeamOrderFeed).
class TTeamOrderReader : public QObject
{
    Q_OBJECT

public:
    TTeamOrderReader(TTeamSetting aSetting, TTeamFeedTiming aTiming);
    ~TTeamOrderReader() override;

public slots:
    void Start();

signals:
    // All orders, after each change.
    void OrdersRead(const QList<TWatchRule>& aOrders);
    // aAll: every purchase the orders can count (after a connection); else only new ones.
    void PurchasesRead(const QList<TOrderPurchase>& aPurchases, bool aAll);
    // Connected (empty) or why not: one line, no secret in it.
    void StateChanged(const QString& aProblem);

private:
    void Connect();
    void ReadOrders();
    void ReadPurchases(bool aAll);
    void Notified(const QString& aChannel);
    void Failed(const ETeamError& aError);

    TTeamSetting mSetting;
    TTeamFeedTiming mTiming;
    std::unique_ptr<TTeamDatabase> mDatabase;
    QTimer* mLook = nullptr;
    QTimer* mLineWatch = nullptr;
    QTimer* mRetry = nullptr;
    QDate mFrom;        // the first day any order counts
    qint64 mLastId = 0; // the last purchase read
};

// The owner on the GUI thread: makes the reader and its thread, starts them and ends them. Connect
// to the reader's signals with a receiver on the GUI thread (they arrive queued), before Start.
class TTeamOrderFeed : public QObject
{
    Q_OBJECT

public:
    TTeamOrderFeed(TTeamSetting aSetting, TTeamFeedTiming aTiming = {}, QObject* aParent = nullptr);
    ~TTeamOrderFeed() override;
    const TTeamOrderReader* Reader() const { return mReader; }
    void Start();

private:
    QThread* mThread = nullptr;
    TTeamOrderReader* mReader = nullptr; // lives on mThread
};
