#include "calibrator/core/PhaseUnwrapping.h"

#include <cmath>

bool UnwrapSeries(std::vector<float>& series, bool phaseSign)
{
    const size_t n = series.size();
    if (n < 2)
        return false;
    for (size_t i = 1; i < n; ++i)
    {
        const float step = series[i] - series[i - 1];
        if (std::fabs(step) > 0.5f)
        {
            // Shift the rest of the series by one wavelength, value by value, as stored tables were made.
            const float correction = step > 0.0f ? -1.0f : 1.0f;
            for (size_t j = i; j < n; ++j)
                series[j] += correction;
        }
    }
    if ((phaseSign && series[1] < 0.0f) || (!phaseSign && series[1] > 0.0f))
        for (size_t j = 1; j < n; ++j)
            series[j] = -series[j];
    return true;
}
