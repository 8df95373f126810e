/*
 * Computes the per-index mean, RMS and extremes over several phase series, then can repeat the
 * mean, min and max over only the samples within 3 RMS of the first mean. The first pass sums
 * every sample and tracks the global extremes, and the RMS is taken about that plain mean.
 * Cleaning may then mark whole series invalid before the last pass rebuilds average, m_min and
 * m_max from the accepted samples.
 */
#include "calibrator/core/SeriesStatistics.h"

#include <cmath>

namespace
{
const float RmsFloorThreshold = 1.1754944e-38f;   // smallest normal float
const float RmsFloorValue = 1.17549435e-36f;      // keeps the strict 3-sigma test from rejecting equal samples
const float SigmaFactor = 3.0f;
} // namespace

const float OSeriesStatistics::InitialExtreme = 3.4028235e37f;

void OSeriesStatistics::ComputeStatistics(size_t dacCount, const std::vector<std::vector<float>>& series,
                                          bool clean, bool wholeSeries, std::vector<float>& average)
{
    const size_t n = dacCount;
    const size_t s = series.size();
    m_rms.assign(n, 0.0f);
    m_validSeries.assign(s, 1);
    average.assign(n, 0.0f);
    m_min.assign(n, InitialExtreme);
    m_max.assign(n, -InitialExtreme);
    m_globalMin = InitialExtreme;
    m_globalMax = -InitialExtreme;
    // With no series, every output stays at its reset value.
    if (s == 0)
        return;

    for (size_t k = 0; k < s; ++k)
    {
        for (size_t j = 0; j < n; ++j)
        {
            const float v = series[k][j];
            average[j] += v;
            // With cleaning, the per-index extremes come only from the accepted samples in the
            // last pass.
            if (!clean)
            {
                if (m_min[j] > v)
                    m_min[j] = v;
                if (v > m_max[j])
                    m_max[j] = v;
            }
            if (m_globalMin > v)
                m_globalMin = v;
            if (v > m_globalMax)
                m_globalMax = v;
        }
    }

    // The mean multiplies by the rounded reciprocal, as the stored calibrations were computed.
    const float q = 1.0f / static_cast<float>(s);
    for (size_t i = 0; i < n; ++i)
    {
        average[i] = average[i] * q;
        for (size_t k = 0; k < s; ++k)
        {
            const float d = average[i] - series[k][i];
            m_rms[i] += d * d;
        }
        // For values 0, 0 and 3 the mean is 1 and the squared deviations sum to 6, so the RMS is
        // sqrt(2) ≈ 1.41; the 3-sigma limit of about 4.24 keeps all three values.
        m_rms[i] = static_cast<float>(std::sqrt(static_cast<double>(m_rms[i] * q)));
        if (m_rms[i] <= RmsFloorThreshold)
            m_rms[i] = RmsFloorValue;
    }
    if (!clean)
        return;

    if (wholeSeries)
    {
        for (size_t i = 0; i < n; ++i)
        {
            const float threshold = m_rms[i] * SigmaFactor;
            for (size_t k = 0; k < s; ++k)
                if (m_validSeries[k] && std::fabs(series[k][i] - average[i]) >= threshold)
                    m_validSeries[k] = 0;
        }
    }

    for (size_t i = 0; i < n; ++i)
    {
        const float mean = average[i];
        const float threshold = SigmaFactor * m_rms[i];
        // The plain mean stays in mean while average is rebuilt from the accepted samples only.
        average[i] = 0.0f;
        int count = 0;
        for (size_t k = 0; k < s; ++k)
        {
            if (!m_validSeries[k])
                continue;
            const float v = series[k][i];
            if (threshold > std::fabs(v - mean))
            {
                ++count;
                average[i] += v;
                if (m_min[i] > v)
                    m_min[i] = v;
                if (v > m_max[i])
                    m_max[i] = v;
            }
        }
        // When no sample is accepted, average stays 0 and the extremes keep their initial values.
        if (count > 0)
            average[i] = average[i] / static_cast<float>(count);
    }
}
