// Times writing and reading a calibration images archive of 59 frames of 1280x1024 2-byte samples
// (fringes with camera-like noise) against plain zlib compress2/uncompress of the same bytes at level 9.
#include "calibrator/core/ImagesArchive.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}
} // namespace

int main()
{
    wxInitializer wx;
    const int width = 1280, height = 1024, count = 59;
    OCameraImages set;
    if (!wx.IsOk() || !set.Init(false, 2, 12, width, height, count))
        return 1;
    unsigned noise = 12345;
    for (int i = 0; i < count; ++i)
    {
        unsigned char* p = set.GetImage(i);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                noise = noise * 1103515245u + 12345u;
                const int v = int(2000 + 1500 * std::cos(0.3 * x + 0.05 * y + 0.1 * i)) + int((noise >> 16) % 17) - 8;
                p[2 * (y * width + x)] = static_cast<unsigned char>(v & 0xFF);
                p[2 * (y * width + x) + 1] = static_cast<unsigned char>(v >> 8);
            }
    }
    const double megabytes = double(set.GetImageSize()) * count / 1e6;
    const std::wstring path = wxFileName::CreateTempFileName(wxS("archbench")).ToStdWstring();
    const std::vector<unsigned> dacs(count, 0);

    Clock::time_point t = Clock::now();
    const bool written = WriteImagesArchive(path, set, L"C1234", L"Default", dacs, 20, 1100, true, 5000);
    const double writeSeconds = Seconds(t);
    const long long fileBytes = wxFileName::GetSize(path).GetValue();

    bool same = false;
    double readSeconds = 0;
    {
        OCameraImages loaded;
        std::wstring model = L"DefaultCamera", controller = L"Default";
        std::vector<unsigned> readDacs;
        int frames = 20, delay = 0, time = 0;
        bool sign = true;
        t = Clock::now();
        const bool read = ReadImagesArchive(path, loaded, model, controller, readDacs, frames, delay, sign, time);
        readSeconds = Seconds(t);
        same = read && loaded.m_images == set.m_images;
    }
    wxRemoveFile(path);

    // The same bytes in one block through plain zlib.
    std::vector<unsigned char> raw;
    raw.reserve(set.GetImageSize() * count);
    for (const std::vector<unsigned char>& block : set.m_images)
        raw.insert(raw.end(), block.begin(), block.end());
    set = OCameraImages();
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    t = Clock::now();
    const int compressed = compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9);
    const double compressSeconds = Seconds(t);
    std::vector<unsigned char> unpacked(raw.size());
    uLongf unpackedSize = uLongf(unpacked.size());
    t = Clock::now();
    const int uncompressed = uncompress(unpacked.data(), &unpackedSize, packed.data(), packedSize);
    const double uncompressSeconds = Seconds(t);
    const bool zlibSame = compressed == Z_OK && uncompressed == Z_OK && unpacked == raw;

    std::printf("archive of %d frames %dx%d x2 bytes: %.1f MB of samples, file %.1f MB (%s)\n", count, width, height,
                megabytes, double(fileBytes) / 1e6, written && same ? "read back identical" : "MISMATCH");
    std::printf("WriteImagesArchive  %7.2f s  %7.2f MB/s\n", writeSeconds, megabytes / writeSeconds);
    std::printf("ReadImagesArchive   %7.2f s  %7.2f MB/s\n", readSeconds, megabytes / readSeconds);
    std::printf("zlib compress2 (9)  %7.2f s  %7.2f MB/s  -> %.1f MB (%s)\n", compressSeconds,
                megabytes / compressSeconds, double(packedSize) / 1e6, zlibSame ? "identical" : "MISMATCH");
    std::printf("zlib uncompress     %7.2f s  %7.2f MB/s\n", uncompressSeconds, megabytes / uncompressSeconds);
    return written && same && zlibSame ? 0 : 1;
}
