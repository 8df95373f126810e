// The main dialog's rows as the status texts change, its texts and those of the setup dialog shown whole,
// and its size whatever the controller names, in both interface languages.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "calibrator/app/InterfaceLanguage.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/app/DelayTimeSetupDlg.h"
#include "tests/calibrator/app/AppTestSupport.h"
#include "tests/support/LayoutChecks.h"

namespace
{
void ForgetStoredCalibrations()
{
    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath(wxT("/VeskPhaseCalibrator"));
    config->DeleteGroup(wxT("CalibrationData"));
}

void StoreCalibration(const wchar_t* model, const wchar_t* controller)
{
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->Reset();
    store->CameraModelName = model;
    store->ControllerName = controller;
    store->CalibrationTable = {{0, 0.0f}, {100, 0.1f}, {200, 0.2f}};
    store->Save();
}

void SelectController(VeskPhaseCalibratorMainDlg* dialog, int index)
{
    dialog->m_controllerChoice->SetSelection(index);
    wxCommandEvent choice(wxEVT_COMMAND_CHOICE_SELECTED, dialog->m_controllerChoice->GetId());
    choice.SetEventObject(dialog->m_controllerChoice);
    choice.SetInt(index);
    dialog->m_controllerChoice->GetEventHandler()->ProcessEvent(choice);
}

// The text shows whole and ends left of the window beside it, which lies inside the dialog.
void ExpectWholeAndBeside(wxStaticText* text, wxWindow* beside, wxWindow* dialog)
{
    const wxRect rect = text->GetRect();
    EXPECT_GE(rect.width, text->GetBestSize().x) << text->GetLabel();
    if (beside)
    {
        EXPECT_LT(rect.GetRight(), beside->GetRect().GetLeft()) << text->GetLabel();
        EXPECT_LE(beside->GetRect().GetRight(), dialog->GetClientSize().x);
    }
    else
        EXPECT_LE(rect.GetRight(), dialog->GetClientSize().x) << text->GetLabel();
}
}  // namespace

TEST(MainDialogLayout, ChangedStatusTextsMoveTheButtonsBesideThem)
{
    for (const bool russian : {false, true})
    {
        SCOPED_TRACE(russian ? "Russian" : "English");
        wxConfigBase* config = wxConfigBase::Get();
        config->SetPath(wxT("/VeskPhaseCalibrator/Language"));
        if (russian)
            config->Write(wxT("interface"), wxT("rus"));
        else
            config->DeleteEntry(wxT("interface"), false);
        wxLocale locale;
        InitInterfaceLanguage(locale, config);

        // Fitted while the calibration is "done" for the first controller; the second has none.
        ForgetStoredCalibrations();
        OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
        store->ControllersList = {L"Default", L"Second"};
        store->SaveControllersList();
        for (const wchar_t* model : {L"usb-VX1612", L"fw-VX1612"})  // whichever camera is current
            StoreCalibration(model, L"Default");
        VeskPhaseCalibratorMainDlg* dialog = CreateMainDialog();
        ASSERT_EQ(_("done"), dialog->m_calibrationStatusText->GetLabel());
        ExpectWholeAndBeside(dialog->m_calibrationStatusText, dialog->m_executeButton, dialog);

        SelectController(dialog, 1);
        ASSERT_EQ(_("not done"), dialog->m_calibrationStatusText->GetLabel());
        ExpectWholeAndBeside(dialog->m_calibrationStatusText, dialog->m_executeButton, dialog);
        EXPECT_LT(dialog->m_executeButton->GetRect().GetRight(), dialog->m_showResultsButton->GetRect().GetLeft());
        ExpectWholeAndBeside(dialog->m_cameraStatusText, nullptr, dialog);
        ExpectTextsShowInFull(dialog);

        SelectController(dialog, 0);
        EXPECT_EQ(_("done"), dialog->m_calibrationStatusText->GetLabel());
        ExpectWholeAndBeside(dialog->m_calibrationStatusText, dialog->m_executeButton, dialog);
        CloseMainDialog(dialog);
        config->SetPath(wxT("/VeskPhaseCalibrator/Language"));
        config->DeleteEntry(wxT("interface"), false);
    }
    ForgetStoredCalibrations();
    OCalibrationDataStorage::GetInstance()->LoadControllersList();
}

