#include <cstdlib>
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
    memset(image.GetData(), 255, size_t(width) * height * 3);
    for (const Dot& d : dots)
        image.SetRGB(d.x, d.y, d.grey, d.grey, d.grey);
    return image;
}

// Darkest red value of the picture within one pixel of (x, y).
int DarkestNear(const wxImage& picture, int x, int y)
{
    int darkest = 256;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (x + dx >= 0 && x + dx < picture.GetWidth() && y + dy >= 0 && y + dy < picture.GetHeight())
                darkest = std::min(darkest, int(picture.GetRed(x + dx, y + dy)));
    return darkest;
}
}  // namespace

TEST(AmplitudeView, ReducedPictureKeepsEveryDarkPixelWhereItBelongs)
{
    struct Case
    {
        const char* name;
        wxSize spectrum;
        wxRect part;
        wxSize picture;
    };
    const Case cases[] = {
        {"1281x1024 at 0.59", {1281, 1024}, {0, 0, 1281, 1024}, {755, 604}},
        {"2049x2048 fitted to a small panel", {2049, 2048}, {0, 0, 2049, 2048}, {409, 409}},
        {"a part of the spectrum at 0.8", {1281, 1024}, {300, 200, 500, 400}, {400, 320}},
        {"reduced across, enlarged down", {640, 20}, {0, 0, 640, 20}, {300, 50}},
        {"tiny", {7, 5}, {0, 0, 7, 5}, {3, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Dots on the part's edges, in its middle and two side by side of different darkness.
        const int left = c.part.x, top = c.part.y, right = c.part.GetRight(), bottom = c.part.GetBottom();
        const int midX = left + c.part.width / 2, midY = top + c.part.height / 2;
        std::vector<Dot> dots = {{left, top, 0},       {right, bottom, 10}, {right, top, 20},
                                 {left, bottom, 30},   {midX, midY, 0}};
        if (c.part.width > 20)
            dots.push_back({midX + 7, midY, 60});
        wxImage spectrum = WhiteWithDots(c.spectrum.x, c.spectrum.y, dots);
        if (c.part.x > 0)  // outside the part: never shown
            spectrum.SetRGB(c.part.x - 1, midY + 5, 0, 0, 0);
        const wxImage before = spectrum.Copy();

        const wxImage picture = ScaleAmplitudeView(spectrum, c.part, c.picture.x, c.picture.y);
        ASSERT_TRUE(picture.IsOk());
        ASSERT_EQ(picture.GetWidth(), c.picture.x);
        ASSERT_EQ(picture.GetHeight(), c.picture.y);
        EXPECT_FALSE(picture.HasAlpha());
        EXPECT_EQ(0, memcmp(before.GetData(), spectrum.GetData(), size_t(c.spectrum.x) * c.spectrum.y * 3));

        for (const Dot& d : dots)
        {
            // The picture pixel under the dot's centre, give or take the truncation of the mapping.
            const int px = int((d.x - c.part.x + 0.5f) * c.picture.x / c.part.width);
            const int py = int((d.y - c.part.y + 0.5f) * c.picture.y / c.part.height);
            EXPECT_LE(DarkestNear(picture, px, py), d.grey) << "dot at " << d.x << "," << d.y;
        }
        // Nothing dark appears away from the dots, and nothing is lighter than white or darker than a dot.
        int darkPixels = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                if (picture.GetRed(x, y) < 255)
                {
                    ++darkPixels;
                    bool nearDot = false;
                    for (const Dot& d : dots)
                    {
                        const int px = int((d.x - c.part.x + 0.5f) * c.picture.x / c.part.width);
                        const int py = int((d.y - c.part.y + 0.5f) * c.picture.y / c.part.height);
                        nearDot = nearDot || (std::abs(px - x) <= 1 && std::abs(py - y) <= 2);
                    }
                    EXPECT_TRUE(nearDot) << "dark picture pixel at " << x << "," << y;
                }
        // Reduced across, each dot darkens one picture pixel; enlarged down, a few below each other.
        const int perDot = (c.picture.y + c.part.height - 1) / c.part.height;
        EXPECT_LE(darkPixels, int(dots.size()) * perDot);
    }
}

TEST(AmplitudeView, TwoDotsInOnePicturePixelShowTheDarker)
{
    const wxImage spectrum = WhiteWithDots(100, 100, {{40, 40, 90}, {41, 41, 30}, {42, 40, 200}});
    const wxImage picture = ScaleAmplitudeView(spectrum, wxRect(0, 0, 100, 100), 25, 25);
    EXPECT_EQ(picture.GetRed(10, 10), 30);
    EXPECT_EQ(picture.GetGreen(10, 10), 30);
    EXPECT_EQ(picture.GetBlue(10, 10), 30);
}

TEST(AmplitudeView, EnlargedPictureIsThePartScaledToTheNearestPixels)
{
    std::vector<Dot> dots;
    for (int i = 0; i < 40; ++i)
        dots.push_back({(i * 37) % 101, (i * 53) % 77, static_cast<unsigned char>(i * 5)});
    const wxImage spectrum = WhiteWithDots(101, 77, dots);
    for (const wxSize size : {wxSize(60, 40), wxSize(90, 70)})
    {
        const wxRect part(10, 5, size.x, size.y);
        const wxImage expected = spectrum.GetSubImage(part).Scale(size.x * 3 / 2, size.y * 3 / 2);
        const wxImage picture = ScaleAmplitudeView(spectrum, part, size.x * 3 / 2, size.y * 3 / 2);
        ASSERT_EQ(picture.GetWidth(), expected.GetWidth());
        EXPECT_EQ(0, memcmp(expected.GetData(), picture.GetData(), size_t(expected.GetWidth()) * expected.GetHeight() * 3));
    }
}

TEST(AmplitudeView, EmptyPartOrSizeGivesNoPicture)
{
    const wxImage spectrum = WhiteWithDots(10, 10, {});
    EXPECT_FALSE(ScaleAmplitudeView(spectrum, wxRect(0, 0, 10, 10), 0, 5).IsOk());
    EXPECT_FALSE(ScaleAmplitudeView(spectrum, wxRect(20, 0, 5, 5), 3, 3).IsOk());
    EXPECT_FALSE(ScaleAmplitudeView(wxImage(), wxRect(0, 0, 5, 5), 3, 3).IsOk());
}
