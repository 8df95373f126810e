/*
 * Builds DelayTimeSetupDlg on its own, with no main dialog, and checks how its controls answer the
 * operator. Input arrives in three ways: raw Win32 mouse and key messages sent to a control's
 * HWND, wx events processed by a control's handler, and the helpers from AppTestSupport. Enabled
 * state is checked both through wx and through IsWindowEnabled on the native windows, because a
 * spin control's text field is a separate window whose state can differ from the wx object's.
 * ModalScript answers the file chooser and the dialog's own modal loop, and wxConfigBase shows
 * what the dialog stored.
 */
#include <functional>

#include <gtest/gtest.h>
#include <windows.h>

#include <wx/config.h>

#include "calibrator/app/DelayTimeSetupDlg.h"
#include "tests/calibrator/app/AppTestSupport.h"

namespace
{
void ClickDelayArrow(DelayTimeSetupDlg& dialog, wxEventType arrow)
{
    // The event carries the spin button's id and object, so the dialog's arrow handler treats it
    // like a real click on the delay arrows.
    wxSpinEvent event(arrow, dialog.m_delaySpinButton->GetId());
    event.SetEventObject(dialog.m_delaySpinButton);
    dialog.m_delaySpinButton->GetEventHandler()->ProcessEvent(event);
}

// Space pressed and released on the box, as the keyboard delivers it to the focused control.
void PressSpace(wxWindow* box)
{
    const HWND window = static_cast<HWND>(box->GetHWND());
    // Per the Win32 key-message layout, the low word is a repeat count of 1 and bits 16–23 hold
    // the scan code; the key-up lParam also sets bits 30 and 31 (previous state down, transition
    // up), which a release must carry.
    SendMessageA(window, WM_KEYDOWN, VK_SPACE, 0x00390001);
    SendMessageA(window, WM_KEYUP, VK_SPACE, 0xC0390001);
}

// A click of the left button inside the box, as the mouse delivers it.
void ClickWithMouse(wxWindow* box)
{
    const HWND window = static_cast<HWND>(box->GetHWND());
    // Both messages go to the same point inside the box, so the native check box treats them as
    // one complete click rather than a press without a release.
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// The text field of a spin control: a window of its own beside the arrows.
HWND SpinTextField(wxSpinCtrl* spin)
{
    // The field is looked up among the siblings under the spin control's parent, since it is not a
    // child of the spin control; nullptr means no sibling maps back to this spin.
    const HWND parent = GetParent(static_cast<HWND>(spin->GetHWND()));
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (wxSpinCtrl::GetSpinForTextCtrl(child) == spin)
            return child;
    return nullptr;
}

// Whether the operator sees the spin controls usable: the arrows and the text field, as Windows draws them.
void ExpectSpinControlsEnabled(DelayTimeSetupDlg& dialog, bool enabled)
{
    for (wxSpinCtrl* spin : {dialog.m_additionalFramesSpin, dialog.m_cyclesSpin})
    {
        EXPECT_EQ(enabled, spin->IsEnabled());
        // Checked again on the native windows, because wx's IsEnabled alone would not show a text
        // field that Windows still draws as usable.
        EXPECT_EQ(enabled, IsWindowEnabled(static_cast<HWND>(spin->GetHWND())) != FALSE);
        const HWND field = SpinTextField(spin);
        ASSERT_TRUE(field != nullptr);
        EXPECT_EQ(enabled, IsWindowEnabled(field) != FALSE);
    }
}
}

TEST(SetupDialog, WithoutCameraOnlyLoadingAFileIsPossible)
{
    // Passing true gives the camera-less form: the title reads Initialization, load-from-file is
    // forced on, and the operator cannot change it.
    DelayTimeSetupDlg dialog(nullptr, true);
    EXPECT_EQ(_("Initialization"), dialog.GetTitle());
    EXPECT_FALSE(dialog.m_settingsPanel->IsEnabled());
    EXPECT_FALSE(dialog.m_showCameraButton->IsEnabled());
    EXPECT_TRUE(dialog.m_loadFromFileCheck->GetValue());
    EXPECT_FALSE(dialog.m_loadFromFileCheck->IsEnabled());
}

TEST(SetupDialog, LoadFromFileTogglesOncePerPressAndSwitchesTheSettings)
{
    DelayTimeSetupDlg dialog(nullptr, false);
    ASSERT_FALSE(dialog.m_loadFromFileCheck->GetValue());
    PressLeftButton(dialog.m_loadFromFileCheck);
    EXPECT_TRUE(dialog.m_loadFromFileCheck->GetValue());
    EXPECT_FALSE(dialog.m_settingsPanel->IsEnabled());

    // The second press of a double click comes as a double-click event: swallowed.
    wxMouseEvent doubleClick(wxEVT_LEFT_DCLICK);
    doubleClick.SetEventObject(dialog.m_loadFromFileCheck);
    dialog.m_loadFromFileCheck->GetEventHandler()->ProcessEvent(doubleClick);
    EXPECT_TRUE(dialog.m_loadFromFileCheck->GetValue());

    PressLeftButton(dialog.m_loadFromFileCheck);
    EXPECT_FALSE(dialog.m_loadFromFileCheck->GetValue());
    EXPECT_TRUE(dialog.m_settingsPanel->IsEnabled());
}

TEST(SetupDialog, LoadFromFileChangedByMouseOrKeyboardTogglesOnceAndSwitchesTheSettings)
{
    struct Road
    {
        const char* name;
        std::function<void(wxCheckBox*)> toggle;
    };
    // Each road toggles the box twice on a fresh, shown dialog, so a road that toggled twice per
    // action, or not at all, would end on the wrong value.
    const Road roads[] = {
        {"mouse click", [](wxCheckBox* box) { ClickWithMouse(box); }},
        {"Space key", [](wxCheckBox* box) { PressSpace(box); }},
        {"check-box event", [](wxCheckBox* box) { ClickCheckBox(box, !box->GetValue()); }},
    };
    for (const Road& road : roads)
    {
        SCOPED_TRACE(road.name);
        DelayTimeSetupDlg dialog(nullptr, false);
        // Shown so the native controls can take the mouse and keyboard messages.
        dialog.Show();
        road.toggle(dialog.m_loadFromFileCheck);
        EXPECT_TRUE(dialog.m_loadFromFileCheck->GetValue());
        EXPECT_FALSE(dialog.m_settingsPanel->IsEnabled());
        ExpectSpinControlsEnabled(dialog, false);
        road.toggle(dialog.m_loadFromFileCheck);
        EXPECT_FALSE(dialog.m_loadFromFileCheck->GetValue());
        EXPECT_TRUE(dialog.m_settingsPanel->IsEnabled());
        ExpectSpinControlsEnabled(dialog, true);
        dialog.Hide();
    }
}

// The camera-less dialog starts with the spin controls disabled, while the normal dialog starts
// with them enabled and disables them each time load-from-file is checked.
TEST(SetupDialog, SpinControlsLookDisabledWhereTheSettingsAre)
{
    {
        DelayTimeSetupDlg dialog(nullptr, true);
        ExpectSpinControlsEnabled(dialog, false);
    }
    DelayTimeSetupDlg dialog(nullptr, false);
    ExpectSpinControlsEnabled(dialog, true);
    PressLeftButton(dialog.m_loadFromFileCheck);
    ExpectSpinControlsEnabled(dialog, false);
    PressLeftButton(dialog.m_loadFromFileCheck);
    ExpectSpinControlsEnabled(dialog, true);
}

TEST(SetupDialog, DelayArrowsStepWholeQuantaFromTheShownText)
{
    DelayTimeSetupDlg dialog(nullptr, false);
    EXPECT_EQ(wxT("138.78414"), dialog.m_delayTimeText->GetValue());
    ClickDelayArrow(dialog, wxEVT_SCROLL_LINEUP);
    EXPECT_EQ(wxT("138.91"), dialog.m_delayTimeText->GetValue());
    ClickDelayArrow(dialog, wxEVT_SCROLL_LINEUP);
    EXPECT_EQ(wxT("139.036"), dialog.m_delayTimeText->GetValue());
    ClickDelayArrow(dialog, wxEVT_SCROLL_LINEDOWN);
    ClickDelayArrow(dialog, wxEVT_SCROLL_LINEDOWN);
    ClickDelayArrow(dialog, wxEVT_SCROLL_LINEDOWN);
    EXPECT_EQ(wxT("138.784"), dialog.m_delayTimeText->GetValue());
    // A shown value above the top of the range comes back as 10000 after one up click instead of
    // stepping further.
    dialog.m_delayTimeText->SetValue(wxT("20000"));
    ClickDelayArrow(dialog, wxEVT_SCROLL_LINEUP);
    EXPECT_EQ(wxT("10000"), dialog.m_delayTimeText->GetValue());
}

TEST(SetupDialog, LogPathFollowsItsCheckBoxAndKeepsTheText)
{
    DelayTimeSetupDlg dialog(nullptr, false);
    EXPECT_FALSE(dialog.m_logFileText->IsEnabled());
    ClickCheckBox(dialog.m_saveLogCheck, true);
    EXPECT_TRUE(dialog.m_logFileText->IsEnabled());
    EXPECT_TRUE(dialog.m_chooseLogFileButton->IsEnabled());
    dialog.m_logFileText->SetValue(wxT("C:\\run.log"));
    ClickCheckBox(dialog.m_saveLogCheck, false);
    EXPECT_FALSE(dialog.m_logFileText->IsEnabled());
    EXPECT_FALSE(dialog.m_chooseLogFileButton->IsEnabled());
    // Unchecking disables the path and its button but keeps the typed text, so checking the box
    // again restores the same path.
    EXPECT_EQ(wxT("C:\\run.log"), dialog.m_logFileText->GetValue());

    ModalScript script;
    // The scripted chooser returns this path; the button's handler puts it into the text field.
    script.ChooseFile(wxT("C:\\chosen.log"));
    ClickButton(dialog.m_chooseLogFileButton);
    EXPECT_EQ(wxT("C:\\chosen.log"), dialog.m_logFileText->GetValue());
}

TEST(SetupDialog, AdditionalFramesAreStoredAlsoWhenCancelled)
{
    {
        DelayTimeSetupDlg dialog(nullptr, false);
        dialog.m_additionalFramesSpin->SetValue(33);
        ModalScript script;
        script.Inside([](wxDialog* shown) { ClickButton(shown->FindWindow(wxID_CANCEL)); });
        // The spin value is stored by the time ShowModal returns, even on Cancel; the block ends
        // so the dialog is gone before the config is read.
        EXPECT_EQ(wxID_CANCEL, dialog.ShowModal());
    }
    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath(wxT("/VeskPhaseCalibrator/DelayTimeSetup"));
    EXPECT_EQ(33, config->ReadLong(wxT("additional_frames"), 0));
    DelayTimeSetupDlg next(nullptr, false);
    EXPECT_EQ(33, next.m_additionalFramesSpin->GetValue());
}

TEST(SetupDialog, CaptureLastVideoFrameIsUnsupported)
{
    DelayTimeSetupDlg dialog(nullptr, false);
    wxString text, caption;
    ModalScript script;
    script.Message(&text, &caption);
    dialog.OnCaptureLastVideoFrame();
    EXPECT_EQ(_("This option is unsupported by VeskPhaseCalibrator"), text);
    EXPECT_EQ(_("Unsupported"), caption);
    // OnAbout returns false here, so the dialog handles no About request.
    EXPECT_FALSE(dialog.OnAbout(nullptr, 0));
}
