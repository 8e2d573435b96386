#include "teamrecorder.h"

#include "teamoutbox.h"
#include "windows1252.h"

#include <QLoggingCategory>
#include <QThread>

#include <utility>

Q_LOGGING_CATEGORY(lcTeamRecorder, "quaydesk.team")

TTeamRecorder::TTeamRecorder(QString aDataFolder, std::shared_ptr<ITeamSink> aSink, QObject* aParent)
    : QObject(aParent), mDataFolder(std::move(aDataFolder)), mSink(std::move(aSink))
{
    qRegisterMetaType<TTeamStatus>();
}

TTeamRecorder::~TTeamRecorder()
{
    if (!mThread)
        return;
    // The sender may be inside the sink: it is told to send no more, the sink to give up, then
    // the thread ends and the sender goes with its own connection, on its own thread.
    mSender->Stop();
    mSink->Cancel();
    mThread->quit();
    mThread->wait();
    delete mThread;
}

QString TTeamRecorder::OutboxPath() const
{
    return mDataFolder + QLatin1String(TeamOutboxFileName);
}

void TTeamRecorder::Start()
{
    if (mThread || mOutbox)
        return;
    mOutbox = std::make_unique<TTeamOutbox>(OutboxPath());
    try {
        mOutbox->Open();
        const int filed = mOutbox->FileUnfiledPurchases(mDataFolder);
        if (filed > 0)
            qCWarning(lcTeamRecorder) << filed << "purchases that a crash kept out of the purchase file were put in from the team outbox";
    } catch (const std::exception& error) {
        // ETeamOutboxError or a purchase file's EFileError: the outbox is not used this time.
        mOutbox.reset();
        OutboxFailed(QString::fromUtf8(error.what()));
        return;
    }
    mThread = new QThread;
    mThread->setObjectName("team");
    mSender = new TTeamSender(OutboxPath(), mSink, mTiming);
    mSender->moveToThread(mThread);
    connect(mThread, &QThread::finished, mSender, &QObject::deleteLater);
    connect(mSender, &TTeamSender::StatusChanged, this, &TTeamRecorder::OnSenderStatus);
    connect(mThread, &QThread::started, mSender, &TTeamSender::Start);
    mThread->start();
}

void TTeamRecorder::Add(const TTeamEntry& aEntry, bool aDurable, const QByteArray& aPurchaseLine)
{
    if (!mOutbox)
        return;
    try {
        mOutbox->Add(aEntry, aDurable ? TTeamOutbox::TSync::Durable : TTeamOutbox::TSync::Relaxed, aPurchaseLine);
    } catch (const ETeamOutboxError& error) {
        qCCritical(lcTeamRecorder) << "Not put into the team outbox:" << TeamEntryKindName(aEntry.Kind) << aEntry.Key
                                   << error.what();
        OutboxFailed(QString::fromStdString(error.what()));
        return;
    }
    // Counted here so the status line moves with each entry, not only with the sender's rounds.
    if (mStatus.State != TTeamStatus::TState::OutboxFailed) {
        ++mStatus.Pending;
        emit StatusChanged(mStatus);
    }
}

void TTeamRecorder::OutboxFailed(const QString& aReason)
{
    mStatus.State = TTeamStatus::TState::OutboxFailed;
    mStatus.Reason = aReason;
    emit StatusChanged(mStatus);
}

void TTeamRecorder::OnSenderStatus(const TTeamStatus& aStatus)
{
    if (mStatus.State == TTeamStatus::TState::OutboxFailed)
        return;
    if (std::exchange(mStatus, aStatus) != aStatus)
        emit StatusChanged(mStatus);
}

void TTeamRecorder::PurchaseRecorded(const TSaleRecord& aPurchase, const QByteArray& aLoginID,
                                     const QByteArray& aFileLine)
{
    TTeamEntry entry = MakeTeamEntry(TTeamEntryKind::Purchase, aLoginID, aPurchase);
    if (mOrderOf)
        entry.OrderId = mOrderOf(aPurchase);
    Add(entry, true, aFileLine);
}

void TTeamRecorder::PurchaseFiled(const QByteArray& aLoginID, const QByteArray& aFileLine)
{
    if (!mOutbox)
        return;
    try {
        mOutbox->MarkFiled(FromWindows1252(aLoginID), aFileLine);
    } catch (const ETeamOutboxError& error) {
        // Left unfiled, the row is checked against the purchase file at the next start.
        qCWarning(lcTeamRecorder) << "Team outbox: purchase not marked filed:" << error.what();
    }
}

void TTeamRecorder::SaleSeen(const TSaleRecord& aSale)
{
    // Own sales too: the pooled market holds every sale once, whoever bought it.
    Add(MakeTeamEntry(TTeamEntryKind::Sale, mLoginID, aSale), false);
}

void TTeamRecorder::LoggedIn(const QByteArray& aLoginID, const QDateTime& aTime)
{
    mLoginID = aLoginID;
    Add(MakePresenceEntry(TTeamEntryKind::Login, aLoginID, aTime), false);
}

void TTeamRecorder::LoggedOut(const QDateTime& aTime)
{
    if (mLoginID.isEmpty())
        return;
    Add(MakePresenceEntry(TTeamEntryKind::Logout, mLoginID, aTime), false);
}
