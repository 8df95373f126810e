/*
 * Tests OSeriesStatistics::ComputeStatistics, which reduces equal-length series to a per-index
 * average, population RMS, min and max, plus a global min and max. With clean set, samples lying 3
 * RMS or more from the mean are left out of the average and of the per-index min and max. With
 * whole also set, a series holding such a sample is dropped at every index and flagged in
 * m_validSeries. Compute runs it with the first series' length as the index count.
 */
#include "calibrator/core/SeriesStatistics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Expected per-index min and negated max where no sample is kept.
const float Extreme = 3.4028235e37f;
// Expected RMS at every index when only one series is given.
const float RmsFloor = 1.17549435e-36f;

struct Outcome
{
    OSeriesStatistics stats;
    std::vector<float> average;
};

Outcome Compute(const std::vector<std::vector<float>>& series, bool clean, bool whole)
{
    Outcome r;
    // No series gives an index count of 0.
    r.stats.ComputeStatistics(series.empty() ? 0 : series[0].size(), series, clean, whole, r.average);
    return r;
}
} // namespace

TEST(SeriesStatistics, OneSeriesHasFlooredRmsAndKeepsEverySample)
{
    for (bool clean : {false, true})
    {
        const Outcome r = Compute({{0.0f, 0.3f, -0.7f}}, clean, true);
        EXPECT_EQ(std::vector<float>({0.0f, 0.3f, -0.7f}), r.average);
        EXPECT_EQ(std::vector<float>(3, RmsFloor), r.stats.m_rms);
        EXPECT_EQ(r.average, r.stats.m_min);
        EXPECT_EQ(r.average, r.stats.m_max);
        EXPECT_EQ(std::vector<char>{1}, r.stats.m_validSeries);
    }
}

TEST(SeriesStatistics, PlainStatisticsOfAllSeries)
{
    // At index 1 the values 1, 3 and 8 have mean 4. Their deviations -3, -1 and 4 square to 9, 1
    // and 16. The global min of 0 comes from index 0.
    const Outcome r = Compute({{0.0f, 1.0f}, {0.0f, 3.0f}, {0.0f, 8.0f}}, false, false);
    EXPECT_FLOAT_EQ(4.0f, r.average[1]);
    // Population RMS about the mean: sqrt((9 + 1 + 16) / 3).
    EXPECT_FLOAT_EQ(float(std::sqrt(26.0 / 3.0)), r.stats.m_rms[1]);
    EXPECT_EQ(1.0f, r.stats.m_min[1]);
    EXPECT_EQ(8.0f, r.stats.m_max[1]);
    EXPECT_EQ(0.0f, r.stats.m_globalMin);
    EXPECT_EQ(8.0f, r.stats.m_globalMax);
}

TEST(SeriesStatistics, MeanMultipliesByRoundedReciprocal)
{
    // Sums where sum * float(1/3) and sum / 3 differ in the last bit.
    const float third = 1.0f / 3.0f;
    bool differed = false;
    for (float v : {1.0f, 5.0f, 7.0f, 10.0f, 11.0f, 13.0f, 0.1f, 0.7f})
    {
        // Three equal series make the sum 3v, which the code multiplies by float(1/3) rather than
        // dividing by 3. The differed flag proves at least one v tells the two apart.
        const Outcome r = Compute({{v}, {v}, {v}}, false, false);
        const float sum = v + v + v;
        EXPECT_EQ(sum * third, r.average[0]) << v;
        differed = differed || sum * third != sum / 3.0f;
    }
    EXPECT_TRUE(differed) << "no sample shows the difference";
}

TEST(SeriesStatistics, TwoSeriesLieExactlyOneRmsFromTheMean)
{
    // With two series, each sample lies exactly one RMS from their mean, never 3, so both series
    // stay valid. At index 2 the mean is 0, with min -5 and max 5.
    const Outcome r = Compute({{0.0f, 0.2f, 5.0f}, {0.0f, 0.6f, -5.0f}}, true, true);
    EXPECT_EQ(std::vector<char>({1, 1}), r.stats.m_validSeries);
    EXPECT_FLOAT_EQ(0.4f, r.average[1]);
    EXPECT_FLOAT_EQ(0.0f, r.average[2]);
    EXPECT_EQ(-5.0f, r.stats.m_min[2]);
    EXPECT_EQ(5.0f, r.stats.m_max[2]);
}

