#pragma once

#include "calibrator/core/CameraImages.h"

#include <complex>
#include <vector>

// Spatial frequency of the fringe pattern in cycles per pixel along x (columns) and y (rows), each in [-0.5, 0.5].
struct CarrierFrequency
{
    float fx = 0.0f;
    float fy = 0.0f;
};

// Fourier coefficient of one image at the carrier: sum of I(x, y) * exp(-2*pi*i*(x*fx + y*fy)),
// summed directly, rows outer and columns inner. 0 for an index outside the set or an image without rows.
std::complex<double> ComputeFourierCoefficient(const OCameraImages& images, int index, const CarrierFrequency& freq);

// The coefficients of every image, each bit-identical to ComputeFourierCoefficient: the per-pixel
// factors depend only on (x, y), so they are computed once and the images are summed on several threads.
// The factor table takes 16 bytes per pixel: when it cannot be had, each image is summed directly; threads
// that cannot be started leave their share to the others. Either way the bits are the same.
std::vector<std::complex<double>> ComputeFourierCoefficients(const OCameraImages& images, const CarrierFrequency& freq);

// Phase of every image relative to image 0, in wavelengths within [-0.5, 0.5]; image 0 gives 0.
bool ComputePhaseSeries(const OCameraImages& images, const CarrierFrequency& freq, std::vector<float>& series);

// Test seam: makes the factor table's allocation fail, as it can in a crowded 32-bit process.
// The program leaves it false. Process-wide, not handed in: the table belongs to the computation, which
// takes images and a carrier only. (Worker threads fail through g_parallelForThreadsThatStart.)
extern bool g_phaseTableAllocationFails;
