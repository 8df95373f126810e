#include "calibrator/core/AmplitudeImage.h"

#include <fftw3.h>

#include <climits>
#include <cmath>
#include <complex>
#include <cstring>

void BuildSpectrumImage(wxImage& out, const OCameraImages& images)
{
    out.Destroy();
    const int width = images.GetWidth();
    const int height = images.GetHeight();
    if (width <= 0 || height <= 0)
        return;
    const int half = width / 2;
    const size_t rowLength = size_t(half) + 1;   // complex values per transform row
    const size_t total = rowLength * size_t(height);
    fftwf_complex* buffer = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * total));
    if (!buffer)
        return;
    std::memset(buffer, 0, sizeof(fftwf_complex) * total);

    // In-place real-to-complex layout: each row of W floats is padded to 2 * (W/2 + 1) floats.
    float* real = reinterpret_cast<float*>(buffer);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            real[size_t(y) * 2 * rowLength + size_t(x)] = static_cast<float>(images.GetPixel(x, y, 0));

    // FFTW_ESTIMATE plans without touching the filled buffer.
    fftwf_plan plan = fftwf_plan_dft_r2c_2d(height, width, real, buffer, FFTW_ESTIMATE);
    if (!plan)
    {
        fftwf_free(buffer);
        return;
    }
    fftwf_execute_dft_r2c(plan, real, buffer);
    fftwf_destroy_plan(plan);

    auto magnitude = [&](size_t row, size_t column) {
        const fftwf_complex& c = buffer[row * rowLength + column];
        return std::abs(std::complex<float>(c[0], c[1]));
    };
    float largest = 0.0f;
    for (size_t row = 0; row < size_t(height); ++row)
        for (size_t column = 0; column < rowLength; ++column)
        {
            const float m = magnitude(row, column);
            if (m > largest)
                largest = m;
        }

    out.Create(2 * half + 1, height, true);
    for (int r = 0; r < height; ++r)
    {
        for (int c = 0; c < 2 * half + 1; ++c)
        {
            const int u = c - half;
            const int v = r - height / 2;
            // The left half mirrors the right one: |F(u, v)| = |F(-u, -v)| for a real frame.
            const int column = u >= 0 ? u : -u;
            int row = u >= 0 ? v : -v;
            if (row < 0)
                row += height;
            unsigned char grey = 0;
            if (largest > 0.0f)
            {
                const float g = 255.0f - magnitude(size_t(row), size_t(column)) * 255.0f / largest;
                grey = g <= 0.0f ? 0 : g >= 255.0f ? 255 : static_cast<unsigned char>(static_cast<int>(g));
            }
            out.SetRGB(c, r, grey, grey, grey);
        }
    }
    fftwf_free(buffer);
}

bool FindCarrierFrequency(const wxImage& spectrum, float selectionX0, float selectionY0, float selectionX1,
                          float selectionY1, int imageWidth, int imageHeight, CarrierFrequency& freq)
{
    if (!spectrum.IsOk() || imageWidth <= 0 || imageHeight <= 0)
        return false;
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
        return false;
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
        return false;

    int smallest = INT_MAX, px = 0, py = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
        {
            const int red = spectrum.GetRed(x, y);
            if (red < smallest)
            {
                smallest = red;
                px = x;
                py = y;
            }
        }
    freq.fx = static_cast<float>(px - imageWidth / 2) / static_cast<float>(imageWidth);
    freq.fy = static_cast<float>(py - imageHeight / 2) / static_cast<float>(imageHeight);
    return true;
}
