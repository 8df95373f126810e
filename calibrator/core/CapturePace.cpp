#include "calibrator/core/CapturePace.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <windows.h>

static_assert(kBehindCapturePriority == THREAD_PRIORITY_LOWEST, "the priority named in the header");

namespace
{
std::atomic<int> g_captures{0};

uint64_t Ticks(const FILETIME& time)
{
    return (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Idle cores of the machine since the previous call, on average; none at the first.
double MeasureIdleCores()
{
    static uint64_t lastIdle = 0, lastTotal = 0;
    FILETIME idle, kernel, user;
    if (!GetSystemTimes(&idle, &kernel, &user))
        return 0;
    // Kernel time includes the idle time.
    const uint64_t idleTicks = Ticks(idle), totalTicks = Ticks(kernel) + Ticks(user);
    const bool first = lastTotal == 0;
    const uint64_t idleSpan = idleTicks - lastIdle, totalSpan = totalTicks - lastTotal;
    lastIdle = idleTicks;
    lastTotal = totalTicks;
    if (first || totalSpan == 0 || idleSpan > totalSpan)
        return 0;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return double(idleSpan) / double(totalSpan) * cores;
}

struct Gate
{
    std::mutex mutex;
    std::function<double()> probe = MeasureIdleCores;
    std::chrono::steady_clock::time_point looked;
    unsigned running = 0;
};

Gate& TheGate()
{
    static Gate gate;
    return gate;
}

// How often the idle cores are looked at during a capture.
const std::chrono::milliseconds kLookEvery(50);
}

OCaptureUnderWay::OCaptureUnderWay()
{
    ++g_captures;
}

OCaptureUnderWay::~OCaptureUnderWay()
{
    --g_captures;
}

bool CaptureUnderWay()
{
    return g_captures.load() > 0;
}

unsigned WorkersForIdleCores(double idleCores, unsigned running, unsigned workers)
{
    if (idleCores < 1.0)
        return 0;
    return std::min(running + unsigned(idleCores) - 1, workers);
}

unsigned WorkersBesideCapture(unsigned workers)
{
    Gate& gate = TheGate();
    std::lock_guard<std::mutex> lock(gate.mutex);
    if (!CaptureUnderWay())
    {
        // The next capture starts with none going on, until the machine is seen to leave cores idle.
        gate.running = 0;
        gate.looked = std::chrono::steady_clock::time_point();
        return workers;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - gate.looked >= kLookEvery)
    {
        const double idle = gate.probe();
        // The first look of a capture only starts the span.
        if (gate.looked != std::chrono::steady_clock::time_point())
            gate.running = WorkersForIdleCores(idle, gate.running, workers);
        gate.looked = now;
    }
    return std::min(gate.running, workers);
}

void SetIdleCoresProbeForTests(std::function<double()> probe)
{
    Gate& gate = TheGate();
    std::lock_guard<std::mutex> lock(gate.mutex);
    gate.probe = probe ? probe : std::function<double()>(MeasureIdleCores);
}

OCapturePace::OCapturePace() : m_own(GetThreadPriority(GetCurrentThread())), m_current(m_own)
{
}

OCapturePace::~OCapturePace()
{
    if (m_current != m_own)
        SetThreadPriority(GetCurrentThread(), m_own);
}

void OCapturePace::Step()
{
    const int wanted = CaptureUnderWay() ? std::min(m_own, kBehindCapturePriority) : m_own;
    if (wanted != m_current && SetThreadPriority(GetCurrentThread(), wanted))
        m_current = wanted;
}
