// Peak memory of one DAC capture into a fresh image set, as a calibration cycle takes it: the simulated
// camera at W x H (1280 x 1024 when not given), 16-bit samples, 59 frames. Prints, in MB (2^20 bytes, as the
// run bench and the run's messages count them) and in image sets,
// the peak of the process's committed private memory during the capture above what it held before (from
// its address space, sampled every 5 ms, as the run bench measures it: the capture's buffers, the set, the
// DLL's own buffers and the heaps'), and, of that, the peak of the bytes that passed through this
// program's operator new (the capture's buffers and the set, not the DLL's nor the heaps' overhead).
// Usage: capture_memory_bench [WIDTH HEIGHT]   (needs the simulated dcamapi.dll beside it)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <atomic>
#include <cstdint>
#include <new>

#include <windows.h>

#include "bench/CommittedMemory.h"
#include "calibrator/core/CameraImages.h"
#include "camera/device/CameraManager.h"
#include "camera/device/CameraTiming.h"
#include "camsim/CamSim.h"


namespace
{
std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};
const size_t kHeader = 16;   // keeps the caller's block aligned
}

void* operator new(size_t bytes)
{
    void* block = std::malloc(bytes + kHeader);
    if (!block)
        throw std::bad_alloc();
    *static_cast<size_t*>(block) = bytes;
    const size_t live = g_live += bytes;
    size_t peak = g_peak;
    while (live > peak && !g_peak.compare_exchange_weak(peak, live))
    {
    }
    return static_cast<char*>(block) + kHeader;
}

void operator delete(void* pointer) noexcept
{
    if (!pointer)
        return;
    void* block = static_cast<char*>(pointer) - kHeader;
    g_live -= *static_cast<size_t*>(block);
    std::free(block);
}

void* operator new[](size_t bytes) { return operator new(bytes); }
void operator delete[](void* pointer) noexcept { operator delete(pointer); }
void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }
void operator delete[](void* pointer, size_t) noexcept { operator delete(pointer); }

int main(int argc, char** argv)
{
    const int width = argc > 2 ? std::atoi(argv[1]) : 1280;
    const int height = argc > 2 ? std::atoi(argv[2]) : 1024;
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    const std::string ini = std::string(folder) + "capture_memory_bench.ini";
    WritePrivateProfileStringA("CamSim", "Count", "1", ini.c_str());
    WritePrivateProfileStringA("Camera0", "Name", "fw-VX1612-0018", ini.c_str());
    WritePrivateProfileStringA("Camera0", "Width", std::to_string(width).c_str(), ini.c_str());
    WritePrivateProfileStringA("Camera0", "Height", std::to_string(height).c_str(), ini.c_str());
    SetEnvironmentVariableA(CAMSIM_CONFIG_VARIABLE, ini.c_str());
    OCameraTiming::SetScale(0);


    OCameraManager manager;
    if (!manager.Init(g_hInstance))
    {
        std::printf("no camera\n");
        return 1;
    }
    size_t before = 0;
    int result = 0;
    size_t setBytes = 0;
    double committedPeak = 0;
    {
        // Started first, so that its own thread is part of the start.
        OPeakSampler sampler(false);
        Sleep(20);
        const double committedBefore = CommittedBytes();
        before = g_live;
        g_peak = before;
        {
            OCameraImages images;
            std::vector<uint32_t> dacValues;
            result = manager.CaptureImageDAC(&images, nullptr, &dacValues, 0, 0, nullptr);
            setBytes = images.GetImageSize() * size_t(images.GetCount());
            // The set is still held: the sampler sees it at least once.
            Sleep(20);
        }
        committedPeak = sampler.Stop().bytes - committedBefore;
    }
    const double ownPeak = double(g_peak - before);
    const auto sets = [setBytes](double bytes) { return setBytes ? bytes / double(setBytes) : 0.0; };
    std::printf("capture %dx%d: result %d, image set %.1f MB\n"
                "  peak of committed private memory above start: %.1f MB = %.2f sets\n"
                "  of it through this program's operator new:    %.1f MB = %.2f sets\n",
                width, height, result, Megabytes(double(setBytes)), Megabytes(committedPeak), sets(committedPeak),
                Megabytes(ownPeak), sets(ownPeak));
    return result;
}
