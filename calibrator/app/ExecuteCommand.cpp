// "Execute": the setup dialog, then either loading a saved archive or table, or the camera window
// whose closing runs the calibration.
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"

#include <wx/filedlg.h>

#include "calibrator/app/DelayConversion.h"
#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/DialogOperator.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/NarrowToWide.h"
#include "calibrator/run/CalibrationFileLoad.h"

namespace
{
// Filter index of "Computed Phase Shifts" in the file dialog's wildcard.
const int kPhaseShiftsFilter = 1;
}

void VeskPhaseCalibratorMainDlg::OnExecute(wxCommandEvent&)
{
    // Only one Execute or run at a time, however the command arrives.
    if (!AcceptsCommands())
        return;
    BusyScope busy(*this);
    Shut();
    m_runSettings.cameraIndex = -1;
    if (IsCameraReady())
        m_runSettings.cameraIndex = m_cameraChoice->GetSelection();

    DelayTimeSetupDlg setup(this, m_runSettings.cameraIndex < 0);
    setup.Fit();
    if (setup.ShowModal() != wxID_OK)
    {
        Reactivate();
        // Undoes a camera change made in the window of "Show camera...".
        CameraLibrary::SelectCamera(m_runSettings.cameraIndex);
        return;
    }
    // The dialog is closing: neither read a file nor open the camera window.
    if (m_closeRequested)
    {
        Reactivate();
        return;
    }
    if (setup.m_loadFromFileCheck->GetValue())
        LoadFromFile();
    else
        StartCameraRoad(setup);
}

void VeskPhaseCalibratorMainDlg::LoadFromFile()
{
    wxFileDialog fileDialog(this, _("Choose file to load the calibration data"), wxEmptyString, wxEmptyString,
                            _("Calibration Images Archive (*.dat)|*.dat|Computed Phase Shifts (*.txt)|*.txt"),
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (fileDialog.ShowModal() == wxID_CANCEL || m_closeRequested)
    {
        Reactivate();
        return;
    }
    // From the file's choice until the load gives the dialog back, as during a run.
    const WorkHold hold(*this, true);
    const std::wstring path = fileDialog.GetPath().ToStdWstring();
    // The chosen filter decides the format, not the file's extension.
    const SavedFileKind kind = fileDialog.GetFilterIndex() == kPhaseShiftsFilter ? SavedFileKind::PhaseShiftsTable
                                                                                : SavedFileKind::ImagesArchive;
    CalibrationSettings settings = RunSettings();
    if (!m_cameraLibraryFailed && IsCameraReady())
        settings.connectedCameraModel = NarrowToWide(CameraLibrary::GetCameraModelName(CameraLibrary::GetCurrentCameraName()));
    DialogOperator dialogs(*this, *this);
    KeepRunSettings(CalibrationFileLoad(dialogs, *OCalibrationDataStorage::GetInstance(), settings).Load(path, kind));
}

void VeskPhaseCalibratorMainDlg::StartCameraRoad(DelayTimeSetupDlg& setup)
{
    m_runSettings.additionalFrames = setup.m_additionalFramesSpin->GetValue();
    m_runSettings.delaySteps = DelayMsToSteps(ParseDelayText(setup.m_delayTimeText->GetValue().ToStdWstring()));
    m_runSettings.cycles = setup.m_cyclesSpin->GetValue();
    m_runSettings.phaseSignPlus = setup.m_phaseSignChoice->GetSelection() == 0;
    m_runSettings.saveImages = setup.m_saveImagesCheck->GetValue();
    m_runSettings.logFilePath.clear();
    if (setup.m_saveLogCheck->GetValue())
        m_runSettings.logFilePath = setup.m_logFileText->GetValue().ToStdWstring();
    m_runSettings.captureRequested = false;

    CameraLibrary::SelectCamera(m_runSettings.cameraIndex);
    // The run enables the dialog again when the camera window closes; without a window nobody would.
    if (!IsCameraReady() || !CameraLibrary::OpenCameraWindow(static_cast<HWND>(GetHWND()), std::string()))
        Reactivate();
    else
        m_waitingForCamera = true;
}
