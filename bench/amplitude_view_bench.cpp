// Times the frequency selector's picture of the spectrum at zooms below 1 (darkest covered pixel) against
// the plain nearest-pixel scaling, for the spectra of 1280x1024 and 2048x2048 frames, whole and in part.
#include <chrono>
#include <cstdio>

#include <wx/image.h>
#include <wx/init.h>

#include "calibrator/dialogs/AmplitudeView.h"

namespace
{
double Milliseconds(const wxImage& spectrum, const wxRect& part, float zoom, int width, int height, bool nearest)
{
    using Clock = std::chrono::steady_clock;
    const int rounds = 20;
    const auto start = Clock::now();
    for (int i = 0; i < rounds; ++i)
    {
        const wxImage picture = nearest ? spectrum.GetSubImage(part).Scale(width, height, wxIMAGE_QUALITY_NORMAL)
                                        : ScaleAmplitudeView(spectrum, part.x, part.y, zoom, width, height);
        if (!picture.IsOk())
            return -1;
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / rounds;
}
}  // namespace

int main()
{
    wxInitializer wx;
    const struct
    {
        int width, height;
        float zoom;
    } cases[] = {{1281, 1024, 0.29f}, {1281, 1024, 0.59f}, {1281, 1024, 0.9f},
                 {2049, 2048, 0.15f}, {2049, 2048, 0.59f}, {2049, 2048, 0.9f}};
    printf("spectrum    zoom  picture     darkest ms  nearest ms\n");
    for (const auto& c : cases)
    {
        wxImage spectrum(c.width, c.height, false);
        unsigned char* p = spectrum.GetData();
        for (long i = 0; i < long(c.width) * c.height * 3; ++i)
            p[i] = static_cast<unsigned char>(255 - (i * 7919) % 13);
        // The panel shows at most 1600 x 1200 pixels of it.
        const int partWidth = c.width * c.zoom > 1600 ? int(1600 / c.zoom) : c.width;
        const int partHeight = c.height * c.zoom > 1200 ? int(1200 / c.zoom) : c.height;
        const wxRect part(0, 0, partWidth, partHeight);
        const int width = int(partWidth * c.zoom), height = int(partHeight * c.zoom);
        printf("%4dx%-4d  %5.2f  %4dx%-4d  %10.2f  %10.2f\n", c.width, c.height, c.zoom, width, height,
               Milliseconds(spectrum, part, c.zoom, width, height, false),
               Milliseconds(spectrum, part, c.zoom, width, height, true));
    }
    return 0;
}
