/*
 * Helpers that drive wxWidgets windows in tests. ModalScript is a wxModalDialogHook: Enter runs
 * before each modal dialog is shown and takes the next queued answer. An answer that returns
 * wxID_NONE lets the dialog show. Any other code is returned by ShowModal without the dialog
 * appearing. The click helpers build command and mouse events and process them synchronously on
 * the control's own handler, and the file helpers prepare folders and read back what a test wrote.
 */
#include "tests/support/WxTestSupport.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/toplevel.h>

// gtest finds this overload through argument-dependent lookup and prints the text as UTF-8 between
// quotes.
void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_str() << '"';
}

ModalScript& ModalScript::Then(Answer answer)
{
    m_answers.push_back(std::move(answer));
    return *this;
}

ModalScript& ModalScript::Inside(std::function<void(wxDialog*)> action)
{
    // CallAfter queues the action, so it runs once the dialog's modal loop handles events.
    // Returning wxID_NONE lets the dialog actually show.
    return Then([action](wxDialog* dialog) {
        dialog->CallAfter([action, dialog]() {
            action(dialog);
            // A failed expectation inside the action must not leave the loop running.
            if (dialog->IsShown())
            {
                ADD_FAILURE() << "\"" << dialog->GetTitle() << "\" was left open";
                dialog->EndModal(wxID_CANCEL);
            }
        });
        return int(wxID_NONE);
    });
}

ModalScript& ModalScript::Message(wxString* text, wxString* caption)
{
    return AnswerMessage(wxID_OK, text, caption);
}

ModalScript& ModalScript::AnswerMessage(int id, wxString* text, wxString* caption)
{
    // The pointers are captured by value, so the strings they point to must outlive the dialog
    // that uses this answer.
    return Then([=](wxDialog* dialog) {
        wxMessageDialog* box = wxDynamicCast(dialog, wxMessageDialog);
        EXPECT_TRUE(box != nullptr) << "expected a message box, got \"" << dialog->GetTitle() << "\"";
        if (box && text)
            *text = box->GetMessage();
        if (box && caption)
            *caption = box->GetTitle();
        return id;
    });
}

ModalScript& ModalScript::EnterText(const wxString* text, wxString* proposed)
{
    // A null text means Cancel. The value is copied now, so later changes to *text do not affect
    // the answer.
    const bool cancel = text == nullptr;
    const wxString value = text ? *text : wxString();
    return Then([=](wxDialog* dialog) {
        wxTextEntryDialog* entry = wxDynamicCast(dialog, wxTextEntryDialog);
        EXPECT_TRUE(entry != nullptr) << "expected a text-entry dialog, got \"" << dialog->GetTitle() << "\"";
        if (!entry)
            return int(wxID_CANCEL);
        if (proposed)
            *proposed = entry->GetValue();
        if (cancel)
            return int(wxID_CANCEL);
        // The dialog is never shown, yet the entered value is stored so that the code under test
        // reads it with GetValue after ShowModal returns.
        entry->SetValue(value);
        return int(wxID_OK);
    });
}

ModalScript& ModalScript::ChooseFile(const wxString& path, int filterIndex)
{
    return Then([=](wxDialog* dialog) {
        wxFileDialog* files = wxDynamicCast(dialog, wxFileDialog);
        EXPECT_TRUE(files != nullptr) << "expected a file dialog, got \"" << dialog->GetTitle() << "\"";
        // An empty path, like a dialog of another type, gives Cancel.
        if (!files || path.empty())
            return int(wxID_CANCEL);
        files->SetPath(path);
        files->SetFilterIndex(filterIndex);
        return int(wxID_OK);
    });
}

ModalScript& ModalScript::ChooseFile(const wxString& path, FileQuestion* seen)
{
    return Then([=](wxDialog* dialog) {
        wxFileDialog* files = wxDynamicCast(dialog, wxFileDialog);
        EXPECT_TRUE(files != nullptr) << "expected a file dialog, got \"" << dialog->GetTitle() << "\"";
        // The question is recorded before SetPath changes the dialog's file name.
        if (files && seen)
            *seen = {files->GetMessage(), files->GetFilename(), files->GetWildcard(), files->GetWindowStyle()};
        if (!files || path.empty())
            return int(wxID_CANCEL);
        files->SetPath(path);
        return int(wxID_OK);
    });
}

int ModalScript::Enter(wxDialog* dialog)
{
    wxMessageDialog* box = wxDynamicCast(dialog, wxMessageDialog);
    // The text is recorded before the answers are checked, so an unexpected dialog also appears in
    // Seen.
    m_seen.push_back(box ? box->GetMessage() : dialog->GetTitle());
    if (m_answers.empty())
    {
        ADD_FAILURE() << "unexpected modal dialog \"" << m_seen.back() << "\"";
        return wxID_CANCEL;
    }
    // Answers are used first in, first out, one for each dialog.
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer(dialog);
}

void ClickButton(wxWindow* button)
{
    ASSERT_TRUE(button != nullptr);
    // ProcessEvent is synchronous, so the handlers have run when this returns.
    wxCommandEvent event(wxEVT_COMMAND_BUTTON_CLICKED, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

void ClickCheckBox(wxCheckBox* box, bool checked)
{
    ASSERT_TRUE(box != nullptr);
    // The value is set before the event, so handlers that read GetValue see the new state; SetInt
    // carries the same state in the event.
    box->SetValue(checked);
    wxCommandEvent event(wxEVT_COMMAND_CHECKBOX_CLICKED, box->GetId());
    event.SetEventObject(box);
    event.SetInt(checked ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

void PressLeftButton(wxWindow* window)
{
    ASSERT_TRUE(window != nullptr);
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    // Only the button state is set; the position stays at the event's default.
    event.m_leftDown = true;
    window->GetEventHandler()->ProcessEvent(event);
}

bool IsWxTopLevelWindow(WXHWND window)
{
    for (const wxWindow* shown : wxTopLevelWindows)
        if (shown->GetHWND() == window)
            return true;
    return false;
}

int ShowModalWith(wxDialog& dialog, std::function<void()> action)
{
    // The action is queued before ShowModal and runs once the modal loop dispatches events.
    dialog.CallAfter(action);
    return dialog.ShowModal();
}

wxString FreshTempDir(const wxString& folder, const wxString& name)
{
    wxFileName dir(wxFileName::GetTempDir(), wxEmptyString);
    dir.AppendDir(folder);
    dir.AppendDir(name);
    const wxString path = dir.GetPath();
    // An existing folder is removed with its contents; Mkdir with wxPATH_MKDIR_FULL then creates
    // any missing parent folders.
    if (wxDirExists(path))
        wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return path;
}

std::string ReadFileBytes(const wxString& path)
{
    // The wide path keeps non-ASCII names intact. A file that cannot be opened gives an empty
    // string.
    std::ifstream in(path.ToStdWstring().c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
