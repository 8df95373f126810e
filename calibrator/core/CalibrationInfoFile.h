#pragma once
// The calibration info file of the info dialog's "Save As...": the record's OCalibrationDataStorage::WriteBinary.
#include <string>

class OCalibrationDataStorage;

// Writes record's info file at path, whole or not at all (see WholeFile): false when the file cannot be
// created or finished. Shows nothing.
bool SaveCalibrationInfoFile(const std::wstring& path, const OCalibrationDataStorage& record);
