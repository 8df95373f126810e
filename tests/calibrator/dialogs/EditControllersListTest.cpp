/*
 * Tests the controllers-list editor dialog against the shared calibration store and the wxWidgets
 * config that store persists to. Each test first writes a list and per-controller calibrations
 * with Store, then builds the editor on that state. It drives the editor's list box and buttons
 * through the small helpers, and scripts the text-entry and message boxes that the buttons open
 * with ModalScript. Results are checked in three places: the list box entries, the list read back
 * by a separate store object, and the calibration rows read back per camera model and controller.
 * Confirm runs the dialog modally and presses OK, and the tests expect renames and removals to
 * reach storage only then.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/listbox.h>

#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/dialogs/EditControllersList.h"
#include "tests/calibrator/dialogs/DialogTestSupport.h"

namespace
{
// The store with a given controllers list, saved, and one stored calibration per given controller
// for each of two camera models.
class EditControllersListTest : public testing::Test
{
protected:
    // Every test starts from a saved list holding only "Default" and no calibrations, so nothing
    // written by an earlier test in the same config leaks in.
    void SetUp() override { Store({L"Default"}, {}); }

    // Rebuilds the whole persisted state: the list first, then a two-row table for each calibrated
    // name under each of two camera models. The tests read a count of 2 as "kept" and 0 as "gone".
    void Store(const std::vector<std::wstring>& list, const std::vector<std::wstring>& calibrated)
    {
        // Dropping the whole group removes old calibrations as well as the old list, so names
        // renamed or removed by an earlier test cannot still have rows.
        wxConfigBase::Get()->DeleteGroup(wxT("/VeskPhaseCalibrator/CalibrationData"));
        OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
        store->ControllersList = list;
        store->SaveControllersList();
        // Two models are stored so that each test can show a rename or removal reaching every
        // model's calibration, not only one.
        for (const wchar_t* model : {L"C1234", L"C5678"})
            for (const std::wstring& controller : calibrated)
            {
                // Reset before each record keeps fields of the previous record out of the one
                // being saved.
                store->Reset();
                store->CameraModelName = model;
                store->ControllerName = controller;
                store->CalibrationTable = {{10, 0.0f}, {20, 0.5f}};
                store->Save();
            }
        store->Reset();
    }

    // Goes through the shared store, as the dialog does, and resets it afterwards so the loaded
    // record does not linger into the next check or dialog.
    static size_t StoredRows(const wchar_t* model, const std::wstring& controller)
    {
        OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
        store->Load(model, controller);
        const size_t rows = store->CalibrationTable.size();
        store->Reset();
        return rows;
    }

    static std::vector<std::wstring> SavedList()
    {
        // A separate storage object reads what was persisted, independent of the singleton's
        // in-memory ControllersList; test 234 compares the two.
        OCalibrationDataStorage probe;
        probe.LoadControllersList();
        return probe.ControllersList;
    }

    static wxListBox* List(OEditControllersList& editor)
    {
        return Child<wxListBox>(&editor, EditControllersListBase::ID_CONTROLLERS_LIST);
    }

    static std::vector<wxString> Entries(OEditControllersList& editor)
    {
        std::vector<wxString> entries;
        for (unsigned i = 0; i < List(editor)->GetCount(); ++i)
            entries.push_back(List(editor)->GetString(i));
        return entries;
    }

    static void Select(OEditControllersList& editor, int index) { List(editor)->SetSelection(index); }
    static void Add(OEditControllersList& editor) { ClickButton(editor.FindWindow(wxID_ADD)); }
    static void Remove(OEditControllersList& editor) { ClickButton(editor.FindWindow(wxID_REMOVE)); }
    static void Rename(OEditControllersList& editor) { ClickButton(editor.FindWindow(wxID_EDIT)); }
    static bool RemoveEnabled(OEditControllersList& editor) { return editor.FindWindow(wxID_REMOVE)->IsEnabled(); }

    // ShowModalWith runs the lambda from inside the modal loop; pressing OK there ends the loop,
    // and its return value is the modal result.
    static int Confirm(OEditControllersList& editor)
    {
        return ShowModalWith(editor, [&]() { ClickButton(editor.FindWindow(wxID_OK)); });
    }
};
}  // namespace

TEST_F(EditControllersListTest, OpensWithTheStoredListAndProposesNumberedNames)
{
    OEditControllersList editor(nullptr);
    EXPECT_EQ(Entries(editor), std::vector<wxString>{wxT("Default")});
    EXPECT_EQ(List(editor)->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(RemoveEnabled(editor));

    wxString proposed;
    const wxString name = wxT("Piezo A");
    // The first pointer answers the entry box with that name; the second receives the text the box
    // proposed.
    ModalScript answers;
    answers.EnterText(&name, &proposed);
    Add(editor);
    EXPECT_EQ(proposed, wxT("New Controller 1"));
    EXPECT_EQ(Entries(editor), (std::vector<wxString>{wxT("Default"), wxT("Piezo A")}));
    EXPECT_EQ(List(editor)->GetSelection(), 1);
    EXPECT_TRUE(RemoveEnabled(editor));
}

TEST_F(EditControllersListTest, ProposalRepeatsTheCountWhileTheNameIsTaken)
{
    // Worked case: the proposal counts from the list size, here 3. "New Controller 3" is taken, so
    // " 3" is appended, and "New Controller 3 3" is taken too, which gives "New Controller 3 3 3".
    Store({L"A", L"New Controller 3", L"New Controller 3 3"}, {});
    OEditControllersList editor(nullptr);
    wxString proposed;
    ModalScript answers;
    // A null answer cancels the entry box.
    answers.EnterText(nullptr, &proposed);
    Add(editor);
    EXPECT_EQ(proposed, wxT("New Controller 3 3 3"));
    EXPECT_EQ(List(editor)->GetCount(), 3u);  // cancelled: nothing added
}

TEST_F(EditControllersListTest, DuplicateNamesAreRefusedExactlyAndCaseSensitively)
{
    Store({L"Default", L"B"}, {});
    OEditControllersList editor(nullptr);

    // Renaming to its own name is a duplicate; Cancel in the message leaves the entry unchanged.
    Select(editor, 0);
    {
        const wxString same = wxT("Default");
        wxString message;
        ModalScript answers;
        // Scripts the entry box and then the duplicate-name message, answered with Cancel; a
        // Remaining of 0 shows that exactly these two boxes opened.
        answers.EnterText(&same).AnswerMessage(wxID_CANCEL, &message);
        Rename(editor);
        EXPECT_EQ(message, wxT("Selected name is already used. Please specify another name."));
        EXPECT_EQ(answers.Remaining(), 0u);
    }
    EXPECT_EQ(Entries(editor), (std::vector<wxString>{wxT("Default"), wxT("B")}));

    // OK in the message asks again with the rejected name; a name differing in case is accepted.
    {
        const wxString taken = wxT("B"), lower = wxT("default");
        wxString secondProposal;
        ModalScript answers;
        // After OK in the message, a second entry box opens proposing the rejected "B"; "default"
        // differs from "Default" only in case and is then added.
        answers.EnterText(&taken).AnswerMessage(wxID_OK).EnterText(&lower, &secondProposal);
        Add(editor);
        EXPECT_EQ(secondProposal, wxT("B"));
        EXPECT_EQ(answers.Remaining(), 0u);
    }
    EXPECT_EQ(Entries(editor), (std::vector<wxString>{wxT("Default"), wxT("B"), wxT("default")}));

    // An empty name, or one of nothing but white space (which would be a blank entry), adds and renames
    // nothing.
    for (const wxString& empty : {wxString(), wxString(wxT("   ")), wxString(wxT("\t\u00A0"))})
    {
        ModalScript answers;
        // The same empty-looking answer goes to Add and then to Rename of entry 1; a Remaining of
        // 0 shows that both boxes opened and that no duplicate message followed either. The third
        // value mixes a tab with a non-breaking space.
        answers.EnterText(&empty).EnterText(&empty);
        Add(editor);
        Select(editor, 1);
        Rename(editor);
        EXPECT_EQ(answers.Remaining(), 0u);
    }
    EXPECT_EQ(Entries(editor), (std::vector<wxString>{wxT("Default"), wxT("B"), wxT("default")}));
}

TEST_F(EditControllersListTest, RemoveSelectsTheNeighbourAndNeverEmptiesTheList)
{
    Store({L"A", L"B", L"C"}, {});
    OEditControllersList editor(nullptr);
    EXPECT_TRUE(RemoveEnabled(editor));

    // Remove is enabled because the list has more than one entry, but without a selection it
    // removes nothing.
    Remove(editor);  // no selection: nothing happens
    {
        ModalScript answers;  // and "..." asks nothing
        Rename(editor);
        EXPECT_EQ(answers.Shown(), 0);
    }
    EXPECT_EQ(List(editor)->GetCount(), 3u);

    // Removing index 1 of three leaves "C" at index 1, which becomes the selection.
    Select(editor, 1);
    Remove(editor);
    EXPECT_EQ(Entries(editor), (std::vector<wxString>{wxT("A"), wxT("C")}));
    EXPECT_EQ(List(editor)->GetSelection(), 1);
    Remove(editor);  // the last one: the selection moves to the new last entry
    EXPECT_EQ(Entries(editor), std::vector<wxString>{wxT("A")});
    EXPECT_EQ(List(editor)->GetSelection(), 0);
    // With one entry left, Remove is disabled, so the list can never become empty.
    EXPECT_FALSE(RemoveEnabled(editor));
}

TEST_F(EditControllersListTest, OkCarriesRenamesAndRemovalsIntoTheStoredCalibrations)
{
    // All three names have calibrations under both models, so each outcome below separates a
    // rename (rows move to the new name), a removal (rows go) and an untouched entry (rows stay).
    Store({L"Default", L"A", L"B"}, {L"Default", L"A", L"B"});
    OEditControllersList editor(nullptr);

    Select(editor, 1);
    {
        const wxString renamed = wxT("C");
        ModalScript answers;
        answers.EnterText(&renamed);
        Rename(editor);
    }
    EXPECT_EQ(Entries(editor), (std::vector<wxString>{wxT("Default"), wxT("C"), wxT("B")}));
    Select(editor, 2);
    Remove(editor);
    EXPECT_EQ(Confirm(editor), wxID_OK);

    for (const wchar_t* model : {L"C1234", L"C5678"})
    {
        SCOPED_TRACE(testing::Message() << model);
        EXPECT_EQ(StoredRows(model, L"C"), 2u);
        EXPECT_EQ(StoredRows(model, L"A"), 0u);
        EXPECT_EQ(StoredRows(model, L"B"), 0u);
        EXPECT_EQ(StoredRows(model, L"Default"), 2u);
    }
    EXPECT_EQ(SavedList(), (std::vector<std::wstring>{L"Default", L"C"}));
    // After OK, the singleton's in-memory list must match what was persisted.
    EXPECT_EQ(OCalibrationDataStorage::GetInstance()->ControllersList, SavedList());
}

TEST_F(EditControllersListTest, ARemovedNameAddedAgainStartsWithoutCalibrations)
{
    // "A" is removed and added back within one session; on OK its old calibrations are deleted
    // rather than carried over to the new entry.
    Store({L"Default", L"A"}, {L"A"});
    OEditControllersList editor(nullptr);
    Select(editor, 1);
    Remove(editor);
    {
        const wxString name = wxT("A");
        ModalScript answers;
        answers.EnterText(&name);
        Add(editor);
    }
    EXPECT_EQ(Confirm(editor), wxID_OK);
    EXPECT_EQ(StoredRows(L"C1234", L"A"), 0u);
    EXPECT_EQ(SavedList(), (std::vector<std::wstring>{L"Default", L"A"}));
}

TEST_F(EditControllersListTest, OkWithoutChangesRewritesNothingAndCancelKeepsEverything)
{
    Store({L"Default", L"A"}, {L"A"});
    // A marker entry that a rewrite of the list would drop.
    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath(wxT("/VeskPhaseCalibrator/CalibrationData/ControllersList"));
    // The marker is written relative to the current path set just above, so it sits inside the
    // list group.
    config->Write(wxT("Marker"), 1L);
    {
        OEditControllersList editor(nullptr);
        EXPECT_EQ(Confirm(editor), wxID_OK);
    }
    // HasEntry is relative to the current path, so the path is set again before the check.
    config->SetPath(wxT("/VeskPhaseCalibrator/CalibrationData/ControllersList"));
    EXPECT_TRUE(config->HasEntry(wxT("Marker")));
    EXPECT_EQ(StoredRows(L"C1234", L"A"), 2u);

    // Both ways of dismissing the dialog must discard a removal made inside it.
    for (bool closeBox : {false, true})
    {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        OEditControllersList editor(nullptr);
        Select(editor, 1);
        Remove(editor);
        const int result = ShowModalWith(editor, [&]() {
            if (closeBox)
                editor.Close();
            else
                ClickButton(editor.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(StoredRows(L"C1234", L"A"), 2u);
        EXPECT_EQ(SavedList(), (std::vector<std::wstring>{L"Default", L"A"}));
        EXPECT_EQ(OCalibrationDataStorage::GetInstance()->ControllersList, SavedList());
    }
}

TEST_F(EditControllersListTest, BlankEntriesOfADamagedListAreNeitherShownNorSavedBack)
{
    wxConfigBase* config = wxConfigBase::Get();
    const wxString listPath = wxT("/VeskPhaseCalibrator/CalibrationData/ControllersList/");
    struct Case
    {
        const char* name;
        std::vector<std::wstring> stored;  // saved, then entry 1 is deleted: it reads as blank
        bool renameLast;                   // rename the last shown entry to "C" before "Ok"
        std::vector<wxString> shown;
        std::vector<std::wstring> saved;
        std::vector<std::wstring> calibrated;  // controllers that still have their calibrations
    };
    const Case cases[] = {
        {"blanks between names", {L"A", L"X", L"", L"B", L""}, false, {wxT("A"), wxT("B")}, {L"A", L"B"},
         {L"A", L"B", L"Default"}},
        {"a rename beside blanks", {L"", L"X", L"A", L"", L"B"}, true, {wxT("A"), wxT("B")}, {L"A", L"C"},
         {L"A", L"C", L"Default"}},
        {"nothing but blanks", {L"", L"X", L""}, false, {wxT("Default")}, {L"Default"},
         {L"A", L"B", L"Default"}},
        {"nothing but white space", {L"  ", L"X", L"\t \u00A0"}, false, {wxT("Default")}, {L"Default"},
         {L"A", L"B", L"Default"}},
        {"white space beside names", {L"A", L"X", L" "}, false, {wxT("A")}, {L"A"}, {L"A", L"B", L"Default"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Store(c.stored, {L"A", L"B", L"Default"});
        // Deleting the config entry "1" leaves a hole that LoadControllersList reads back as a
        // blank name, as the two assertions below confirm.
        config->DeleteEntry(listPath + wxT("1"));
        OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
        store->LoadControllersList();
        ASSERT_EQ(store->ControllersList.size(), c.stored.size());
        ASSERT_TRUE(store->ControllersList[1].empty());

        OEditControllersList editor(nullptr);
        EXPECT_EQ(Entries(editor), c.shown);
        // Remove is enabled only while more than one entry is shown.
        EXPECT_EQ(RemoveEnabled(editor), c.shown.size() > 1);
        if (c.renameLast)
        {
            // In the rename case the last shown entry is "B", so its calibrations are expected
            // under "C" afterwards.
            Select(editor, int(c.shown.size()) - 1);
            const wxString renamed = wxT("C");
            ModalScript answers;
            answers.EnterText(&renamed);
            Rename(editor);
        }
        EXPECT_EQ(Confirm(editor), wxID_OK);

        EXPECT_EQ(SavedList(), c.saved);
        EXPECT_EQ(store->ControllersList, c.saved);
        // A rename still reaches the stored calibrations; names that were never listed are left alone.
        for (const wchar_t* name : {L"A", L"B", L"C", L"Default"})
        {
            const bool kept = std::find(c.calibrated.begin(), c.calibrated.end(), name) != c.calibrated.end();
            EXPECT_EQ(StoredRows(L"C1234", name), kept ? 2u : 0u) << name;
        }
    }
    // Puts back the default state from SetUp, since the loop leaves the last case's list saved.
    Store({L"Default"}, {});
}
