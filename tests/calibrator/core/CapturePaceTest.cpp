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

// During a capture one thread compresses every chunk, below normal priority, into the stream that the
// threads make without a capture; the calling thread's priority is its own afterwards.
TEST(CapturePace, CompressionDuringACaptureGoesOnOneThreadBehindIt)
{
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
