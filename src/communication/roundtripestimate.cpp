/*
 * Keeps the last kSamples round trips in a ring and gives their lower median; Add overwrites the
 * oldest once full, and Estimate partially sorts a copy.
 */
#include "roundtripestimate.h"

#include <algorithm>

void TRoundTripEstimate::Add(std::chrono::nanoseconds aRoundTrip)
{
    // After Clear, writing restarts at slot 0, so the held samples are always the first mCount
    // slots, which Estimate relies on.
    if (mCount == 0)
        mNext = 0;
    mSamples[mNext] = std::max(aRoundTrip, std::chrono::nanoseconds{0});
    mNext = (mNext + 1) % kSamples;
    mCount = std::min(mCount + 1, kSamples);
}

std::chrono::nanoseconds TRoundTripEstimate::Estimate() const
{
    if (mCount == 0)
        return {};
    std::array<std::chrono::nanoseconds, kSamples> sorted = mSamples;
    // With fewer than kSamples held they are the first mCount slots.
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>((mCount - 1) / 2);
    // Only held slots take part: with 4 held, middle is index (4-1)/2 = 1, the second smallest.
    std::nth_element(sorted.begin(), middle, sorted.begin() + static_cast<std::ptrdiff_t>(mCount));
    return *middle;
}
