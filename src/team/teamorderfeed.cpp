/*
 * Reads the firm's shared orders and purchases on a worker thread and hands them on as queued
 * signals. TTeamOrderFeed moves a TTeamOrderReader to its own QThread, where Start builds three
 * timers and calls Connect, which opens a TTeamDatabase, listens, then reads everything.
 * Notifications and the look timer both land in Notified, which reads orders or new purchases. Any
 * ETeamError goes to Failed, which stops the timers, drops the connection and arms the retry timer
 * that calls Connect again.
 */
#include "teamorderfeed.h"

#include "teamschema.h"

#include <QLoggingCategory>
#include <QSqlDriver>
#include <QThread>
#include <QTimer>

#include <utility>

Q_LOGGING_CATEGORY(lcTeamOrders, "quaydesk.team.orders")

TWatchRule SharedOrderRule(const TTeamOrder& aOrder)
{
    TWatchRule rule = aOrder.Rule;
    rule.Id = SharedRuleId(aOrder.Id);
    rule.Shared = true;
    rule.AutoBuy = false; // the desk's own consent, never the server's
    return rule;
}

TOrderPurchase FirmPurchaseOf(const TTeamPurchase& aPurchase)
{
    // Passes 0 as the rule identity when the purchase names no shared order.
    return OrderPurchaseOf(aPurchase.Line,
                           aPurchase.OrderId ? SharedRuleId(*aPurchase.OrderId) : 0);
}

TTeamOrderReader::TTeamOrderReader(TTeamSetting aSetting, TTeamFeedTiming aTiming)
    : mSetting(std::move(aSetting)), mTiming(aTiming)
{
}

TTeamOrderReader::~TTeamOrderReader() = default;

void TTeamOrderReader::Start()
{
    mLook = new QTimer(this);
    mLook->setInterval(mTiming.Look);
    // A quiet look takes the same path as a purchase notification: only ids above mLastId are
    // read, and a dead connection shows up as a failed query.
    connect(mLook, &QTimer::timeout, this,
            [this] { Notified(QLatin1String(TeamSchema::PurchaseChannel)); });
    mLineWatch = new QTimer(this);
    mLineWatch->setInterval(mTiming.LineWatch);
    connect(mLineWatch, &QTimer::timeout, this, [this] {
        // LineLost asks nothing of the server, so this check each interval adds no traffic.
        if (mDatabase && mDatabase->LineLost())
            Failed(ETeamError(TTeamFault::Unreachable, QStringLiteral("The team server closed the connection")));
    });
    mRetry = new QTimer(this);
    mRetry->setSingleShot(true);
    mRetry->setInterval(mTiming.Retry);
    connect(mRetry, &QTimer::timeout, this, &TTeamOrderReader::Connect);
    Connect();
}

void TTeamOrderReader::Connect()
{
    try {
        mDatabase = std::make_unique<TTeamDatabase>(mSetting);
        mDatabase->Open();
        // Listening before reading: a purchase made in between is read twice rather than missed.
        mDatabase->Listen();
        connect(mDatabase->Driver(), &QSqlDriver::notification, this,
                [this](const QString& aName, QSqlDriver::NotificationSource, const QVariant&) {
                    Notified(aName);
                });
        // Orders first: ReadOrders sets mFrom, the first day the full purchase read covers.
        ReadOrders();
        ReadPurchases(true);
        mLook->start();
        mLineWatch->start();
        emit StateChanged({});
    } catch (const ETeamError& error) {
        Failed(error);
    }
}

void TTeamOrderReader::Notified(const QString& aChannel)
{
    // Between Failed and the next Connect there is no connection; a notification or look arriving
    // then is dropped.
    if (!mDatabase)
        return;
    try {
        if (aChannel == QLatin1String(TeamSchema::OrdersChannel))
            ReadOrders();
        else
            ReadPurchases(false);
    } catch (const ETeamError& error) {
        Failed(error);
    }
}

void TTeamOrderReader::ReadOrders()
{
    QList<TWatchRule> rules;
    // Starts at today and moves back to the earliest Since of any order that has an Until; with
    // today the 10th and one such order since the 7th, from becomes the 7th.
    QDate from = QDate::currentDate();
    for (const TTeamOrder& order : mDatabase->Orders()) {
        rules.append(SharedOrderRule(order));
        if (order.Rule.Order && order.Rule.Order->Until && order.Rule.Order->Since.isValid())
            from = std::min(from, order.Rule.Order->Since);
    }
    emit OrdersRead(rules);
    // An order reaching further back needs the purchases of those days too.
    if (mFrom.isValid() && from < mFrom) {
        mFrom = from;
        ReadPurchases(true);
    }
    mFrom = from;
}

void TTeamOrderReader::ReadPurchases(bool aAll)
{
    // A full read starts again from id 0, so receivers get every purchase from mFrom on and can
    // replace what they held.
    if (aAll)
        mLastId = 0;
    const QList<TTeamPurchase> read = mDatabase->Purchases(mFrom, mLastId);
    QList<TOrderPurchase> purchases;
    purchases.reserve(read.size());
    for (const TTeamPurchase& purchase : read) {
        purchases.append(FirmPurchaseOf(purchase));
        mLastId = std::max(mLastId, purchase.Id);
    }
    // A full read is emitted even when empty, so receivers drop what they held; an incremental
    // read with nothing new emits nothing.
    if (aAll || !purchases.isEmpty())
        emit PurchasesRead(purchases, aAll);
}

void TTeamOrderReader::Failed(const ETeamError& aError)
{
    qCWarning(lcTeamOrders).noquote() << "shared orders:" << aError.what();
    mLook->stop();
    mLineWatch->stop();
    // Let go a moment later: this may be inside the signal of the connection's own driver.
    QMetaObject::invokeMethod(
        this, [database = std::shared_ptr<TTeamDatabase>(std::move(mDatabase))] {},
        Qt::QueuedConnection);
    emit StateChanged(QString::fromUtf8(aError.what()));
    // A newer schema stays as it is until this desk is brought up to it; anything else may mend.
    if (aError.Fault() != TTeamFault::NewerSchema && aError.Fault() != TTeamFault::Setting)
        mRetry->start();
}

TTeamOrderFeed::TTeamOrderFeed(TTeamSetting aSetting, TTeamFeedTiming aTiming, QObject* aParent)
    : QObject(aParent), mThread(new QThread),
      mReader(new TTeamOrderReader(std::move(aSetting), aTiming))
{
    // Registered so these lists can travel through queued signals to the GUI thread.
    qRegisterMetaType<QList<TWatchRule>>();
    qRegisterMetaType<QList<TOrderPurchase>>();
    mThread->setObjectName("team-orders");
    mReader->moveToThread(mThread);
    // deleteLater on finish destroys the reader on its own thread, with its timers and connection.
    connect(mThread, &QThread::finished, mReader, &QObject::deleteLater);
    connect(mThread, &QThread::started, mReader, &TTeamOrderReader::Start);
}

TTeamOrderFeed::~TTeamOrderFeed()
{
    // The reader and its connection go on their own thread; a read under way ends first.
    if (mThread->isRunning()) {
        mThread->quit();
        mThread->wait();
    } else {
        delete mReader; // never started: its thread never ran
    }
    delete mThread;
}

void TTeamOrderFeed::Start()
{
    if (!mThread->isRunning())
        mThread->start();
}