// Ten series at index 1: nine zeros and one 10. Mean 1, RMS sqrt((9 * 1 + 81) / 10) = 3: the outlier lies
// exactly 3 RMS from the mean. Index 0 is all zeros.
class ThreeSigma : public testing::Test
{
protected:
    std::vector<std::vector<float>> series = std::vector<std::vector<float>>(10, std::vector<float>{0.0f, 0.0f});
    void SetUp() override
    {
        series[4][1] = 10.0f;
        const Outcome plain = Compute(series, false, false);
        ASSERT_EQ(1.0f, plain.average[1]);
        ASSERT_EQ(3.0f, plain.stats.m_rms[1]);
    }
};

// The 10 at exactly 3 RMS is rejected, so the rejection limit is inclusive. The RMS stays 3,
// measured before rejection. Flags stay set because whole is false, and the global max still
// counts the rejected sample.
TEST_F(ThreeSigma, SampleOnTheThresholdLeavesTheCleanedMean)
{
    const Outcome r = Compute(series, true, false);
    EXPECT_EQ(0.0f, r.average[1]);
    EXPECT_EQ(0.0f, r.stats.m_max[1]);
    EXPECT_EQ(std::vector<char>(10, 1), r.stats.m_validSeries);
    EXPECT_EQ(3.0f, r.stats.m_rms[1]);
    EXPECT_EQ(10.0f, r.stats.m_globalMax);
}

TEST_F(ThreeSigma, WholeSeriesRejectionDropsTheSeriesEverywhere)
{
    series[4][0] = 0.5f;   // within 3 RMS at index 0, yet its series goes
    series[3][0] = 0.5f;
    const Outcome r = Compute(series, true, true);
    std::vector<char> valid(10, 1);
    valid[4] = 0;
    EXPECT_EQ(valid, r.stats.m_validSeries);
    // Series 4 is gone, so index 0 averages nine series where only series 3 holds 0.5.
    EXPECT_FLOAT_EQ(0.5f / 9.0f, r.average[0]);
    EXPECT_EQ(0.5f, r.stats.m_max[0]);
    // Unchecking "Clean data" restores every series.
    EXPECT_EQ(std::vector<char>(10, 1), Compute(series, false, true).stats.m_validSeries);
}

TEST(SeriesStatistics, IndexWithEverySampleRejected)
{
    // Series k holds 10 at index k and 0 elsewhere: at every index the 10 lies exactly 3 RMS from the
    // mean, so every series is rejected and no index keeps a sample.
    std::vector<std::vector<float>> series(10, std::vector<float>(10, 0.0f));
    for (size_t k = 0; k < 10; ++k)
        series[k][k] = 10.0f;
    const Outcome r = Compute(series, true, true);
    EXPECT_EQ(std::vector<char>(10, 0), r.stats.m_validSeries);
    // With nothing kept, the average is 0 and min and max keep their start values. The RMS is the
    // pre-rejection 3, and the global extremes still come from all samples.
    EXPECT_EQ(std::vector<float>(10, 0.0f), r.average);
    EXPECT_EQ(std::vector<float>(10, Extreme), r.stats.m_min);
    EXPECT_EQ(std::vector<float>(10, -Extreme), r.stats.m_max);
    EXPECT_EQ(std::vector<float>(10, 3.0f), r.stats.m_rms);
    EXPECT_EQ(0.0f, r.stats.m_globalMin);
    EXPECT_EQ(10.0f, r.stats.m_globalMax);
}

TEST(SeriesStatistics, EverySeriesHasItsOwnFlag)
{
    std::vector<std::vector<float>> series(100, std::vector<float>(59, 0.25f));
    // At index 58 the mean is (99 * 0.25 + 5) / 100 = 0.2975 and the RMS about 0.47, so the 5, 4.7
    // away, exceeds 3 RMS. Only series 73 is flagged, and the average at index 0 stays 0.25
    // without it.
    series[73][58] = 5.0f;
    const Outcome r = Compute(series, true, true);
    std::vector<char> valid(100, 1);
    valid[73] = 0;
    EXPECT_EQ(valid, r.stats.m_validSeries);
    EXPECT_EQ(0.25f, r.average[58]);
    EXPECT_EQ(0.25f, r.average[0]);
}
