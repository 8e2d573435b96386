/*
 * Removes queued reports by socket and hands out the oldest; reports with Channel 0 concern no
 * socket and survive both drops.
 */
#include "orvoreportqueue.h"

#include <algorithm>

void TOrvoReportQueue::DropChannel(std::uint64_t aChannel)
{
    if (aChannel == 0)
        return;
    std::erase_if(m_Reports, [aChannel](const TOrvoReport& r) { return r.Channel == aChannel; });
}

void TOrvoReportQueue::DropAllChannels()
{
    std::erase_if(m_Reports, [](const TOrvoReport& r) { return r.Channel != 0; });
}

TOrvoReport TOrvoReportQueue::Pop()
{
    TOrvoReport report = std::move(m_Reports.front());
    m_Reports.pop_front();
    return report;
}
