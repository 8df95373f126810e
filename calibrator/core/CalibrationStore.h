#pragma once
// The calibration store as a run or a file load works on it: the controller names, the current record
// loaded, replaced by a new calibration and saved. The program hands over its one store
// (OCalibrationDataStorage::GetInstance), tests a store of their own.
#include <string>
#include <vector>

// One row of a calibration table: the DAC code of a voltage index and its phase shift against index 0.
struct CalibrationRow
{
    int DACValue;
    float PhaseValue;   // wavelengths
};

// A calibration as a run or a file load produces it, before it is unwrapped into the store's record.
struct CalibrationRecord
{
    std::wstring cameraModel;
    std::wstring controller;
    std::vector<CalibrationRow> rows;
    int additionalFrames = 20;
    int delaySteps = 0;
    bool phaseSignPlus = true;
    int capturingTimeMs = 0;
};

class ICalibrationStore
{
public:
    virtual ~ICalibrationStore() = default;
    // The controllers list as stored; a damaged list may hold empty entries.
    virtual std::vector<std::wstring> Controllers() const = 0;
    // Makes the stored record of model and controller the current one, or an empty one of those names.
    virtual void Load(const std::wstring& model, const std::wstring& controller) = 0;
    // Makes record the current one, its phases unwrapped with its sign and its usable range set; nothing
    // is written.
    virtual void Replace(const CalibrationRecord& record) = 0;
    // Writes the current record under its names; one without model, controller or rows is not written.
    virtual void Save() = 0;
};
