// Times what the operator waits for between capture and result: the spectrum image of the first frame and
// the phase series of 59 frames of 1280x1024 2-byte samples (12-bit fringes with noise). Every figure is the
// median and minimum of several runs after a warm-up run.
//   phase_bench            both parts
//   phase_bench spectrum   the spectrum image only
//   phase_bench series     the phase series only
#include "calibrator/core/AmplitudeImage.h"
#include "calibrator/core/FourierMagnitude.h"
#include "calibrator/core/ParallelFor.h"
#include "calibrator/core/PhaseExtraction.h"
#include "bench/MedianTiming.h"

#include <fftw3.h>
#include <wx/init.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace
{
// Like Measure, with prepare run untimed before every run (the warm-up included).
Timing MeasureAfter(int runs, const std::function<void()>& prepare, const std::function<void()>& work)
{
    using Clock = std::chrono::steady_clock;
    prepare();
    work();
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i)
    {
        prepare();
        const Clock::time_point start = Clock::now();
        work();
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    return Timing{seconds[seconds.size() / 2], seconds.front()};
}

void Print(const char* what, Timing t, double scale, const char* unit)
{
    std::printf("  %-38s median %9.3f %s   min %9.3f %s\n", what, t.median * scale, unit, t.minimum * scale, unit);
}

// 12-bit fringes like the simulated camera's, with a little noise, moving by a tenth of a radian per frame.
OCameraImages Fringes(int width, int height, int count)
{
    OCameraImages set;
    if (!set.Init(false, 2, 12, width, height, count))
        return set;
    unsigned noise = 12345;
    for (int i = 0; i < count; ++i)
    {
        unsigned char* p = set.GetImage(i);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                noise = noise * 1103515245u + 12345u;
                const int v = int(2000 + 1500 * std::cos(0.3 * x + 0.05 * y + 0.1 * i)) + int((noise >> 16) % 33) - 16;
                p[2 * (y * width + x)] = static_cast<unsigned char>(v & 0xFF);
                p[2 * (y * width + x) + 1] = static_cast<unsigned char>(v >> 8);
            }
    }
    return set;
}

void BenchSpectrum(int width, int height)
{
    const OCameraImages set = Fringes(width, height, 1);
    std::printf("spectrum image of one %dx%d frame\n", width, height);
    wxImage image;
    Print("BuildSpectrumImage", Measure(9, [&] { BuildSpectrumImage(image, set); }), 1e3, "ms");

    // Parts of it: FFTW's plan, its in-place transform, and one magnitude per value, beside the runtime's
    // std::abs whose bits the magnitude keeps.
    const int rowLength = width / 2 + 1;
    const size_t values = size_t(rowLength) * height;
    fftwf_complex* buffer = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * values));
    float* real = reinterpret_cast<float*>(buffer);
    for (size_t i = 0; i < 2 * values; ++i)
        real[i] = 0.0f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            real[size_t(y) * 2 * rowLength + x] = float(set.GetPixel(x, y, 0));
    // Planning and the transform apart: each transform starts from the frame again, copied in untimed.
    std::vector<float> input(real, real + 2 * values);
    Print("  part: FFTW plan (FFTW_ESTIMATE)", Measure(9, [&] {
              fftwf_destroy_plan(fftwf_plan_dft_r2c_2d(height, width, real, buffer, FFTW_ESTIMATE));
          }), 1e3, "ms");
    fftwf_plan plan = fftwf_plan_dft_r2c_2d(height, width, real, buffer, FFTW_ESTIMATE);
    Print("  part: FFTW execute (in place)", MeasureAfter(9, [&] { std::copy(input.begin(), input.end(), real); },
                                                          [&] { fftwf_execute_dft_r2c(plan, real, buffer); }),
          1e3, "ms");
    fftwf_destroy_plan(plan);
    float largest = 0.0f;
    Print("  part: FourierMagnitude of every value", Measure(9, [&] {
              for (size_t i = 0; i < values; ++i)
                  largest = std::max(largest, FourierMagnitude(buffer[i][0], buffer[i][1]));
          }), 1e3, "ms");
    Print("  (std::abs of every value)", Measure(9, [&] {
              for (size_t i = 0; i < values; ++i)
                  largest = std::max(largest, std::abs(std::complex<float>(buffer[i][0], buffer[i][1])));
          }), 1e3, "ms");
    volatile float keep = largest;  // the sums above must not be optimised away
    (void)keep;
    fftwf_free(buffer);
}

