// The office's view reads the firm's server on a thread of its own: the connection belongs to that
// thread, and a slow or lost server never holds up the window. It listens for new purchases and
// reads on each notification (a burst of them is one read), and reads on a slow poll besides, as
// a safety net for a notification lost with a dropped line; a connection the server closed is
// seen within a second, without traffic. A failure drops the connection, is reported as one line,
// and the reader connects again after a pause.
#pragma once

#include "teamboardfigures.h"
#include "teamsetting.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

class QTimer;

struct TTeamBoardTiming
{
    int PollMs = 30'000;  // the safety-net read
    int RetryMs = 5'000;  // after a failure, before connecting again
    int LineWatchMs = 1'000; // how often the connection's own state is looked at (no traffic)
};

// Lives on the feed's thread; made, used and destroyed there.
class TTeamBoardReader final : public QObject
{
    Q_OBJECT

public:
    TTeamBoardReader(TTeamSetting aSetting, TTeamBoardTiming aTiming, std::function<QDate()> aToday);
    ~TTeamBoardReader() override;

    void Start();

signals:
    // aLogin: the database user the view reads as.
    void Connected(const QString& aLogin);
    void Read(const TTeamBoardRead& aRead);
    void Lost(const QString& aLine);

private:
    void Connect();
    void Fetch();
    void Fail(const QString& aLine);

    TTeamSetting mSetting;
    TTeamBoardTiming mTiming;
    std::function<QDate()> mToday;
    std::unique_ptr<TTeamDatabase> mDatabase;
    QTimer* mPoll = nullptr;
    QTimer* mLineWatch = nullptr;
    QTimer* mRetry = nullptr;
    QTimer* mFetchSoon = nullptr;
    QDate mFrom;       // the first day read; a new one reads everything again
    qint64 mLastId = 0;
    QString mLastFault;
};

// The GUI thread's side: starts the reader's thread and passes its reports on, queued.
class TTeamBoardFeed final : public QObject
{
    Q_OBJECT

public:
    // aToday is called on the reader's thread.
    TTeamBoardFeed(TTeamSetting aSetting, TTeamBoardTiming aTiming, std::function<QDate()> aToday,
                   QObject* aParent = nullptr);
    // Waits for a read in progress to end (at most the connection's time-out).
    ~TTeamBoardFeed() override;

signals:
    void Connected(const QString& aLogin);
    void Read(const TTeamBoardRead& aRead);
    void Lost(const QString& aLine);

private:
    QThread mThread;
};
