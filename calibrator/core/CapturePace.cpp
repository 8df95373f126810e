/*
 * Puts the capture pacing into effect on Windows. OCaptureActivity counts captures in an atomic
 * and keeps a query handle for each capturing thread. WorkersBeside, asked by the work beside a
 * capture, looks at most every kLookEvery at the machine's idle cores and at the capturing
 * threads' processor time, and from them sets how many workers go on. OCapturePace lowers its
 * thread's priority while UnderWay reports a capture. m_threads is guarded by m_threadsMutex and
 * the look state by m_mutex, and a Capture must end on the thread that made it, since its entry is
 * found by thread id.
 */
#include "calibrator/core/CapturePace.h"

#include <algorithm>
#include <iterator>
#include <thread>
#include <utility>

#include <windows.h>

static_assert(kBehindCapturePriority == THREAD_PRIORITY_LOWEST, "the priority named in the header");

namespace
{
uint64_t Ticks(const FILETIME& time)
{
    // FILETIME holds a count of 100-nanosecond ticks in two 32-bit halves; joined, they give one
    // 64-bit count that spans can be taken from.
    return (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// How often the idle cores are looked at during a capture.
const std::chrono::milliseconds kLookEvery(50);
}

std::function<double()> OCaptureActivity::MeasuredIdleCores()
{
    // The lambda keeps the previous totals itself, so each function returned here measures from
    // its own previous call; lastTotal 0 marks the first call.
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
        // A first call has no span yet, and a zero span or more idle than total time gives no
        // usable share, so no idle core is reported.
        if (first || totalSpan == 0 || idleSpan > totalSpan)
            return 0.0;
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        // The idle share of all cores' time, scaled by the core count: 300 idle ticks of 1000 on 4
        // cores give 0.3 * 4 = 1.2 idle cores.
        return double(idleSpan) / double(totalSpan) * cores;
    };
}

OCaptureActivity::OCaptureActivity(std::function<double()> idleCores, std::function<bool()> captureWaits)
    : m_idleCores(std::move(idleCores)), m_captureWaits(std::move(captureWaits))
{
}

OCaptureActivity::~OCaptureActivity()
{
    for (const auto& thread : m_threads)
        if (thread.second)
            CloseHandle(thread.second);
}

OCaptureActivity::Capture::Capture(OCaptureActivity& activity) : m_activity(activity)
{
    HANDLE thread = nullptr;
    // GetCurrentThread gives a pseudo-handle that names whichever thread uses it, so a real handle
    // is made for CapturingThreadsWaited to read this thread's times from another thread. A failed
    // duplicate leaves it null, and that entry adds no ticks.
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread, THREAD_QUERY_INFORMATION,
                    FALSE, 0);
    {
        std::lock_guard<std::mutex> lock(m_activity.m_threadsMutex);
        m_activity.m_threads.emplace_back(GetCurrentThreadId(), thread);
    }
    ++m_activity.m_captures;
}

OCaptureActivity::Capture::~Capture()
{
    --m_activity.m_captures;
    std::lock_guard<std::mutex> lock(m_activity.m_threadsMutex);
    auto& threads = m_activity.m_threads;
    // The newest of this thread's: captures of one thread end in the reverse order.
    for (auto it = threads.rbegin(); it != threads.rend(); ++it)
        if (it->first == GetCurrentThreadId())
        {
            if (it->second)
                CloseHandle(it->second);
            // std::next(it).base() is the forward iterator of the element that it points at.
            threads.erase(std::next(it).base());
            break;
        }
}

bool OCaptureActivity::CapturingThreadsWaited()
{
    uint64_t ticks = 0;
    {
        std::lock_guard<std::mutex> lock(m_threadsMutex);
        for (const auto& thread : m_threads)
        {
            FILETIME created, ended, kernel, user;
            if (GetThreadTimes(thread.second, &created, &ended, &kernel, &user))
                ticks += Ticks(kernel) + Ticks(user);
        }
    }
    const auto now = std::chrono::steady_clock::now();
    // A default time point means nothing was measured yet; the first call only records ticks and
    // time.
    const bool first = m_lastMeasured == std::chrono::steady_clock::time_point();
    const double span = std::chrono::duration<double>(now - m_lastMeasured).count();
    // Fewer ticks than before: a capturing thread left; the span says nothing then.
    const bool comparable = ticks >= m_lastTicks;
    // Ticks are 100 ns, so 1e-7 gives seconds: 0.02 s of processor time over a 0.05 s span is
    // below half, so the captures waited.
    const double ran = comparable ? double(ticks - m_lastTicks) * 1e-7 : 0;
    m_lastTicks = ticks;
    m_lastMeasured = now;
    return !first && comparable && span > 0 && ran < 0.5 * span;
}

bool OCaptureActivity::UnderWay() const
{
    return m_captures.load() > 0;
}

unsigned WorkersForIdleCores(double idleCores, unsigned running, unsigned workers, bool captureWaits)
{
    // The core that a capture waiting for its camera leaves.
    const unsigned own = captureWaits ? std::min(1u, workers) : 0;
    if (idleCores < 1.0)
        return own;
    // Idle cores count whole: 2 running, 2.7 idle and 8 workers give 2 + 2 - 1 = 3. With idleCores
    // at least 1 the sum cannot fall below 0.
    return std::max(own, std::min(running + unsigned(idleCores) - 1, workers));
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
    // Between looks the last count stands. A default m_looked lies far in the past, so the first
    // call of a capture looks at once, and until the second look no worker goes on.
    if (now - m_looked >= kLookEvery)
    {
        const double idle = m_idleCores();
        // An injected captureWaits takes the place of the measurement from processor times.
        const bool captureWaits = m_captureWaits ? m_captureWaits() : CapturingThreadsWaited();
        // The first look of a capture only starts the span.
        if (m_looked != std::chrono::steady_clock::time_point())
            m_running = WorkersForIdleCores(idle, m_running, workers, captureWaits);
        m_looked = now;
    }
    // min covers a caller that asks with fewer workers than the count was set for.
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
    // Lower priorities are smaller numbers, so min leaves a thread that already runs below the
    // lowered level where it is.
    const int wanted = behind ? std::min(m_own, kBehindCapturePriority) : m_own;
    // m_current changes only when SetThreadPriority succeeds, so a failed change is tried again at
    // the next Step, and the destructor restores only a priority that did change.
    if (wanted != m_current && SetThreadPriority(GetCurrentThread(), wanted))
        m_current = wanted;
}