namespace
{
// Refills the controller choice from list and chooses the entry at index, as "Edit..." and a choice do.
void ChooseFromList(VeskPhaseCalibratorMainDlg* dialog, const std::vector<std::wstring>& list, int index)
{
    OCalibrationDataStorage::GetInstance()->ControllersList = list;
    dialog->FillControllersChoice();
    SelectController(dialog, index);
}

class MainDialogTexts : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override { UseRussianTexts(GetParam()); }
    void TearDown() override
    {
        UseRussianTexts(false);
        OCalibrationDataStorage::GetInstance()->LoadControllersList();
    }
};
}  // namespace

TEST_P(MainDialogTexts, MainAndSetupDialogsShowEveryLabelWhole)
{
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    ExpectTextsShowInFull(dialog);
    for (const bool noCamera : {false, true})
    {
        SCOPED_TRACE(noCamera ? "setup without camera" : "setup");
        DelayTimeSetupDlg setup(dialog, noCamera);
        setup.Fit();
        setup.Show();
        ExpectTextsShowInFull(&setup);
        setup.Hide();
    }
    CloseMainDialog(dialog);
}

// The choice was fitted to the names it held when the dialog opened; a longer one chosen after the list
// was edited is shown whole, and the rows stay apart.
TEST_P(MainDialogTexts, RefilledControllerChoiceShowsTheChosenNameWhole)
{
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    ChooseFromList(dialog, {L"Default", L"\u0424\u0430\u0437\u043e\u0432\u0440\u0430\u0449\u0430\u0442\u0435\u043b\u044c \u21161 \"\u0410\""}, 1);
    ExpectChoiceShowsSelection(dialog->m_controllerChoice);
    ExpectTextsShowInFull(dialog);
    CloseMainDialog(dialog);
}

// However long a controller's name, the dialog fits a 1024 x 768 screen with "Execute" on it, and the
// full name stays readable as the choice's tool tip.
TEST_P(MainDialogTexts, LongControllerNamesKeepTheDialogOnA1024By768Screen)
{
    for (const size_t length : {60u, 200u, 3000u})
    {
        SCOPED_TRACE(length);
        const std::wstring name = L"Piezo " + std::wstring(length - 6, L'W');
        for (const bool refilled : {false, true})
        {
            SCOPED_TRACE(refilled ? "chosen after an edit" : "listed when the dialog opens");
            OCalibrationDataStorage::GetInstance()->ControllersList = {name, L"Default"};
            VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
            if (refilled)
                ChooseFromList(dialog, {L"Default", name}, 1);
            EXPECT_LE(dialog->GetSize().x, 1024);
            EXPECT_LE(dialog->GetSize().y, 768);
            const wxRect execute = dialog->m_executeButton->GetRect();
            EXPECT_TRUE(wxRect(dialog->GetClientSize()).Contains(execute));
            EXPECT_EQ(wxString(name), dialog->m_controllerChoice->GetStringSelection());
            EXPECT_EQ(wxString(name), dialog->m_controllerChoice->GetToolTipText());
            ExpectTextsShowInFull(dialog);
            CloseMainDialog(dialog);
        }
    }
}

// The dialog widens for a longer controller name or status text and narrows again when it is gone,
// leaving no gap right of "Show results" (the run's "in progress": RunStatusTest).
TEST_P(MainDialogTexts, DialogNarrowsAgainWhenTheLongerTextIsGone)
{
    const std::wstring longName = L"Piezo stack controller " + std::wstring(20, L'W');
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    ChooseFromList(dialog, {L"Default", L"Second"}, 0);
    const wxSize fitted = dialog->GetSize();
    const auto expectFitted = [&] {
        EXPECT_EQ(fitted, dialog->GetSize());
        EXPECT_EQ(dialog->GetSizer()->GetMinSize(), dialog->GetClientSize());
        ExpectTextsShowInFull(dialog);
    };

    ChooseFromList(dialog, {L"Default", longName}, 1);
    EXPECT_GT(dialog->GetSize().x, fitted.x);
    // Back to the first list and choice, and so to the status it showed.
    ChooseFromList(dialog, {L"Default", L"Second"}, 0);
    expectFitted();
    CloseMainDialog(dialog);
}

INSTANTIATE_TEST_SUITE_P(Languages, MainDialogTexts, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Russian" : "English"; });
