// The main dialog's rows as the status texts change, in both interface languages.
#include <memory>

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/intl.h>

#include "calibrator/app/InterfaceLanguage.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "tests/calibrator/app/AppTestSupport.h"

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
