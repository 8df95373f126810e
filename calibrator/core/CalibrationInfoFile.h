#pragma once
// The calibration info file of the info dialog's "Save As...": the record's OCalibrationDataStorage::WriteBinary.
#include <string>

class OCalibrationDataStorage;

// Writes record's info file at path, whole or not at all (see WholeFile): false when the file cannot be
// created or finished. Shows nothing.
bool SaveCalibrationInfoFile(const std::wstring& path, const OCalibrationDataStorage& record);
// Whether the file at path has the layout of an info file, to its last byte: format version 4, a phase sign
// of 0 or 1, and counts and name lengths that end exactly where the file ends. Reads only the fields that
// say where the next ones lie.
bool IsCalibrationInfoFile(const std::wstring& path);
