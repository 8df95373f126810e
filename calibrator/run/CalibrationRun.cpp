#include "calibrator/run/CalibrationRun.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>

#include <wx/filename.h>
#include <wx/intl.h>

#include "calibrator/core/NarrowToWide.h"
#include "calibrator/core/RunLogFile.h"
#include "calibrator/core/UnwritableFileMessage.h"
#include "calibrator/run/ArchiveInFlight.h"
#include "calibrator/run/ImageMemory.h"
#include "camera/CaptureInterfaces.h"

namespace
{
// Bytes of frames frames of this size in a capture's image set (a double: no product can wrap); 0 for a
// size that is not known.
double SeriesBytes(const CameraFrameSize& size, size_t frames)
{
    if (size.width <= 0 || size.height <= 0 || size.bitsPerPixel <= 0)
        return 0;
    return double(size.width) * double(size.height) * double((size.bitsPerPixel + 7) / 8) * double(frames);
}

// Whole megabytes that hold bytes, for a message (no camera comes near the top of an int).
int Megabytes(double bytes)
{
    return static_cast<int>(std::min(std::ceil(bytes / (1024.0 * 1024.0)), double(INT_MAX)));
}
}

CalibrationRun::CalibrationRun(ICalibrationOperator& op, ICalibrationStore& store, const CalibrationSettings& settings,
                               RunServices services)
    : CalibrationSteps(op, store, settings), m_services(std::move(services))
{
}

std::wstring CalibrationRun::CycleArchivePath(const std::wstring& chosen, int cycle, int cycles)
{
    if (chosen.empty())
        return std::wstring();
    if (cycle == cycles - 1)
    {
        wxFileName name(chosen);
        name.SetName(name.GetName() + wxT("_last"));
        return name.GetFullPath().ToStdWstring();
    }
    if (cycle == 0)
        return chosen;
    return std::wstring();
}

// What a run carries from cycle to cycle.
struct CalibrationRun::RunState
{
    RunState(ICalibrationCamera& c, const ArchiveInFlight::Writer& writer)
        : camera(c), firstArchive(writer), lastArchive(writer)
    {
    }

    ICalibrationCamera& camera;
    OLogWriter log;
    std::wstring cameraModel;
    std::wstring controller;
    // The run may go on; false ends the cycles and leaves the series unprocessed.
    bool ready = false;
    // The first cycle's DAC list, which every later cycle must report again.
    std::vector<unsigned> referenceDacValues;
    // One phase series per cycle that came as far as its series step.
    std::vector<std::vector<float>> series;
    CarrierFrequency carrier;
    // Empty until the operator chose the archive file.
    std::wstring archivePath;
    // The first cycle's archive, and the last cycle's, which is written after it: the last one does not
    // wait for the first before the run goes on, so no cycle waits for an archive beyond the capture's
    // memory rule.
    ArchiveInFlight firstArchive;
    ArchiveInFlight lastArchive;
    // Archives whose failure is known and not yet told, in the order the failures became known.
    std::vector<std::wstring> unwrittenArchives;
};

// One cycle's capture: its frames (shared with the archive being written from them), DAC list and result.
struct CalibrationRun::CycleCapture
{
    std::shared_ptr<OCameraImages> images = std::make_shared<OCameraImages>();
    std::vector<unsigned> dacValues;
    int result = 0;
    // When the capture started: the capturing time runs from there through the choice of the carrier.
    int64_t startMs = 0;
};

CalibrationSettings CalibrationRun::RunFromCamera(ICalibrationCamera& camera)
{
    m_operator.ShowBusy(true);
    RunState run(camera, m_services.writeArchive);
    m_run = &run;
    StartRun(run);
    for (int cycle = 0; cycle < m_settings.cycles && run.ready; ++cycle)
    {
        CycleCapture capture;
        // Each step runs only when the one before let the cycles go on.
        const bool goOn = CaptureCycle(run, cycle, capture) && TakeReference(run, capture) &&
                          HandOverArchive(run, cycle, capture) && AddSeries(run, capture) && EndCycle(run, capture);
        if (!goOn)
            break;
    }
    EndRun(run);
    m_run = nullptr;
    return m_settings;
}

