/*
 * Wraps a QTimer owned by aOwner. SetEnabled, SetInterval and Restart store their values and
 * funnel into Apply, which starts or stops the QTimer.
 */
#include "windowtimer.h"

TWindowTimer::TWindowTimer(QObject* aOwner, const char* aObjectName, int aInterval, std::function<void()> aOnTimer,
                           Qt::TimerType aType)
    : mTimer(new QTimer(aOwner)), mInterval(aInterval)
{
    mTimer->setObjectName(QString::fromLatin1(aObjectName));
    mTimer->setTimerType(aType);
    // The owner is the connection context, so no callback runs after the owner is gone.
    QObject::connect(mTimer, &QTimer::timeout, aOwner, std::move(aOnTimer));
}

void TWindowTimer::SetEnabled(bool aEnabled)
{
    if (aEnabled == mEnabled)
        return;
    mEnabled = aEnabled;
    Apply();
}

void TWindowTimer::SetInterval(int aMilliseconds)
{
    if (aMilliseconds == mInterval)
        return;
    mInterval = aMilliseconds;
    Apply();
}

void TWindowTimer::Restart()
{
    mEnabled = true;
    Apply();
}

void TWindowTimer::Apply()
{
    // start() on a running QTimer begins a fresh period; an interval of 0 or less stops it.
    if (mEnabled && mInterval > 0)
        mTimer->start(mInterval);
    else
        mTimer->stop();
}
