/*
 * Runs the reading side of the office's view: the feed moves a reader onto a thread of its own and
 * starts it there, and the reader owns the connection and four timers. Start must run first,
 * because Connect, Fetch and Fail all use the timers it makes. Connect opens the connection,
 * listens, and reads everything once. After that, a notification on either channel restarts a
 * zero-interval single-shot timer, so a burst of notifications ends in one Fetch. Each Fetch reads
 * only purchases newer than the last id seen, and any failure goes through Fail, which drops the
 * connection and arms the retry that calls Connect again.
 */
#include "teamboardreader.h"

#include "teamschema.h"

#include <QLoggingCategory>
#include <QSqlDriver>
#include <QTimer>
#include <QUuid>

namespace {
Q_LOGGING_CATEGORY(lcTeamBoard, "quay.ui.teamboard")
} // namespace

TTeamBoardReader::TTeamBoardReader(TTeamSetting aSetting, TTeamBoardTiming aTiming, std::function<QDate()> aToday)
    : mSetting(std::move(aSetting))
    , mTiming(aTiming)
    , mToday(std::move(aToday))
{
}

TTeamBoardReader::~TTeamBoardReader() = default;

void TTeamBoardReader::Start()
{
    // Made here rather than in the constructor so the timers are created on the reader's thread,
    // with the reader as their parent.
    mPoll = new QTimer(this);
    mPoll->setInterval(mTiming.PollMs);
    connect(mPoll, &QTimer::timeout, this, &TTeamBoardReader::Fetch);
    mLineWatch = new QTimer(this);
    mLineWatch->setInterval(mTiming.LineWatchMs);
    connect(mLineWatch, &QTimer::timeout, this, [this] {
        if (mDatabase && mDatabase->LineLost())
            Fail(QStringLiteral("The team server closed the connection"));
    });
    mRetry = new QTimer(this);
    mRetry->setSingleShot(true);
    mRetry->setInterval(mTiming.RetryMs);
    connect(mRetry, &QTimer::timeout, this, &TTeamBoardReader::Connect);
    mFetchSoon = new QTimer(this);
    mFetchSoon->setSingleShot(true);
    mFetchSoon->setInterval(0);
    connect(mFetchSoon, &QTimer::timeout, this, &TTeamBoardReader::Fetch);
    Connect();
}

void TTeamBoardReader::Connect()
{
    QString login;
    try {
        // Each attempt gets a fresh connection name from a new UUID, so it never shares a name
        // with the connection the last failure dropped.
        auto database = std::make_unique<TTeamDatabase>(
            mSetting, QStringLiteral("teamboard-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        database->Open();
        database->Listen();
        connect(database->Driver(), &QSqlDriver::notification, this, [this](const QString& aName) {
            if (aName == QLatin1String(TeamSchema::PurchaseChannel) || aName == QLatin1String(TeamSchema::OrdersChannel))
                mFetchSoon->start();
        });
        login = database->Login();
        // Kept only once Open, Listen and Login have all succeeded; if any of them throws,
        // mDatabase stays empty and Fail arms the retry.
        mDatabase = std::move(database);
    } catch (const ETeamError& error) {
        Fail(QString::fromUtf8(error.what()));
        return;
    }
    qCInfo(lcTeamBoard) << "Reading the firm's purchases from" << mSetting.Display();
    mLastFault.clear();
    emit Connected(login);
    // Everything again: purchases may have arrived while the line was down.
    mFrom = QDate();
    // Fetch can itself fail and clear mDatabase through Fail, so the timers below start only if
    // the connection survived the first read.
    Fetch();
    if (mDatabase) {
        mPoll->start();
        mLineWatch->start();
    }
}

void TTeamBoardReader::Fetch()
{
    if (!mDatabase)
        return;
    try {
        TTeamBoardRead read;
        read.Orders = mDatabase->Orders();
        read.From = TeamBoardFirstDay(read.Orders, mToday());
        // A different first day, such as after midnight or at a reconnect where mFrom was cleared,
        // reads the day's purchases again from id 0. Example: mFrom was yesterday and
        // TeamBoardFirstDay gives today, so Reset is true and mLastId becomes 0.
        read.Reset = read.From != mFrom;
        if (read.Reset)
            mLastId = 0;
        read.Purchases = mDatabase->Purchases(read.From, mLastId);
        read.Presence = mDatabase->Presence();
        // The highest id read becomes the next lower bound, so the next Fetch asks only for newer
        // purchases; an empty read leaves it unchanged.
        for (const TTeamPurchase& purchase : std::as_const(read.Purchases))
            mLastId = std::max(mLastId, purchase.Id);
        mFrom = read.From;
        emit Read(read);
    } catch (const ETeamError& error) {
        Fail(QString::fromUtf8(error.what()));
    }
}

void TTeamBoardReader::Fail(const QString& aLine)
{
    // Said once per fault, not at every attempt while the server stays away.
    if (aLine != mLastFault)
        qCWarning(lcTeamBoard).noquote() << "The team server cannot be read:" << aLine;
    mLastFault = aLine;
    mPoll->stop();
    mLineWatch->stop();
    mFetchSoon->stop();
    // The connection is destroyed here, on the reader's thread, where it was made.
    mDatabase.reset();
    emit Lost(aLine);
    mRetry->start();
}

TTeamBoardFeed::TTeamBoardFeed(TTeamSetting aSetting, TTeamBoardTiming aTiming, std::function<QDate()> aToday,
                               QObject* aParent)
    : QObject(aParent)
{
    auto* reader = new TTeamBoardReader(std::move(aSetting), aTiming, std::move(aToday));
    reader->moveToThread(&mThread);
    // Start runs on mThread once it starts, so the reader makes its timers and its connection
    // there.
    connect(&mThread, &QThread::started, reader, &TTeamBoardReader::Start);
    // Destroyed on its own thread, where its connection lives.
    connect(&mThread, &QThread::finished, reader, &QObject::deleteLater);
    connect(reader, &TTeamBoardReader::Connected, this, &TTeamBoardFeed::Connected);
    connect(reader, &TTeamBoardReader::Read, this, &TTeamBoardFeed::Read);
    connect(reader, &TTeamBoardReader::Lost, this, &TTeamBoardFeed::Lost);
    mThread.setObjectName(QStringLiteral("teamboard"));
    mThread.start();
}

TTeamBoardFeed::~TTeamBoardFeed()
{
    // When the thread finishes, the queued deleteLater destroys the reader before wait returns.
    mThread.quit();
    mThread.wait();
}
