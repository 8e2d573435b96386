#include "lumentimer.h"

#include "unCommon.h"

#include <QMetaObject>

#include <cerrno>
#include <cstring>
#include <thread>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

// One running system timer: a kernel timerfd counts expirations at exact absolute times, and a
// thread waits on it and posts one tick per expiration to the owner's thread. The read reports
// how many expirations happened since the last one, so none is lost even if this thread is late.
class TLumenTimer::TTickThread
{
public:
    TTickThread(TLumenTimer& aOwner, std::uint32_t aDelayMs, std::uint64_t aGeneration)
        : mOwner(aOwner)
        , mGeneration(aGeneration)
    {
        mTimerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
        mStopFd = ::eventfd(0, EFD_CLOEXEC);
        if (mTimerFd < 0 || mStopFd < 0) {
            qCWarning(lcClockEngine) << "Millisecond timer could not be created:" << std::strerror(errno);
            return;
        }
        const timespec period{static_cast<time_t>(aDelayMs / 1000), static_cast<long>(aDelayMs % 1000) * 1000000L};
        const itimerspec spec{period, period};
        if (::timerfd_settime(mTimerFd, 0, &spec, nullptr) != 0) {
            qCWarning(lcClockEngine) << "Millisecond timer could not be started:" << std::strerror(errno);
            return;
        }
        mThread = std::thread([this] { Run(); });
    }

    ~TTickThread()
    {
        if (mThread.joinable()) {
            const std::uint64_t one = 1;
            // An eventfd write of 1 cannot block or fail short while the counter is far from full.
            [[maybe_unused]] const ssize_t written = ::write(mStopFd, &one, sizeof one);
            mThread.join();
        }
        if (mTimerFd >= 0)
            ::close(mTimerFd);
        if (mStopFd >= 0)
            ::close(mStopFd);
    }

    TTickThread(const TTickThread&) = delete;
    TTickThread& operator=(const TTickThread&) = delete;

private:
    void Run()
    {
        pthread_setname_np(pthread_self(), "lumentimer");
        pollfd waits[2] = {{mTimerFd, POLLIN, 0}, {mStopFd, POLLIN, 0}};
        for (;;) {
            if (::poll(waits, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                qCWarning(lcClockEngine) << "Millisecond timer stopped:" << std::strerror(errno);
                return;
            }
            if (waits[1].revents != 0)
                return;
            std::uint64_t expirations = 0;
            if (::read(mTimerFd, &expirations, sizeof expirations) != sizeof expirations)
                continue; // EAGAIN/EINTR: nothing expired after all
            for (std::uint64_t i = 0; i < expirations; ++i)
                PostTick();
        }
    }

    void PostTick()
    {
        // A queued call per expiration: Qt keeps posted events in order and never merges them.
        // Destroying the owner stops this thread first, and pending calls die with the owner.
        TLumenTimer* owner = &mOwner;
        const std::uint64_t generation = mGeneration;
        QMetaObject::invokeMethod(owner, [owner, generation] { owner->DeliverTick(generation); },
                                  Qt::QueuedConnection);
    }

    TLumenTimer& mOwner;
    const std::uint64_t mGeneration;
    int mTimerFd = -1;
    int mStopFd = -1;
    std::thread mThread;
};

TLumenTimer::TLumenTimer(QObject* aOwner)
    : QObject(aOwner)
{
}

TLumenTimer::~TLumenTimer()
{
    mOnTimer = nullptr;
    SetEnabled(false);
}

void TLumenTimer::SetEnabled(bool aEnabled)
{
    if (aEnabled == mEnabled)
        return;
    mEnabled = aEnabled;
    if (mEnabled)
        Start();
    else
        Stop();
}

void TLumenTimer::Start()
{
    ++mGeneration;
    if (mDelay == 0)
        return; // no system timer has period 0: enabled, but silent
    mTickThread = std::make_unique<TTickThread>(*this, mDelay, mGeneration);
}

void TLumenTimer::Stop()
{
    mTickThread.reset();
}

void TLumenTimer::DeliverTick(std::uint64_t aGeneration)
{
    if (!mEnabled || aGeneration != mGeneration || !mOnTimer)
        return;
    // A copy: the handler may replace or clear OnTimer while it runs.
    const TTimerEvent handler = mOnTimer;
    handler(*this);
}
