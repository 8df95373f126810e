#include "calibrator/run/CalibrationRun.h"

#include <atomic>
#include <fstream>
#include <memory>
#include <system_error>
#include <thread>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/stopwatch.h>

#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/ControllerNames.h"
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/core/NarrowToWide.h"
#include "calibrator/core/PhaseShiftsTable.h"
#include "calibrator/run/ArchiveInFlight.h"
#include "calibrator/run/ImageMemory.h"
#include "camera/CameraLibrary.h"

namespace
{
bool WriteLogFile(const std::string& path, const std::string& text)
{
    // Text mode: every "\n" becomes CR LF.
    std::ofstream out(path.c_str(), std::ios::out | std::ios::trunc);
    if (!out)
        return false;
    out << text;
    out.close();
    return !out.fail();
}

// Whether a capture of frames frames of this size could not have held them (its buffers and the image
// set together).
bool FramesDoNotFit(const CameraFrameSize& size, size_t frames)
{
    if (size.width <= 0 || size.height <= 0 || size.bitsPerPixel <= 0 || frames == 0)
        return false;
    const uint64_t frameBytes =
        uint64_t(size.width) * uint64_t(size.height) * uint64_t((size.bitsPerPixel + 7) / 8);
    return !CaptureOfSetFits(frameBytes * frames);
}
}

CalibrationRun::CalibrationRun(ICalibrationOperator& op, CalibrationSettings& settings)
    : m_operator(op), m_settings(settings)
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

