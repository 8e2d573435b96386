/*
 * Keeps copies of sent messages and resends each one at its route's interval until it has been
 * resent the maximum number of times, on a 32-bit millisecond tick the caller passes in.
 */
#include "orvomessagequeue.h"

std::uint32_t OrvoSteadyTick()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    // Cutting to 32 bits wraps after about 49.7 days; OrvoTickPassed compares across that wrap.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

void TOrvoMessageQueue::EnqueueMessage(const TOrvoMessage& aMessage, std::uint32_t aNow)
{
    TOrvoMessageQueueItem item{aMessage, false};
    item.Message.Route.ResendCount = 0;
    item.Message.Route.User = nullptr;
    item.Message.DueTick = aNow + static_cast<std::uint32_t>(aMessage.Route.ResendInterval);
    m_Items.push_back(std::move(item));
}

void TOrvoMessageQueue::ProcessResendQueue(std::uint32_t aNow, int aMaximumResendCount, const TResend& aResend)
{
    const size_t count = m_Items.size();
    // The count is fixed before the loop, so entries appended during a resend wait for the next
    // pass.
    for (size_t i = 0; i < count && i < m_Items.size(); ++i) {
        TOrvoMessageQueueItem& item = m_Items[i];
        if (item.Done || !OrvoTickPassed(aNow, item.Message.DueTick))
            continue;
        ++item.Message.Route.ResendCount;
        // With a maximum of 3, resends 1 and 2 reschedule and the third marks the entry done; done
        // entries are removed after the loop.
        const bool last = item.Message.Route.ResendCount >= aMaximumResendCount;
        item.Done = last;
        if (!last)
            item.Message.DueTick = aNow + static_cast<std::uint32_t>(item.Message.Route.ResendInterval);
        // A copy: the resend must not hold a reference into the list while it runs.
        TOrvoMessage message = item.Message;
        aResend(message);
    }
    std::erase_if(m_Items, [](const TOrvoMessageQueueItem& item) { return item.Done; });
}
