#pragma once
// The unwrapping of a phase series in wavelengths: what the run does to each measured series and the
// store to a calibration's phase column.
#include <vector>

// Removes whole-wavelength jumps (steps of more than 0.5) and turns the series so that its first step
// has the chosen sign (true = "+"). False, series unchanged, for fewer than 2 values.
bool UnwrapSeries(std::vector<float>& series, bool phaseSign);
