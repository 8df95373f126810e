// Work beside a camera capture steps back while it is under way: below normal priority and, for a
// compression, on no more threads than the machine has idle cores, with the same bytes as ever.
#include "calibrator/core/CapturePace.h"
#include "calibrator/core/ParallelDeflate.h"

#include "ArchiveTestFiles.h"
#include "tests/support/SeamGuard.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace
{
int OwnPriority()
{
    return GetThreadPriority(GetCurrentThread());
}

Bytes Deflated(const Bytes& input, unsigned threads, size_t chunkSize, OCaptureActivity* beside = nullptr)
{
    Bytes out;
    const std::vector<DeflateSegment> segments{{input.data(), input.size()}};
    EXPECT_TRUE(ParallelDeflate(segments, [&out](const unsigned char* data, size_t size) {
        out.insert(out.end(), data, data + size);
        return true;
    }, threads, chunkSize, beside));
    return out;
}

// The idle-core probe of a test: it answers a fixed count of idle cores and counts the looks taken, so that a
// test waits for looks, not for time.
class CountedProbe
{
public:
    explicit CountedProbe(double idleCores) : m_idleCores(idleCores) {}

    std::function<double()> Probe()
    {
        return [this] {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_looks;
            }
            m_changed.notify_all();
            return m_idleCores;
        };
    }

    int Looks()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_looks;
    }

    // True once looks looks were taken; false when none come for half a minute (a fault, not a pace).
    bool WaitForLooks(int looks)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_looks >= looks; });
    }

private:
    const double m_idleCores;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_looks = 0;
};

// Signals once, when a worker has gone on during a capture.
class Signal
{
public:
    void Set()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_set = true;
        }
        m_changed.notify_all();
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_set; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};
}  // namespace

// A thread's priority follows the captures, through overlapping ones, and is its own again at the end,
// also when the pace ends during a capture.
TEST(CapturePace, BelowNormalWhileACaptureIsUnderWayOnly)
{
    std::thread([] {
        OCaptureActivity captures;
        {
            OCapturePace pace(&captures);
            pace.Step();
            EXPECT_EQ(THREAD_PRIORITY_NORMAL, OwnPriority());
            {
                const OCaptureActivity::Capture first(captures);
                pace.Step();
                EXPECT_EQ(THREAD_PRIORITY_LOWEST, OwnPriority());
                {
                    const OCaptureActivity::Capture second(captures);
                }
                pace.Step();
                EXPECT_EQ(THREAD_PRIORITY_LOWEST, OwnPriority()) << "the first capture is still under way";
            }
            pace.Step();
            EXPECT_EQ(THREAD_PRIORITY_NORMAL, OwnPriority());
        }
        const OCaptureActivity::Capture capturing(captures);
        {
            OCapturePace pace(&captures);
            pace.Step();
        }
        EXPECT_EQ(THREAD_PRIORITY_NORMAL, OwnPriority()) << "the pace left the thread behind the capture";
    }).join();
}

// On a machine without an idle core a compression waits while the capture works and then makes the
// stream that the threads make without a capture; the calling thread's priority is its own afterwards.
TEST(CapturePace, CompressionWaitsForTheCaptureOnABusyMachine)
{
    CountedProbe probe(0.0);
    OCaptureActivity captures(probe.Probe(), [] { return false; });
    Bytes input(64 * 32768);
    unsigned noise = 7;
    for (unsigned char& byte : input)
    {
        noise = noise * 1103515245u + 12345u;
        byte = static_cast<unsigned char>((noise >> 16) % 17);
    }
    const Bytes withoutCapture = Deflated(input, 4, 32768);

    std::atomic<int> chunks{0}, duringCapture{0};
    SeamGuard seen(ParallelDeflateTesting::OnChunk,
                   std::function<void(size_t)>([&](size_t) {
                       ++chunks;
                       if (captures.UnderWay())
                           ++duringCapture;
                   }),
                   nullptr);
    Bytes afterCapture;
    int priority = 0;
    std::unique_ptr<OCaptureActivity::Capture> capturing(new OCaptureActivity::Capture(captures));
    std::thread writer([&] {
        afterCapture = Deflated(input, 4, 32768, &captures);
        priority = OwnPriority();
    });
    // Several looks at the idle cores, each finding none.
    EXPECT_TRUE(probe.WaitForLooks(4)) << "the idle cores were not looked at during the capture";
    EXPECT_EQ(0, chunks.load()) << "chunks compressed during the capture on a busy machine";
    capturing.reset();
    writer.join();
    EXPECT_EQ(0, duringCapture.load());
    EXPECT_EQ(64, chunks.load());
    EXPECT_TRUE(afterCapture == withoutCapture) << "a different stream after waiting for the capture";
    EXPECT_EQ(THREAD_PRIORITY_NORMAL, priority);
}