// Sums every 2-byte sample of one frame: the memory traffic of reading the frame once, nothing else.
// Blocks of 4096 samples are summed in 32 bits, which they cannot overflow, so the loop vectorises.
uint64_t PlainSum(const OCameraImages& set, int index)
{
    const unsigned char* p = set.GetImage(index);
    const size_t samples = set.GetImageSize() / 2;
    uint64_t sum = 0;
    for (size_t start = 0; start < samples; start += 4096)
    {
        const size_t end = std::min(samples, start + 4096);
        uint32_t block = 0;
        for (size_t i = start; i < end; ++i)
            block += uint32_t(p[2 * i]) | uint32_t(p[2 * i + 1]) << 8;
        sum += block;
    }
    return sum;
}

int BenchSeries()
{
    const int width = 1280, height = 1024, count = 59;
    const OCameraImages set = Fringes(width, height, count);
    if (set.GetCount() != count)
        return 1;
    const CarrierFrequency freq{0.0477f, 0.0079f};
    const unsigned cores = std::thread::hardware_concurrency();
    std::printf("phase series, %d frames of %dx%d 2-byte samples (%.0f MB), %u cores\n", count, width, height,
                double(set.GetImageSize()) * count / 1e6, cores);

    std::vector<std::complex<double>> direct(count), single, threaded;
    const Timing directTime = Measure(5, [&] {
        for (int i = 0; i < count; ++i)
            direct[i] = ComputeFourierCoefficient(set, i, freq);
    });
    g_parallelForThreadsThatStart = 0;  // the calling thread alone
    const Timing singleTime = Measure(5, [&] { single = ComputeFourierCoefficients(set, freq); });
    g_parallelForThreadsThatStart = -1;
    const Timing threadedTime = Measure(9, [&] { threaded = ComputeFourierCoefficients(set, freq); });

    std::atomic<uint64_t> total(0);
    const Timing floorSingle = Measure(9, [&] {
        uint64_t sum = 0;
        for (int i = 0; i < count; ++i)
            sum += PlainSum(set, i);
        total = sum;
    });
    const Timing floorThreaded = Measure(9, [&] {
        std::atomic<int> next(0);
        auto run = [&] {
            for (int i = next++; i < count; i = next++)
                total += PlainSum(set, i);
        };
        std::vector<std::thread> threads;
        for (unsigned t = 1; t < cores; ++t)
            threads.emplace_back(run);
        run();
        for (std::thread& thread : threads)
            thread.join();
    });

    bool identical = true;
    for (int i = 0; i < count; ++i)
        identical = identical && direct[i] == single[i] && direct[i] == threaded[i];
    Print("direct sum per frame (1 thread)", directTime, 1e3, "ms");
    Print("shared table, 1 thread", singleTime, 1e3, "ms");
    Print("shared table, all threads", threadedTime, 1e3, "ms");
    Print("floor: plain sum of the samples, 1 thread", floorSingle, 1e3, "ms");
    Print("floor: plain sum, all threads", floorThreaded, 1e3, "ms");
    std::printf("  gain of the shared table (1 thread):  %6.1fx (medians)\n", directTime.median / singleTime.median);
    std::printf("  gain of the threads (same table):     %6.1fx\n", singleTime.median / threadedTime.median);
    std::printf("  overall:                              %6.1fx\n", directTime.median / threadedTime.median);
    std::printf("  all threads vs their bandwidth floor: %6.1fx\n", threadedTime.median / floorThreaded.median);
    std::printf("  coefficients bit-identical: %s\n", identical ? "yes" : "NO");
    return identical ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    if (!wx.IsOk())
        return 1;
    const bool spectrum = argc < 2 || std::strcmp(argv[1], "spectrum") == 0;
    const bool series = argc < 2 || std::strcmp(argv[1], "series") == 0;
    if (spectrum)
    {
        BenchSpectrum(1280, 1024);
        BenchSpectrum(2048, 2048);
    }
    return series ? BenchSeries() : 0;
}