bool CalibrationRun::StopIfCloseRequested(RunState& run)
{
    // A close of the program ends the run after the step under way: nothing more is captured, asked
    // or processed.
    if (!m_operator.PollCloseRequest())
        return false;
    run.ready = false;
    return true;
}

void CalibrationRun::StartRun(RunState& run)
{
    run.camera.Select(m_settings.cameraIndex);
    run.ready = run.camera.IsReady();
    run.cameraModel = NarrowToWide(run.camera.ModelName());
    run.controller = m_settings.controller;
    run.log.WriteString("Calibration started. Number of cycles is ").WriteInt(m_settings.cycles).WriteString(".\n");
    // A window closed without "Capture" is no calibration: no cycle, nothing asked, shown or stored.
    if (!m_settings.captureRequested)
        run.ready = false;
}

bool CalibrationRun::CaptureCycle(RunState& run, int cycle, CycleCapture& capture)
{
    // The archive of an earlier cycle goes on being written during this capture when a second image
    // set fits beside the capture's; otherwise it is finished first, as the capture would have to
    // share the memory with it.
    if (run.firstArchive.IsStarted() && !SecondImageSetFits(run.firstArchive.SetBytes(), m_services.freeMemory()))
        FinishArchive(run.firstArchive);
    run.log.WriteString("Cycle ").WriteInt(cycle).WriteString("\n");
    OCameraImages& images = *capture.images;

    capture.startMs = m_services.clockMs();
    if (!run.camera.Initialise())
        capture.result = 1;
    else
        capture.result = run.camera.Capture(images, capture.dacValues, m_settings.delaySteps,
                                            m_settings.additionalFrames, run.log);
    // An archive that failed before the capture ended is told before what the capture has to say.
    NoteFailedArchives(run);
    if (StopIfCloseRequested(run))
        return false;
    if (capture.result == CAPTURE_OUT_OF_MEMORY)
    {
        TellFramesCannotBeHeld(run, capture.dacValues.size());
        return false;
    }
    return true;
}

void CalibrationRun::TellFramesCannotBeHeld(RunState& run, size_t frames)
{
    // A series beyond what one capture can hold fails on every machine; one that only lacks free memory
    // may fit elsewhere or later. Either is said as such, in place of the messages of a set without
    // images and of a failed capture.
    const CameraFrameSize size = run.camera.FrameSize();
    const double bytes = SeriesBytes(size, frames);
    if (bytes > double(MAX_CAPTURE_BYTES))
        Operator().ShowMessage(wxString::Format(_("The camera's %d frames of %d x %d pixels, %d bits, need %d MB, "
                                                  "more than the %d MB that one capture can hold. Calibration is "
                                                  "terminated."),
                                                int(frames), size.width, size.height, size.bitsPerPixel,
                                                Megabytes(bytes), Megabytes(double(MAX_CAPTURE_BYTES))),
                               _("Error"), wxOK | wxICON_ERROR);
    else
        Operator().ShowMessage(wxString::Format(_("Not enough memory for the camera's frames of %d x %d pixels, "
                                                  "%d bits. Calibration is terminated."),
                                                size.width, size.height, size.bitsPerPixel),
                               _("Error"), wxOK | wxICON_ERROR);
    run.ready = false;
}

bool CalibrationRun::TakeReference(RunState& run, CycleCapture& capture)
{
    if (run.referenceDacValues.empty())
    {
        run.referenceDacValues = capture.dacValues;
        // Without a frame there is no spectrum to choose from; the missing images are reported by the
        // series step.
        if (capture.images->GetCount() > 0)
            run.ready = SelectCarrier(*capture.images, run.carrier);
    }
    else if (capture.dacValues != run.referenceDacValues)
    {
        // Silently: the series would not be comparable.
        run.ready = false;
        return false;
    }
    m_settings.capturingTimeMs = static_cast<int>(m_services.clockMs() - capture.startMs);
    return !StopIfCloseRequested(run);
}

