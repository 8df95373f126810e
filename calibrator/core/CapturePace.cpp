#include "calibrator/core/CapturePace.h"

#include <algorithm>
#include <thread>
#include <utility>

#include <windows.h>

static_assert(kBehindCapturePriority == THREAD_PRIORITY_LOWEST, "the priority named in the header");

namespace
{
uint64_t Ticks(const FILETIME& time)
{
    return (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// How often the idle cores are looked at during a capture.
const std::chrono::milliseconds kLookEvery(50);
}

std::function<double()> OCaptureActivity::MeasuredIdleCores()
{
    return [lastIdle = uint64_t(0), lastTotal = uint64_t(0)]() mutable {
        FILETIME idle, kernel, user;
        if (!GetSystemTimes(&idle, &kernel, &user))
            return 0.0;
        // Kernel time includes the idle time.
        const uint64_t idleTicks = Ticks(idle), totalTicks = Ticks(kernel) + Ticks(user);
        const bool first = lastTotal == 0;
        const uint64_t idleSpan = idleTicks - lastIdle, totalSpan = totalTicks - lastTotal;
        lastIdle = idleTicks;
        lastTotal = totalTicks;
        if (first || totalSpan == 0 || idleSpan > totalSpan)
            return 0.0;
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        return double(idleSpan) / double(totalSpan) * cores;
    };
}

OCaptureActivity::OCaptureActivity(std::function<double()> idleCores) : m_idleCores(std::move(idleCores))
{
}

OCaptureActivity::Capture::Capture(OCaptureActivity& activity) : m_activity(activity)
{
    ++m_activity.m_captures;
}

OCaptureActivity::Capture::~Capture()
{
    --m_activity.m_captures;
}

bool OCaptureActivity::UnderWay() const
{
    return m_captures.load() > 0;
}

unsigned WorkersForIdleCores(double idleCores, unsigned running, unsigned workers)
{
    if (idleCores < 1.0)
        return 0;
    return std::min(running + unsigned(idleCores) - 1, workers);
}

unsigned OCaptureActivity::WorkersBeside(unsigned workers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!UnderWay())
    {
        // The next capture starts with none going on, until the machine is seen to leave cores idle.
        m_running = 0;
        m_looked = std::chrono::steady_clock::time_point();
        return workers;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - m_looked >= kLookEvery)
    {
        const double idle = m_idleCores();
        // The first look of a capture only starts the span.
        if (m_looked != std::chrono::steady_clock::time_point())
            m_running = WorkersForIdleCores(idle, m_running, workers);
        m_looked = now;
    }
    return std::min(m_running, workers);
}

OCapturePace::OCapturePace(const OCaptureActivity* activity)
    : m_activity(activity), m_own(GetThreadPriority(GetCurrentThread())), m_current(m_own)
{
}

OCapturePace::~OCapturePace()
{
    if (m_current != m_own)
        SetThreadPriority(GetCurrentThread(), m_own);
}

void OCapturePace::Step()
{
    const bool behind = m_activity && m_activity->UnderWay();
    const int wanted = behind ? std::min(m_own, kBehindCapturePriority) : m_own;
    if (wanted != m_current && SetThreadPriority(GetCurrentThread(), wanted))
        m_current = wanted;
}
