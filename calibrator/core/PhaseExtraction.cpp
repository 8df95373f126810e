/*
 * Computes each image's Fourier coefficient at a fringe carrier and turns the coefficients into
 * phases relative to image 0. ComputeFourierCoefficients fills a per-pixel cosine and sine table
 * once, rows in parallel, then sums each image against it as its own job; when the table cannot be
 * allocated, it sums each image with ComputeFourierCoefficient instead. Both paths take angles
 * from Angle and add terms in the same row-major order.
 */
#include "calibrator/core/PhaseExtraction.h"

#include "calibrator/core/ParallelFor.h"
#include "calibrator/core/PixelIntensity.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

bool g_phaseTableAllocationFails = false;

namespace
{
const double kMinusTwoPi = -6.283185307179586;
const double kTwoPi = 6.283185307179586;

// The exponent at (x, y): the product and sum in single precision, then widened.
inline double Angle(int x, int y, const CarrierFrequency& freq)
{
    // Both paths take the angle from here, so a table entry is the factor the direct loop
    // computes; for x = 3, y = 2, fx = 0.25, fy = 0, s is 0.75 and t is -1.5π.
    const float s = float(x) * freq.fx + float(y) * freq.fy;
    return double(s) * kMinusTwoPi;
}

// The direct sum's terms in the direct sum's order (rows outer, columns inner), factors from the table.
std::complex<double> SumWithTable(const OCameraImages& images, const unsigned char* image, size_t pixels,
                                  const double* cosines, const double* sines)
{
    return WithPixelReader(images, [&](auto intensity) {
        double re = 0.0, im = 0.0;
        for (size_t i = 0; i < pixels; ++i)
        {
            const double value = double(intensity(image, i));
            re += value * cosines[i];
            im += value * sines[i];
        }
        return std::complex<double>(re, im);
    });
}
} // namespace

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
    // A negative count gives an empty result rather than a vector sized from a negative number.
    std::vector<std::complex<double>> result(std::max(count, 0));
    if (count <= 0 || height <= 0 || width <= 0)
        return result;

    // Multiplied in size_t so that large frames do not overflow int.
    const size_t pixels = size_t(width) * height;
    std::vector<double> cosines, sines;
    try
    {
        if (g_phaseTableAllocationFails)
            throw std::bad_alloc();
        cosines.resize(pixels);
        sines.resize(pixels);
    }
    catch (const std::exception&)  // bad_alloc, or length_error for a table beyond the address space
    {
        // No room for the table beside the frames: sum every image directly, which gives the same bits.
        std::vector<double>().swap(cosines);
        std::vector<double>().swap(sines);
        // Each job writes only its own result slot.
        ParallelFor(count, [&](int index) { result[index] = ComputeFourierCoefficient(images, index, freq); });
        return result;
    }

    // Each job fills one row of the table. ParallelFor joins its threads before returning, so the
    // sums below read a finished table.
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
        if (image)  // a block without bytes reads as all zero
            result[index] = SumWithTable(images, image, pixels, cosines.data(), sines.data());
    });
    return result;
}

bool ComputePhaseSeries(const OCameraImages& images, const CarrierFrequency& freq, std::vector<float>& series)
{
    const std::vector<std::complex<double>> coefficients = ComputeFourierCoefficients(images, freq);
    // With no images the series holds only the leading 0.
    const std::complex<double> c0 = coefficients.empty() ? std::complex<double>(0.0, 0.0) : coefficients[0];
    series.clear();
    series.push_back(0.0f);
    for (size_t i = 1; i < coefficients.size(); ++i)
    {
        const std::complex<double>& ci = coefficients[i];
        // y and x are the imaginary and real parts of conj(c0)·ci, so atan2 gives image i's angle
        // relative to image 0 in (-π, π], then scaled to wavelengths; for c0 = 1, ci = i the
        // result is 0.25.
        const double y = c0.real() * ci.imag() - c0.imag() * ci.real();
        const double x = c0.real() * ci.real() + c0.imag() * ci.imag();
        series.push_back(float(atan2(y, x) / kTwoPi));
    }
    return true;
}
