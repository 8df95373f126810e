#include "calibrator/core/AmplitudeImage.h"
#include "calibrator/core/FourierMagnitude.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>
#include <cstring>
#include <random>

namespace
{
const double Pi = 3.14159265358979323846;

// One grey 1-byte frame (and a second one that must be ignored) filled by value(x, y).
template <typename F>
OCameraImages Frame(int width, int height, F value)
{
    OCameraImages set;
    set.Init(false, 1, 8, width, height, 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            set.m_images[0][size_t(y * width + x)] = static_cast<unsigned char>(value(x, y));
            set.m_images[1][size_t(y * width + x)] = 255;
        }
    return set;
}

int Grey(const wxImage& image, int x, int y)
{
    EXPECT_EQ(image.GetRed(x, y), image.GetGreen(x, y));
    EXPECT_EQ(image.GetRed(x, y), image.GetBlue(x, y));
    return image.GetRed(x, y);
}
} // namespace

TEST(AmplitudeSpectrum, PixelsShowTheMagnitudeOfTheirFrequency)
{
    // Against a direct DFT: pixel (c, r) is frequency (c - W/2, r - H/2), grey 255 - |F| * 255 / max|F|.
    for (const std::pair<int, int>& size : {std::make_pair(5, 4), std::make_pair(6, 5)})
    {
        const int w = size.first, h = size.second;
        const OCameraImages set = Frame(w, h, [](int x, int y) { return (x * 37 + y * 91 + x * y * 13) % 256; });
        wxImage image;
        BuildSpectrumImage(image, set);
        ASSERT_TRUE(image.IsOk());
        ASSERT_EQ(2 * (w / 2) + 1, image.GetWidth());
        ASSERT_EQ(h, image.GetHeight());
        auto magnitude = [&](int u, int v) {
            std::complex<double> sum;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    sum += double(set.GetPixel(x, y, 0)) * std::polar(1.0, -2 * Pi * (double(u) * x / w + double(v) * y / h));
            return std::abs(sum);
        };
        double largest = 0;
        for (int v = 0; v < h; ++v)
            for (int u = 0; u < w; ++u)
                largest = std::max(largest, magnitude(u, v));
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < image.GetWidth(); ++c)
            {
                const double expected = 255.0 - magnitude(c - w / 2, r - h / 2) * 255.0 / largest;
                EXPECT_NEAR(expected, Grey(image, c, r), 1.0) << c << "," << r;
            }
        EXPECT_EQ(0, Grey(image, w / 2, h / 2));   // the zero frequency of a bright frame is the largest
    }
}

namespace
{
// The spectrum image written out pixel by pixel from the rule: GetPixel into the padded rows, FFTW's
// in-place transform, then per pixel grey = 255 - |F| * 255 / m with the single-precision magnitude.
wxImage FormulaSpectrum(const OCameraImages& set)
{
    const int w = set.GetWidth(), h = set.GetHeight(), half = w / 2, n = half + 1;
    fftwf_complex* buffer = static_cast<fftwf_complex*>(fftwf_malloc(sizeof(fftwf_complex) * n * h));
    float* real = reinterpret_cast<float*>(buffer);
    for (int i = 0; i < 2 * n * h; ++i)
        real[i] = 0.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            real[y * 2 * n + x] = float(set.GetPixel(x, y, 0));
    fftwf_plan plan = fftwf_plan_dft_r2c_2d(h, w, real, buffer, FFTW_ESTIMATE);
    fftwf_execute_dft_r2c(plan, real, buffer);
    fftwf_destroy_plan(plan);
    auto magnitude = [&](int row, int column) {
        return std::abs(std::complex<float>(buffer[row * n + column][0], buffer[row * n + column][1]));
    };
    float m = 0.0f;
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < n; ++column)
            m = std::max(m, magnitude(row, column));
    wxImage image(2 * half + 1, h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < 2 * half + 1; ++c)
        {
            const int u = c - half, v = r - h / 2;
            const int row = ((u >= 0 ? v : -v) + h) % h;
            const int g = m > 0.0f ? int(255.0f - magnitude(row, std::abs(u)) * 255.0f / m) : 0;
            image.SetRGB(c, r, g, g, g);
        }
    fftwf_free(buffer);
    return image;
}
} // namespace

