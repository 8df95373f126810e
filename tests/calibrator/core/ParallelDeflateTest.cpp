/*
 * Checks that ParallelDeflate, given a list of segments and a sink, produces one zlib stream that
 * inflates back to the segments joined in order, and that the images archive writer stores its
 * frame data this way. Synthetic fringe data goes through Deflated, which collects what the sink
 * receives. Each result is then inflated three ways: raw zlib with a strict end check, Inflate,
 * and a wxWidgets zlib stream. Seam guards make chunk compression fail, so that both
 * ParallelDeflate and WriteImagesArchive are seen to report failure, and the writer is seen to
 * leave its folder empty.
 */
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/core/ParallelDeflate.h"

#include "ArchiveTestFiles.h"
#include "tests/support/SeamGuard.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/mstream.h>
#include <wx/zstream.h>
#include <zlib.h>

#include <cmath>

namespace
{
// Fringe-like 12-bit samples with noise: compressible, but not trivially.
Bytes Fringes(size_t size, unsigned seed)
{
    Bytes out(size);
    unsigned noise = seed * 2654435761u + 1;
    // Each pass writes one little-endian sample into two bytes. With an odd size the loop stops
    // one byte short, so the last byte keeps the value the container started with.
    for (size_t i = 0; i + 1 < size; i += 2)
    {
        noise = noise * 1103515245u + 12345u;
        // i / 2 % 640 is the sample's place in a 640-sample row and i / 1280 is the row, so the
        // cosine runs along each row and drifts slowly down the rows. The range 1800 ± 1100 ± 20
        // gives 680 to 2920, which fits in 12 bits.
        const int v = int(1800 + 1100 * std::cos(0.31 * double(i / 2 % 640) + 0.08 * double(i / 1280))) +
                      int((noise >> 16) % 41) - 20;
        out[i] = static_cast<unsigned char>(v & 0xFF);
        out[i + 1] = static_cast<unsigned char>(v >> 8);
    }
    return out;
}

Bytes Deflated(const std::vector<DeflateSegment>& segments, unsigned threads, size_t chunkSize, bool* ok = nullptr)
{
    Bytes out;
    // The sink appends each piece in the order it is called and always accepts. When ok is given,
    // it receives ParallelDeflate's own result.
    const bool done = ParallelDeflate(segments, [&out](const unsigned char* data, size_t size) {
        out.insert(out.end(), data, data + size);
        return true;
    }, threads, chunkSize);
    if (ok)
        *ok = done;
    return out;
}

// Inflates one zlib stream; false unless it ends exactly at the last byte.
bool InflateOneStream(const Bytes& stream, Bytes& out, size_t expectedSize)
{
    // One spare byte beyond the expected size means a stream that inflates to too much shows up as
    // a longer buffer instead of being cut to fit.
    out.assign(expectedSize + 1, 0);
    z_stream s{};
    if (inflateInit(&s) != Z_OK)
        return false;
    s.next_in = const_cast<Bytef*>(stream.data());
    s.avail_in = uInt(stream.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    const int result = inflate(&s, Z_FINISH);
    out.resize(out.size() - s.avail_out);
    // Requiring every input byte to be consumed at the stream end rejects trailing data, such as a
    // second stream appended after the first.
    const bool whole = result == Z_STREAM_END && s.avail_in == 0;
    inflateEnd(&s);
    return whole;
}

Bytes WxInflate(const Bytes& stream, size_t expectedSize)
{
    wxMemoryInputStream memory(stream.data(), stream.size());
    wxZlibInputStream zlib(memory, wxZLIB_ZLIB);
    // The 16 spare bytes let excess output show up in the caller's comparison instead of being
    // dropped.
    Bytes out(expectedSize + 16);
    zlib.Read(out.data(), out.size());
    out.resize(zlib.LastRead());
    return out;
}
} // namespace

TEST(ParallelDeflate, OutputIsOneLevelNineZlibStreamOfTheSameBytes)
{
    const Bytes a = Fringes(300000, 1), b = Fringes(70001, 2);
    struct Case
    {
        const char* name;
        std::vector<DeflateSegment> segments;
        size_t chunkSize;
    };
    // A segment with null data stands for that many zero bytes, as the loop that builds original
    // shows. In the fifth case, 300000 + 100000 + 70001 = 470001 bytes cut at 40000 give 12
    // chunks, with the segment borders falling at 7.5 chunks and at exactly 10.
    const Case cases[] = {
        {"nothing", {}, 65536},
        {"one byte", {{a.data(), 1}}, 65536},
        {"less than a chunk", {{a.data(), 1000}}, 65536},
        {"exactly two chunks", {{a.data(), 131072}}, 65536},
        {"segments across chunks with a zero run", {{a.data(), a.size()}, {nullptr, 100000}, {b.data(), b.size()}},
         40000},
        {"empty segments between", {{a.data(), 0}, {b.data(), b.size()}, {a.data(), 0}}, 32768},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes original;
        for (const DeflateSegment& s : c.segments)
        {
            if (s.data)
                original.insert(original.end(), s.data, s.data + s.size);
            else
                original.resize(original.size() + s.size, 0);
        }
        bool ok = false;
        const Bytes stream = Deflated(c.segments, 4, c.chunkSize, &ok);
        ASSERT_TRUE(ok);
        // Even empty input must yield the 2-byte zlib header and the 4-byte Adler-32 trailer. 0x78
        // 0xDA is the header zlib writes at its highest compression level.
        ASSERT_GE(stream.size(), 6u);
        EXPECT_EQ(0x78, stream[0]);
        EXPECT_EQ(0xDA, stream[1]);
        Bytes inflated;
        EXPECT_TRUE(InflateOneStream(stream, inflated, original.size()));
        EXPECT_EQ(original, inflated);
        EXPECT_EQ(original, Inflate(stream, original.size()));
        EXPECT_EQ(original, WxInflate(stream, original.size()));
        // The chunks, not the threads, decide the bytes.
        EXPECT_EQ(stream, Deflated(c.segments, 1, c.chunkSize));
    }
}

TEST(ParallelDeflate, WorkerWithoutMemoryFailsTheCompression)
{
    const Bytes data = Fringes(500000, 3);
    // 500000 bytes in 65536-byte chunks make 8 chunks, so 0, 3 and 7 are the first chunk, a middle
    // one and the short last one.
    for (int failing : {0, 3, 7})
    {
        SCOPED_TRACE(failing);
        // For the guard's lifetime, the chunk with this index is made to fail the way a worker
        // that cannot allocate would.
        const SeamGuard chunkFails(ParallelDeflateTesting::FailChunk, failing, -1);
        bool ok = true;
        Deflated({{data.data(), data.size()}}, 4, 65536, &ok);
        EXPECT_FALSE(ok);
    }
}

TEST(ImagesArchive, LargeFramesWrittenInChunksReadBack)
{
    OCameraImages set;
    ASSERT_TRUE(set.Init(false, 2, 12, 640, 480, 5));
    for (int i = 0; i < 5; ++i)
    {
        const Bytes frame = Fringes(set.GetImageSize(), unsigned(i));
        set.m_images[size_t(i)].assign(frame.begin(), frame.end());
    }
    TempFile temp;
    ASSERT_TRUE(WriteImagesArchive(temp.Path(), set, L"A", L"B", {1, 2, 3, 4, 5}, 20, 1100, true, 777));
    const Bytes file = ReadBytes(temp.Path());
    // The zlib stream is taken to begin right after this many header bytes, so any change to the
    // header layout must change this sum.
    const size_t headerSize = 56 + 2 + 2 + 5 * 4;
    ASSERT_GT(file.size(), headerSize + 2);
    const Bytes stream(file.begin() + headerSize, file.end());
    EXPECT_EQ(0x78, stream[0]);
    EXPECT_EQ(0xDA, stream[1]);
    // The archive must hold all frames as one stream of their bytes, concatenated in frame order.
    Bytes all;
    for (const ImageBlock& block : set.m_images)
        all.insert(all.end(), block.begin(), block.end());
    Bytes inflated;
    EXPECT_TRUE(InflateOneStream(stream, inflated, all.size()));
    EXPECT_EQ(all, inflated);
    EXPECT_EQ(all, WxInflate(stream, all.size()));

    OCameraImages loaded;
    std::wstring model = L"DefaultCamera", controller = L"Default";
    std::vector<unsigned> dacs;
    int frames = 0, delay = 0, time = 0;
    bool sign = false;
    ASSERT_TRUE(ReadImagesArchive(temp.Path(), loaded, model, controller, dacs, frames, delay, sign, time));
    EXPECT_EQ(set.m_images, loaded.m_images);
}

TEST(ImagesArchive, WriteFailsWhenAWorkerRunsOutOfMemory)
{
    OCameraImages set;
    ASSERT_TRUE(set.Init(false, 2, 12, 640, 480, 4));
    for (int i = 0; i < 4; ++i)
    {
        const Bytes frame = Fringes(set.GetImageSize(), unsigned(i));
        set.m_images[size_t(i)].assign(frame.begin(), frame.end());
    }
    const std::wstring folder = FreshFolder(L"worker-out-of-memory");
    // Chunk 1 of the writer's compression fails while the guard lives.
    const SeamGuard chunkFails(ParallelDeflateTesting::FailChunk, 1, -1);
    const bool written = WriteImagesArchive(folder + L"\\run.dat", set, L"A", L"B", {1}, 20, 1100, true, 777);
    EXPECT_FALSE(written);
    // No partial archive, nor the temporary file it was written to, is left to be read as a complete one later.
    EXPECT_TRUE(FilesIn(folder).empty());
}
