#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"

#include <stdexcept>

#include <wx/icon.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "calibrator/app/DialogOperator.h"
#include "calibrator/app/LibraryCamera.h"
#include "calibrator/app/OwnedCameraWindow.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/ControllerNames.h"
#include "calibrator/core/NarrowToWide.h"
#include "calibrator/dialogs/CalibrationInfoDlg.h"
#include "calibrator/dialogs/EditControllersList.h"
#include "calibrator/run/CalibrationRun.h"
#include "calibrator/dialogs/MessageBoxOver.h"

namespace
{
const wxColour kRed(255, 0, 0);
const wxColour kBlue(0, 0, 255);
const wxColour kOrange(192, 96, 0);

// A status text or the controller choice resizes itself when it changes; the rows are laid out again so
// that the buttons beside it move, and the dialog takes the size that its rows need: wider for a longer
// text, narrower again when it is gone, so that no gap is left right of "Show results".
void RelayStatusRows(wxDialog* dialog)
{
    const wxSize needed = dialog->GetSizer()->GetMinSize();
    if (needed != dialog->GetClientSize())
        dialog->SetClientSize(needed);
    dialog->Layout();
}
}

VeskPhaseCalibratorMainDlg::VeskPhaseCalibratorMainDlg()
    : VeskPhaseCalibratorMainDlgBase(nullptr, ID_DIALOG, _("VeskPhaseCalibrator"), wxDefaultPosition, wxSize(473, 215)),
      m_cameraLibraryFailed(false),
      m_busyDepth(0),
      m_closeRequested(false),
      m_waitingForCamera(false),
      m_held(false),
      m_shut(false),
      m_activationKeeper(*this)
{
    wxIcon icon(wxT("VESKPHASECALIBRATORICON"), wxBITMAP_TYPE_ICO_RESOURCE);
    if (icon.IsOk())
        SetIcon(icon);

    CameraLibrary::SetCommandTarget(this);
    SetTitle(GetTitle() + wxT(" v.") + wxT("3.0.22 beta"));

    try
    {
        // The first status update initialises the camera manager, which throws when dcamapi.dll is missing.
        UpdateStatus();
        int currentIndex = -1;
        CameraLibrary::GetCameraNames(m_cameraNames, currentIndex);
        for (const std::string& name : m_cameraNames)
            m_cameraChoice->Append(wxString(name.c_str()));
        if (currentIndex >= 0 && currentIndex < static_cast<int>(m_cameraNames.size()))
        {
            m_cameraChoice->SetSelection(currentIndex);
            m_cameraModelText->SetValue(wxString(CameraLibrary::GetCameraModelName(m_cameraNames[currentIndex]).c_str()));
        }
        FillControllersChoice();
        UpdateStatus();
    }
    catch (const std::runtime_error& error)
    {
        const std::string what = error.what();
        if (what.find("dcamapi.dll") != std::string::npos)
            ShowMessage(_("Camera management library dcamapi.dll can't be loaded"), _("Message"),
                        wxOK | wxICON_INFORMATION);
        else
            ShowMessage(_("Unexpected error during camera initialization"), _("Message"), wxOK | wxICON_INFORMATION);
        m_cameraLibraryFailed = true;
    }
    Fit();
}

VeskPhaseCalibratorMainDlg::~VeskPhaseCalibratorMainDlg() {}

void VeskPhaseCalibratorMainDlg::ShowMessage(const wxString& text, const wxString& caption, long style)
{
    MessageBoxOver(*this, text, caption, style);
}

bool VeskPhaseCalibratorMainDlg::IsCameraReady()
{
    return CameraLibrary::IsCameraReady();
}

void VeskPhaseCalibratorMainDlg::UpdateStatus()
{
    UpdateCameraStatus();
    UpdateCalibrationStatus();
    RelayStatusRows(this);
}