TEST(AmplitudeSpectrum, EveryPixelIsTheFormulas)
{
    struct Case { bool colour; int bytes, width, height; };
    const Case cases[] = {
        {false, 1, 1, 1}, {false, 1, 2, 3}, {false, 2, 5, 4}, {false, 2, 7, 3}, {true, 1, 9, 6},
        {false, 1, 33, 17}, {false, 1, 37, 23}, {false, 2, 64, 16}, {true, 2, 31, 8}, {false, 2, 127, 31},
        {false, 2, 200, 150},
    };
    std::mt19937 random(7);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.colour ? " colour " : " grey ") << c.bytes);
        OCameraImages set;
        ASSERT_TRUE(set.Init(c.colour, c.bytes, 8 * c.bytes, c.width, c.height, 1));
        // A fringe with noise over the whole range of the samples, 2-byte ones beyond 0x8000.
        const int samples = (c.colour ? 3 : 1) * c.width * c.height, top = c.bytes == 1 ? 255 : 65535;
        for (int i = 0; i < samples; ++i)
        {
            const int x = (i / (c.colour ? 3 : 1)) % c.width;
            const double fringe = 0.5 + 0.4 * std::cos(0.9 * x + 0.3 * (i / c.width)) + 0.1 * (random() % 1000) / 1000.0;
            const int value = std::min(top, int(fringe * top));
            unsigned char* p = set.GetImage(0);
            if (c.bytes == 1)
            {
                p[i] = static_cast<unsigned char>(value);
                continue;
            }
            p[2 * i] = static_cast<unsigned char>(value & 0xFF);
            p[2 * i + 1] = static_cast<unsigned char>(value >> 8);
        }
        wxImage image;
        BuildSpectrumImage(image, set);
        const wxImage expected = FormulaSpectrum(set);
        ASSERT_TRUE(image.IsOk());
        ASSERT_EQ(expected.GetWidth(), image.GetWidth());
        ASSERT_EQ(expected.GetHeight(), image.GetHeight());
        int differing = 0;
        for (int r = 0; r < image.GetHeight(); ++r)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (expected.GetRed(x, r) != Grey(image, x, r) && ++differing <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << r << ": " << Grey(image, x, r) << " instead of "
                                  << int(expected.GetRed(x, r));
        EXPECT_EQ(0, differing);
    }
}

TEST(AmplitudeSpectrum, MagnitudeHasTheBitsOfTheComplexAbsolute)
{
    auto bitsOf = [](float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    };
    auto expectSame = [&](float re, float im) {
        const float expected = std::abs(std::complex<float>(re, im));
        const float fast = FourierMagnitude(re, im);
        if (std::isnan(expected))
            return std::isnan(fast);
        return bitsOf(expected) == bitsOf(fast);
    };
    const float specials[] = {0.0f, -0.0f, 1.0f, -3.0f, FLT_MIN, -FLT_MIN, FLT_TRUE_MIN, FLT_MAX, -FLT_MAX,
                              1e-30f, 1e30f, 3e38f, INFINITY, -INFINITY, NAN};
    for (float re : specials)
        for (float im : specials)
            EXPECT_TRUE(expectSame(re, im)) << re << " " << im;
    // Integers and wide exponent ranges, as FFT sums of samples and anything else produce them.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> exponent(-150, 127), integer(-5000000, 5000000);
    std::uniform_real_distribution<float> mantissa(-2.0f, 2.0f);
    int mismatches = 0;
    for (int i = 0; i < 2000000; ++i)
    {
        const float re = i % 2 ? float(integer(random)) : std::ldexp(mantissa(random), exponent(random));
        const float im = i % 3 ? float(integer(random)) : std::ldexp(mantissa(random), exponent(random));
        if (!expectSame(re, im) && ++mismatches <= 5)
            ADD_FAILURE() << std::hexfloat << re << " " << im;
    }
    EXPECT_EQ(0, mismatches);
}

