// Times writing and reading a calibration images archive of frames like the simulated camera's (12-bit
// fringes with its noise, 2-byte samples) against bare zlib on the same bytes: for the writer one
// single-thread level-9 deflate stream, and the strongest fair baseline, pigz's way on 8 threads
// (independent 1 MiB chunks, each deflated at level 9 without a dictionary and ended on a full flush, the
// last one finished, joined into one zlib stream with the Adler-32 combined from the chunks'); for the
// reader, uncompress of the archive's own stream. Every side runs
// once to warm up, then N times in turn with the side it is compared with; median and minimum are printed.
// The archive's file part (whole-file writer: temporary, flush to the disk, rename) is timed on its own
// against a plain stream write of the same bytes (MB/s of those lines: of the archive file).
// Usage: archive_bench [frames=59] [runs=5] [width=1280] [height=1024]
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/core/WholeFile.h"
#include "camsim/FringeRenderer.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <windows.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

struct Timing
{
    double median;
    double minimum;
    double cpu;   // median processor time of all threads, which shows the work apart from the machine's load
};

// User and kernel time of the whole process so far.
double ProcessorSeconds()
{
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user))
        return 0;
    auto seconds = [](const FILETIME& t) {
        return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs every side once to warm up, then the sides in turn, runs times, so that a change in the machine's
// load falls on all of them alike.
std::vector<Timing> Measure(int runs, const std::vector<std::function<bool()>>& sides, bool& ok)
{
    for (const auto& side : sides)
        ok = side() && ok;
    std::vector<std::vector<double>> seconds(sides.size()), cpu(sides.size());
    for (int i = 0; i < runs; ++i)
        for (size_t k = 0; k < sides.size(); ++k)
        {
            const double cpuStart = ProcessorSeconds();
            const Clock::time_point start = Clock::now();
            ok = sides[k]() && ok;
            seconds[k].push_back(std::chrono::duration<double>(Clock::now() - start).count());
            cpu[k].push_back(ProcessorSeconds() - cpuStart);
        }
    std::vector<Timing> timings;
    for (size_t k = 0; k < sides.size(); ++k)
        timings.push_back(
            Timing{Median(seconds[k]), *std::min_element(seconds[k].begin(), seconds[k].end()), Median(cpu[k])});
    return timings;
}

// One zlib stream at level 9 over input, made the way pigz makes it on threads threads: the input cut into
// chunks of chunkSize bytes, each deflated on its own (raw deflate, no dictionary from the chunk before)
// and ended on a full flush, the last one on the final block; the chunks joined behind the zlib header, the
// trailer the Adler-32 of the whole input combined from the chunks'. False when zlib fails.
template <class Blocks>
bool ChunkedDeflate(const Blocks& blocks, unsigned threads, size_t chunkSize, std::vector<unsigned char>& out)
{
    std::vector<const unsigned char*> starts;
    std::vector<size_t> sizes;
    for (const auto& block : blocks)
        for (size_t at = 0; at < block.size(); at += chunkSize)
        {
            starts.push_back(block.data() + at);
            sizes.push_back(std::min(chunkSize, block.size() - at));
        }
    const size_t count = starts.size();
    std::vector<std::vector<unsigned char>> packed(count);
    std::vector<uLong> checks(count);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (size_t k = next++; k < count; k = next++)
        {
            z_stream z{};
            if (deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            {
                failed = true;
                return;
            }
            packed[k].resize(deflateBound(&z, uLong(sizes[k])) + 16);
            z.next_in = const_cast<unsigned char*>(starts[k]);
            z.avail_in = uInt(sizes[k]);
            z.next_out = packed[k].data();
            z.avail_out = uInt(packed[k].size());
            const int result = deflate(&z, k + 1 == count ? Z_FINISH : Z_FULL_FLUSH);
            if ((k + 1 == count ? result != Z_STREAM_END : result != Z_OK) || z.avail_in != 0)
                failed = true;
            packed[k].resize(z.total_out);
            deflateEnd(&z);
            checks[k] = adler32(adler32(0, nullptr, 0), starts[k], uInt(sizes[k]));
        }
    };
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread& worker : workers)
        worker.join();
    if (failed)
        return false;
    out.assign({0x78, 0xDA});
    uLong check = adler32(0, nullptr, 0);
    for (size_t k = 0; k < count; ++k)
    {
        out.insert(out.end(), packed[k].begin(), packed[k].end());
        check = adler32_combine(check, checks[k], z_off_t(sizes[k]));
    }
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(check >> shift));
    return true;
}

