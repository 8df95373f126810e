/*
 * Cuts the run of input bytes into chunks and deflates each one on its own, primed with the 32 KiB
 * before it. The calling thread writes the zlib header, then takes the chunks back in index order
 * through Pipeline, hands each to the sink and folds its Adler-32 into the total, and ends with
 * the trailer. Workers and the writer share one mutex and condition variable, which guard the next
 * index to hand out, the count taken and a ring of result slots. Both testing hooks are
 * process-wide and are read by every compressing thread.
 */
#include "calibrator/core/ParallelDeflate.h"

#include "calibrator/core/CapturePace.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace
{
// This is also the smallest chunk size that ParallelDeflate accepts.
const size_t DictionarySize = 32768;   // the deflate window
// Walk feeds null segments from this block in pieces of at most its size, so a zero run is never
// allocated.
const unsigned char ZeroBytes[65536] = {};

// -1 matches no chunk index, so no compression is made to fail.
std::atomic<int> g_failChunk{-1};
std::function<void(size_t)> g_onChunk;

// Every allocation fails here, so deflateInit2 fails and Compress returns false for that chunk.
voidpf NoMemory(voidpf, uInt, uInt)
{
    return Z_NULL;
}

void FreeNothing(voidpf, voidpf) {}

// The segments seen as one run of bytes.
class Input
{
public:
    // Each segment's start offset is stored, plus the total at the end. For example, sizes 10, 0
    // and 5 give 0, 10, 10, 15.
    explicit Input(const std::vector<DeflateSegment>& segments) : m_segments(segments)
    {
        m_starts.reserve(segments.size() + 1);
        size_t start = 0;
        for (const DeflateSegment& s : segments)
        {
            m_starts.push_back(start);
            start += s.size;
        }
        m_starts.push_back(start);
    }

    size_t Size() const { return m_starts.back(); }

    // Calls piece(data, size) for the bytes [begin, end) in order, in pieces of at most 64 KiB for
    // zero runs and of whole segment parts otherwise.
    template <class Piece>
    void Walk(size_t begin, size_t end, Piece piece) const
    {
        // This finds the last segment starting at or before begin. With the starts above, begin 10
        // gives index 2, past the empty segment; begin equal to the total gives segments.size(),
        // so nothing is walked.
        size_t i = size_t(std::upper_bound(m_starts.begin(), m_starts.end(), begin) - m_starts.begin()) - 1;
        while (begin < end && i < m_segments.size())
        {
            const DeflateSegment& s = m_segments[i];
            const size_t from = begin - m_starts[i];
            const size_t take = std::min(end - begin, s.size - from);
            if (take == 0)
            {
                ++i;
                continue;
            }
            if (s.data)
                piece(s.data + from, take);
            else
                for (size_t done = 0; done < take; done += sizeof(ZeroBytes))
                    piece(ZeroBytes, std::min(take - done, sizeof(ZeroBytes)));
            begin += take;
            ++i;
        }
    }

private:
    const std::vector<DeflateSegment>& m_segments;
    std::vector<size_t> m_starts;
};

// adler is the Adler-32 of the uncompressed bytes and length is their count; adler32_combine needs
// both. A failed chunk has ok false and no bytes.
struct Chunk
{
    std::vector<unsigned char> bytes;
    uLong adler = 1;
    size_t length = 0;
    bool ok = false;
};

// Raw deflate of the bytes [begin, end), primed with the window before begin, ending on a sync flush
// or, for the last chunk, on the final block.
bool Compress(const Input& input, size_t begin, size_t end, bool last, bool failMemory, Chunk& chunk)
{
    // A negative windowBits gives raw deflate with no header or checksum of its own, so the chunks
    // can be joined under the single header and trailer.
    z_stream s{};
    if (failMemory)
    {
        s.zalloc = NoMemory;
        s.zfree = FreeNothing;
    }
    if (deflateInit2(&s, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    struct End
    {
        z_stream& s;
        ~End() { deflateEnd(&s); }
    } end_{s};

    // The first chunk has nothing before it. Any later one takes the bytes just before begin as
    // its dictionary; for begin at 1 MiB that is 1 MiB minus 32 KiB up to 1 MiB.
    if (begin > 0)
    {
        unsigned char dictionary[DictionarySize];
        size_t have = 0;
        input.Walk(begin - std::min(begin, DictionarySize), begin, [&](const unsigned char* data, size_t size) {
            std::copy(data, data + std::min(size, DictionarySize - have), dictionary + have);
            have += size;
        });
        if (deflateSetDictionary(&s, dictionary, uInt(have)) != Z_OK)
            return false;
    }

    chunk.length = end - begin;
    // The slack covers the flush marker; run grows the buffer by half plus 1 KiB whenever it
    // fills.
    chunk.bytes.resize(deflateBound(&s, uLong(chunk.length)) + 64);
    size_t produced = 0;
    bool ok = true;
    auto run = [&](int flush) {
        for (;;)
        {
            if (produced == chunk.bytes.size())
                chunk.bytes.resize(chunk.bytes.size() + chunk.bytes.size() / 2 + 1024);
            s.next_out = chunk.bytes.data() + produced;
            s.avail_out = uInt(std::min<size_t>(chunk.bytes.size() - produced, UINT_MAX));
            const uInt room = s.avail_out;
            const int result = deflate(&s, flush);
            produced += room - s.avail_out;
            if (result == Z_STREAM_ERROR)
            {
                ok = false;
                return;
            }
            // With Z_FINISH, the loop stops at the stream end. Otherwise it stops once all input
            // is consumed and output room is left over, so deflate holds nothing back.
            if (flush == Z_FINISH ? result == Z_STREAM_END : s.avail_in == 0 && s.avail_out != 0)
                return;
        }
    };
    uLong adler = adler32(0, Z_NULL, 0);
    size_t fed = 0;
    input.Walk(begin, end, [&](const unsigned char* data, size_t size) {
        adler = adler32(adler, data, uInt(size));
        fed += size;
        s.next_in = const_cast<Bytef*>(data);
        s.avail_in = uInt(size);
        // Only the piece that completes the chunk gets the flush; earlier pieces use Z_NO_FLUSH,
        // so a chunk ends on one block boundary.
        run(fed < chunk.length ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH);
    });
    // An empty chunk, which only empty input makes, gets no Walk piece. The flush here still
    // closes the stream with a final block.
    if (chunk.length == 0)
        run(last ? Z_FINISH : Z_SYNC_FLUSH);
    chunk.bytes.resize(produced);
    chunk.adler = adler;
    return ok;
}

void CompressSafely(const Input& input, size_t index, size_t chunkSize, size_t count, Chunk& chunk)
{
    if (g_onChunk)
        g_onChunk(index);
    // Chunk index covers [index * chunkSize, index * chunkSize + chunkSize), cut at the end of the
    // input; the last index finishes the stream.
    const size_t begin = index * chunkSize;
    const size_t end = std::min(input.Size(), begin + chunkSize);
    try
    {
        chunk.ok = Compress(input, begin, end, index + 1 == count, int(index) == g_failChunk.load(), chunk);
    }
    catch (const std::bad_alloc&)
    {
        chunk.ok = false;
    }
    if (!chunk.ok)
        chunk.bytes = std::vector<unsigned char>();
}

// Chunks compressed by the workers and handed to the writing thread in order; at most window of
// them wait at a time, which bounds the memory held.
class Pipeline
{
public:
    Pipeline(const Input& input, size_t chunkSize, size_t count, size_t window, OCaptureActivity* beside)
        : m_input(input), m_chunkSize(chunkSize), m_count(count), m_beside(beside), m_slots(window),
          m_ready(window, false)
    {
    }

    // This runs on an early return from ParallelDeflate too. Workers see m_stop at their next
    // check, while one that is compressing finishes its chunk first.
    ~Pipeline()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
    }

    void Start(unsigned threads)
    {
        for (unsigned i = 0; i < threads; ++i)
        {
            try
            {
                m_workers.emplace_back([this, i, threads] { Work(i, threads); });
            }
            catch (const std::exception&)
            {
                break;   // fewer threads; the writing thread compresses itself when there are none
            }
        }
    }

    // Chunk index, compressed by a worker or, without workers, here.
    Chunk Take(size_t index)
    {
        Chunk chunk;
        if (m_workers.empty())
        {
            CompressSafely(m_input, index, m_chunkSize, m_count, chunk);
            return chunk;
        }
        // A worker fills a slot only while m_next < m_taken + window. With a window of 8, chunk 9
        // can use slot 1 only after chunk 1 is taken (m_taken at least 2).
        const size_t slot = index % m_slots.size();
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return bool(m_ready[slot]); });
        chunk.bytes.swap(m_slots[slot].bytes);
        chunk.adler = m_slots[slot].adler;
        chunk.length = m_slots[slot].length;
        chunk.ok = m_slots[slot].ok;
        m_ready[slot] = false;
        // Advancing m_taken frees room in the window; the notify wakes workers that are waiting
        // for it.
        m_taken = index + 1;
        lock.unlock();
        m_changed.notify_all();
        return chunk;
    }

private:
    // Worker number worker of threads; during a capture only those that the idle cores allow go on.
    void Work(unsigned worker, unsigned threads)
    {
        OCapturePace pace(m_beside);
        for (;;)
        {
            size_t index;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                for (;;)
                {
                    // The worker ends when the pipeline stops or every chunk has been handed out.
                    if (m_stop || m_next >= m_count)
                        return;
                    // Nothing tells the end of a capture: a worker that steps back looks again shortly.
                    if (m_beside && worker >= m_beside->WorkersBeside(threads))
                        m_changed.wait_for(lock, std::chrono::milliseconds(20));
                    else if (m_next < m_taken + m_slots.size())
                        break;
                    else
                        m_changed.wait(lock);
                }
                // Indices go out in increasing order under the lock, so the window check above
                // covers each chunk once.
                index = m_next++;
            }
            pace.Step();
            Chunk chunk;
            CompressSafely(m_input, index, m_chunkSize, m_count, chunk);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                const size_t slot = index % m_slots.size();
                m_slots[slot].bytes.swap(chunk.bytes);
                m_slots[slot].adler = chunk.adler;
                m_slots[slot].length = chunk.length;
                m_slots[slot].ok = chunk.ok;
                m_ready[slot] = true;
            }
            // The notify wakes Take, which may be waiting on this slot.
            m_changed.notify_all();
        }
    }

    const Input& m_input;
    const size_t m_chunkSize;
    const size_t m_count;
    OCaptureActivity* const m_beside;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Chunk> m_slots;
    std::vector<bool> m_ready;
    // m_next is the next chunk to hand to a worker; m_taken is how many chunks the writer has
    // taken.
    size_t m_next = 0;
    size_t m_taken = 0;
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};
} // namespace

