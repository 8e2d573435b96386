// A repeating timer with the settings its owner reasons about: Enabled and Interval are plain
// values, Tag is free for the owner, and an interval of 0 or less delivers no ticks (a QTimer
// with interval 0 would fire on every pass of the event loop).
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class TWindowTimer
{
public:
    TWindowTimer(QObject* aOwner, const char* aObjectName, int aInterval, std::function<void()> aOnTimer,
                 Qt::TimerType aType = Qt::CoarseTimer);

    bool Enabled() const { return mEnabled; }
    // Enabling a disabled timer starts a fresh period; enabling an enabled one changes nothing.
    void SetEnabled(bool aEnabled);
    int Interval() const { return mInterval; }
    // A changed interval starts a fresh period of a running timer.
    void SetInterval(int aMilliseconds);
    // Enables the timer and starts a fresh period even when it was already running.
    void Restart();
    int Tag() const { return mTag; }
    void SetTag(int aTag) { mTag = aTag; }

private:
    void Apply();

    QTimer* mTimer; // child of the owner
    bool mEnabled = false;
    int mInterval;
    int mTag = 0;
};
