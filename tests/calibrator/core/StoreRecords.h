#pragma once
// Records for tests of rewrites of the store: two of one model and controller that differ in every part,
// and ways to tell which of them a load gave.
#include "calibrator/core/CalibrationDataStorage.h"

#include <string>

namespace StoreRecords
{
// Model "M", controller "C": 59 rows, "+", 12 additional frames.
OCalibrationDataStorage First();
// Model "M", controller "C": 10 other rows, "-", other delay, range and time, 30 additional frames.
OCalibrationDataStorage Second();
// A record of rows rows whose DAC values start at firstDac, phases 1/64 wavelength apart, "+", delay
// 1100, 12 additional frames, time 5123, under model and controller.
OCalibrationDataStorage Make(const std::wstring& model, const std::wstring& controller, size_t rows, int firstDac);

// The record stored for model and controller.
OCalibrationDataStorage Loaded(const std::wstring& model, const std::wstring& controller);
// Same rows and run settings; the model's additional frames only when framesToo.
bool Same(const OCalibrationDataStorage& a, const OCalibrationDataStorage& b, bool framesToo = true);
// Rows, zero rows and settings, for a failure message.
std::string Describe(const OCalibrationDataStorage& record);
} // namespace StoreRecords