void Print(const char* name, const Timing& t, double megabytes)
{
    std::printf("%-22s median %7.3f s  min %7.3f s  %8.1f MB/s  (processor %7.3f s)\n", name, t.median, t.minimum,
                megabytes / t.median, t.cpu);
}
} // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    const int count = argc > 1 ? std::atoi(argv[1]) : 59;
    const int runs = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5);
    const int width = argc > 3 ? std::atoi(argv[3]) : 1280;
    const int height = argc > 4 ? std::atoi(argv[4]) : 1024;
    OCameraImages set;
    if (!wx.IsOk() || !set.Init(false, 2, 12, width, height, count))
        return 1;

    // The simulated camera's defaults: carrier, mean, contrast and noise, 12 significant bits.
    FringeSettings fringe;
    fringe.carrierX = 0.05;
    fringe.carrierY = 0.0125;
    fringe.mean = 0.45;
    fringe.contrast = 0.6;
    fringe.noise = 0.01;
    std::vector<uint16_t> samples;
    for (int i = 0; i < count; ++i)
    {
        RenderFringe(fringe, 0.1 + 0.027 * i, FringeNoiseSeed(1, 0, 0, uint32_t(i)), uint32_t(width), uint32_t(height),
                     4095, samples);
        unsigned char* p = set.GetImage(i);
        for (size_t k = 0; k < samples.size(); ++k)
        {
            p[2 * k] = static_cast<unsigned char>(samples[k] & 0xFF);
            p[2 * k + 1] = static_cast<unsigned char>(samples[k] >> 8);
        }
    }
    const double megabytes = double(set.GetImageSize()) * count / 1e6;
    const std::wstring path = wxFileName::CreateTempFileName(wxS("archbench")).ToStdWstring();
    const std::vector<unsigned> dacs(size_t(count), 0);
    bool ok = true;

    // Bare zlib: one level-9 stream over the same blocks on this thread, as compress2 would make it.
    std::vector<unsigned char> packed(compressBound(uLong(set.GetImageSize() * size_t(count))));
    uLong packedSize = 0;
    auto deflateAlone = [&] {
        z_stream z{};
        if (deflateInit(&z, 9) != Z_OK)
            return false;
        z.next_out = packed.data();
        z.avail_out = uInt(packed.size());
        bool done = true;
        for (size_t i = 0; i < set.m_images.size() && done; ++i)
        {
            z.next_in = set.m_images[i].data();
            z.avail_in = uInt(set.m_images[i].size());
            done = deflate(&z, i + 1 == set.m_images.size() ? Z_FINISH : Z_NO_FLUSH) != Z_STREAM_ERROR;
        }
        packedSize = z.total_out;
        return deflateEnd(&z) == Z_OK && done;
    };
    // pigz's way on 8 threads, over the same blocks.
    const unsigned kChunkThreads = 8;
    const size_t kChunkSize = size_t(1) << 20;
    std::vector<unsigned char> chunked;
    const std::vector<Timing> writing = Measure(runs, {[&] {
        return WriteImagesArchive(path, set, L"C1234", L"Default", dacs, 20, 1100, true, 5000);
    }, deflateAlone, [&] { return ChunkedDeflate(set.m_images, kChunkThreads, kChunkSize, chunked); }}, ok);
    const Timing& write = writing[0];
    const Timing& compress = writing[1];
    const Timing& chunkedCompress = writing[2];

    std::vector<unsigned char> file;
    {
        std::ifstream in(path.c_str(), std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t headerSize = 56 + 2 * 5 + 2 * 7 + 4 * size_t(count);
    auto readArchive = [&](OCameraImages& loaded) {
        std::wstring model = L"DefaultCamera", controller = L"Default";
        std::vector<unsigned> readDacs;
        int frames = 20, delay = 0, time = 0;
        bool sign = true;
        return ReadImagesArchive(path, loaded, model, controller, readDacs, frames, delay, sign, time);
    };
    // Bare inflate of the archive's stream, into memory already in use and into fresh memory (as any
    // reader must place a new set somewhere).
    const size_t rawSize = set.GetImageSize() * size_t(count);
    auto inflateInto = [&](unsigned char* out) {
        uLongf unpackedSize = uLongf(rawSize);
        return file.size() > headerSize &&
               uncompress(out, &unpackedSize, file.data() + headerSize, uLong(file.size() - headerSize)) == Z_OK &&
               unpackedSize == rawSize;
    };
    std::vector<unsigned char> unpacked(rawSize);
    const std::vector<Timing> reading = Measure(runs, {[&] {
        OCameraImages loaded;
        return readArchive(loaded);
    }, [&] { return inflateInto(unpacked.data()); }, [&] {
        std::unique_ptr<unsigned char[]> out(new unsigned char[rawSize]);
        return inflateInto(out.get());
    }}, ok);
    // The file part alone: the archive's bytes through the whole-file writer (a new temporary file, its
    // data put on the disk, the rename) against a plain stream that leaves them in the system's cache.
    const std::wstring copy = wxFileName::CreateTempFileName(wxS("archbench")).ToStdWstring();
    const std::vector<Timing> filing = Measure(runs, {[&] {
        WholeFile whole(copy, false);
        whole.Stream().write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        return whole.Commit();
    }, [&] {
        std::ofstream out(copy.c_str(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        out.close();
        return !out.fail();
    }}, ok);
    wxRemoveFile(copy);
    const Timing& read = reading[0];
    const Timing& inflate = reading[1];
    const Timing& inflateFresh = reading[2];
    {
        // The chunked stream is one zlib stream of the same bytes.
        std::vector<unsigned char> back(rawSize);
        uLongf backSize = uLongf(rawSize);
        ok = uncompress(back.data(), &backSize, chunked.data(), uLong(chunked.size())) == Z_OK && backSize == rawSize &&
             ok;
        size_t offset = 0;
        for (const auto& block : set.m_images)
        {
            ok = ok && std::equal(block.begin(), block.end(), back.begin() + std::ptrdiff_t(offset));
            offset += block.size();
        }
    }
    {
        OCameraImages loaded;
        ok = readArchive(loaded) && loaded.m_images == set.m_images && ok;
        size_t offset = 0;
        for (const auto& block : set.m_images)
        {
            ok = ok && std::equal(block.begin(), block.end(), unpacked.begin() + std::ptrdiff_t(offset));
            offset += block.size();
        }
    }
    wxRemoveFile(path);

    const double archiveStream = double(file.size() - headerSize);
    std::printf("%d frames %dx%d x2 bytes (12-bit fringes with noise): %.1f MB of samples, %d runs after a warm-up\n",
                count, width, height, megabytes, runs);
    Print("WriteImagesArchive", write, megabytes);
    Print("deflate level 9", compress, megabytes);
    Print("8-way chunked level 9", chunkedCompress, megabytes);
    Print("  file part, WholeFile", filing[0], double(file.size()) / 1e6);
    Print("  same bytes, ofstream", filing[1], double(file.size()) / 1e6);
    Print("ReadImagesArchive", read, megabytes);
    Print("uncompress (archive)", inflate, megabytes);
    Print("  into fresh memory", inflateFresh, megabytes);
    std::printf("processors busy during the write: %.1f of %u\n", write.cpu / write.median,
                std::max(1u, std::thread::hardware_concurrency()));
    std::printf("write speed-up over single-thread deflate: %.2fx (median), %.2fx (min)\n", compress.median / write.median,
                compress.minimum / write.minimum);
    std::printf("write against the 8-way chunked deflate (file included on the writer's side): %.2fx (median), "
                "%.2fx (min)\n",
                chunkedCompress.median / write.median, chunkedCompress.minimum / write.minimum);
    std::printf("flush before the rename: whole-file writer %.3f s against a plain stream %.3f s (median), %+.3f s\n",
                filing[0].median, filing[1].median, filing[0].median - filing[1].median);
    std::printf("read / bare inflate: %.3fx (median), %.3fx (min); into fresh memory %.3fx (median), %.3fx (min)\n",
                read.median / inflate.median, read.minimum / inflate.minimum, read.median / inflateFresh.median,
                read.minimum / inflateFresh.minimum);
    std::printf("compressed: archive stream %.0f bytes, single deflate %lu bytes (%+.3f %%), 8-way chunked %zu bytes "
                "(%+.3f %%)\n",
                archiveStream, (unsigned long)packedSize, 100.0 * (archiveStream / double(packedSize) - 1.0),
                chunked.size(), 100.0 * (double(chunked.size()) / double(packedSize) - 1.0));
    std::printf("%s\n", ok ? "all sides gave back identical bytes" : "MISMATCH");
    return ok ? 0 : 1;
}
