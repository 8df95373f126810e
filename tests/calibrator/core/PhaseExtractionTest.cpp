/*
 * Checks how per-frame Fourier coefficients at a carrier frequency become a phase series, and that
 * the batched ComputeFourierCoefficients matches the one-frame ComputeFourierCoefficient bit for
 * bit. Each series value is the angle of a frame's coefficient relative to frame 0's, given in
 * cycles as atan2 divided by 2 pi and rounded to float once. Fringe sets built with PutSample give
 * shifts whose phases are known in advance. Reference sums the coefficient by its defining rule,
 * which pins down that the angle is formed in float and that 16-bit samples are unsigned. Seam
 * guards then make the table allocation fail or limit the threads that start, and every such run
 * must still give the same coefficients and series.
 */
#include "calibrator/core/PhaseExtraction.h"
#include "calibrator/core/ParallelFor.h"
#include "tests/support/SeamGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace
{
const double kPi = 3.14159265358979323846;

void PutSample(OCameraImages& set, int index, int sample, int value)
{
    // Two-byte samples are stored little-endian, so a negative value lands as its 16-bit two's
    // complement.
    unsigned char* p = set.GetImage(index);
    if (set.GetBytesPerPixel() == 1)
        p[sample] = static_cast<unsigned char>(value);
    else
    {
        p[2 * sample] = static_cast<unsigned char>(value & 0xFF);
        p[2 * sample + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    }
}

// Grey 2-byte fringes I = 1000 + 800 cos(2 pi fx (x - shift[i])) per frame.
OCameraImages Fringes(int width, int height, double fx, const std::vector<double>& shifts)
{
    OCameraImages set;
    set.Init(false, 2, 16, width, height, int(shifts.size()));
    for (size_t i = 0; i < shifts.size(); ++i)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                PutSample(set, int(i), y * width + x, int(lround(1000 + 800 * cos(2 * kPi * fx * (x - shifts[i])))));
    return set;
}
}

TEST(PhaseExtraction, OneImageGivesZero)
{
    OCameraImages set = Fringes(16, 4, 0.125, {0.0});
    // The two stale entries must be replaced, not appended to, leaving exactly one value for one
    // frame.
    std::vector<float> series{5.0f, 6.0f};
    EXPECT_TRUE(ComputePhaseSeries(set, CarrierFrequency{0.125f, 0.0f}, series));
    EXPECT_EQ(std::vector<float>{0.0f}, series);
}

TEST(PhaseExtraction, ShiftedPatternGivesMinusFxTimesShift)
{
    // On-bin carrier (8 cycles over 64 columns): the coefficient sees the shift only.
    const double fx = 0.125;
    OCameraImages set = Fringes(64, 8, fx, {0.0, 0.0, 1.0, 3.0, -2.0, 5.0});
    std::vector<float> series;
    ComputePhaseSeries(set, CarrierFrequency{float(fx), 0.0f}, series);
    ASSERT_EQ(6u, series.size());
    // Each value is -fx times the shift, wrapped into a half-open range of one cycle. A shift of
    // -2 gives +0.25. The 2e-4 tolerance absorbs the rounding of samples to integers.
    const double expected[] = {0.0, 0.0, -0.125, -0.375, 0.25, 0.375};  // -0.625 wraps to 0.375
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(expected[i], series[i], 2e-4) << "frame " << i;
    // A frame identical to frame 0 has a zero cross term, so it must give exactly zero, not merely
    // a near value.
    EXPECT_EQ(0.0f, series[1]);  // identical to frame 0
}

TEST(PhaseExtraction, NegatedCoefficientGivesHalfAWavelength)
{
    OCameraImages set;
    ASSERT_TRUE(set.Init(false, 2, 16, 8, 2, 2));
    for (int n = 0; n < 16; ++n)
    {
        // At 0.25 the carrier completes two cycles over each 8-sample row, so the row offset 17 *
        // (n / 8) adds next to nothing to the coefficient.
        const int v = int(lround(300 * cos(2 * kPi * 0.25 * (n % 8)) + 17 * (n / 8)));
        PutSample(set, 0, n, v);
        // Stored as two bytes, -v reads back as 65536 - v. Its constant part again adds next to
        // nothing, so frame 1's coefficient is the negation of frame 0's, which is half a cycle.
        PutSample(set, 1, n, -v);
    }
    std::vector<float> series;
    ComputePhaseSeries(set, CarrierFrequency{0.25f, 0.0f}, series);
    EXPECT_EQ(0.5f, series[1]);
}

TEST(PhaseExtraction, ValuesAreDoubleResultsRoundedOnce)
{
    OCameraImages set = Fringes(20, 6, 0.13, {0.0, 0.7});
    const CarrierFrequency f{0.13f, 0.021f};
    std::vector<float> series;
    ComputePhaseSeries(set, f, series);
    const std::complex<double> c0 = ComputeFourierCoefficient(set, 0, f);
    const std::complex<double> c1 = ComputeFourierCoefficient(set, 1, f);
    // y and x are the imaginary and real parts of conj(c0) * c1, so the test requires the angle in
    // double, converted to float only at the end.
    const double y = c0.real() * c1.imag() - c0.imag() * c1.real();
    const double x = c0.real() * c1.real() + c0.imag() * c1.imag();
    EXPECT_EQ(float(atan2(y, x) / 6.283185307179586), series[1]);
}

TEST(PhaseExtraction, CoefficientOutsideTheSetIsZero)
{
    OCameraImages set = Fringes(8, 2, 0.25, {0.0});
    // Frame index 1 does not exist in a one-frame set, and asking for it yields zero rather than
    // failing.
    EXPECT_EQ(std::complex<double>(0, 0), ComputeFourierCoefficient(set, 1, CarrierFrequency{0.25f, 0.0f}));
}

TEST(PhaseExtraction, FastCoefficientsAreBitIdenticalToTheDirectSum)
{
    struct Layout { bool colour; int bytes, width, height; };
    // The layouts include a single pixel, odd sizes and colour sets, and the frequencies include
    // ±0.5 and zero, so every edge of the shared table path is compared exactly.
    const Layout layouts[] = {
        {false, 1, 1, 1}, {false, 1, 7, 5}, {false, 2, 33, 17}, {true, 1, 9, 4}, {true, 2, 13, 3}, {false, 2, 64, 3},
    };
    std::mt19937 random(1234);
    for (const Layout& l : layouts)
    {
        OCameraImages set;
        ASSERT_TRUE(set.Init(l.colour, l.bytes, l.bytes * 8, l.width, l.height, 5));
        for (int i = 0; i < 5; ++i)
            for (unsigned char& b : set.m_images[i])
                b = static_cast<unsigned char>(random());
        const CarrierFrequency freqs[] = {{0.1234f, -0.3071f}, {-0.5f, 0.5f}, {0.0f, 0.0f}, {0.0371f, 0.0f}};
        for (const CarrierFrequency& f : freqs)
        {
            const std::vector<std::complex<double>> fast = ComputeFourierCoefficients(set, f);
            ASSERT_EQ(5u, fast.size());
            for (int i = 0; i < 5; ++i)
            {
                const std::complex<double> direct = ComputeFourierCoefficient(set, i, f);
                EXPECT_EQ(direct.real(), fast[i].real()) << l.width << "x" << l.height << " frame " << i;
                EXPECT_EQ(direct.imag(), fast[i].imag()) << l.width << "x" << l.height << " frame " << i;
            }
        }
    }
}

namespace
{
// The coefficient summed as the rule states it, from intensities given row by row: the angle
// x * fx + y * fy formed in float (or, to show a case tells the two apart, in double).
std::complex<double> Reference(const std::vector<int>& intensities, int width, const CarrierFrequency& f,
                               bool singleAngle = true)
{
    double re = 0.0, im = 0.0;
    for (size_t n = 0; n < intensities.size(); ++n)
    {
        const int x = int(n) % width, y = int(n) / width;
        const float s = float(x) * f.fx + float(y) * f.fy;
        const double angle = singleAngle ? double(s) : double(x) * f.fx + double(y) * f.fy;
        // t = -2 pi times the angle, so the sums form the intensity times e^(-2 pi i angle).
        const double t = angle * -6.283185307179586;
        re += double(intensities[n]) * cos(t);
        im += double(intensities[n]) * sin(t);
    }
    return std::complex<double>(re, im);
}

void ExpectBits(const std::complex<double>& expected, const std::complex<double>& actual, const char* what)
{
    // The checks use exact equality, not a tolerance, because the coefficients must match bit for
    // bit.
    EXPECT_EQ(expected.real(), actual.real()) << what;
    EXPECT_EQ(expected.imag(), actual.imag()) << what;
}
} // namespace

TEST(PhaseExtraction, AngleIsFormedInSinglePrecision)
{
    const int width = 13, height = 7;
    OCameraImages set;
    ASSERT_TRUE(set.Init(false, 1, 8, width, height, 1));
    std::vector<int> intensities;
    for (int n = 0; n < width * height; ++n)
    {
        // Values stay below 251, so each one fits in the single-byte samples.
        intensities.push_back((n * 89 + 7) % 251);
        set.GetImage(0)[n] = static_cast<unsigned char>(intensities.back());
    }
    const CarrierFrequency f{0.1234f, -0.3071f};
    const std::complex<double> expected = Reference(intensities, width, f);
    // This guard makes sure the chosen frequency actually tells float from double angle formation;
    // without it, the next two checks could pass under either rule.
    ASSERT_NE(Reference(intensities, width, f, false), expected);
    ExpectBits(expected, ComputeFourierCoefficient(set, 0, f), "direct");
    ExpectBits(expected, ComputeFourierCoefficients(set, f)[0], "shared table");
}

TEST(PhaseExtraction, SixteenBitSamplesAreUnsignedIntensities)
{
    // Samples of 0x8000 and above are bright pixels of a 16-bit camera, not negative ones.
    for (const bool colour : {false, true})
    {
        const int width = 9, height = 4, samples = (colour ? 3 : 1) * width * height;
        OCameraImages set;
        ASSERT_TRUE(set.Init(colour, 2, 16, width, height, 2));
        std::vector<int> raw;
        for (int n = 0; n < samples; ++n)
        {
            // The samples run from 0x7F00 up to 0x7F00 + 0x80FF = 0xFFFF, so they straddle 0x8000.
            raw.push_back(0x7F00 + (n * 4099) % 0x8100);
            PutSample(set, 1, n, raw.back());
        }
        std::vector<int> intensities;
        for (int n = 0; n < width * height; ++n)
            intensities.push_back(colour ? (raw[3 * n] + raw[3 * n + 1] + raw[3 * n + 2]) / 3 : raw[n]);
        // At frequency zero the coefficient is simply the sum of intensities, so treating any
        // sample as signed would show up directly.
        for (const CarrierFrequency& f : {CarrierFrequency{0.0f, 0.0f}, CarrierFrequency{0.25f, -0.125f}})
        {
            SCOPED_TRACE(testing::Message() << (colour ? "colour" : "grey") << " at " << f.fx << "," << f.fy);
            const std::complex<double> expected = Reference(intensities, width, f);
            ExpectBits(expected, ComputeFourierCoefficient(set, 1, f), "direct");
            ExpectBits(expected, ComputeFourierCoefficients(set, f)[1], "shared table");
        }
    }
}

TEST(PhaseExtraction, WithoutTableMemoryOrThreadsTheSameCoefficientsAreComputed)
{
    OCameraImages set;
    ASSERT_TRUE(set.Init(false, 2, 12, 31, 11, 12));
    std::mt19937 random(99);
    for (auto& image : set.m_images)
        for (size_t n = 0; n < image.size(); n += 2)
            image[n] = static_cast<unsigned char>(random()), image[n + 1] = static_cast<unsigned char>(random() & 0x0F);
    const CarrierFrequency f{0.0871f, 0.1913f};
    std::vector<float> expectedSeries;
    // The series computed with no seams set is the baseline that every guarded run below must
    // reproduce exactly.
    ComputePhaseSeries(set, f, expectedSeries);

    struct Case { bool table; int threads; };
    for (const Case& c : {Case{true, -1}, Case{false, 0}, Case{false, 2}, Case{true, 0}, Case{true, 1}})
    {
        SCOPED_TRACE(testing::Message() << "table fails " << c.table << ", threads that start " << c.threads);
        // While both guards live, the table allocation may fail and the number of threads that
        // start is set. Every combination must still match the direct sums bit for bit.
        const SeamGuard tableFails(g_phaseTableAllocationFails, c.table);
        const SeamGuard threadsStart(g_parallelForThreadsThatStart, c.threads);
        const std::vector<std::complex<double>> coefficients = ComputeFourierCoefficients(set, f);
        ASSERT_EQ(12u, coefficients.size());
        for (int i = 0; i < 12; ++i)
            ExpectBits(ComputeFourierCoefficient(set, i, f), coefficients[i], "frame");
        std::vector<float> series;
        EXPECT_TRUE(ComputePhaseSeries(set, f, series));
        EXPECT_EQ(expectedSeries, series);
    }
}
