// Tick accuracy of TLumenTimer on an idle event loop: how far each interval between delivered
// ticks lies from the period, and how far the last tick lies from its nominal time.
#include "lumentimer.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// range(0) is the period in milliseconds and range(1) the number of ticks. Each iteration builds a
// fresh loop and timer, runs until that many ticks are stamped, then derives the counters.
void BM_LumenTimerTickAccuracy(benchmark::State& aState)
{
    const auto periodMs = static_cast<std::uint32_t>(aState.range(0));
    const auto tickCount = static_cast<std::size_t>(aState.range(1));
    const double periodUs = periodMs * 1000.0;

    for (auto _ : aState) {
        std::vector<Clock::time_point> ticks;
        ticks.reserve(tickCount);
        QEventLoop loop;
        TLumenTimer timer;
        timer.SetDelay(periodMs);
        timer.SetResolution(1);
        // On the last wanted tick the handler disables the timer and quits the loop, so exec
        // returns with tickCount stamps.
        timer.SetOnTimer([&](TLumenTimer& aSender) {
            ticks.push_back(Clock::now());
            if (ticks.size() == tickCount) {
                aSender.SetEnabled(false);
                loop.quit();
            }
        });
        const Clock::time_point start = Clock::now();
        timer.SetEnabled(true);
        loop.exec();

        std::vector<double> deviationsUs;
        // The first interval is measured from start, taken before SetEnabled, so it includes the
        // wait for the first tick.
        Clock::time_point previous = start;
        for (const Clock::time_point tick : ticks) {
            const double intervalUs = std::chrono::duration<double, std::micro>(tick - previous).count();
            deviationsUs.push_back(std::abs(intervalUs - periodUs));
            previous = tick;
        }
        std::sort(deviationsUs.begin(), deviationsUs.end());
        // For 500 deviations the index is 500*99/100 = 495. The min keeps it inside small vectors:
        // one deviation gives min(0, 0) = 0.
        const std::size_t p99 = std::min(deviationsUs.size() - 1, deviationsUs.size() * 99 / 100);
        const double elapsedUs = std::chrono::duration<double, std::micro>(ticks.back() - start).count();

        aState.counters["p99_dev_us"] = deviationsUs[p99];
        aState.counters["max_dev_us"] = deviationsUs.back();
        // This is the elapsed time minus the nominal time. 500 ticks at 20 ms are nominally
        // 10,000,000 us, and a positive result means the last tick came late.
        aState.counters["drift_us"] = elapsedUs - periodUs * double(tickCount);
    }
}

BENCHMARK(BM_LumenTimerTickAccuracy)->Args({20, 500})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
