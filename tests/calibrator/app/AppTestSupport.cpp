/*
 * Drives the calibrator's windows in tests by handing events straight to their handlers and
 * sending commands to the camera window. Mouse events in spectrum coordinates drag the frequency
 * selector's rectangle; a choice event picks a camera in the main dialog; button clicks that open
 * modal dialogs are answered by a ModalScript set up beforehand, and Remaining reports answers
 * left unused. Also counts captures in a run log and clears the camera window's flips in the
 * registry.
 */
#include "tests/calibrator/app/AppTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <wx/button.h>

#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/dialogs/FrequencySelectorDlg.h"
#include "camera/device/CameraSettingsKey.h"
#include "camera/window/CamGUIRedirector.h"
#include "camera/window/MainWnd.h"

namespace
{
// Maps spectrum coordinates to panel pixels with the selector's own mapping and processes the
// event at once; the left button counts as held for every event but left-up, as during a drag.
void SendPanelMouse(FrequencySelectorDlg* selector, wxEventType type, float x, float y)
{
    int px = 0, py = 0;
    selector->SpectrumToPanel(x, y, px, py);
    wxMouseEvent event(type);
    event.SetEventObject(selector->panel);
    event.SetId(selector->panel->GetId());
    event.m_x = px;
    event.m_y = py;
    event.m_leftDown = type != wxEVT_LEFT_UP;
    selector->panel->GetEventHandler()->ProcessEvent(event);
}
}

// ASSERT_TRUE returns from this function when the dialog is not a selector, so no events are sent.
void DragSpectrumRectangle(wxDialog* dialog, float x0, float y0, float x1, float y1)
{
    FrequencySelectorDlg* selector = dynamic_cast<FrequencySelectorDlg*>(dialog);
    ASSERT_TRUE(selector != nullptr) << "expected the frequency selector, got \"" << dialog->GetTitle() << "\"";
    // Pixel centres, so that the truncated corners are the intended pixels at any zoom.
    SendPanelMouse(selector, wxEVT_LEFT_DOWN, x0 + 0.5f, y0 + 0.5f);
    // One motion to the far corner, then the release there.
    SendPanelMouse(selector, wxEVT_MOTION, x1 + 0.5f, y1 + 0.5f);
    SendPanelMouse(selector, wxEVT_LEFT_UP, x1 + 0.5f, y1 + 0.5f);
    EXPECT_TRUE(selector->okButton->IsEnabled());
}

void SelectSpectrumRectangle(wxDialog* dialog, float x0, float y0, float x1, float y1)
{
    DragSpectrumRectangle(dialog, x0, y0, x1, y1);
    // After a failed assertion in the drag the cast is null here too, and Ok is not pressed.
    FrequencySelectorDlg* selector = dynamic_cast<FrequencySelectorDlg*>(dialog);
    if (selector)
        ClickButton(selector->okButton);
}

VeskPhaseCalibratorMainDlg* CreateMainDialog()
{
    VeskPhaseCalibratorMainDlg* dialog = new VeskPhaseCalibratorMainDlg();
    dialog->Show();
    return dialog;
}

void CloseMainDialog(VeskPhaseCalibratorMainDlg* dialog)
{
    dialog->Close();
    delete dialog;
}

VeskPhaseCalibratorMainDlg* MainDialogWithCamera(int index)
{
    VeskPhaseCalibratorMainDlg* dialog = CreateMainDialog();
    EXPECT_EQ(_("online"), dialog->m_cameraStatusText->GetLabel());
    // SetSelection alone raises no event, so the selection event is built and processed by hand,
    // with the index as its integer.
    dialog->m_cameraChoice->SetSelection(index);
    wxCommandEvent choice(wxEVT_COMMAND_CHOICE_SELECTED, dialog->m_cameraChoice->GetId());
    choice.SetEventObject(dialog->m_cameraChoice);
    choice.SetInt(index);
    dialog->m_cameraChoice->GetEventHandler()->ProcessEvent(choice);
    EXPECT_EQ(index == 0 ? wxT("usb-VX1612") : wxT("fw-VX1612"), dialog->m_cameraModelText->GetValue());
    return dialog;
}

HWND CameraWindow()
{
    OCamGUIRedirector* redirector = OCamGUIRedirector::GetExistingInstance();
    // Null when no redirector exists.
    return redirector ? redirector->GetMainWindow()->GetHWND() : nullptr;
}

DelayTimeSetupDlg* AsSetup(wxDialog* dialog)
{
    DelayTimeSetupDlg* setup = dynamic_cast<DelayTimeSetupDlg*>(dialog);
    EXPECT_TRUE(setup != nullptr) << "expected the setup dialog, got \"" << dialog->GetTitle() << "\"";
    return setup;
}

HWND OpenCameraThroughExecute(VeskPhaseCalibratorMainDlg* dialog, std::function<void(DelayTimeSetupDlg*)> settings)
{
    ModalScript script;
    script.Inside([settings](wxDialog* shown) {
        DelayTimeSetupDlg* setup = AsSetup(shown);
        ASSERT_TRUE(setup != nullptr);
        settings(setup);
        ClickButton(setup->FindWindow(wxID_OK));
    });
    // The click returns after the scripted answer has accepted the setup dialog.
    ClickButton(dialog->m_executeButton);
    EXPECT_EQ(0u, script.Remaining());
    return CameraWindow();
}

void SelectCarrier(wxDialog* selector)
{
    int x = 0, y = 0;
    CarrierSpectrumPixel(x, y);
    // Around the carrier, away from the zero frequency.
    SelectSpectrumRectangle(selector, x + 3.0f, y + 3.0f, x - 3.0f, y - 3.0f);
}

size_t CaptureSavingTo(HWND cameraWindow, const wxString& archive)
{
    ModalScript script;
    script.Inside(SelectCarrier).ChooseFile(archive).Inside([](wxDialog* processing) {
        ClickButton(processing->FindWindow(wxID_CANCEL));
    });
    // SendMessage returns once the run's modal dialogs have been answered by the script: carrier,
    // archive file, cancelled processing.
    SendMessageA(cameraWindow, WM_COMMAND, CMD_CAPTURE, 0);
    return script.Remaining();
}

size_t CapturesInLog(const std::string& log)
{
    size_t captures = 0;
    // Each search starts one byte past the last hit, so every occurrence counts once; an empty log
    // gives 0.
    for (size_t at = log.find("OCameraManager::CaptureImageDAC"); at != std::string::npos;
         at = log.find("OCameraManager::CaptureImageDAC", at + 1))
        ++captures;
    return captures;
}

void ClearCameraFlips()
{
    HKEY key = nullptr;
    // Creates the key when absent; when it cannot be opened the flips are left as they are.
    if (RegCreateKeyA(HKEY_CURRENT_USER, OCameraSettingsKey::Path(), &key) != ERROR_SUCCESS)
        return;
    const DWORD off = 0;
    RegSetValueExA(key, "FlipVertical", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof(off));
    RegSetValueExA(key, "FlipHorizontal", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof(off));
    RegCloseKey(key);
}