// On a machine with idle cores the workers that go on during a capture run below normal priority.
TEST(CapturePace, WorkersThatGoOnDuringACaptureRunBelowNormal)
{
    OCaptureActivity captures([] { return 7.0; }, [] { return false; });
    const Bytes input(64 * 32768, 5);
    std::atomic<int> duringCapture{0}, normalDuringCapture{0};
    Signal wentOn;
    SeamGuard seen(ParallelDeflateTesting::OnChunk,
                   std::function<void(size_t)>([&](size_t) {
                       // A capture that is under way here was under way when the worker set its priority.
                       if (!captures.UnderWay())
                           return;
                       ++duringCapture;
                       if (OwnPriority() != THREAD_PRIORITY_LOWEST)
                           ++normalDuringCapture;
                       wentOn.Set();
                   }),
                   nullptr);
    std::unique_ptr<OCaptureActivity::Capture> capturing(new OCaptureActivity::Capture(captures));
    std::thread writer([&] { Deflated(input, 4, 32768, &captures); });
    // The looks at the idle cores let workers go on during the capture.
    wentOn.Wait();
    capturing.reset();
    writer.join();
    EXPECT_GT(duringCapture.load(), 0) << "no worker went on during the capture beside idle cores";
    EXPECT_EQ(0, normalDuringCapture.load()) << "workers went on at their own priority during the capture";
}

// While the capture waits for its camera it leaves its own core: on a machine without an idle core one
// worker goes on there, never more, and the stream is the one made without a capture.
TEST(CapturePace, OneWorkerGoesOnWhileTheCaptureWaitsOnABusyMachine)
{
    OCaptureActivity captures([] { return 0.0; }, [] { return true; });
    Bytes input(64 * 32768);
    unsigned noise = 11;
    for (unsigned char& byte : input)
    {
        noise = noise * 1103515245u + 12345u;
        byte = static_cast<unsigned char>((noise >> 16) % 17);
    }
    const Bytes withoutCapture = Deflated(input, 4, 32768);

    std::atomic<int> busyWorkers{0}, mostAtOnce{0}, duringCapture{0};
    SeamGuard seen(ParallelDeflateTesting::OnChunk,
                   std::function<void(size_t)>([&](size_t) {
                       if (!captures.UnderWay())
                           return;
                       ++duringCapture;
                       const int now = ++busyWorkers;
                       for (int most = mostAtOnce; now > most && !mostAtOnce.compare_exchange_weak(most, now);)
                           ;
                       // Long enough for another worker that went on to be seen beside this one.
                       Sleep(5);
                       --busyWorkers;
                   }),
                   nullptr);
    Bytes duringWait;
    Signal written;
    std::unique_ptr<OCaptureActivity::Capture> capturing(new OCaptureActivity::Capture(captures));
    std::thread writer([&] {
        duringWait = Deflated(input, 4, 32768, &captures);
        written.Set();
    });
    // The capture ends only after the compression, or when it did not go on (the bound is for that fault).
    EXPECT_TRUE(written.Wait()) << "no compression while the capture waited";
    capturing.reset();
    writer.join();
    EXPECT_EQ(64, duringCapture.load()) << "chunks compressed after the capture, not while it waited";
    EXPECT_EQ(1, mostAtOnce.load()) << "more than the capture's own core taken on a busy machine";
    EXPECT_TRUE(duringWait == withoutCapture);
}

