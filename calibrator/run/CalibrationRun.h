#pragma once
// The calibration run: its steps and rules, with the camera and the operator behind the interfaces they
// are given. Cycles of DAC-stepped captures, the carrier chosen on the first cycle, the first cycle's DAC
// list as the reference of the others, the first and last cycles' archives, the phase series of every
// cycle, the processing of the series and the stored calibration, the run log. The load of a saved file,
// which ends like a run of one cycle, is CalibrationFileLoad.
#include <string>
#include <vector>

#include "calibrator/run/CalibrationCamera.h"
#include "calibrator/run/CalibrationSteps.h"
#include "calibrator/run/RunServices.h"

class CalibrationRun : private CalibrationSteps
{
public:
    // store must outlive the run; the run works with its own copy of settings. It stores the new record in
    // the store when the operator accepted the new calibration. services writes its archives, measures
    // the memory free for them and times the captures.
    CalibrationRun(ICalibrationOperator& op, ICalibrationStore& store, const CalibrationSettings& settings,
                   RunServices services = RunServices());

    // The run from the camera window's close to the operator's dialog given back and the log file written.
    // Returns the settings it was given with what it changed: the capturing time of the run.
    CalibrationSettings RunFromCamera(ICalibrationCamera& camera);

    // The archive of a cycle: the chosen file for the first cycle, its "_last" variant for the last one
    // (a single cycle writes only "_last"), none in between or when nothing was chosen.
    static std::wstring CycleArchivePath(const std::wstring& chosen, int cycle, int cycles);

private:
    struct RunState;
    struct CycleCapture;

    // The steps of a run from the camera, in order. A cycle's steps return false to end the cycles;
    // each one checks for a close of the program once its own work is done.
    // The camera chosen, the names taken, the start line logged; not ready without a camera or "Capture".
    void StartRun(RunState& run);
    // The cycle's line logged and its series captured; a capture that ran out of memory ends the run.
    bool CaptureCycle(RunState& run, int cycle, CycleCapture& capture);
    // After a capture that ran out of memory: whether frames frames of the camera's size are more than
    // one capture can hold, or only more than the memory free; said so, and the run is no longer ready.
    void TellFramesCannotBeHeld(RunState& run, size_t frames);
    // The first cycle's DAC list becomes the reference and the carrier is chosen on its first frame; a
    // later cycle with other DAC values ends the run silently. The capturing time is taken here.
    bool TakeReference(RunState& run, CycleCapture& capture);
    // The cycle's archive handed to the writer (the file asked for while none is chosen); none for a set
    // without frames.
    bool HandOverArchive(RunState& run, int cycle, const CycleCapture& capture);
    // The cycle's phase series, computed while the run is ready.
    bool AddSeries(RunState& run, const CycleCapture& capture);
    // A failed capture is reported and ends the cycles.
    bool EndCycle(RunState& run, const CycleCapture& capture);
    // The series processed, the last archive finished, the dialog given back, the log written.
    void EndRun(RunState& run);
    // When a close was requested, the run is no longer ready (nothing more is captured, asked or
    // processed); true then.
    bool StopIfCloseRequested(RunState& run);

    // Waits for the archive being written, if any, and reports a failure to write it.
    void FinishArchive(class ArchiveInFlight& archive);
    // Archives found written and failed (without waiting) join the run's failures not yet told.
    void NoteFailedArchives(RunState& run);
    // The failures noted so far, each told once, in the order noted.
    void TellFailedArchives(RunState& run);
    // The operator, for anything the run asks or shows: during a run, every archive failure known by now
    // has been told first, so that no failure waits for the run's end (nor the operator's accepting its
    // results) to be told.
    ICalibrationOperator& Operator() override;
    // One message naming a file that the operator asked for and that could not be written.
    void ReportUnwritten(const std::wstring& path);

    const RunServices m_services;
    // The run from the camera under way; null before and after it.
    RunState* m_run = nullptr;
};
