// The main dialog's controller choice as it is filled from the stored controllers list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include <wx/config.h>
#include <wx/listbox.h>
#include <wx/tooltip.h>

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

std::vector<wxString> Offered(const wxItemContainerImmutable* choice)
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

// A stored list of nothing but blank entries (missing, or only white space) offers "Default", as the
// controllers editor shows it: an empty choice let "Execute" start a run that ended with "Can't define
// Controller name" and stored nothing. A name of white space is never offered.
TEST(ControllerChoice, AListOfOnlyBlankEntriesOffersDefaultAsTheEditorDoes)
{
    const struct
    {
        const char* name;
        std::vector<wxString> stored;   // entries; an empty one is left out of the registry
        std::vector<wxString> offered;
    } cases[] = {
        {"entries missing", {wxT(""), wxT("")}, {wxT("Default")}},
        {"white space", {wxT("   "), wxT("\t"), wxT("\u00A0 ")}, {wxT("Default")}},
        {"white space and missing", {wxT(""), wxT("  ")}, {wxT("Default")}},
        {"white space beside a name", {wxT("  "), wxT("Bench 4")}, {wxT("Bench 4")}},
    };
    wxConfigBase* config = wxConfigBase::Get();
    const wxString list = wxT("/VeskPhaseCalibrator/CalibrationData/ControllersList");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        config->DeleteGroup(list);
        for (size_t i = 0; i < c.stored.size(); ++i)
            if (!c.stored[i].empty())
                config->Write(list + wxString::Format(wxT("/%u"), unsigned(i)), c.stored[i]);
        config->Write(list + wxT("/DataSize"), long(c.stored.size()));
        OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
        store->LoadControllersList();
        ASSERT_EQ(c.stored.size(), store->ControllersList.size());

        VeskPhaseCalibratorMainDlg* dialog = CreateMainDialog();
        EXPECT_EQ(c.offered, Offered(dialog->m_controllerChoice));
        EXPECT_EQ(c.offered[0], dialog->m_controllerChoice->GetStringSelection());
        // A run stores under the controller chosen.
        EXPECT_EQ(c.offered[0].ToStdWstring(), dialog->RunSettings().controller);
        // The editor shows the same names.
        ModalScript script;
        std::vector<wxString> shown;
        script.Inside([&shown](wxDialog* editor) {
            shown = Offered(Child<wxListBox>(editor, EditControllersListBase::ID_CONTROLLERS_LIST));
            ClickButton(editor->FindWindow(wxID_CANCEL));
        });
        ClickButton(dialog->m_editControllersButton);
        EXPECT_EQ(c.offered, shown);
        // Nor does a file's blank controller name join the choice.
        dialog->UseController(L" \t ");
        EXPECT_EQ(c.offered, Offered(dialog->m_controllerChoice));
        CloseMainDialog(dialog);
    }
    SaveList({L"Default"});
}

namespace
{
wxString ToolTip(wxWindow* window)
{
    const wxToolTip* tip = window->GetToolTip();
    return tip ? tip->GetTip() : wxString();
}

// The operator moves the closed choice's selection with an arrow key, as the keyboard does it: the native
// control changes its selection and notifies the dialog, which sends the choice event.
void PressKey(wxWindow* window, WPARAM key)
{
    SendMessage(HWND(window->GetHWND()), WM_KEYDOWN, key, 1);
    SendMessage(HWND(window->GetHWND()), WM_KEYUP, key, 1 | 0xC0000000);
}
}  // namespace

// The tool tip is where a long name that the closed choice cuts can be read: it names the selected
// controller after every change, by the operator (the main dialog's own handler of the choice event is
// called first and does not pass the event on) or by the program.
TEST(ControllerChoice, ToolTipNamesTheSelectedControllerAfterEveryChange)
{
    const std::wstring longName =
        L"Piezo stage of the second interferometer arm, mounted on the vibration-isolated table in room 4";
    SaveList({L"Short", longName, L"Other"});
    VeskPhaseCalibratorMainDlg* dialog = CreateMainDialog();
    wxChoice* choice = dialog->m_controllerChoice;
    ASSERT_EQ(wxT("Short"), ToolTip(choice));

    const struct
    {
        const char* name;
        std::function<void()> change;
        std::wstring selected;
    } steps[] = {
        {"operator: down", [&] { PressKey(choice, VK_DOWN); }, longName},
        {"operator: down again", [&] { PressKey(choice, VK_DOWN); }, L"Other"},
        {"operator: up", [&] { PressKey(choice, VK_UP); }, longName},
        {"program: a loaded file's controller", [&] { dialog->UseController(L"Other"); }, L"Other"},
        {"program: a controller only listed", [&] { dialog->UseController(L"Listed", false); }, L"Other"},
        {"program: refilled without the chosen name",
         [&] {
             SaveList({L"Short", longName});
             dialog->FillControllersChoice();
         },
         L"Short"},
        {"operator: down after the refill", [&] { PressKey(choice, VK_DOWN); }, longName},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.change();
        ASSERT_EQ(wxString(step.selected), choice->GetStringSelection());
        EXPECT_EQ(wxString(step.selected), ToolTip(choice));
    }
    // The operator's choice reached the main dialog's handler too: the status is that controller's.
    EXPECT_EQ(longName, OCalibrationDataStorage::GetInstance()->ControllerName);
    CloseMainDialog(dialog);
    SaveList({L"Default"});
}