// The capturing thread's own use of a processor tells a capture that waits for its camera from one that
// works: asleep, it leaves its core to one worker on a busy machine; spinning, it keeps it.
TEST(CapturePace, ACapturingThreadAsleepLeavesItsCore)
{
    CountedProbe probe(0.0);
    OCaptureActivity captures(probe.Probe());
    HANDLE started = CreateEventA(nullptr, TRUE, FALSE, nullptr), spin = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE captureThread = nullptr;
    std::atomic<bool> stop{false};
    std::thread capture([&] {
        const OCaptureActivity::Capture capturing(captures);
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &captureThread,
                        THREAD_QUERY_INFORMATION, FALSE, 0);
        SetEvent(started);
        WaitForSingleObject(spin, INFINITE);
        while (!stop)
            ;
    });
    WaitForSingleObject(started, INFINITE);
    // Each look judges the span since the one before: the second of two lies wholly in the state now.
    const auto afterTwoLooks = [&] {
        unsigned workers = 0;
        for (const int looks = probe.Looks() + 2; probe.Looks() < looks; std::this_thread::yield())
            workers = captures.WorkersBeside(8);
        return workers;
    };
    EXPECT_EQ(1u, afterTwoLooks()) << "asleep";
    SetEvent(spin);
    // A spinning thread keeps its core in a span where it had one. On a machine with more busy threads than
    // cores it may get under half a core in a span, and then it counts as waiting: only two looks in which it
    // had nearly a whole core are judged (the span judged is the later half of the two).
    const auto processorSeconds = [&] {
        FILETIME created, ended, kernel, user;
        GetThreadTimes(captureThread, &created, &ended, &kernel, &user);
        const auto ticks = [](const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
        return double(ticks(kernel) + ticks(user)) * 1e-7;
    };
    bool judged = false;
    for (int tries = 0; !judged && tries < 200; ++tries)
    {
        const auto begun = std::chrono::steady_clock::now();
        const double ranBefore = processorSeconds();
        const unsigned workers = afterTwoLooks();
        const double ran = processorSeconds() - ranBefore;
        const double span = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        if (ran >= 0.9 * span)
        {
            EXPECT_EQ(0u, workers) << "spinning";
            judged = true;
        }
    }
    if (!judged)
        std::cout << "[          ] the spinning thread never had a core for two looks: the machine is too busy to judge it\n";
    stop = true;
    capture.join();
    CloseHandle(captureThread);
    CloseHandle(started);
    CloseHandle(spin);
}

namespace
{
struct IdleCase
{
    double idleCores;
    unsigned running, workers;
    bool captureWaits;
    unsigned expected;
};
}  // namespace

// The threads that go on during a capture take only what the machine leaves idle, and keep a core of it
// for the capture; while the capture waits for its camera, its own core too.
TEST(CapturePace, WorkersBesideACaptureFollowTheIdleCores)
{
    const IdleCase cases[] = {
        {0.3, 5, 8, false, 0},   // a busy machine: the capture has it
        {0.0, 1, 8, false, 0},
        {7.0, 0, 8, false, 6},   // the idle cores but one, kept for the capture
        {7.0, 1, 8, false, 7},
        {1.5, 0, 8, false, 0},   // the one idle core is the capture's
        {1.2, 7, 8, false, 7},   // as many as the idle cores allowed before, less the one kept
        {3.0, 7, 8, false, 8},   // never more than there are
        {2.0, 1, 1, false, 1},
        {5.0, 0, 0, false, 0},   // no workers, none
        {0.3, 5, 8, true, 1},    // a busy machine: the core of the capture that waits, one
        {0.0, 0, 8, true, 1},
        {7.0, 0, 8, true, 6},    // idle cores: as many as they allow
        {0.0, 0, 0, true, 0},
    };
    for (const IdleCase& c : cases)
        EXPECT_EQ(c.expected, WorkersForIdleCores(c.idleCores, c.running, c.workers, c.captureWaits))
            << c.idleCores << " idle cores, " << c.running << " running of " << c.workers
            << (c.captureWaits ? ", the capture waits" : "");
}

// Without a capture every worker goes on; a capture starts with none and grows into the idle cores seen.
TEST(CapturePace, ACaptureStartsWithNoWorkerAndGrowsIntoTheIdleCores)
{
    CountedProbe probe(5.0);
    OCaptureActivity captures(probe.Probe(), [] { return false; });
    EXPECT_EQ(8u, captures.WorkersBeside(8));
    EXPECT_EQ(0, probe.Looks()) << "no look without a capture";
    {
        const OCaptureActivity::Capture capturing(captures);
        EXPECT_EQ(0u, captures.WorkersBeside(8));
        EXPECT_EQ(1, probe.Looks()) << "the capture's first look starts the span";
        // Asked on until the next look at the idle cores, which comes after a while.
        unsigned workers = 0;
        while (probe.Looks() < 2 && workers == 0)
        {
            workers = captures.WorkersBeside(8);
            std::this_thread::yield();
        }
        EXPECT_EQ(2, probe.Looks()) << "workers went on before the next look";
        EXPECT_EQ(4u, workers);
    }
    EXPECT_EQ(8u, captures.WorkersBeside(8));
}
