/*
 * Tests CalibrationInfoDlg against the shared calibration store. The fixture's Record fills the
 * store before each dialog is built, because each dialog shows what the store held when it was
 * constructed. The tests then check four things: the list and text fields, Ctrl+C copying and
 * swallowing other keys, "Save as" through a scripted file dialog, and the ways the dialog ends.
 * Key presses and clipboard access go through small helpers, so no real input is needed.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/dialogs/CalibrationInfoDlg.h"
#include "tests/calibrator/dialogs/DialogTestSupport.h"
#include "tests/calibrator/dialogs/UnwritableFileChecks.h"

namespace
{
class CalibrationInfoDlgTest : public testing::Test
{
protected:
    // Every test starts with only a reference row at DAC 0, so a dialog built without another
    // Record still has a defined store.
    void SetUp() override { Record({{0, 0.0f}}); }

    // The store's record, as "Show results" finds it.
    static void Record(const std::vector<CalibrationRow>& rows, const wchar_t* model = L"AB",
                       const wchar_t* controller = L"Default")
    {
        OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
        // The store is one instance shared by all tests, so Reset clears whatever an earlier test
        // left before the fields are set.
        store->Reset();
        store->CameraModelName = model;
        store->ControllerName = controller;
        store->CalibrationTable = rows;
        store->PhaseSign = true;
        store->LastVoltageIndex = 40;
        store->CapturingTime = 5123;
    }

    static wxListCtrl* List(CalibrationInfoDlg& dialog)
    {
        return Child<wxListCtrl>(&dialog, CalibrationInfoDlgBase::ID_PHASE_SHIFT_LIST);
    }

    static wxString Text(CalibrationInfoDlg& dialog, int id) { return Child<wxTextCtrl>(&dialog, id)->GetValue(); }

    // Types a character into the table; true when the dialog let it pass on.
    static bool TypeInList(CalibrationInfoDlg& dialog, int keyCode, bool control)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.SetEventObject(List(dialog));
        event.m_keyCode = keyCode;
        // The key code and the Unicode character are both set, so the dialog sees the same value
        // whichever one it reads.
        event.m_uniChar = keyCode;
        event.m_controlDown = control;
        List(dialog)->GetEventHandler()->ProcessEvent(event);
        return event.GetSkipped();
    }

    static wxString ClipboardText()
    {
        wxTextDataObject data;
        // If the clipboard cannot be opened, the returned text is empty, the same as an empty
        // copy.
        if (wxTheClipboard->Open())
        {
            wxTheClipboard->GetData(data);
            wxTheClipboard->Close();
        }
        return data.GetText();
    }

    static void SetClipboardText(const wxString& text)
    {
        if (wxTheClipboard->Open())
        {
            wxTheClipboard->SetData(new wxTextDataObject(text));
            wxTheClipboard->Close();
        }
    }
};
}  // namespace

TEST_F(CalibrationInfoDlgTest, ListsEveryRowAfterTheReferenceWithFixedFormats)
{
    std::vector<CalibrationRow> rows;
    // There are 59 rows, and the first is the reference, which is never listed, so 58 items are
    // expected.
    for (int i = 0; i < 59; ++i)
        rows.push_back({i * 70, i * 0.01f});
    rows[1] = {250, 0.25f};
    rows[2] = {65535, -0.375f};
    // Every item is labelled from this reference value; a value of 5 shows the three-character
    // minimum width as "  5".
    rows[0].DACValue = 5;
    Record(rows);
    CalibrationInfoDlg dialog(nullptr);

    wxListCtrl* list = List(dialog);
    ASSERT_EQ(list->GetItemCount(), 58);
    EXPECT_EQ(list->GetColumnCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 0), wxT("  5->250"));
    EXPECT_EQ(list->GetItemText(0, 1), wxT("0.2500000000"));
    EXPECT_EQ(list->GetItemText(1, 0), wxT("  5->65535"));
    EXPECT_EQ(list->GetItemText(1, 1), wxT("-0.3750000000"));
    // Item 57 shows row 58, because the list skips the reference row; 58 * 70 = 4060.
    EXPECT_EQ(list->GetItemText(57, 0), wxString::Format(wxT("  5->%d"), 58 * 70));  // row 58
    EXPECT_EQ(Text(dialog, CalibrationInfoDlgBase::ID_PHASE_SIGN), wxT("+"));
    EXPECT_EQ(Text(dialog, CalibrationInfoDlgBase::ID_LAST_VOLTAGE_INDEX), wxT("40"));
    EXPECT_EQ(Text(dialog, CalibrationInfoDlgBase::ID_CAPTURING_TIME), wxT("5123"));
    EXPECT_EQ(dialog.GetName(), wxT("Calibration_info"));

    Record({{1000, 0.0f}, {65535, 1.0f}});
    // This must follow Record, because Record always sets PhaseSign to true.
    OCalibrationDataStorage::GetInstance()->PhaseSign = false;
    CalibrationInfoDlg wide(nullptr);
    // A reference of 1000 is wider than three characters and is printed whole, not cut.
    EXPECT_EQ(List(wide)->GetItemText(0, 0), wxT("1000->65535"));  // the width is a minimum
    EXPECT_EQ(Text(wide, CalibrationInfoDlgBase::ID_PHASE_SIGN), wxT("-"));
}

TEST_F(CalibrationInfoDlgTest, CtrlCCopiesTheTableAndOtherCharactersAreSwallowed)
{
    Record({{10, 0.0f}, {20, 0.5f}, {30, 1.0f}});
    CalibrationInfoDlg dialog(nullptr);
    // The clipboard is seeded first, so a copy that did not happen shows as "before" still being
    // there.
    SetClipboardText(wxT("before"));

    EXPECT_FALSE(TypeInList(dialog, 'c', false));
    // Character 3 without the control flag is swallowed and copies nothing; only the flag makes it
    // a copy.
    EXPECT_FALSE(TypeInList(dialog, 3, false));
    EXPECT_EQ(ClipboardText(), wxT("before"));

    EXPECT_FALSE(TypeInList(dialog, 3, true));
    // Each listed row becomes "reference->value", a tab, the value with ten decimals, then a
    // newline; the reference row 10 has no line of its own.
    EXPECT_EQ(ClipboardText(), wxT(" 10-> 20\t0.5000000000\n 10-> 30\t1.0000000000\n"));

    // One row: the list is empty and the copied text too.
    Record({{10, 0.0f}});
    CalibrationInfoDlg single(nullptr);
    EXPECT_EQ(List(single)->GetItemCount(), 0);
    EXPECT_EQ(Text(single, CalibrationInfoDlgBase::ID_LAST_VOLTAGE_INDEX), wxT("40"));
    TypeInList(single, 3, true);
    // With no listed rows, the copy leaves the clipboard empty, replacing the text copied earlier.
    EXPECT_EQ(ClipboardText(), wxString());
}

TEST_F(CalibrationInfoDlgTest, SaveAsWritesTheCalibrationInfoFileAndCancelWritesNothing)
{
    const wxString dir = TestTempDir(wxT("info"));
    const wxString path = dir + wxFileName::GetPathSeparator() + wxT("calibration_info.dat");
    Record({{0, 0.0f}, {2570, 0.5f}});
    CalibrationInfoDlg dialog(nullptr);
    wxWindow* saveAs = dialog.FindWindow(CalibrationInfoDlgBase::ID_SAVE_AS);
    {
        ModalScript::FileQuestion question;
        ModalScript answers;
        // An empty path makes the scripted answer cancel, after it has recorded what the file
        // dialog asked.
        answers.ChooseFile(wxString(), &question);
        ClickButton(saveAs);
        EXPECT_EQ(answers.Shown(), 1);
        EXPECT_EQ(question.message, wxT("Choose file to store the calibration info"));
        EXPECT_EQ(question.fileName, wxT("calibration_info"));
        EXPECT_EQ(question.wildcard, wxT("Data files (*.dat)|*.dat"));
        // Only these two style bits are compared, so other style flags the dialog sets do not
        // matter.
        EXPECT_EQ(question.style & (wxFD_SAVE | wxFD_OVERWRITE_PROMPT), long(wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
    }
    EXPECT_FALSE(wxFileName::FileExists(path));

    {
        // Each script is kept in its own block, so it ends before the next click sets up another
        // one.
        ModalScript answers;
        answers.ChooseFile(path);
        ClickButton(saveAs);
    }
    const std::string bytes = ReadFileBytes(path);
    ASSERT_EQ(bytes.size(), 70u);  // 36 + 8 * 2 + 2 * (2 + 7)
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x04\0\0\0", 4));
    EXPECT_EQ(bytes.substr(20, 4), std::string("\x02\0\0\0", 4));
    // The second row's DAC value, 2570, is 0x0A0A, written little-endian.
    EXPECT_EQ(bytes.substr(32, 4), std::string("\x0A\x0A\0\0", 4));
    // The model name "AB" is written two bytes per character.
    EXPECT_EQ(bytes.substr(44, 4), std::string("A\0B\0", 4));

    // An existing file is replaced, not appended to.
    Record({{0, 0.0f}});
    {
        ModalScript answers;
        answers.ChooseFile(path);
        ClickButton(saveAs);
    }
    // Each row takes 8 bytes, so one row gives 62 bytes against 70 for two; a smaller file proves
    // the old file was truncated and not appended to.
    EXPECT_EQ(ReadFileBytes(path).size(), 36u + 8 + 2 * (2 + 7));
}

// An info file that cannot be created, or fails midway, is named in a message; no shortened file is left
// to read as whole, and an older one of that name stays.
TEST_F(CalibrationInfoDlgTest, InfoFileThatCannotBeWrittenIsReportedAndLeavesNoPart)
{
    Record({{0, 0.0f}, {2570, 0.5f}});
    CalibrationInfoDlg dialog(nullptr);
    const wxString older = ExpectUnwritableFilesReported(dialog.FindWindow(CalibrationInfoDlgBase::ID_SAVE_AS),
                                                         TestTempDir(wxT("info-failures")),
                                                         wxT("calibration_info.dat"), wxT("older.dat"), 40);
    ModalScript answers;
    // After the failure checks, an ordinary save over the older file still works and replaces it
    // with the full 70 bytes.
    answers.ChooseFile(older);
    ClickButton(dialog.FindWindow(CalibrationInfoDlgBase::ID_SAVE_AS));
    EXPECT_EQ(1, answers.Shown());
    EXPECT_EQ(70u, ReadFileBytes(older).size());
}

TEST_F(CalibrationInfoDlgTest, OkAndTheCloseBoxEndTheDialog)
{
    Record({{10, 0.0f}, {20, 0.5f}});
    {
        CalibrationInfoDlg dialog(nullptr);
        // The click is queued to run inside ShowModal's loop; OK ends the dialog with wxID_OK, and
        // Close ends it with wxID_CANCEL.
        EXPECT_EQ(ShowModalWith(dialog, [&]() { ClickButton(dialog.FindWindow(wxID_OK)); }), wxID_OK);
    }
    CalibrationInfoDlg dialog(nullptr);
    EXPECT_EQ(ShowModalWith(dialog, [&]() { dialog.Close(); }), wxID_CANCEL);
}
