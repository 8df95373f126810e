#pragma once
// Times a piece of work as the benches report it: one warm-up run, then runs timed separately, of which
// the median and the minimum are kept.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

struct Timing
{
    double median;
    double minimum;
};

inline Timing Measure(int runs, const std::function<void()>& work)
{
    using Clock = std::chrono::steady_clock;
    work();
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i)
    {
        const Clock::time_point start = Clock::now();
        work();
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    return Timing{seconds[seconds.size() / 2], seconds.front()};
}