TEST(AmplitudeSpectrum, GreyIsTheProductFirstThenTheDivision)
{
    // Rows {p, q, r, q} have the exact spectrum |F(0)| = p + 2q + r (the largest), |F(1)| = |p - r|,
    // |F(2)| = |p - 2q + r|: pixels 0 and 4 show F(2). Here 255 - |F(2)| * 255 / m lies within a rounding of
    // an integer, so that dividing first, scaling by 254.9 / m, multiplying by 255 / m, or working in double
    // truncates to another grey than the single-precision product, division and subtraction in that order.
    struct Case { int p, q, r; int grey; };
    const Case cases[] = {
        {24799, 8223, 24798, 126},  // 255 - 33151 * 255 / 66043 = 126.99992
        {33486, 466, 33485, 7},     // 255 - 66039 * 255 / 67903 = 6.99998, the float quotient rounds to 248
    };
    for (const Case& c : cases)
    {
        OCameraImages set;
        ASSERT_TRUE(set.Init(false, 2, 16, 4, 1, 1));
        const int values[] = {c.p, c.q, c.r, c.q};
        for (int x = 0; x < 4; ++x)
        {
            set.GetImage(0)[2 * x] = static_cast<unsigned char>(values[x] & 0xFF);
            set.GetImage(0)[2 * x + 1] = static_cast<unsigned char>(values[x] >> 8);
        }
        wxImage image;
        BuildSpectrumImage(image, set);
        ASSERT_EQ(5, image.GetWidth());
        EXPECT_EQ(0, Grey(image, 2, 0));
        EXPECT_EQ(c.grey, Grey(image, 4, 0)) << c.p << "," << c.q << "," << c.r;
        EXPECT_EQ(c.grey, Grey(image, 0, 0)) << c.p << "," << c.q << "," << c.r;
    }
}

TEST(AmplitudeSpectrum, SixteenBitSamplesAreUnsignedIntensities)
{
    // Columns 60000, 40000, 20000, 40000 repeating: the mean is the largest magnitude (black) and the
    // carrier at a quarter of the width has a quarter of it: grey 255 - 63.75.
    const int w = 64, h = 8;
    OCameraImages set;
    ASSERT_TRUE(set.Init(false, 2, 16, w, h, 1));
    const int period[] = {60000, 40000, 20000, 40000};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            unsigned char* p = set.GetImage(0) + 2 * (y * w + x);
            p[0] = static_cast<unsigned char>(period[x % 4] & 0xFF);
            p[1] = static_cast<unsigned char>(period[x % 4] >> 8);
        }
    wxImage image;
    BuildSpectrumImage(image, set);
    EXPECT_EQ(0, Grey(image, w / 2, h / 2));
    EXPECT_EQ(191, Grey(image, w / 2 + w / 4, h / 2));
    EXPECT_EQ(191, Grey(image, w / 2 - w / 4, h / 2));
    EXPECT_EQ(255, Grey(image, w, h / 2));
}

TEST(AmplitudeSpectrum, CosineOfPeriodEightShowsTwoEqualPeaks)
{
    const int w = 64, h = 16;
    const OCameraImages set = Frame(w, h, [](int x, int) { return int(std::lround(100 + 50 * std::cos(2 * Pi * x / 8))); });
    wxImage image;
    BuildSpectrumImage(image, set);
    ASSERT_EQ(65, image.GetWidth());
    const int right = Grey(image, w / 2 + w / 8, h / 2);
    const int left = Grey(image, w / 2 - w / 8, h / 2);
    EXPECT_EQ(right, left);
    EXPECT_LT(right, 255);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < image.GetWidth(); ++c)
        {
            const bool peak = r == h / 2 && (c == w / 2 || c == w / 2 + w / 8 || c == w / 2 - w / 8);
            if (!peak)
                { EXPECT_GT(Grey(image, c, r), right) << c << "," << r; }
        }

    // Amplitude equal to the mean: the peaks have half the largest magnitude, grey 127.
    const OCameraImages half = Frame(w, h, [](int x, int) { return 100 + (x % 4 == 0 ? 100 : x % 4 == 2 ? -100 : 0); });
    BuildSpectrumImage(image, half);
    EXPECT_EQ(127, Grey(image, w / 2 + w / 4, h / 2));
    EXPECT_EQ(127, Grey(image, w / 2 - w / 4, h / 2));
}

TEST(AmplitudeSpectrum, DarkFrameGivesABlackImage)
{
    wxImage image;
    BuildSpectrumImage(image, Frame(8, 6, [](int, int) { return 0; }));
    ASSERT_TRUE(image.IsOk());
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(0, Grey(image, c, r));
    // An empty set (a failed capture) still gives an image, of its default 1 x 1 size.
    BuildSpectrumImage(image, OCameraImages());
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(1, image.GetWidth());
}

