#include "lumentimer.h"

#include "clockcommon.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/timerfd.h>
#include <unistd.h>

// One running system timer: a kernel timerfd expires at exact absolute times, and the owner's
// event loop watches it directly, so a tick costs one wake-up of that thread and no other thread.
// A read reports how many expirations happened since the last one; each is delivered as a tick
// of its own, so ticks missed while the thread was busy are not merged.
class TLumenTimer::TSystemTimer
{
public:
    TSystemTimer(TLumenTimer& aOwner, std::uint32_t aDelayMs, std::optional<std::chrono::nanoseconds> aFirst)
    {
        mTimerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
        if (mTimerFd < 0) {
            qCWarning(lcClockEngine) << "Millisecond timer could not be created:" << std::strerror(errno);
            return;
        }
        const timespec period{static_cast<time_t>(aDelayMs / 1000), static_cast<long>(aDelayMs % 1000) * 1000000L};
        // A first expiry of zero would disarm the timer: at once means one nanosecond.
        const std::int64_t firstNs = aFirst ? std::max<std::int64_t>(1, aFirst->count()) : 0;
        const timespec first{static_cast<time_t>(firstNs / 1'000'000'000), static_cast<long>(firstNs % 1'000'000'000)};
        const itimerspec interval{period, aFirst ? first : period};
        if (::timerfd_settime(mTimerFd, 0, &interval, nullptr) != 0) {
            qCWarning(lcClockEngine) << "Millisecond timer could not be started:" << std::strerror(errno);
            return;
        }
        mNotifier = new QSocketNotifier(mTimerFd, QSocketNotifier::Read, &aOwner);
        QObject::connect(mNotifier, &QSocketNotifier::activated, &aOwner, [this, &aOwner] {
            aOwner.DeliverTicks(Expirations());
        });
    }

    ~TSystemTimer()
    {
        if (mNotifier != nullptr) {
            // The owner may be stopping from inside this notifier's own signal.
            mNotifier->setEnabled(false);
            mNotifier->disconnect();
            mNotifier->deleteLater();
        }
        if (mTimerFd >= 0)
            ::close(mTimerFd);
    }

    TSystemTimer(const TSystemTimer&) = delete;
    TSystemTimer& operator=(const TSystemTimer&) = delete;

private:
    std::uint64_t Expirations() const
    {
        std::uint64_t expirations = 0;
        if (::read(mTimerFd, &expirations, sizeof expirations) != sizeof expirations)
            return 0; // EAGAIN: nothing expired after all
        return expirations;
    }

    int mTimerFd = -1;
    QSocketNotifier* mNotifier = nullptr;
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
    const std::optional<std::chrono::nanoseconds> first = std::exchange(mFirstDelay, std::nullopt);
    if (mDelay == 0)
        return; // no system timer has period 0: enabled, but silent
    mSystemTimer = std::make_unique<TSystemTimer>(*this, mDelay, first);
}

void TLumenTimer::Stop()
{
    mSystemTimer.reset(); // expirations not yet delivered go with it
}

void TLumenTimer::DeliverTicks(std::uint64_t aCount)
{
    const std::uint64_t generation = mGeneration;
    for (std::uint64_t i = 0; i < aCount; ++i) {
        // A handler may disable the timer, or disable and enable it again: the rest of this
        // batch then belongs to a run that is over.
        if (!mEnabled || generation != mGeneration || !mOnTimer)
            return;
        const TTimerEvent handler = mOnTimer; // the handler may replace or clear OnTimer
        handler(*this);
    }
}
