// Test-side phase arithmetic: the carrier coefficient with the calibrator's formula.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

// Sum of I(x, y) e^(-2 pi i (x fx + y fy)) over a top-down image.
template <typename Sample>
std::complex<double> CarrierCoefficient(const Sample* image, int width, int height, double fx, double fy)
{
    std::complex<double> sum = 0.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sum += static_cast<double>(image[y * width + x]) * std::polar(1.0, -6.283185307179586 * (x * fx + y * fy));
    return sum;
}

// Brings a phase in wavelengths into [-0.5, 0.5).
inline double WrapWavelengths(double w) { return w - std::floor(w + 0.5); }

// Distance of two phases in wavelengths, modulo one wavelength.
inline double PhaseDistance(double a, double b) { return std::fabs(WrapWavelengths(a - b)); }