void CalibrationRun::RunFromCamera(ICalibrationCamera& camera)
{
    m_operator.ShowBusy(true);
    OLogWriter log;

    camera.Select(m_settings.cameraIndex);
    bool ready = camera.IsReady();

    const std::wstring cameraModel = NarrowToWide(camera.ModelName());
    const std::wstring controller = m_settings.controller;

    log.WriteString("Calibration started. Number of cycles is ").WriteInt(m_settings.cycles).WriteString(".\n");

    // A window closed without "Capture" is no calibration: no cycle, nothing asked, shown or stored.
    if (!m_settings.captureRequested)
        ready = false;

    std::vector<unsigned> referenceDacValues;
    std::vector<std::vector<float>> series;
    CarrierFrequency carrier;
    std::wstring archivePath;
    ArchiveInFlight archive;
    // A close of the program ends the run after the step under way: nothing more is captured, asked
    // or processed.
    const auto stopping = [this, &ready] {
        if (!m_operator.IsCloseRequested())
            return false;
        ready = false;
        return true;
    };

    for (int cycle = 0; cycle < m_settings.cycles && ready; ++cycle)
    {
        // The archive of an earlier cycle goes on being written during this capture when a second image
        // set fits beside the capture's; otherwise it is finished first, as the capture would have to
        // share the memory with it.
        if (archive.IsStarted() && !SecondImageSetFits(archive.SetBytes()))
            FinishArchive(archive);
        log.WriteString("Cycle ").WriteInt(cycle).WriteString("\n");
        const std::shared_ptr<OCameraImages> cycleImages = std::make_shared<OCameraImages>();
        OCameraImages& images = *cycleImages;
        std::vector<unsigned> dacValues;
        int captureResult = 0;

        wxStopWatch stopwatch;
        if (!camera.Initialise())
            captureResult = 1;
        else
            captureResult = camera.Capture(images, dacValues, m_settings.delaySteps, m_settings.additionalFrames, log);
        if (stopping())
            break;
        // A capture without memory for its frames fails with none: said as such, in place of the
        // messages of a set without images and of a failed capture.
        if (captureResult == 1 && images.GetCount() == 0 && FramesDoNotFit(camera.FrameSize(), dacValues.size()))
        {
            const CameraFrameSize size = camera.FrameSize();
            m_operator.ShowMessage(wxString::Format(_("Not enough memory for the camera's frames of %d x %d pixels, "
                                                      "%d bits. Calibration is terminated."),
                                                    size.width, size.height, size.bitsPerPixel),
                                   _("Error"), wxOK | wxICON_ERROR);
            ready = false;
            break;
        }
        if (referenceDacValues.empty())
        {
            referenceDacValues = dacValues;
            // Without a frame there is no spectrum to choose from; the missing images are reported below.
            if (images.GetCount() > 0)
                ready = SelectCarrier(images, carrier);
        }
        else if (dacValues != referenceDacValues)
        {
            ready = false;
            break;
        }
        m_settings.capturingTimeMs = static_cast<int>(stopwatch.Time());
        if (stopping())
            break;

        if (m_settings.saveImages)
        {
            // After a cancel the next cycle asks again.
            if (archivePath.empty())
                archivePath = m_operator.ChooseArchivePath();
            const std::wstring cyclePath = CycleArchivePath(archivePath, cycle, m_settings.cycles);
            if (!cyclePath.empty())
            {
                // One archive in flight at a time.
                FinishArchive(archive);
                ArchiveJob job;
                job.path = cyclePath;
                job.images = cycleImages;
                job.cameraModel = cameraModel;
                job.controller = controller;
                job.dacValues = dacValues;
                job.additionalFrames = m_settings.additionalFrames;
                job.delaySteps = m_settings.delaySteps;
                job.phaseSignPlus = m_settings.phaseSignPlus;
                job.capturingTimeMs = m_settings.capturingTimeMs;
                archive.Start(std::move(job));
            }
        }
        if (stopping())
            break;

        series.push_back(std::vector<float>());
        if (ready)
            ready = ComputeShifts(images, carrier, series.back(), cameraModel, controller);
        if (stopping())
            break;

        if (captureResult != 0)
        {
            // The series so far, this cycle's included, are still processed when ready.
            m_operator.ShowMessage(_("Issue happens during images capturing. Image shifts can be wrong."),
                                   _("Error"), wxOK | wxICON_EXCLAMATION);
            break;
        }
    }
    stopping();

    m_operator.ShowBusy(false);
    // The last archive is written while the series are processed; the run ends when it is whole.
    Conclude(ready, referenceDacValues, series, cameraModel, controller);
    FinishArchive(archive);
    m_operator.GiveBack(true);

    if (!m_settings.logFilePath.empty() && !WriteLogFile(m_settings.logFilePath, log.GetText()))
        ReportUnwritten(NarrowToWide(m_settings.logFilePath));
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

void CalibrationRun::ReportUnwritten(const std::wstring& path)
{
    m_operator.ShowMessage(wxString::Format(_("The file \"%s\" can't be written."), wxString(path)), _("Error"),
                           wxOK | wxICON_ERROR);
}

void CalibrationRun::LoadFromFile(const std::wstring& path, SavedFileKind kind)
{
    std::vector<unsigned> dacValues;
    std::vector<std::vector<float>> series;
    std::wstring cameraModel, controller;
    OCameraImages images;
    // A file that names no controller, or a blank one, goes under the first one that can be chosen.
    const std::wstring firstController =
        OfferedControllerNames(OCalibrationDataStorage::GetInstance()->ControllersList).front();
    const auto fresh = [&] {
        cameraModel = L"DefaultCamera";
        controller = firstController;
        dacValues.clear();
        series.clear();
    };
    const auto readTable = [&] {
        fresh();
        return ReadPhaseShiftsTable(path, cameraModel, controller, dacValues, series);
    };

    // The chosen filter decides the format, but a file that its reader refuses and that is plainly the
    // other kind is read as what it is: only a file that is neither is broken.
    std::vector<ArchiveMessage> archiveMessages;
    bool table = kind == SavedFileKind::PhaseShiftsTable && readTable();
    bool archive = false;
    if (!table)
    {
        fresh();
        const auto keep = [&archiveMessages](const ArchiveMessage& message) { archiveMessages.push_back(message); };
        archive = ReadArchive(path, images, cameraModel, controller, dacValues, keep);
        if (!archive && kind == SavedFileKind::ImagesArchive)
            table = readTable();
    }
    // The archive reader's refusal of a table is no news.
    if (table)
        archiveMessages.clear();
    for (const ArchiveMessage& message : archiveMessages)
    {
        if (message.kind == ArchiveMessage::FileBroken)
        {
            // Nothing more follows: the dialog is usable again behind the message.
            m_operator.GiveBack(false);
            m_operator.ShowMessage(wxGetTranslation(message.text), wxGetTranslation(message.caption),
                                   wxOK | wxICON_ERROR);
        }
        else
        {
            m_operator.ShowMessage(wxGetTranslation(message.text), wxGetTranslation(message.caption),
                                   wxOK | wxICON_EXCLAMATION);
        }
    }
    if (!table && !archive)
        return;
    if (!IsOfferedControllerName(controller))
        controller = firstController;

    bool success = table;
    if (archive)
    {
        CarrierFrequency carrier;
        success = SelectCarrier(images, carrier) && !m_operator.IsCloseRequested();
        series.assign(1, std::vector<float>());
        if (success)
            success = ComputeShifts(images, carrier, series[0], cameraModel, controller);
    }

    // The file's controller may be one this machine does not list: once a record is stored under it, it
    // joins the list, so that the record can be seen, chosen and deleted. It becomes the active one only
    // for the connected camera's model: the main dialog shows that camera's record, which a record of
    // another model would leave "not done" without a word.
    if (!Conclude(success, dacValues, series, cameraModel, controller))
    {
        m_operator.GiveBack(true);
        return;
    }
    const std::wstring& connected = m_settings.connectedCameraModel;
    const bool forConnectedCamera = connected.empty() || connected == cameraModel;
    m_operator.UseController(controller, forConnectedCamera);
    // Said over the main dialog as it now stands, the connected camera's status renewed.
    m_operator.GiveBack(true);
    if (!forConnectedCamera)
        m_operator.ShowMessage(wxString::Format(_("The calibration is stored for the camera model \"%s\" and the "
                                                  "controller \"%s\". The connected camera is another model (\"%s\")."),
                                                wxString(cameraModel), wxString(controller), wxString(connected)),
                               _("Message"), wxOK | wxICON_INFORMATION | wxCENTRE);
}

bool CalibrationRun::ReadArchive(const std::wstring& path, OCameraImages& images, std::wstring& cameraModel,
                                 std::wstring& controller, std::vector<unsigned>& dacValues,
                                 const std::function<void(const ArchiveMessage&)>& report)
{
    // Read on a thread of its own while the windows are kept painted; what the reader has to say is
    // said once it has returned.
    std::vector<ArchiveMessage> messages;
    const ArchiveMessageSink keep = [&messages](const ArchiveMessage& message) { messages.push_back(message); };
    bool read = false;
    std::atomic<bool> done{false};
    const auto readIt = [&] {
        read = ReadImagesArchive(path, images, cameraModel, controller, dacValues, m_settings.additionalFrames,
                                 m_settings.delaySteps, m_settings.phaseSignPlus, m_settings.capturingTimeMs, keep);
        done = true;
    };
    std::thread reader;
    try
    {
        reader = std::thread(readIt);
    }
    catch (const std::system_error&)
    {
        // No thread to be had: read here.
        readIt();
    }
    if (reader.joinable())
    {
        m_operator.WaitFor([&done] { return done.load(); });
        reader.join();
    }
    for (const ArchiveMessage& message : messages)
        report(message);
    return read;
}

bool CalibrationRun::SelectCarrier(const OCameraImages& images, CarrierFrequency& carrier)
{
    switch (m_operator.ChooseCarrier(images, carrier))
    {
    case CarrierAnswer::Chosen:
        return true;
    case CarrierAnswer::NoSpectrum:
        m_operator.ShowMessage(_("The amplitude spectrum can't be computed. Calibration is terminated."), _("Error"),
                               wxOK | wxICON_ERROR);
        return false;
    case CarrierAnswer::Cancelled:
        break;
    }
    return false;
}

bool CalibrationRun::ComputeShifts(const OCameraImages& images, const CarrierFrequency& carrier,
                                   std::vector<float>& series, const std::wstring& cameraModel,
                                   const std::wstring& controller)
{
    if (!cameraModel.empty() && !controller.empty())
    {
        if (images.GetCount() > 0)
        {
            ComputePhaseSeries(images, carrier, series);
            return true;
        }
        if (!m_settings.captureRequested)
            return true;
        m_operator.ShowMessage(_("No images available."), _("Error"), wxOK | wxICON_ERROR);
        return false;
    }
    if (!m_settings.captureRequested)
        return true;
    if (cameraModel.empty())
        m_operator.ShowMessage(_("Can't define Camera name. Calibration is terminated."), _("Error"),
                               wxOK | wxICON_ERROR);
    else
        m_operator.ShowMessage(_("Can't define Controller name. Calibration is terminated."), _("Error"),
                               wxOK | wxICON_ERROR);
    return false;
}

bool CalibrationRun::ProcessResults(const std::vector<unsigned>& dacValues, std::vector<std::vector<float>>& series,
                                    const std::wstring& cameraModel, const std::wstring& controller)
{
    if (series.empty())
        return false;
    OCalibrationDataStorage::UnwrapSeries(series[0], m_settings.phaseSignPlus);
    bool sameLength = true;
    for (size_t k = 1; k < series.size() && sameLength; ++k)
    {
        OCalibrationDataStorage::UnwrapSeries(series[k], m_settings.phaseSignPlus);
        sameLength = series[k - 1].size() == series[k].size();
    }
    if (!sameLength || series[0].size() != dacValues.size() || dacValues.empty())
    {
        m_operator.ShowMessage(_("Part of images are broken."), _("Error"), wxOK | wxICON_ERROR);
        return false;
    }

    std::vector<float> result(dacValues.size(), 0.0f);
    if (!m_operator.ConfirmResults(dacValues, series, result, cameraModel, controller))
        return false;

    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->Reset();
    store->CameraModelName = cameraModel;
    store->ControllerName = controller;
    store->AdditionalFramesNumber = m_settings.additionalFrames;
    store->DelayTime = m_settings.delaySteps;
    store->PhaseSign = m_settings.phaseSignPlus;
    store->CapturingTime = m_settings.capturingTimeMs;
    for (size_t i = 0; i < dacValues.size(); ++i)
        store->CalibrationTable.push_back(CalibrationRow{static_cast<int>(dacValues[i]), result[i]});
    store->UnwrapPhases();
    return true;
}

bool CalibrationRun::Conclude(bool success, const std::vector<unsigned>& dacValues,
                              std::vector<std::vector<float>>& series, const std::wstring& cameraModel,
                              const std::wstring& controller)
{
    if (!success)
        return false;
    const bool stored = ProcessResults(dacValues, series, cameraModel, controller);
    // After a cancel the store still holds the record it held before, which goes back unchanged.
    OCalibrationDataStorage::GetInstance()->Save();
    return stored;
}