void VeskPhaseCalibratorMainDlg::UpdateCameraStatus()
{
    if (m_cameraLibraryFailed || !IsCameraReady())
    {
        m_cameraStatusText->SetForegroundColour(kRed);
        m_cameraStatusText->SetLabel(_("offline"));
        return;
    }
    m_cameraStatusText->SetForegroundColour(kBlue);
    m_cameraStatusText->SetLabel(_("online"));

    const std::string model = CameraLibrary::GetCameraModelName(CameraLibrary::GetCurrentCameraName());
    wxString controller = m_controllerChoice->GetStringSelection();
    if (controller.empty())
        controller = wxT("Default");
    OCalibrationDataStorage::GetInstance()->Load(NarrowToWide(model), controller.ToStdWstring());
}

void VeskPhaseCalibratorMainDlg::UpdateCalibrationStatus()
{
    const OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    const bool done = !store->CameraModelName.empty() && !store->ControllerName.empty() &&
                      !store->CalibrationTable.empty();
    m_calibrationStatusText->SetForegroundColour(done ? kBlue : kRed);
    m_calibrationStatusText->SetLabel(done ? _("done") : _("not done"));
    m_showResultsButton->Enable(done);
    m_executeButton->Enable(true);
}

void VeskPhaseCalibratorMainDlg::ShowCalibrationInProgress()
{
    m_calibrationStatusText->SetForegroundColour(kOrange);
    m_calibrationStatusText->SetLabel(_("in progress"));
    m_showResultsButton->Enable(false);
    RelayStatusRows(this);
    Update();
}

void VeskPhaseCalibratorMainDlg::FillControllersChoice()
{
    const std::wstring selected = m_controllerChoice->GetStringSelection().ToStdWstring();
    m_controllerChoice->Clear();
    // Blank entries of a damaged list are no controllers: offering one would show the "Default" record
    // as done and end a run under it without a result. A list of nothing else offers "Default", as the
    // controllers editor shows it: an empty choice would start a run that could store nothing.
    const std::vector<std::wstring> offered =
        OfferedControllerNames(OCalibrationDataStorage::GetInstance()->ControllersList);
    for (const std::wstring& name : offered)
        m_controllerChoice->Append(wxString(name));
    // The very name first: "Laser" and "LASER" are two controllers. A name that only changed its case in
    // the editor is still found.
    const int index = FindControllerName(offered, selected);
    if (index >= 0)
        m_controllerChoice->SetSelection(index);
    else if (m_controllerChoice->GetCount() > 0)
        m_controllerChoice->SetSelection(0);
}

void VeskPhaseCalibratorMainDlg::UseController(const std::wstring& name, bool makeActive)
{
    if (!IsOfferedControllerName(name))
        return;
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    if (AddControllerName(store->ControllersList, name))
        store->SaveControllersList();
    FillControllersChoice();
    for (unsigned i = 0; i < m_controllerChoice->GetCount() && makeActive; ++i)
        if (m_controllerChoice->GetString(i).ToStdWstring() == name)
        {
            m_controllerChoice->SetSelection(int(i));
            break;
        }
}

void VeskPhaseCalibratorMainDlg::Reactivate()
{
    m_shut = false;
    Enable(true);
    Raise();
    SetFocus();
}

VeskPhaseCalibratorMainDlg::BusyScope::BusyScope(VeskPhaseCalibratorMainDlg& dialog) : m_dialog(dialog)
{
    ++m_dialog.m_busyDepth;
}

VeskPhaseCalibratorMainDlg::BusyScope::~BusyScope()
{
    // From the event loop, not here: a run ends inside the camera window's close handling, and the close
    // deletes that window's object.
    if (--m_dialog.m_busyDepth == 0 && m_dialog.m_closeRequested)
    {
        VeskPhaseCalibratorMainDlg* dialog = &m_dialog;
        dialog->CallAfter([dialog] { dialog->Close(); });
    }
}

void VeskPhaseCalibratorMainDlg::OnClose(wxCloseEvent&)
{
    // Never vetoed (end task and log-off must not be refused): while busy it is held until the work has stopped.
    if (IsBusy())
    {
        m_closeRequested = true;
        return;
    }
    m_closeRequested = false;
    CameraLibrary::ShutDown();
    if (IsModal())
        EndModal(0);
    else
        Hide();
}

