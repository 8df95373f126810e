#pragma once
// The calibration run and the loading of a saved file: their steps and rules, with the camera and the
// operator behind the interfaces they are given. The run: cycles of DAC-stepped captures, the carrier
// chosen on the first cycle, the first cycle's DAC list as the reference of the others, the first and
// last cycles' archives, the phase series of every cycle, the processing of the series and the stored
// calibration, the run log. A file load reads an archive or a table and ends like a run of one cycle.
#include <functional>
#include <string>
#include <vector>

#include "calibrator/core/CameraImages.h"
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/core/PhaseExtraction.h"
#include "calibrator/run/CalibrationCamera.h"
#include "calibrator/run/CalibrationOperator.h"
#include "calibrator/run/CalibrationSettings.h"

enum class SavedFileKind
{
    ImagesArchive,
    PhaseShiftsTable
};

class CalibrationRun
{
public:
    // settings must outlive the run, which writes back the capturing time (a loaded archive its settings).
    CalibrationRun(ICalibrationOperator& op, CalibrationSettings& settings);

    // The run from the camera window's close to the operator's dialog given back and the log file written.
    void RunFromCamera(ICalibrationCamera& camera);
    // A saved archive or table, processed and stored like a run of one cycle. kind is tried first; a file
    // that its reader refuses is read as the other kind, and only one that neither reads is broken.
    void LoadFromFile(const std::wstring& path, SavedFileKind kind);

    // The archive of a cycle: the chosen file for the first cycle, its "_last" variant for the last one
    // (a single cycle writes only "_last"), none in between or when nothing was chosen.
    static std::wstring CycleArchivePath(const std::wstring& chosen, int cycle, int cycles);

private:
    // ReadImagesArchive into the settings, with the windows kept painted; the reader's messages go to
    // report once it has returned.
    bool ReadArchive(const std::wstring& path, OCameraImages& images, std::wstring& cameraModel,
                     std::wstring& controller, std::vector<unsigned>& dacValues,
                     const std::function<void(const ArchiveMessage&)>& report);
    // The carrier on image 0; false when cancelled or when the spectrum cannot be computed (reported).
    bool SelectCarrier(const OCameraImages& images, CarrierFrequency& carrier);
    // Phase series of one image set relative to its first image; false stops the run.
    bool ComputeShifts(const OCameraImages& images, const CarrierFrequency& carrier, std::vector<float>& series,
                       const std::wstring& cameraModel, const std::wstring& controller);
    // Unwraps the series, checks them, asks the operator to confirm and on OK puts the new record into
    // the store (Conclude saves it); true when a new record went into the store.
    bool ProcessResults(const std::vector<unsigned>& dacValues, std::vector<std::vector<float>>& series,
                        const std::wstring& cameraModel, const std::wstring& controller);
    // What a run and a load share at their end: on success the results processed and the store saved;
    // true when a new record was stored.
    bool Conclude(bool success, const std::vector<unsigned>& dacValues, std::vector<std::vector<float>>& series,
                  const std::wstring& cameraModel, const std::wstring& controller);
    // Waits for the archive being written, if any, and reports a failure to write it.
    void FinishArchive(class ArchiveInFlight& archive);
    // One message naming a file that the operator asked for and that could not be written.
    void ReportUnwritten(const std::wstring& path);

    ICalibrationOperator& m_operator;
    CalibrationSettings& m_settings;
};
