#include "calibrator/dialogs/AmplitudeView.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Picture pixel i covers the source pixels from first[i] up to, not including, last[i]: at least one,
// and when reducing every source pixel lies in exactly one range.
struct Spans
{
    std::vector<int> first, last;
};

Spans Cover(int source, int target)
{
    Spans spans;
    spans.first.resize(target);
    spans.last.resize(target);
    for (int i = 0; i < target; ++i)
    {
        spans.first[i] = static_cast<int>(static_cast<long long>(i) * source / target);
        const int next = static_cast<int>(static_cast<long long>(i + 1) * source / target);
        spans.last[i] = std::max(next, spans.first[i] + 1);
    }
    return spans;
}
}  // namespace

wxImage ScaleAmplitudeView(const wxImage& spectrum, const wxRect& part, int width, int height)
{
    if (!spectrum.IsOk() || width <= 0 || height <= 0)
        return wxImage();
    const wxRect clipped = part.Intersect(wxRect(0, 0, spectrum.GetWidth(), spectrum.GetHeight()));
    if (clipped.IsEmpty())
        return wxImage();
    if (width >= clipped.width && height >= clipped.height)
        return spectrum.GetSubImage(clipped).Scale(width, height, wxIMAGE_QUALITY_NORMAL);

    const Spans columns = Cover(clipped.width, width);
    const Spans rows = Cover(clipped.height, height);
    const size_t stride = static_cast<size_t>(spectrum.GetWidth()) * 3;
    const size_t partBytes = static_cast<size_t>(clipped.width) * 3;
    const unsigned char* source = spectrum.GetData() + clipped.y * stride + static_cast<size_t>(clipped.x) * 3;

    // Rows first, byte by byte along whole rows, then columns within each picture row.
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
            const unsigned char* pixel = minimum + static_cast<size_t>(columns.first[i]) * 3;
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
