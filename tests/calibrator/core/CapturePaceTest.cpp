// Work beside a camera capture steps back while it is under way: below normal priority and, for a
// compression, on one thread only, with the same bytes as ever.
#include "calibrator/core/CapturePace.h"
#include "calibrator/core/ParallelDeflate.h"

#include "ArchiveTestFiles.h"
#include "tests/support/SeamGuard.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>

#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace
{
int OwnPriority()
{
    return GetThreadPriority(GetCurrentThread());
}

Bytes Deflated(const Bytes& input, unsigned threads, size_t chunkSize)
{
    Bytes out;
    const std::vector<DeflateSegment> segments{{input.data(), input.size()}};
    EXPECT_TRUE(ParallelDeflate(segments, [&out](const unsigned char* data, size_t size) {
        out.insert(out.end(), data, data + size);
        return true;
    }, threads, chunkSize));
    return out;
}
}  // namespace

// A thread's priority follows the captures, through overlapping ones, and is its own again at the end,
// also when the pace ends during a capture.
TEST(CapturePace, BelowNormalWhileACaptureIsUnderWayOnly)
{
    std::thread([] {
        {
            OCapturePace pace;
            pace.Step();
            EXPECT_EQ(THREAD_PRIORITY_NORMAL, OwnPriority());
            {
                const OCaptureUnderWay first;
                pace.Step();
                EXPECT_EQ(THREAD_PRIORITY_LOWEST, OwnPriority());
                {
                    const OCaptureUnderWay second;
                }
                pace.Step();
                EXPECT_EQ(THREAD_PRIORITY_LOWEST, OwnPriority()) << "the first capture is still under way";
            }
            pace.Step();
            EXPECT_EQ(THREAD_PRIORITY_NORMAL, OwnPriority());
        }
        const OCaptureUnderWay capturing;
        {
            OCapturePace pace;
            pace.Step();
        }
        EXPECT_EQ(THREAD_PRIORITY_NORMAL, OwnPriority()) << "the pace left the thread behind the capture";
    }).join();
}

// During a capture on a machine without idle cores one thread compresses every chunk, below normal
// priority, into the stream that the threads make without a capture; the calling thread's priority is its
// own afterwards.
TEST(CapturePace, CompressionDuringACaptureOnABusyMachineGoesOnOneThreadBehindIt)
{
    SeamGuard busy(SetIdleCoresProbeForTests, std::function<double()>([] { return 0.0; }), nullptr);
    Bytes input(64 * 32768);
    unsigned noise = 7;
    for (unsigned char& byte : input)
    {
        noise = noise * 1103515245u + 12345u;
        byte = static_cast<unsigned char>((noise >> 16) % 17);
    }
    const Bytes withoutCapture = Deflated(input, 4, 32768);

    std::mutex mutex;
    std::set<DWORD> threads;
    std::set<int> priorities;
    SeamGuard seen(ParallelDeflateTesting::OnChunk,
                   std::function<void(size_t)>([&](size_t) {
                       std::lock_guard<std::mutex> lock(mutex);
                       threads.insert(GetCurrentThreadId());
                       priorities.insert(OwnPriority());
                   }),
                   nullptr);
    Bytes duringCapture;
    {
        const OCaptureUnderWay capturing;
        duringCapture = Deflated(input, 4, 32768);
    }
    EXPECT_TRUE(duringCapture == withoutCapture) << "a different stream during the capture";
    EXPECT_EQ(1u, threads.size()) << "more than one thread compressed during the capture";
    EXPECT_EQ(std::set<int>{THREAD_PRIORITY_LOWEST}, priorities);
    EXPECT_EQ(THREAD_PRIORITY_NORMAL, OwnPriority());
}

namespace
{
struct IdleCase
{
    double idleCores;
    unsigned running, workers, expected;
};
}  // namespace

// The threads that go on during a capture take only what the machine leaves idle, and keep a core of it
// for the capture.
TEST(CapturePace, WorkersBesideACaptureFollowTheIdleCores)
{
    const IdleCase cases[] = {
        {0.3, 5, 8, 1},   // a busy machine: one thread keeps the work moving
        {0.0, 1, 8, 1},
        {7.0, 1, 8, 7},   // a capture that waits for its exposure leaves the cores idle
        {1.2, 7, 8, 7},   // as many as the idle cores allowed before, less the one kept
        {1.0, 3, 8, 3},
        {3.0, 7, 8, 8},   // never more than there are
        {2.0, 1, 1, 1},
        {0.0, 1, 0, 0},   // no workers, none
    };
    for (const IdleCase& c : cases)
        EXPECT_EQ(c.expected, WorkersForIdleCores(c.idleCores, c.running, c.workers))
            << c.idleCores << " idle cores, " << c.running << " running of " << c.workers;
}

// Without a capture every worker goes on; a capture starts from one and grows with the idle cores seen.
TEST(CapturePace, ACaptureStartsFromOneWorkerAndGrowsIntoTheIdleCores)
{
    SeamGuard idle(SetIdleCoresProbeForTests, std::function<double()>([] { return 5.0; }), nullptr);
    EXPECT_EQ(8u, WorkersBesideCapture(8));
    {
        const OCaptureUnderWay capturing;
        EXPECT_EQ(1u, WorkersBesideCapture(8));
        // The next look at the idle cores comes after a while.
        Sleep(120);
        EXPECT_EQ(5u, WorkersBesideCapture(8));
    }
    EXPECT_EQ(8u, WorkersBesideCapture(8));
}
