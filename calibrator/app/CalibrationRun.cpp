// The calibration run: the cycles of DAC-stepped captures that start when the camera window closes,
// and the two steps it shares with loading a file (phase series of an image set, result processing).
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"

#include <fstream>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "calibrator/app/CalibrationRunEnd.h"
#include "calibrator/app/CameraMainWindow.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/core/NarrowToWide.h"
#include "calibrator/dialogs/CalibrationDataProcessorDlg.h"
#include "calibrator/dialogs/CarrierFrequencySelection.h"
#include "camera/window/APIWindow.h"
#include "camera/window/CamGUIRedirector.h"
#include "camera/device/LogWriter.h"

namespace
{
// The archive of a cycle: the chosen file for the first cycle, its "_last" variant for the last one
// (a single cycle writes only "_last"), none in between.
wxString CycleArchivePath(const wxString& chosen, int cycle, int cycles)
{
    if (chosen.empty())
        return wxString();
    if (cycle == cycles - 1)
    {
        wxFileName name(chosen);
        name.SetName(name.GetName() + wxT("_last"));
        return name.GetFullPath();
    }
    if (cycle == 0)
        return chosen;
    return wxString();
}

void WriteLogFile(const std::string& path, const std::string& text)
{
    // Text mode: every "\n" becomes CR LF.
    std::ofstream out(path.c_str(), std::ios::out | std::ios::trunc);
    if (out)
        out << text;
}
}

bool VeskPhaseCalibratorMainDlg::SelectCarrierFrequency(const OCameraImages& images, CarrierFrequency& freq)
{
    switch (::SelectCarrierFrequency(this, images, freq))
    {
    case CarrierSelection::Selected:
        return true;
    case CarrierSelection::NoSpectrum:
        ShowMessage(_("The amplitude spectrum can't be computed. Calibration is terminated."), _("Error"),
                    wxOK | wxICON_ERROR);
        return false;
    case CarrierSelection::Cancelled:
        break;
    }
    return false;
}

void VeskPhaseCalibratorMainDlg::OnCameraWindowClosed()
{
    // A hidden camera window can still be told to close during a run or Execute: no second run then.
    if (IsBusy())
        return;
    BusyScope busy(*this);
    RunCalibration();
}

void VeskPhaseCalibratorMainDlg::RunCalibration()
{
    // The window procedure destroys the window after the run has returned.
    if (IAPIWindow* window = GetCameraMainWindow())
        window->Show(false);
    wxBeginBusyCursor();
    OLogWriter log;

    OCameraManager* manager = OCamGUIRedirector::GetInstance()->GetCameraManager();
    manager->SelectCamera(m_cameraIndex);
    bool ready = IsCameraReady();

    const std::string cameraName = manager->IsCurrentCameraInitialized() ? manager->GetCurrentCameraName() : "";
    const std::wstring cameraModel = NarrowToWide(GetCameraModelName(cameraName));
    const std::wstring controller = m_controllerChoice->GetStringSelection().ToStdWstring();

    log.WriteString("Calibration started. Number of cycles is ").WriteInt(m_cycles).WriteString(".\n");

    // A window closed without "Capture" is no calibration: no cycle, nothing asked, shown or stored.
    if (!m_captureRequested)
        ready = false;

    std::vector<unsigned> referenceDacValues;
    std::vector<std::vector<float>> series;
    CarrierFrequency carrier;
    wxString archivePath;
    // A close of the main dialog ends the run after the step under way: nothing more is captured, asked
    // or processed. A close posted while a capture held the GUI thread waits in the queue until some
    // dialog's loop runs, which may be only after every remaining cycle: it is taken from there first.
    const HWND self = static_cast<HWND>(GetHWND());
    const auto stopping = [this, &ready, self] {
        MSG message;
        while (PeekMessageW(&message, self, WM_CLOSE, WM_CLOSE, PM_REMOVE))
            DispatchMessageW(&message);
        if (m_closeRequested)
            ready = false;
        return m_closeRequested;
    };

    for (int cycle = 0; cycle < m_cycles && ready; ++cycle)
    {
        log.WriteString("Cycle ").WriteInt(cycle).WriteString("\n");
        OCameraImages images;
        std::vector<unsigned> dacValues;
        int captureResult = 0;

        wxStopWatch stopwatch;
        if (!g_hInstance || !manager->Init(g_hInstance))
            captureResult = 1;
        else
            captureResult = manager->CaptureImageDAC(&images, &dacValues, &dacValues, m_delaySteps,
                                                     m_additionalFrames, &log);
        if (stopping())
            break;
        if (referenceDacValues.empty())
        {
            referenceDacValues = dacValues;
            // Without a frame there is no spectrum to choose from; the missing images are reported below.
            if (images.GetCount() > 0)
                ready = SelectCarrierFrequency(images, carrier);
        }
        else if (dacValues != referenceDacValues)
        {
            ready = false;
            break;
        }
        m_capturingTimeMs = static_cast<int>(stopwatch.Time());
        if (stopping())
            break;

        if (m_saveImages)
        {
            if (archivePath.empty())
                archivePath = wxFileSelector(_("Choose file to store the calibration data"), wxEmptyString,
                                             wxT("calibration_images"), wxT("dat"), _("Data files (*.dat)|*.dat"),
                                             wxFD_SAVE | wxFD_OVERWRITE_PROMPT, this);
            const wxString cyclePath = CycleArchivePath(archivePath, cycle, m_cycles);
            if (!cyclePath.empty())
                WriteImagesArchive(cyclePath.ToStdWstring(), images, cameraModel, controller, dacValues,
                                   m_additionalFrames, m_delaySteps, m_phaseSignPlus, m_capturingTimeMs);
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
            ShowMessage(_("Issue happens during images capturing. Image shifts can be wrong."), _("Error"),
                        wxOK | wxICON_EXCLAMATION);
            break;
        }
    }
    stopping();

    wxEndBusyCursor();
    EndCalibrationRun(*this, ready, referenceDacValues, series, cameraModel, controller);

    if (!m_logFilePath.empty())
        WriteLogFile(m_logFilePath, log.GetText());
}