void VeskPhaseCalibratorMainDlg::OnCameraChoice(wxCommandEvent&)
{
    if (!AcceptsCommands())
        return;
    const int index = m_cameraChoice->GetSelection();
    if (index >= 0 && index < static_cast<int>(m_cameraNames.size()))
    {
        CameraLibrary::SelectCamera(index);
        m_cameraModelText->SetValue(wxString(CameraLibrary::GetCameraModelName(m_cameraNames[index]).c_str()));
    }
    UpdateStatus();
}

void VeskPhaseCalibratorMainDlg::OnControllerChoice(wxCommandEvent&)
{
    if (!AcceptsCommands())
        return;
    UpdateStatus();
}

void VeskPhaseCalibratorMainDlg::OnEditControllers(wxCommandEvent&)
{
    if (!AcceptsCommands())
        return;
    // A close (end task) that comes while the editor is open waits for it, as during Execute: carried out
    // at once, it would end this dialog under the editor's loop and leave the program running unseen.
    BusyScope busy(*this);
    OEditControllersList editor(this);
    if (editor.ShowModal() == wxID_OK)
    {
        FillControllersChoice();
        UpdateStatus();
    }
}

void VeskPhaseCalibratorMainDlg::OnShowResults(wxCommandEvent&)
{
    if (!AcceptsCommands())
        return;
    // A close that comes meanwhile waits for the info dialog (see OnEditControllers).
    BusyScope busy(*this);
    CalibrationInfoDlg info(this);
    info.ShowModal();
}

void VeskPhaseCalibratorMainDlg::OnCaptureImage()
{
    if (IsBusy())
        return;
    m_runSettings.captureRequested = true;
    // The close is sent synchronously: the whole run happens before Close returns.
    CameraLibrary::CloseMainWindow();
}

void VeskPhaseCalibratorMainDlg::OnCameraWindowClosed()
{
    // A hidden camera window can still be told to close during a run or Execute: no second run then.
    if (IsBusy())
        return;
    m_waitingForCamera = false;
    BusyScope busy(*this);
    // The run renews the status when it gives the dialog back, however it ends.
    const WorkHold hold(*this, m_runSettings.captureRequested);
    // The window procedure destroys the window after the run has returned. The operator's "Capture" was
    // given to this program: the run keeps the activation that the hidden window leaves.
    CameraLibrary::HideMainWindow();
    TakeBackActivation();
    const CalibrationSettings settings = RunSettings();
    DialogOperator dialogs(*this, *this);
    // The run's archives step back for its camera's captures.
    LibraryCamera camera(m_captureActivity);
    RunServices services = m_runServices;
    services.captureActivity = &m_captureActivity;
    KeepRunSettings(CalibrationRun(dialogs, *OCalibrationDataStorage::GetInstance(), settings, services)
                        .RunFromCamera(camera));
}

CalibrationSettings VeskPhaseCalibratorMainDlg::RunSettings() const
{
    CalibrationSettings settings = m_runSettings;
    // Used unchanged: an empty text stays empty.
    settings.controller = m_controllerChoice->GetStringSelection().ToStdWstring();
    return settings;
}

void VeskPhaseCalibratorMainDlg::KeepRunSettings(const CalibrationSettings& settings)
{
    m_runSettings.additionalFrames = settings.additionalFrames;
    m_runSettings.delaySteps = settings.delaySteps;
    m_runSettings.phaseSignPlus = settings.phaseSignPlus;
    m_runSettings.capturingTimeMs = settings.capturingTimeMs;
}

void VeskPhaseCalibratorMainDlg::OnCaptureLastVideoFrame()
{
    if (IsBusy())
        return;
    // Nothing of the dialog's own acts under the box, and the camera window takes no command: a "Capture"
    // would run a whole calibration inside the box's loop. Closing, the box enables its parent: under the
    // open camera window a second Execute could change the settings that the waiting run captures with.
    BusyScope busy(*this);
    ShowBoxOverOwnedCameraWindow(*this, _("This option is unsupported by VeskPhaseCalibrator"), _("Unsupported"),
                                 wxOK | wxICON_EXCLAMATION);
}

bool VeskPhaseCalibratorMainDlg::OnAbout(HWND, int)
{
    return false;
}
