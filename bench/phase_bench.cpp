// Times the phase series of 59 frames of 1280x1024 2-byte samples: the plain direct sum per frame
// against the shared-factor, multi-threaded computation, and checks that both agree bit for bit.
#include "calibrator/core/PhaseExtraction.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

int main()
{
    const int width = 1280, height = 1024, count = 59;
    OCameraImages set;
    if (!set.Init(false, 2, 12, width, height, count))
        return 1;
    for (int i = 0; i < count; ++i)
    {
        unsigned char* p = set.GetImage(i);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const int v = int(2000 + 1500 * cos(0.3 * x + 0.05 * y + 0.1 * i));
                p[2 * (y * width + x)] = static_cast<unsigned char>(v & 0xFF);
                p[2 * (y * width + x) + 1] = static_cast<unsigned char>(v >> 8);
            }
    }
    const CarrierFrequency freq{0.0477f, 0.0079f};
    using Clock = std::chrono::steady_clock;

    auto t0 = Clock::now();
    std::vector<std::complex<double>> direct;
    for (int i = 0; i < count; ++i)
        direct.push_back(ComputeFourierCoefficient(set, i, freq));
    auto t1 = Clock::now();
    const std::vector<std::complex<double>> fast = ComputeFourierCoefficients(set, freq);
    auto t2 = Clock::now();

    bool identical = true;
    for (int i = 0; i < count; ++i)
        identical = identical && direct[i] == fast[i];
    const double directS = std::chrono::duration<double>(t1 - t0).count();
    const double fastS = std::chrono::duration<double>(t2 - t1).count();
    printf("phase series, %d frames of %dx%d 2-byte samples, %u threads\n", count, width, height,
           std::thread::hardware_concurrency());
    printf("direct sum:   %8.3f s\n", directS);
    printf("shared table: %8.3f s\n", fastS);
    printf("speed-up:     %8.1fx\n", directS / fastS);
    printf("coefficients bit-identical: %s\n", identical ? "yes" : "NO");
    return identical ? 0 : 1;
}