TEST(CarrierFrequency, PixelPositionGivesCyclesPerPixel)
{
    // Energy where the cases look: cosines of 32 and 1 periods across the width, and a checkerboard, whose
    // frequency (W/2, H/2) shows in the corner pixel (0, 0). Blank pixels would select nothing.
    wxImage image;
    BuildSpectrumImage(image, Frame(640, 480, [](int x, int y) {
                           const double pi = 3.14159265358979;
                           return 128.0 + 40.0 * std::cos(2 * pi * 32 * x / 640) + 40.0 * std::cos(2 * pi * x / 640) +
                                  ((x + y) % 2 ? -40.0 : 40.0);
                       }));
    ASSERT_EQ(641, image.GetWidth());
    ASSERT_EQ(480, image.GetHeight());
    struct Case
    {
        float x, y;
        float fx, fy;
    };
    for (const Case& c : {Case{352, 240, 0.05f, 0.0f}, Case{0, 0, -0.5f, -0.5f}, Case{321, 240, 1.0f / 640, 0.0f},
                          Case{352.9f, 240.7f, 0.05f, 0.0f}})
    {
        CarrierFrequency freq;
        ASSERT_TRUE(FindCarrierFrequency(image, c.x, c.y, c.x, c.y, 640, 480, freq));
        EXPECT_EQ(c.fx, freq.fx);
        EXPECT_EQ(c.fy, freq.fy);
    }
    wxImage narrow;
    BuildSpectrumImage(narrow, Frame(5, 4, [](int x, int) { return x; }));
    EXPECT_EQ(5, narrow.GetWidth());
    CarrierFrequency freq;
    ASSERT_TRUE(FindCarrierFrequency(narrow, 0, 2, 0, 2, 5, 4, freq));   // a row of the ramp's energy
    EXPECT_FLOAT_EQ(-0.4f, freq.fx);
}

namespace
{
// A rectangle dragged on the spectrum of a 10 x 8 frame and the frequency it must select; when none is
// found the frequency stays as it was.
struct CarrierSearch
{
    float x0, y0, x1, y1;
    bool found;
    float fx, fy;
};

template <size_t N>
void ExpectCarrierSearches(const wxImage& image, const CarrierSearch (&cases)[N])
{
    for (const CarrierSearch& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
        CarrierFrequency freq{0.25f, 0.25f};
        EXPECT_EQ(c.found, FindCarrierFrequency(image, c.x0, c.y0, c.x1, c.y1, 10, 8, freq));
        EXPECT_FLOAT_EQ(c.found ? c.fx : 0.25f, freq.fx);
        EXPECT_FLOAT_EQ(c.found ? c.fy : 0.25f, freq.fy);
    }
}
} // namespace

