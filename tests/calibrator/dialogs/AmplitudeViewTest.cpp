/*
 * Checks ScaleAmplitudeView against a reference built here from PanelToSpectrumAxis. Each spectrum
 * is a white image with grey dots. Each picture pixel must show the darkest dot among the spectrum
 * pixels that its column and row cover, or white where none does. The tests also check the
 * picture's size, that it has no alpha, that the spectrum is left unchanged and that two dots in
 * one pixel show the darker. Empty views, empty images and zooms that are not positive and finite
 * must give no picture.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include <wx/image.h>

#include "calibrator/dialogs/AmplitudeView.h"

namespace
{
struct Dot
{
    int x, y;
    unsigned char grey;
};

wxImage WhiteWithDots(int width, int height, const std::vector<Dot>& dots)
{
    wxImage image(width, height, false);
    // All three bytes of every pixel are set to 255; the size is computed in size_t so that a
    // large image does not overflow int.
    memset(image.GetData(), 255, size_t(width) * height * 3);
    for (const Dot& d : dots)
        image.SetRGB(d.x, d.y, d.grey, d.grey, d.grey);
    return image;
}

// Whether picture pixel i shows spectrum pixel s: s lies from the pixel that panel pixel i selects up to the
// one that the next panel pixel selects (at least the own one).
bool Covers(int i, int s, float zoom, int viewStart)
{
    const int first = int(PanelToSpectrumAxis(i, 0, zoom, viewStart));
    const int next = int(PanelToSpectrumAxis(i + 1, 0, zoom, viewStart));
    // The max keeps at least one spectrum pixel: when enlarging, two panel pixels can select the
    // same spectrum pixel, so first equals next and both still show it.
    return s >= first && s < std::max(next, first + 1);
}
}  // namespace

TEST(AmplitudeView, EachPicturePixelShowsTheDarkestSpectrumPixelItsPanelPixelSelects)
{
    struct Case
    {
        const char* name;
        wxSize spectrum;
        wxPoint view;
        float zoom;
        wxSize most;
        wxSize picture;  // worked out by hand: the panel pixels whose mapping lies on the spectrum
    };
    // These sizes equal (spectrum − view) × zoom rounded up and capped by most. For example, 1281
    // × 0.59 = 755.79 gives 756, 7 × 0.43 = 3.01 gives 4, and 91 × 1.5 = 136.5 is capped at 90.
    const Case cases[] = {
        {"1281x1024 whole at 0.59", {1281, 1024}, {0, 0}, 0.59f, {800, 700}, {756, 605}},
        {"2049x2048 fitted to a small panel", {2049, 2048}, {0, 0}, 0.2f, {500, 500}, {410, 410}},
        {"a part at 0.8, cut by the panel", {1281, 1024}, {300, 200}, 0.8f, {400, 320}, {400, 320}},
        {"enlarged 1.5", {101, 77}, {10, 5}, 1.5f, {90, 60}, {90, 60}},
        {"enlarged 2.25 up to the corner", {100, 80}, {90, 70}, 2.25f, {40, 40}, {23, 23}},
        {"tiny", {7, 5}, {0, 0}, 0.43f, {10, 10}, {4, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Dots on the corners of the visible part test its edges.
        std::vector<Dot> dots = {{c.view.x, c.view.y, 0}, {c.spectrum.x - 1, c.spectrum.y - 1, 10},
                                 {c.spectrum.x - 1, c.view.y, 20}, {c.view.x, c.spectrum.y - 1, 30}};
        for (int k = 1; k < 30; ++k)
        {
            // Multiplying by 37 and 53 modulo the visible width and height scatters the other dots
            // inside the view, with greys from 8 to 232.
            const Dot d = {c.view.x + (k * 37) % (c.spectrum.x - c.view.x),
                           c.view.y + (k * 53) % (c.spectrum.y - c.view.y), static_cast<unsigned char>(k * 8)};
            // A second dot on the same pixel would overwrite the first in the image but still
            // count in the expected minimum, so repeats are skipped.
            if (std::none_of(dots.begin(), dots.end(), [&](const Dot& e) { return e.x == d.x && e.y == d.y; }))
                dots.push_back(d);
        }
        if (c.view.x > 0)  // left of the view: never shown
            dots.push_back({c.view.x - 1, c.view.y + 1, 0});
        const wxImage spectrum = WhiteWithDots(c.spectrum.x, c.spectrum.y, dots);
        // Copy gives separate pixel data, so the comparison below catches any write into the
        // spectrum.
        const wxImage before = spectrum.Copy();

        const wxImage picture = ScaleAmplitudeView(spectrum, c.view.x, c.view.y, c.zoom, c.most.x, c.most.y);
        ASSERT_TRUE(picture.IsOk());
        ASSERT_EQ(picture.GetWidth(), c.picture.x);
        ASSERT_EQ(picture.GetHeight(), c.picture.y);
        EXPECT_FALSE(picture.HasAlpha());
        EXPECT_EQ(0, memcmp(before.GetData(), spectrum.GetData(), size_t(c.spectrum.x) * c.spectrum.y * 3));

        int wrong = 0;
        for (int j = 0; j < picture.GetHeight(); ++j)
            for (int i = 0; i < picture.GetWidth(); ++i)
            {
                int expected = 255;
                for (const Dot& d : dots)
                    if (Covers(i, d.x, c.zoom, c.view.x) && Covers(j, d.y, c.zoom, c.view.y))
                        expected = std::min(expected, int(d.grey));
                // Only red is checked because every dot is grey; all mismatches are counted, but
                // only the first five are reported.
                if (picture.GetRed(i, j) != expected && ++wrong <= 5)
                    ADD_FAILURE() << "picture pixel " << i << "," << j << " is " << int(picture.GetRed(i, j))
                                  << ", expected " << expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(AmplitudeView, TwoDotsInOnePicturePixelShowTheDarker)
{
    const wxImage spectrum = WhiteWithDots(100, 100, {{40, 40, 90}, {41, 41, 30}, {42, 40, 200}});
    // At zoom 0.25 the three dots near (40, 40) all fall into picture pixel (10, 10), whose
    // darkest grey is 30.
    const wxImage picture = ScaleAmplitudeView(spectrum, 0, 0, 0.25f, 25, 25);
    ASSERT_EQ(picture.GetWidth(), 25);
    EXPECT_EQ(picture.GetRed(10, 10), 30);
    EXPECT_EQ(picture.GetGreen(10, 10), 30);
    EXPECT_EQ(picture.GetBlue(10, 10), 30);
}

TEST(AmplitudeView, NothingToShowGivesNoPicture)
{
    const wxImage spectrum = WhiteWithDots(10, 10, {});
    EXPECT_FALSE(ScaleAmplitudeView(spectrum, 0, 0, 1.0f, 0, 5).IsOk());
    EXPECT_FALSE(ScaleAmplitudeView(spectrum, 10, 0, 1.0f, 3, 3).IsOk());
    EXPECT_FALSE(ScaleAmplitudeView(wxImage(), 0, 0, 1.0f, 3, 3).IsOk());
    for (float zoom : {0.0f, -1.0f, NAN, INFINITY})
        EXPECT_FALSE(ScaleAmplitudeView(spectrum, 0, 0, zoom, 3, 3).IsOk()) << zoom;
    // A tiny zoom shows the whole spectrum in one pixel.
    const wxImage one = ScaleAmplitudeView(WhiteWithDots(10, 10, {{9, 9, 7}}), 0, 0, 1e-30f, 3, 3);
    ASSERT_TRUE(one.IsOk());
    EXPECT_EQ(one.GetWidth(), 1);
    EXPECT_EQ(one.GetRed(0, 0), 7);
}
