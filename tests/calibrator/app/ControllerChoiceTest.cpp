// The main dialog's controller choice as it is filled from the stored controllers list.
#include <gtest/gtest.h>

#include <wx/config.h>

#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "tests/calibrator/app/AppTestSupport.h"

// A damaged list whose size claims more names than it holds reads the missing ones as empty. The dialog
// opens with nothing chosen yet, which must not pick such an empty entry: a run under an empty
// controller name is thrown away at its end.
TEST(ControllerChoice, OpensOnTheFirstNameWhenTheListHasEmptyEntries)
{
    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath(wxT("/VeskPhaseCalibrator/CalibrationData/ControllersList"));
    config->DeleteGroup(wxT("/VeskPhaseCalibrator/CalibrationData/ControllersList"));
    config->Write(wxT("/VeskPhaseCalibrator/CalibrationData/ControllersList/0"), wxT("First"));
    config->Write(wxT("/VeskPhaseCalibrator/CalibrationData/ControllersList/1"), wxT("Second"));
    config->Write(wxT("/VeskPhaseCalibrator/CalibrationData/ControllersList/DataSize"), 4L);
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->LoadControllersList();
    ASSERT_EQ(4u, store->ControllersList.size());
    ASSERT_TRUE(store->ControllersList[2].empty());

    VeskPhaseCalibratorMainDlg* dialog = CreateMainDialog();
    EXPECT_EQ(0, dialog->m_controllerChoice->GetSelection());
    EXPECT_EQ(wxT("First"), dialog->m_controllerChoice->GetStringSelection());
    CloseMainDialog(dialog);

    store->ControllersList = {L"Default"};
    store->SaveControllersList();
}
