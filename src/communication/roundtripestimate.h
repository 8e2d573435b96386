// A line's round trip as a buy will meet it: the median of the last few heartbeat round trips, so
// that one heartbeat held up by a lost frame (a retransmission takes hundreds of milliseconds) or
// by a busy thread moves nothing. Of an even count the lower middle: a step high is safer than a
// price below the auction's clock.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>

class TRoundTripEstimate
{
public:
    static constexpr std::size_t kSamples = 9;

    void Add(std::chrono::nanoseconds aRoundTrip);
    void Clear() { mCount = 0; }
    std::size_t Count() const { return mCount; }
    // Zero before the first sample.
    std::chrono::nanoseconds Estimate() const;

private:
    std::array<std::chrono::nanoseconds, kSamples> mSamples{};
    std::size_t mCount = 0; // samples held, at most kSamples
    std::size_t mNext = 0;  // where the next one goes, over the oldest
};
