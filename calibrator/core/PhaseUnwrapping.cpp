#include "calibrator/core/CalibrationDataStorage.h"

#include <cmath>

bool OCalibrationDataStorage::UnwrapSeries(std::vector<float>& series, bool phaseSign)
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

bool OCalibrationDataStorage::UnwrapPhases()
{
    std::vector<float> phases;
    phases.reserve(CalibrationTable.size());
    for (const CalibrationRow& row : CalibrationTable)
        phases.push_back(row.PhaseValue);
    if (!UnwrapSeries(phases, PhaseSign))
        return false;
    for (size_t i = 0; i < phases.size(); ++i)
        CalibrationTable[i].PhaseValue = phases[i];

    // The usable range ends before the first index whose shift reaches one wavelength.
    LastVoltageIndex = int(phases.size()) - 1;
    for (size_t k = 1; k < phases.size(); ++k)
    {
        if (std::fabs(phases[k]) >= 1.0f)
        {
            LastVoltageIndex = int(k) - 1;
            break;
        }
    }
    return true;
}
