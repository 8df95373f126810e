#include "calibrator/core/AmplitudeImage.h"

#include "calibrator/core/PixelIntensity.h"
#include "calibrator/core/FourierMagnitude.h"

#include <fftw3.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// The grey of a spectrum pixel that shows no energy to the eye.
const int kBlankGrey = 254;

// Grey of one magnitude: 255 - |F| * 255 / m in single precision, the product first, truncated.
inline unsigned char Grey(float magnitude, float largest)
{
    if (!(largest > 0.0f))
        return 0;
    const float g = 255.0f - magnitude * 255.0f / largest;
    return g <= 0.0f ? 0 : g >= 255.0f ? 255 : static_cast<unsigned char>(static_cast<int>(g));
}
} // namespace

void BuildSpectrumImage(wxImage& out, const OCameraImages& images)
{
    out.Destroy();
    const int width = images.GetWidth();
    const int height = images.GetHeight();
    if (width <= 0 || height <= 0)
        return;
    const int half = width / 2;
    const size_t rowLength = size_t(half) + 1;   // complex values per transform row
    fftwf_complex* buffer = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * rowLength * height));
    if (!buffer)
        return;

    // In-place real-to-complex layout: each row of W floats is padded to 2 * (W/2 + 1) floats.
    float* real = reinterpret_cast<float*>(buffer);
    std::fill(real, real + 2 * rowLength * height, 0.0f);
    // A set without frame 0 (a failed capture) reads as all zero.
    if (const unsigned char* frame = images.GetImage(0))
        WithPixelReader(images, [&](auto intensity) {
            for (int y = 0; y < height; ++y)
            {
                float* row = real + size_t(y) * 2 * rowLength;
                for (int x = 0; x < width; ++x)
                    row[x] = static_cast<float>(intensity(frame, size_t(y) * width + x));
            }
        });

    // FFTW_ESTIMATE plans without touching the filled buffer.
    fftwf_plan plan = fftwf_plan_dft_r2c_2d(height, width, real, buffer, FFTW_ESTIMATE);
    if (!plan)
    {
        fftwf_free(buffer);
        return;
    }
    fftwf_execute_dft_r2c(plan, real, buffer);
    fftwf_destroy_plan(plan);

    // Each magnitude once, written over its own row: magnitude u goes to float u of the row, which lies at
    // or before value u, so every value is read before anything is written over it. One thread: the
    // magnitudes cost less than starting workers.
    for (int v = 0; v < height; ++v)
    {
        const fftwf_complex* values = buffer + size_t(v) * rowLength;
        float* magnitudes = real + size_t(v) * 2 * rowLength;
        for (size_t u = 0; u < rowLength; ++u)
            magnitudes[u] = FourierMagnitude(values[u][0], values[u][1]);
    }
    float largest = 0.0f;
    for (int v = 0; v < height; ++v)
    {
        const float* magnitudes = real + size_t(v) * 2 * rowLength;
        for (size_t u = 0; u < rowLength; ++u)
            if (magnitudes[u] > largest)
                largest = magnitudes[u];
    }

    // Pixel (c, r) shows (u, v) = (c - W/2, r - H/2). The left half mirrors the right one:
    // |F(u, v)| = |F(-u, -v)| for a real frame.
    const int imageWidth = 2 * half + 1;
    if (!out.Create(imageWidth, height, false))
    {
        fftwf_free(buffer);
        return;
    }
    unsigned char* data = out.GetData();
    for (int r = 0; r < height; ++r)
    {
        const int v = r - height / 2;
        const float* right = real + size_t(v < 0 ? v + height : v) * 2 * rowLength;
        const float* left = real + size_t(-v < 0 ? -v + height : -v) * 2 * rowLength;
        unsigned char* pixel = data + size_t(r) * imageWidth * 3;
        for (int c = 0; c < imageWidth; ++c, pixel += 3)
        {
            const int u = c - half;
            pixel[0] = pixel[1] = pixel[2] = Grey(u >= 0 ? right[u] : left[-u], largest);
        }
    }
    fftwf_free(buffer);
}

bool FindCarrierFrequency(const wxImage& spectrum, float selectionX0, float selectionY0, float selectionX1,
                          float selectionY1, int imageWidth, int imageHeight, CarrierFrequency& freq,
                          CarrierRefusal* refusal)
{
    const auto refuse = [refusal](CarrierRefusal why) {
        if (refusal)
            *refusal = why;
        return false;
    };
    if (!spectrum.IsOk() || imageWidth <= 0 || imageHeight <= 0)
        return refuse(CarrierRefusal::BesideTheSpectrum);
    const int spectrumWidth = spectrum.GetWidth();
    const int spectrumHeight = spectrum.GetHeight();
    // Corners are truncated toward zero; values far outside the image are held near it first so the
    // conversion to int stays defined. NaN corners select nothing.
    auto corner = [](float value, int size, int& out) {
        if (std::isnan(value))
            return false;
        if (value < -1.0f)
            value = -1.0f;
        if (value > static_cast<float>(size))
            value = static_cast<float>(size);
        out = static_cast<int>(value);
        return true;
    };
    int x0, y0, x1, y1;
    if (!corner(selectionX0, spectrumWidth, x0) || !corner(selectionY0, spectrumHeight, y0) ||
        !corner(selectionX1, spectrumWidth, x1) || !corner(selectionY1, spectrumHeight, y1))
        return refuse(CarrierRefusal::BesideTheSpectrum);
    int left = x0 < x1 ? x0 : x1, right = x0 < x1 ? x1 : x0;
    int top = y0 < y1 ? y0 : y1, bottom = y0 < y1 ? y1 : y0;
    // A drag may begin or end in the margin beside the image: only pixels on the image count.
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (right > spectrumWidth - 1)
        right = spectrumWidth - 1;
    if (bottom > spectrumHeight - 1)
        bottom = spectrumHeight - 1;
    if (left > right || top > bottom)
        return refuse(CarrierRefusal::BesideTheSpectrum);

    // The zero frequency is the frame's mean brightness, as a rule the darkest pixel of all: taken as the
    // carrier it would give every image the phase 0, a flat calibration. It is never the carrier.
    const int zeroX = imageWidth / 2, zeroY = imageHeight / 2;
    int smallest = INT_MAX, px = 0, py = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
        {
            if (x == zeroX && y == zeroY)
                continue;
            const int red = spectrum.GetRed(x, y);
            if (red < smallest)
            {
                smallest = red;
                px = x;
                py = y;
            }
        }
    // A rectangle that holds the zero frequency only, or whose pixels show no energy (Grey truncates, so
    // anything below 1/255 of the largest magnitude is 254 or 255) wherever it lies, holds no carrier to
    // the eye: its first pixel, taken as the carrier, would give phases of noise.
    if (smallest >= kBlankGrey)
    {
        const bool holdsZero = left <= zeroX && zeroX <= right && top <= zeroY && zeroY <= bottom;
        return refuse(holdsZero ? CarrierRefusal::ZeroFrequencyOnly : CarrierRefusal::NoEnergy);
    }
    if (refusal)
        *refusal = CarrierRefusal::None;
    freq.fx = static_cast<float>(px - imageWidth / 2) / static_cast<float>(imageWidth);
    freq.fy = static_cast<float>(py - imageHeight / 2) / static_cast<float>(imageHeight);
    return true;
}
