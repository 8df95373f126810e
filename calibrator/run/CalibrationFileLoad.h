#pragma once
// The load of a saved file through "Execute": an archive or a table read, processed and stored like a run
// of one cycle, with the operator behind the interface it is given.
#include <functional>
#include <string>
#include <vector>

#include "calibrator/core/ImagesArchive.h"
#include "calibrator/run/CalibrationSteps.h"

enum class SavedFileKind
{
    ImagesArchive,
    PhaseShiftsTable
};

class CalibrationFileLoad : private CalibrationSteps
{
public:
    // store must outlive the load; the load works with its own copy of settings. It stores the new record
    // in the store when the operator accepted it.
    CalibrationFileLoad(ICalibrationOperator& op, ICalibrationStore& store, const CalibrationSettings& settings);

    // kind is tried first; a file that its reader refuses is read as the other kind, and only one that
    // neither reads is broken. Returns the settings it was given with what it changed: those of an archive
    // that was read.
    CalibrationSettings Load(const std::wstring& path, SavedFileKind kind);

private:
    // ReadImagesArchive into the settings, with the windows kept painted; the reader's messages go to
    // report once it has returned.
    bool ReadArchive(const std::wstring& path, OCameraImages& images, std::wstring& cameraModel,
                     std::wstring& controller, std::vector<unsigned>& dacValues,
                     const std::function<void(const ArchiveMessage&)>& report);
};