bool CalibrationRun::HandOverArchive(RunState& run, int cycle, const CycleCapture& capture)
{
    // A set without frames holds nothing the operator could use, and its archive would replace an older
    // file of that name: none is asked for or written. A partly filled set is kept like a whole one.
    if (m_settings.saveImages && capture.images->GetCount() > 0)
    {
        // After a cancel the next cycle asks again.
        if (run.archivePath.empty())
            run.archivePath = Operator().ChooseArchivePath();
        const std::wstring cyclePath = CycleArchivePath(run.archivePath, cycle, m_settings.cycles);
        if (!cyclePath.empty())
        {
            ArchiveJob job;
            job.path = cyclePath;
            job.images = capture.images;
            job.cameraModel = run.cameraModel;
            job.controller = run.controller;
            job.dacValues = capture.dacValues;
            job.additionalFrames = m_settings.additionalFrames;
            job.delaySteps = m_settings.delaySteps;
            job.phaseSignPlus = m_settings.phaseSignPlus;
            job.capturingTimeMs = m_settings.capturingTimeMs;
            job.beside = m_services.captureActivity;
            // The last cycle's set is held for its series anyway: its archive is queued behind the first,
            // which goes on being written (one writer at a time, no more memory than one set beside it).
            if (cycle == m_settings.cycles - 1)
                run.lastArchive.Start(std::move(job), &run.firstArchive);
            else
                run.firstArchive.Start(std::move(job));
        }
    }
    return !StopIfCloseRequested(run);
}

bool CalibrationRun::AddSeries(RunState& run, const CycleCapture& capture)
{
    run.series.push_back(std::vector<float>());
    if (run.ready)
        run.ready = ComputeShifts(*capture.images, run.carrier, run.series.back(), run.cameraModel, run.controller);
    return !StopIfCloseRequested(run);
}

bool CalibrationRun::EndCycle(RunState& run, const CycleCapture& capture)
{
    if (capture.result == 0)
        return true;
    // The series so far, this cycle's included, are still processed when ready. The capture failed before
    // this cycle's archive was handed over: an archive failure known only since then is told after it.
    TellFailedArchives(run);
    m_operator.ShowMessage(_("Issue happens during images capturing. Image shifts can be wrong."), _("Error"),
                           wxOK | wxICON_EXCLAMATION);
    return false;
}

void CalibrationRun::EndRun(RunState& run)
{
    // A close during the last cycle's steps: its series are not processed.
    StopIfCloseRequested(run);
    m_operator.ShowBusy(false);
    // The last archive is written while the series are processed; the run ends when it is whole. Failures
    // not told yet come first: they happened before any still to be known.
    Conclude(run.ready, run.referenceDacValues, run.series, run.cameraModel, run.controller);
    TellFailedArchives(run);
    FinishArchive(run.firstArchive);
    FinishArchive(run.lastArchive);
    m_operator.GiveBack(true);

    if (!m_settings.logFilePath.empty() && !WriteLogFile(m_settings.logFilePath, run.log.GetText()))
        ReportUnwritten(m_settings.logFilePath);
}

void CalibrationRun::FinishArchive(ArchiveInFlight& archive)
{
    if (!archive.IsStarted())
        return;
    if (!archive.IsWritten())
        m_operator.WaitFor([&archive] { return archive.IsWritten(); });
    std::wstring path;
    if (!archive.Finish(path))
        ReportUnwritten(path);
}

void CalibrationRun::NoteFailedArchives(RunState& run)
{
    // The last archive is begun after the first: looked at in this order, failures known at the same
    // moment are noted in the order they happened.
    for (ArchiveInFlight* archive : {&run.firstArchive, &run.lastArchive})
    {
        std::wstring path;
        if (archive->IsStarted() && archive->IsWritten() && !archive->Finish(path))
            run.unwrittenArchives.push_back(path);
    }
}

void CalibrationRun::TellFailedArchives(RunState& run)
{
    for (const std::wstring& path : run.unwrittenArchives)
        ReportUnwritten(path);
    run.unwrittenArchives.clear();
}

ICalibrationOperator& CalibrationRun::Operator()
{
    // Whatever the run next asks or shows, the archives known to have failed by now are told first.
    if (m_run)
    {
        NoteFailedArchives(*m_run);
        TellFailedArchives(*m_run);
    }
    return m_operator;
}

void CalibrationRun::ReportUnwritten(const std::wstring& path)
{
    m_operator.ShowMessage(UnwritableFileMessage(path), _("Error"), wxOK | wxICON_ERROR);
}
