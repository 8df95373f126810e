#pragma once
// The committed private memory of this process, as the benches measure it: from its address space, as
// under Wine the process counters (PeakPagefileUsage and the like) see only the resident anonymous memory of
// the moment, and a program's own operator new misses the DLLs' buffers and the heap's own.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Bytes in the benches' MB: 2^20 bytes, as Windows counts memory and as the run's messages count a set's
// ("need N MB"), so that the benches' figures and what the operator is told agree.
inline double Megabytes(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

// Committed private memory of this process now.
double CommittedBytes();
// The committed private regions of this process by their size: those that hold 2 MB or more together
// one line each, the rest summed (what took the memory at the peak: frames, thread stacks, tables).
std::string CommittedRegions();

// Samples the committed memory every 5 ms on a thread of its own: the largest value, and every sample
// for the timeline.
class OPeakSampler
{
public:
    struct Sample
    {
        std::chrono::steady_clock::time_point at;
        double bytes;
    };

    // keepRegions: the committed regions at the peak are kept as well.
    explicit OPeakSampler(bool keepRegions) : m_keepRegions(keepRegions), m_thread([this] {
        while (!m_stop)
        {
            const Sample now{std::chrono::steady_clock::now(), CommittedBytes()};
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_samples.push_back(now);
                if (now.bytes > m_peak.bytes)
                {
                    m_peak = now;
                    if (m_keepRegions)
                        m_regions = CommittedRegions();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    })
    {
    }
    ~OPeakSampler() { Stop(); }
    Sample Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_peak;
    }
    // The committed regions at the peak.
    std::string PeakRegions() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_regions;
    }
    // The largest sample from start to end (the last one before start when none lies between).
    double Largest(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point end) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        double largest = 0;
        for (const Sample& sample : m_samples)
        {
            if (sample.at <= start)
                largest = sample.bytes;
            else if (sample.at <= end)
                largest = std::max(largest, sample.bytes);
        }
        return largest;
    }

private:
    const bool m_keepRegions;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<Sample> m_samples;
    Sample m_peak{std::chrono::steady_clock::time_point(), 0};
    std::string m_regions;
    std::thread m_thread;
};