void ParallelDeflateTesting::FailChunk(int n)
{
    g_failChunk = n;
}

void ParallelDeflateTesting::OnChunk(std::function<void(size_t)> call)
{
    g_onChunk = std::move(call);
}

bool ParallelDeflate(const std::vector<DeflateSegment>& segments, const DeflateSink& sink, unsigned threads,
                     size_t chunkSize, OCaptureActivity* beside)
{
    const Input input(segments);
    chunkSize = std::max(chunkSize, DictionarySize);
    // The count is at least one, so empty input still yields a valid stream. For example, 2.5 MiB
    // in 1 MiB chunks gives 3.
    const size_t count = std::max<size_t>(1, (input.Size() + chunkSize - 1) / chunkSize);
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // Never more threads than chunks. With a single thread no worker is started, and Take
    // compresses inline on this thread.
    threads = unsigned(std::min<size_t>(threads, count));

    // Level 9 with a 32 KiB window.
    const unsigned char header[2] = {0x78, 0xDA};
    if (!sink(header, sizeof(header)))
        return false;
    uLong adler = adler32(0, Z_NULL, 0);
    {
        // The writing thread steps back during a capture too; it compresses only where no worker could be
        // started, and then goes on regardless.
        OCapturePace pace(beside);
        // The window is twice the thread count, which bounds how many compressed chunks wait at
        // once.
        Pipeline pipeline(input, chunkSize, count, size_t(threads) * 2, beside);
        if (threads > 1)
            pipeline.Start(threads);
        for (size_t i = 0; i < count; ++i)
        {
            pace.Step();
            const Chunk chunk = pipeline.Take(i);
            if (!chunk.ok || !sink(chunk.bytes.data(), chunk.bytes.size()))
                return false;
            // Combining needs each chunk's uncompressed length, not its compressed size.
            adler = adler32_combine(adler, chunk.adler, z_off_t(chunk.length));
        }
    }
    // zlib stores the Adler-32 trailer most significant byte first.
    const unsigned char trailer[4] = {static_cast<unsigned char>(adler >> 24), static_cast<unsigned char>(adler >> 16),
                                      static_cast<unsigned char>(adler >> 8), static_cast<unsigned char>(adler)};
    return sink(trailer, sizeof(trailer));
}
