#pragma once

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

// Test seam: worker threads that start before the next one fails, as thread creation can fail in a crowded
// 32-bit process; -1, the program's setting, lets all of them start. Process-wide, not handed in: the
// threads are the loop's own, started for computations that take no object of their callers.
extern int g_parallelForThreadsThatStart;

// Runs job(i) for every i in [0, count) on up to the machine's number of cores, the calling thread included.
// Threads that cannot be started only leave more of the work to the ones that did, down to the calling
// thread alone. job must not throw.
template <class Job>
void ParallelFor(int count, Job job)
{
    const int workers = std::max(1, std::min<int>(count, int(std::thread::hardware_concurrency())));
    std::atomic<int> next(0);
    auto run = [&]() {
        for (int i = next++; i < count; i = next++)
            job(i);
    };
    std::vector<std::thread> threads;
    try
    {
        threads.reserve(size_t(workers - 1));
        for (int t = 1; t < workers; ++t)
        {
            if (g_parallelForThreadsThatStart >= 0 && int(threads.size()) >= g_parallelForThreadsThatStart)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            threads.emplace_back(run);
        }
    }
    catch (const std::exception&)
    {
    }
    run();
    for (auto& thread : threads)
        thread.join();
}
