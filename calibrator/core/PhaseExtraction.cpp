#include "calibrator/core/PhaseExtraction.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>

namespace
{
const double kMinusTwoPi = -6.283185307179586;
const double kTwoPi = 6.283185307179586;

// The exponent at (x, y): the product and sum in single precision, then widened.
inline double Angle(int x, int y, const CarrierFrequency& freq)
{
    const float s = float(x) * freq.fx + float(y) * freq.fy;
    return double(s) * kMinusTwoPi;
}

// Runs job(i) for i in [0, count) on up to the machine's number of cores.
template <class Job>
void ParallelFor(int count, Job job)
{
    const int workers = std::max(1, std::min<int>(count, int(std::thread::hardware_concurrency())));
    std::atomic<int> next(0);
    auto run = [&]() {
        for (int i = next++; i < count; i = next++)
            job(i);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < workers; ++t)
        threads.emplace_back(run);
    run();
    for (auto& thread : threads)
        thread.join();
}

// Intensities of one row as GetPixel gives them (2-byte samples unsigned), without the per-pixel call.
void ReadRow(const OCameraImages& images, const unsigned char* image, int y, std::vector<double>& row)
{
    const int width = images.GetWidth();
    const bool colour = images.IsColour();
    if (images.GetBytesPerPixel() == 1)
    {
        const unsigned char* p = image + size_t(y) * width * (colour ? 3 : 1);
        for (int x = 0; x < width; ++x)
            row[x] = colour ? double((p[3 * x] + p[3 * x + 1] + p[3 * x + 2]) / 3) : double(p[x]);
        return;
    }
    const unsigned char* p = image + size_t(y) * width * (colour ? 3 : 1) * 2;
    auto sample = [p](int n) { return int(p[2 * n] | (p[2 * n + 1] << 8)); };
    for (int x = 0; x < width; ++x)
        row[x] = colour ? double((sample(3 * x) + sample(3 * x + 1) + sample(3 * x + 2)) / 3) : double(sample(x));
}
}

std::complex<double> ComputeFourierCoefficient(const OCameraImages& images, int index, const CarrierFrequency& freq)
{
    if (index >= images.GetCount() || images.GetHeight() <= 0)
        return std::complex<double>(0.0, 0.0);
    double re = 0.0, im = 0.0;
    for (int y = 0; y < images.GetHeight(); ++y)
        for (int x = 0; x < images.GetWidth(); ++x)
        {
            const double intensity = double(images.GetPixel(x, y, index));
            const double t = Angle(x, y, freq);
            re += intensity * cos(t);
            im += intensity * sin(t);
        }
    return std::complex<double>(re, im);
}

std::vector<std::complex<double>> ComputeFourierCoefficients(const OCameraImages& images, const CarrierFrequency& freq)
{
    const int count = images.GetCount();
    const int width = images.GetWidth();
    const int height = images.GetHeight();
    std::vector<std::complex<double>> result(std::max(count, 0));
    if (count <= 0 || height <= 0 || width <= 0)
        return result;

    const size_t pixels = size_t(width) * height;
    std::vector<double> cosines(pixels), sines(pixels);
    ParallelFor(height, [&](int y) {
        for (int x = 0; x < width; ++x)
        {
            const double t = Angle(x, y, freq);
            cosines[size_t(y) * width + x] = cos(t);
            sines[size_t(y) * width + x] = sin(t);
        }
    });

    ParallelFor(count, [&](int index) {
        const unsigned char* image = images.GetImage(index);
        if (!image)
            return;  // a block without bytes reads as all zero
        std::vector<double> row(width);
        double re = 0.0, im = 0.0;
        for (int y = 0; y < height; ++y)
        {
            ReadRow(images, image, y, row);
            const double* c = &cosines[size_t(y) * width];
            const double* s = &sines[size_t(y) * width];
            for (int x = 0; x < width; ++x)
            {
                re += row[x] * c[x];
                im += row[x] * s[x];
            }
        }
        result[index] = std::complex<double>(re, im);
    });
    return result;
}

bool ComputePhaseSeries(const OCameraImages& images, const CarrierFrequency& freq, std::vector<float>& series)
{
    const std::vector<std::complex<double>> coefficients = ComputeFourierCoefficients(images, freq);
    const std::complex<double> c0 = coefficients.empty() ? std::complex<double>(0.0, 0.0) : coefficients[0];
    series.clear();
    series.push_back(0.0f);
    for (size_t i = 1; i < coefficients.size(); ++i)
    {
        const std::complex<double>& ci = coefficients[i];
        const double y = c0.real() * ci.imag() - c0.imag() * ci.real();
        const double x = c0.real() * ci.real() + c0.imag() * ci.imag();
        series.push_back(float(atan2(y, x) / kTwoPi));
    }
    return true;
}
