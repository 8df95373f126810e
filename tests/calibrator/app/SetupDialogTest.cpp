#include <gtest/gtest.h>

#include <wx/config.h>

#include "calibrator/app/DelayTimeSetupDlg.h"
#include "tests/calibrator/app/AppTestSupport.h"

namespace
{
void ClickDelayArrow(DelayTimeSetupDlg& dialog, wxEventType arrow)
{
    wxSpinEvent event(arrow, dialog.m_delaySpinButton->GetId());
    event.SetEventObject(dialog.m_delaySpinButton);
    dialog.m_delaySpinButton->GetEventHandler()->ProcessEvent(event);
}
}

TEST(SetupDialog, WithoutCameraOnlyLoadingAFileIsPossible)
{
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
    EXPECT_EQ(wxT("C:\\run.log"), dialog.m_logFileText->GetValue());

    ModalScript script;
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
    EXPECT_FALSE(dialog.OnAbout(nullptr, 0));
}