bool VeskPhaseCalibratorMainDlg::ComputeShifts(const OCameraImages& images, const CarrierFrequency& freq,
                                               std::vector<float>& series, const std::wstring& cameraModel,
                                               const std::wstring& controller)
{
    if (!cameraModel.empty() && !controller.empty())
    {
        if (images.GetCount() > 0)
        {
            ComputePhaseSeries(images, freq, series);
            return true;
        }
        if (!m_captureRequested)
            return true;
        ShowMessage(_("No images available."), _("Error"), wxOK | wxICON_ERROR);
        return false;
    }
    if (!m_captureRequested)
        return true;
    if (cameraModel.empty())
        ShowMessage(_("Can't define Camera name. Calibration is terminated."), _("Error"), wxOK | wxICON_ERROR);
    else
        ShowMessage(_("Can't define Controller name. Calibration is terminated."), _("Error"), wxOK | wxICON_ERROR);
    return false;
}

void VeskPhaseCalibratorMainDlg::ProcessResults(const std::vector<unsigned>& dacValues,
                                                std::vector<std::vector<float>>& series,
                                                const std::wstring& cameraModel, const std::wstring& controller)
{
    if (series.empty())
        return;
    OCalibrationDataStorage::UnwrapSeries(series[0], m_phaseSignPlus);
    bool sameLength = true;
    for (size_t k = 1; k < series.size() && sameLength; ++k)
    {
        OCalibrationDataStorage::UnwrapSeries(series[k], m_phaseSignPlus);
        sameLength = series[k - 1].size() == series[k].size();
    }
    if (!sameLength || series[0].size() != dacValues.size() || dacValues.empty())
    {
        ShowMessage(_("Part of images are broken."), _("Error"), wxOK | wxICON_ERROR);
        return;
    }

    std::vector<float> result(dacValues.size(), 0.0f);
    CalibrationDataProcessorDlg dialog(this, &dacValues, &series, &result, &cameraModel, &controller);
    if (dialog.ShowModal() != wxID_OK)
        return;

    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->Reset();
    store->CameraModelName = cameraModel;
    store->ControllerName = controller;
    store->AdditionalFramesNumber = m_additionalFrames;
    store->DelayTime = m_delaySteps;
    store->PhaseSign = m_phaseSignPlus;
    store->CapturingTime = m_capturingTimeMs;
    for (size_t i = 0; i < dacValues.size(); ++i)
        store->CalibrationTable.push_back(CalibrationRow{static_cast<int>(dacValues[i]), result[i]});
    store->UnwrapPhases();
}
