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
#include <functional>
#include <memory>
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

// On a machine without an idle core a compression waits for the capture's end and then makes the stream
// that the threads make without a capture; the calling thread's priority is its own afterwards.
TEST(CapturePace, CompressionWaitsForTheCaptureOnABusyMachine)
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

    std::atomic<int> chunks{0}, duringCapture{0};
    SeamGuard seen(ParallelDeflateTesting::OnChunk,
                   std::function<void(size_t)>([&](size_t) {
                       ++chunks;
                       if (CaptureUnderWay())
                           ++duringCapture;
                   }),
                   nullptr);
    Bytes afterCapture;
    int priority = 0;
    std::unique_ptr<OCaptureUnderWay> capturing(new OCaptureUnderWay);
    std::thread writer([&] {
        afterCapture = Deflated(input, 4, 32768);
        priority = OwnPriority();
    });
    // Long enough for several looks at the idle cores.
    Sleep(200);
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
    SeamGuard idle(SetIdleCoresProbeForTests, std::function<double()>([] { return 7.0; }), nullptr);
    const Bytes input(64 * 32768, 5);
    std::atomic<int> duringCapture{0}, normalDuringCapture{0};
    SeamGuard seen(ParallelDeflateTesting::OnChunk,
                   std::function<void(size_t)>([&](size_t) {
                       // A capture that is under way here was under way when the worker set its priority.
                       if (!CaptureUnderWay())
                           return;
                       ++duringCapture;
                       if (OwnPriority() != THREAD_PRIORITY_LOWEST)
                           ++normalDuringCapture;
                   }),
                   nullptr);
    std::unique_ptr<OCaptureUnderWay> capturing(new OCaptureUnderWay);
    std::thread writer([&] { Deflated(input, 4, 32768); });
    // Long enough for the first look at the idle cores to let workers go on.
    Sleep(500);
    capturing.reset();
    writer.join();
    EXPECT_GT(duringCapture.load(), 0) << "no worker went on during the capture beside idle cores";
    EXPECT_EQ(0, normalDuringCapture.load()) << "workers went on at their own priority during the capture";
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
        {0.3, 5, 8, 0},   // a busy machine: the capture has it
        {0.0, 1, 8, 0},
        {7.0, 0, 8, 6},   // a capture that waits for its exposure leaves the cores idle, one kept for it
        {7.0, 1, 8, 7},
        {1.5, 0, 8, 0},   // the one idle core is the capture's
        {1.2, 7, 8, 7},   // as many as the idle cores allowed before, less the one kept
        {3.0, 7, 8, 8},   // never more than there are
        {2.0, 1, 1, 1},
        {5.0, 0, 0, 0},   // no workers, none
    };
    for (const IdleCase& c : cases)
        EXPECT_EQ(c.expected, WorkersForIdleCores(c.idleCores, c.running, c.workers))
            << c.idleCores << " idle cores, " << c.running << " running of " << c.workers;
}

// Without a capture every worker goes on; a capture starts with none and grows into the idle cores seen.
TEST(CapturePace, ACaptureStartsWithNoWorkerAndGrowsIntoTheIdleCores)
{
    SeamGuard idle(SetIdleCoresProbeForTests, std::function<double()>([] { return 5.0; }), nullptr);
    EXPECT_EQ(8u, WorkersBesideCapture(8));
    {
        const OCaptureUnderWay capturing;
        EXPECT_EQ(0u, WorkersBesideCapture(8));
        // The next look at the idle cores comes after a while.
        Sleep(120);
        EXPECT_EQ(4u, WorkersBesideCapture(8));
    }
    EXPECT_EQ(8u, WorkersBesideCapture(8));
}
