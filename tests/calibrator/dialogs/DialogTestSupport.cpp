/*
 * Scripts the answers to modal dialogs: answers queue up in order, and Enter takes the oldest for
 * each dialog it is given and returns that answer's result. The answer builders check the dialog's
 * type, record what it offered and then fill it in or cancel. Other helpers send button and
 * checkbox events straight to a control's handler, run a modal dialog with an action queued inside
 * it, give each test a fresh temporary folder, and read a file's bytes.
 */
#include "tests/calibrator/dialogs/DialogTestSupport.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

ScriptedModalAnswers::~ScriptedModalAnswers()
{
    // Unregistering at destruction means a script declared in a block stops answering when that
    // block ends.
    Unregister();
}

ScriptedModalAnswers& ScriptedModalAnswers::Then(Answer answer)
{
    m_answers.push_back(std::move(answer));
    return *this;
}

ScriptedModalAnswers& ScriptedModalAnswers::EnterText(const wxString* text, wxString* proposed)
{
    // A null text means the answer is a cancel; the offered value is still recorded through
    // proposed.
    const bool cancel = text == nullptr;
    const wxString value = text ? *text : wxString();
    return Then([=](wxDialog* dialog) {
        wxTextEntryDialog* entry = wxDynamicCast(dialog, wxTextEntryDialog);
        EXPECT_TRUE(entry != nullptr) << "expected a text-entry dialog";
        if (!entry)
            return int(wxID_CANCEL);
        // The value is read before SetValue, so proposed holds what the dialog offered, not what
        // the script typed.
        if (proposed)
            *proposed = entry->GetValue();
        if (cancel)
            return int(wxID_CANCEL);
        entry->SetValue(value);
        return int(wxID_OK);
    });
}

ScriptedModalAnswers& ScriptedModalAnswers::AnswerMessage(int id, wxString* message)
{
    return Then([=](wxDialog* dialog) {
        wxMessageDialog* box = wxDynamicCast(dialog, wxMessageDialog);
        EXPECT_TRUE(box != nullptr) << "expected a message box";
        if (box && message)
            *message = box->GetMessage();
        return id;
    });
}

ScriptedModalAnswers& ScriptedModalAnswers::ChooseFile(const wxString& path, FileQuestion* seen)
{
    return Then([=](wxDialog* dialog) {
        wxFileDialog* files = wxDynamicCast(dialog, wxFileDialog);
        EXPECT_TRUE(files != nullptr) << "expected a file selector";
        if (files && seen)
            *seen = {files->GetMessage(), files->GetFilename(), files->GetWildcard(), files->GetWindowStyle()};
        // A wrong dialog type or an empty path both answer with a cancel.
        if (!files || path.empty())
            return int(wxID_CANCEL);
        files->SetPath(path);
        return int(wxID_OK);
    });
}

int ScriptedModalAnswers::Enter(wxDialog* dialog)
{
    // Unexpected dialogs are counted too, so Shown() counts every modal dialog that reached the
    // script.
    ++m_shown;
    if (m_answers.empty())
    {
        // The failure is non-fatal and the dialog is cancelled, so the code under test keeps
        // running and later checks still report.
        ADD_FAILURE() << "unexpected modal dialog \"" << dialog->GetTitle().ToStdString() << "\"";
        return wxID_CANCEL;
    }
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer(dialog);
}

void ClickButton(wxWindow* button)
{
    ASSERT_TRUE(button != nullptr);
    wxCommandEvent event(wxEVT_COMMAND_BUTTON_CLICKED, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

void ClickCheckBox(wxCheckBox* box, bool checked)
{
    ASSERT_TRUE(box != nullptr);
    // The box's value is set before the event is sent, so a handler that reads the box sees the
    // new state.
    box->SetValue(checked);
    wxCommandEvent event(wxEVT_COMMAND_CHECKBOX_CLICKED, box->GetId());
    event.SetEventObject(box);
    event.SetInt(checked ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

int ShowModalWith(wxDialog& dialog, std::function<void()> action)
{
    // CallAfter runs the action once ShowModal's event loop is running; the action has to end the
    // dialog, or ShowModal does not return.
    dialog.CallAfter(action);
    return dialog.ShowModal();
}

wxString TestTempDir(const wxString& name)
{
    wxFileName dir(wxFileName::GetTempDir(), wxEmptyString);
    dir.AppendDir(wxT("vesk-dialog-tests"));
    dir.AppendDir(name);
    const wxString path = dir.GetPath();
    // Any folder left by an earlier run is removed, so each test starts with an empty folder.
    if (wxDirExists(path))
        wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return path;
}

std::string ReadFileBytes(const wxString& path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path.ToStdWstring().c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
