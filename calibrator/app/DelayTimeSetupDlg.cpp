#include "calibrator/app/DelayTimeSetupDlg.h"

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "calibrator/app/DelayConversion.h"
#include "calibrator/app/OwnedCameraWindow.h"
#include "camera/CameraLibrary.h"

namespace
{
const wxChar* const kSetupGroup = wxT("/VeskPhaseCalibrator/DelayTimeSetup");
const wxChar* const kAdditionalFrames = wxT("additional_frames");
}

DelayTimeSetupDlg::DelayTimeSetupDlg(wxWindow* parent, bool noCamera)
    : DelayTimeSetupDlgBase(parent, _("Initialization"), wxSize(557, 463)),
      m_cameraShown(false),
      m_previousProcessor(nullptr)
{
    wxConfigBase* config = wxConfigBase::Get();
    if (config)
    {
        config->SetPath(kSetupGroup);
        m_additionalFramesSpin->SetValue(static_cast<int>(config->ReadLong(kAdditionalFrames, 20)));
    }

    // Only the arrows count, never the button's position: it stays in the middle of a tiny range.
    m_delaySpinButton->SetRange(-1, 1);
    m_delaySpinButton->SetValue(0);

    if (noCamera)
    {
        EnableSettings(false);
        m_loadFromFileCheck->SetValue(true);
        m_loadFromFileCheck->Enable(false);
    }
}

DelayTimeSetupDlg::~DelayTimeSetupDlg()
{
    wxConfigBase* config = wxConfigBase::Get();
    if (config)
    {
        config->SetPath(kSetupGroup);
        config->Write(kAdditionalFrames, static_cast<long>(m_additionalFramesSpin->GetValue()));
    }
}

void DelayTimeSetupDlg::OnDelayStepDown(wxSpinEvent& event)
{
    const float ms = StepDelayDown(ParseDelayText(m_delayTimeText->GetValue().ToStdWstring()));
    m_delayTimeText->SetValue(FormatDelay(ms));
    event.Veto();
}

void DelayTimeSetupDlg::OnDelayStepUp(wxSpinEvent& event)
{
    const float ms = StepDelayUp(ParseDelayText(m_delayTimeText->GetValue().ToStdWstring()));
    m_delayTimeText->SetValue(FormatDelay(ms));
    event.Veto();
}

void DelayTimeSetupDlg::OnShowCamera(wxCommandEvent&)
{
    m_cameraShown = true;
    Enable(false);
    m_previousProcessor = CameraLibrary::GetCommandTarget();
    CameraLibrary::SetCommandTarget(this);
    // No window will report back when it cannot open: return at once.
    if (!CameraLibrary::OpenCameraWindow(static_cast<HWND>(GetHWND()), std::string()))
    {
        CameraLibrary::SetCommandTarget(m_previousProcessor);
        m_cameraShown = false;
        Enable(true);
    }
}

void DelayTimeSetupDlg::ReturnFromCamera()
{
    if (m_cameraShown)
    {
        CameraLibrary::HideMainWindow();
        CameraLibrary::SetCommandTarget(m_previousProcessor);
        Enable(true);
        Raise();
    }
    m_cameraShown = false;
}

void DelayTimeSetupDlg::OnCameraWindowClosed()
{
    ReturnFromCamera();
}

void DelayTimeSetupDlg::OnCaptureImage()
{
    ReturnFromCamera();
}

void DelayTimeSetupDlg::OnCaptureLastVideoFrame()
{
    // Closing, the box enables this dialog: it is shut again, as an OK under the open camera window would
    // end the dialog that the window still reports to.
    ShowBoxOverOwnedCameraWindow(*this, _("This option is unsupported by VeskPhaseCalibrator"), _("Unsupported"),
                                 wxOK | wxICON_EXCLAMATION);
}

bool DelayTimeSetupDlg::OnAbout(HWND, int)
{
    return false;
}

void DelayTimeSetupDlg::OnSaveLogChecked(wxCommandEvent& event)
{
    const bool checked = event.IsChecked();
    m_logFileText->Enable(checked);
    m_chooseLogFileButton->Enable(checked);
}

void DelayTimeSetupDlg::OnChooseLogFile(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Choose file to store log"), wxEmptyString, wxEmptyString, _("All Files (*.*)|*.*"),
                        wxFD_SAVE, wxDefaultPosition, wxDefaultSize, wxT("filedlg"));
    if (dialog.ShowModal() == wxID_OK)
        m_logFileText->SetValue(dialog.GetPath());
}

void DelayTimeSetupDlg::OnLoadFromFileClick(wxMouseEvent&)
{
    // The press is consumed: the control does not toggle itself on a click.
    m_loadFromFileCheck->SetValue(!m_loadFromFileCheck->GetValue());
    FollowLoadFromFile();
}

void DelayTimeSetupDlg::OnLoadFromFileChecked(wxCommandEvent&)
{
    FollowLoadFromFile();
}

void DelayTimeSetupDlg::FollowLoadFromFile()
{
    EnableSettings(!m_loadFromFileCheck->GetValue());
}

void DelayTimeSetupDlg::EnableSettings(bool enable)
{
    m_settingsPanel->Enable(enable);
    // A disabled panel disables its children, but a spin control's text field follows only Enable on the
    // control itself and would look usable while it takes no input.
    m_additionalFramesSpin->Enable(enable);
    m_cyclesSpin->Enable(enable);
}

void DelayTimeSetupDlg::OnLoadFromFileDoubleClick(wxMouseEvent&)
{
    // Swallowed, so that a double click toggles the box once.
}
