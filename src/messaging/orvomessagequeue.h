// Certified delivery without acknowledgements: the resend queue and the serial-number rules.
// Nothing here reads a clock; the caller passes the tick.
#pragma once

#include "orvomessage.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

// A 32-bit millisecond tick, like the operating system's counter since start-up.
using TOrvoTickSource = std::function<std::uint32_t()>;
std::uint32_t OrvoSteadyTick();

namespace OrvoSerial {
// Serial numbers run 1, 2, ..., 99998, 0, 1, ...
inline constexpr int kModulus = 99999;

inline int Next(int aLastSent)
{
    return (aLastSent + 1) % kModulus;
}

// Whether a received serial number is new after aLastReceived (-1 = none yet). A number far
// below the last one is the sender's counter wrapping, not an old copy: copies of one message
// arrive within a fraction of a second, never half the number range apart.
inline bool IsNew(int aLastReceived, int aSerial)
{
    if (aLastReceived < aSerial)
        return true;
    return aLastReceived - aSerial > kModulus / 2;
}
} // namespace OrvoSerial

// True when aNow is past aDueTick; correct across the wrap of the 32-bit counter.
inline bool OrvoTickPassed(std::uint32_t aNow, std::uint32_t aDueTick)
{
    return static_cast<std::int32_t>(aNow - aDueTick) > 0;
}

struct TOrvoMessageQueueItem
{
    TOrvoMessage Message;
    bool Done = false;
};

class TOrvoMessageQueue
{
public:
    // Called for each due resend with the message, its ResendCount already raised.
    using TResend = std::function<void(TOrvoMessage& aMessage)>;

    // Queues a copy after the first transmission: the first resend is due one interval later.
    void EnqueueMessage(const TOrvoMessage& aMessage, std::uint32_t aNow);
    // One pass of the resend timer: every due entry is resent; an entry is done after
    // aMaximumResendCount resends.
    void ProcessResendQueue(std::uint32_t aNow, int aMaximumResendCount, const TResend& aResend);

    int Count() const { return static_cast<int>(m_Items.size()); }
    const TOrvoMessageQueueItem& At(int aIndex) const { return m_Items.at(static_cast<size_t>(aIndex)); }

private:
    std::vector<TOrvoMessageQueueItem> m_Items;
};
