// The main dialog's controller choice as it is filled from the stored controllers list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/config.h>
#include <wx/listbox.h>

#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/dialogs/EditControllersListBase.h"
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

namespace
{
void SaveList(const std::vector<std::wstring>& names)
{
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->ControllersList = names;
    store->SaveControllersList();
}

std::vector<wxString> Offered(const wxChoice* choice)
{
    std::vector<wxString> names;
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        names.push_back(choice->GetString(i));
    return names;
}
}  // namespace

// The store and the editor keep "Laser" and "LASER" apart, so "Edit..." -> OK must leave the very name
// chosen: a run on the other one would overwrite that controller's calibration. Only a name whose case
// the editor changed is found again by the other spelling.
TEST(ControllerChoice, EditKeepsTheExactNameChosenAndFollowsACaseRename)
{
    const struct
    {
        const char* name;
        std::vector<std::wstring> list;
        int chosen;
        const wchar_t* renameTo;   // the chosen entry's new name in the editor, or null
        const wchar_t* expected;
    } cases[] = {
        {"upper case chosen", {L"Laser", L"LASER"}, 1, nullptr, L"LASER"},
        {"mixed case chosen", {L"LASER", L"Laser"}, 1, nullptr, L"Laser"},
        {"first of three", {L"laser", L"Laser", L"LASER"}, 0, nullptr, L"laser"},
        {"case renamed in the editor", {L"Other", L"laser"}, 1, L"Laser", L"Laser"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SaveList(c.list);
        VeskPhaseCalibratorMainDlg* dialog = CreateMainDialog();
        dialog->m_controllerChoice->SetSelection(c.chosen);
        ModalScript script;
        const wchar_t* renameTo = c.renameTo;
        const int chosen = c.chosen;
        script.Inside([renameTo, chosen](wxDialog* editor) {
            if (renameTo)
                Child<wxListBox>(editor, EditControllersListBase::ID_CONTROLLERS_LIST)->SetString(chosen, renameTo);
            ClickButton(editor->FindWindow(wxID_OK));
        });
        ClickButton(dialog->m_editControllersButton);
        EXPECT_EQ(0u, script.Remaining());
        EXPECT_EQ(wxString(c.expected), dialog->m_controllerChoice->GetStringSelection());
        CloseMainDialog(dialog);
    }
    SaveList({L"Default"});
}

// Entries that a damaged list lacks, or holds as something other than text, are not offered at all.
TEST(ControllerChoice, EmptyEntriesOfADamagedListAreNotOffered)
{
    wxConfigBase* config = wxConfigBase::Get();
    config->DeleteGroup(wxT("/VeskPhaseCalibrator/CalibrationData/ControllersList"));
    config->Write(wxT("/VeskPhaseCalibrator/CalibrationData/ControllersList/0"), wxT("First"));
    config->Write(wxT("/VeskPhaseCalibrator/CalibrationData/ControllersList/1"), 7L);
    config->Write(wxT("/VeskPhaseCalibrator/CalibrationData/ControllersList/2"), wxT("Second"));
    config->Write(wxT("/VeskPhaseCalibrator/CalibrationData/ControllersList/DataSize"), 5L);
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->LoadControllersList();
    ASSERT_EQ(5u, store->ControllersList.size());

    VeskPhaseCalibratorMainDlg* dialog = CreateMainDialog();
    EXPECT_EQ(std::vector<wxString>({wxT("First"), wxT("Second")}), Offered(dialog->m_controllerChoice));
    // Refilled after an edit, with the last name chosen.
    dialog->m_controllerChoice->SetSelection(1);
    dialog->FillControllersChoice();
    EXPECT_EQ(std::vector<wxString>({wxT("First"), wxT("Second")}), Offered(dialog->m_controllerChoice));
    EXPECT_EQ(wxT("Second"), dialog->m_controllerChoice->GetStringSelection());
    CloseMainDialog(dialog);
    SaveList({L"Default"});
}