TEST(CarrierFrequency, DarkestPixelOfTheRectangleWins)
{
    wxImage image(10, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            image.SetRGB(x, y, 200, 200, 200);
    image.SetRGB(6, 5, 40, 40, 40);
    image.SetRGB(3, 5, 40, 40, 40);   // same grey, same row, further left
    image.SetRGB(8, 6, 40, 40, 40);   // same grey, lower row
    image.SetRGB(0, 0, 0, 0, 0);      // darker, but outside the rectangle
    // Pixel (px, py) of a 10 x 8 frame gives ((px - 5) / 10, (py - 4) / 8).
    const CarrierSearch cases[] = {
        {2, 3, 9, 7, true, -0.2f, 0.125f},         // tie: upper row, then left pixel
        {9, 7, 2, 3, true, -0.2f, 0.125f},         // dragged the other way
        {4, 5, 9, 7, true, 0.1f, 0.125f},
        {7, 6, 30, 40, true, 0.3f, 0.25f},         // ends beside the image: clipped
        {-5, -5, -0.5f, -0.5f, true, -0.5f, -0.5f},  // truncation toward zero reaches pixel (0, 0)
        {12, 0, 30, 7, false, 0, 0},               // wholly beside the image
        {-3, 2, -1.5f, 5, false, 0, 0},
    };
    ExpectCarrierSearches(image, cases);
    CarrierFrequency freq;
    EXPECT_FALSE(FindCarrierFrequency(image, NAN, 0, 3, 3, 10, 8, freq));
    EXPECT_TRUE(FindCarrierFrequency(image, -1e30f, -1e30f, 1e30f, 1e30f, 10, 8, freq));
    EXPECT_FLOAT_EQ(-0.5f, freq.fx);
}

// The zero frequency would make every phase 0: the scan passes over it, and a rectangle that holds nothing
// else selects nothing.
TEST(CarrierFrequency, ZeroFrequencyIsNeverTaken)
{
    wxImage image(11, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 11; ++x)
            image.SetRGB(x, y, 200, 200, 200);
    image.SetRGB(5, 4, 0, 0, 0);      // the zero frequency of a 10 x 8 frame: the darkest pixel
    image.SetRGB(7, 4, 40, 40, 40);   // the carrier
    const CarrierSearch cases[] = {
        {5, 4, 5, 4, false, 0, 0},             // the zero frequency alone
        {5.9f, 4.9f, 5.1f, 4.2f, false, 0, 0},  // the same pixel, dragged backwards
        {4, 3, 8, 5, true, 0.2f, 0.0f},         // around the centre and the carrier
        {6, 3, 8, 5, true, 0.2f, 0.0f},         // around the carrier only
        {4, 3, 6, 5, true, -0.1f, -0.125f},     // around the centre only: a plain pixel beside it
    };
    ExpectCarrierSearches(image, cases);
}

// Seen whole, a spectrum shows the zero frequency as a dark dot amid blank pixels (254 for any magnitude
// below 1/255 of the largest): a rectangle drawn over that dot holds nothing else, however many blank pixels
// it spans, and one drawn in blank spectrum anywhere holds no carrier either (its first pixel would give
// phases of noise). A pixel that shows energy still counts. Each refusal says which of these it was (or that
// no pixel lay on the picture), for the operator to be told.
TEST(CarrierFrequency, RectanglesThatShowNoEnergyAreNoSelection)
{
    wxImage image(11, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 11; ++x)
            image.SetRGB(x, y, 254, 254, 254);
    image.SetRGB(5, 4, 0, 0, 0);         // the zero frequency of a 10 x 8 frame
    image.SetRGB(4, 4, 255, 255, 255);   // no energy at all
    image.SetRGB(9, 1, 253, 253, 253);   // faint, but seen
    image.SetRGB(8, 6, 120, 120, 120);   // the carrier
    const CarrierRefusal found = CarrierRefusal::None, zeroOnly = CarrierRefusal::ZeroFrequencyOnly,
                         noEnergy = CarrierRefusal::NoEnergy, beside = CarrierRefusal::BesideTheSpectrum;
    struct Case
    {
        float x0, y0, x1, y1;
        CarrierRefusal refusal;
        float fx, fy;
    };
    const Case cases[] = {
        {3, 2, 7, 6, zeroOnly, 0, 0},               // over the dot and the blank pixels around it
        {7.9f, 5.9f, 3.1f, 2.1f, zeroOnly, 0, 0},   // dragged backwards
        {5, 4, 5, 4, zeroOnly, 0, 0},               // the dot alone
        {3, 2, 8, 6, found, 0.3f, 0.25f},           // reaching the carrier
        {4, 1, 9, 4, found, 0.4f, -0.375f},         // reaching a faint pixel
        {0, 0, 2, 2, noEnergy, 0, 0},               // blank, away from the centre
        {2, 7, 0, 5, noEnergy, 0, 0},               // the same, dragged backwards, in another corner
        {3, 4, 4, 4, noEnergy, 0, 0},               // pixels of no energy at all, beside the centre
        {10, 0, 10, 0, noEnergy, 0, 0},             // one blank pixel
        {8, 0, 10, 2, found, 0.4f, -0.375f},        // blank but for a faint pixel
        {-9, -9, -2, -3, beside, 0, 0},             // wholly in the margin beside the picture
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1);
        CarrierFrequency freq{0.25f, 0.25f};
        CarrierRefusal refusal = CarrierRefusal(-1);
        const bool isFound = c.refusal == CarrierRefusal::None;
        EXPECT_EQ(isFound, FindCarrierFrequency(image, c.x0, c.y0, c.x1, c.y1, 10, 8, freq, &refusal));
        EXPECT_EQ(int(c.refusal), int(refusal));
        EXPECT_FLOAT_EQ(isFound ? c.fx : 0.25f, freq.fx);
        EXPECT_FLOAT_EQ(isFound ? c.fy : 0.25f, freq.fy);
    }
}
