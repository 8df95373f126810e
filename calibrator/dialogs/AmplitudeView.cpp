#include "calibrator/dialogs/AmplitudeView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

float PanelToSpectrumAxis(int p, int offset, float zoom, int viewStart)
{
    return float(p - offset) / zoom + float(viewStart);
}

namespace
{
// Picture pixel i covers the spectrum pixels from first[i] up to, not including, last[i]: at least one,
// and when reducing every spectrum pixel from first[0] on lies in exactly one range.
struct Spans
{
    std::vector<int> first, last;
};

// The spectrum pixel under picture pixel i, or length when that lies beyond the spectrum (compared in
// float first, so that a tiny zoom never converts an out-of-range value).
int PixelAt(int i, float zoom, int viewStart, int length)
{
    const float x = PanelToSpectrumAxis(i, 0, zoom, viewStart);
    return x < float(length) ? int(x) : length;
}

Spans Cover(int viewStart, float zoom, int length, int maxPicture)
{
    Spans spans;
    if (viewStart < 0)
        return spans;
    int first = PixelAt(0, zoom, viewStart, length);
    for (int i = 0; i < maxPicture && first < length; ++i)
    {
        const int next = PixelAt(i + 1, zoom, viewStart, length);
        spans.first.push_back(first);
        spans.last.push_back(std::max(next, first + 1));
        first = next;
    }
    return spans;
}
}  // namespace

wxImage ScaleAmplitudeView(const wxImage& spectrum, int viewX, int viewY, float zoom, int maxWidth, int maxHeight)
{
    if (!spectrum.IsOk() || !std::isnormal(zoom) || zoom < 0)
        return wxImage();
    const Spans columns = Cover(viewX, zoom, spectrum.GetWidth(), maxWidth);
    const Spans rows = Cover(viewY, zoom, spectrum.GetHeight(), maxHeight);
    if (columns.first.empty() || rows.first.empty())
        return wxImage();
    const int width = int(columns.first.size()), height = int(rows.first.size());

    const int partX = columns.first.front();
    const size_t stride = static_cast<size_t>(spectrum.GetWidth()) * 3;
    const size_t partBytes = static_cast<size_t>(columns.last.back() - partX) * 3;
    const unsigned char* source = spectrum.GetData() + static_cast<size_t>(partX) * 3;

    // Rows first, byte by byte along the part of whole rows, then columns within each picture row.
    std::vector<unsigned char> rowMinimum(partBytes);
    wxImage picture(width, height, false);
    unsigned char* out = picture.GetData();
    for (int j = 0; j < height; ++j)
    {
        unsigned char* minimum = rowMinimum.data();
        std::memcpy(minimum, source + rows.first[j] * stride, partBytes);
        for (int y = rows.first[j] + 1; y < rows.last[j]; ++y)
        {
            const unsigned char* line = source + y * stride;
            for (size_t k = 0; k < partBytes; ++k)
                minimum[k] = std::min(minimum[k], line[k]);
        }
        for (int i = 0; i < width; ++i, out += 3)
        {
            const unsigned char* pixel = minimum + static_cast<size_t>(columns.first[i] - partX) * 3;
            unsigned char r = pixel[0], g = pixel[1], b = pixel[2];
            for (int x = columns.first[i] + 1; x < columns.last[i]; ++x)
            {
                pixel += 3;
                r = std::min(r, pixel[0]);
                g = std::min(g, pixel[1]);
                b = std::min(b, pixel[2]);
            }
            out[0] = r;
            out[1] = g;
            out[2] = b;
        }
    }
    return picture;
}
