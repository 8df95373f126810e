#pragma once

#include <cstddef>
#include <vector>

// Mean, RMS, minimum and maximum per voltage index over several unwrapped phase series, with optional
// 3-sigma cleaning. Owned by the data-processing dialog; the graph and the export read the members.
class OSeriesStatistics
{
public:
    // Starting value of every minimum (its negative starts every maximum): a tenth of the largest float.
    static const float InitialExtreme;

    // Recomputes every output. N = dacCount; every series holds N values and there is at least one
    // series (the caller checks). average receives the N means (the calibration result).
    // clean: leave samples at 3 RMS or more from the plain mean out of mean, min and max;
    // wholeSeries (only with clean): drop every series that has such a sample anywhere.
    void ComputeStatistics(std::size_t dacCount, const std::vector<std::vector<float>>& series, bool clean,
                           bool wholeSeries, std::vector<float>& average);

    std::vector<float> m_rms;          // about the plain mean of all series, never cleaned
    std::vector<float> m_min;
    std::vector<float> m_max;
    std::vector<char> m_validSeries;   // per series: 1 = takes part in the cleaned statistics
    float m_globalMin = InitialExtreme;   // over every value of every series, cleaned or not
    float m_globalMax = -InitialExtreme;
};
