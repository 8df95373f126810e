#pragma once
// Helpers that drive the calibrator's dialogs through real events and answer their nested modal dialogs.
#include <deque>
#include <functional>
#include <string>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

// Registry key of the tests' configuration: never the application's own.
extern const wchar_t* const kTestConfigApp;
extern const wchar_t* const kTestConfigVendor;

// Answers every modal dialog shown while it exists, in order, with the scripted answers; a dialog
// beyond the script fails the test and is cancelled. Each answer may fill the dialog (text, path)
// before returning the id that ShowModal gives back.
class ScriptedModalAnswers : public wxModalDialogHook
{
public:
    using Answer = std::function<int(wxDialog*)>;

    ScriptedModalAnswers() { Register(); }
    ~ScriptedModalAnswers() override;

    ScriptedModalAnswers& Then(Answer answer);
    // Text-entry dialog: records the proposed text, enters text, presses OK (or Cancel when text is null).
    ScriptedModalAnswers& EnterText(const wxString* text, wxString* proposed = nullptr);
    // Message box: records its text, answers with id.
    ScriptedModalAnswers& AnswerMessage(int id, wxString* message = nullptr);
    // File selector: chooses path (Cancel when empty); records how it was asked when seen is given.
    struct FileQuestion
    {
        wxString message, fileName, wildcard;
        long style = 0;
    };
    ScriptedModalAnswers& ChooseFile(const wxString& path, FileQuestion* seen = nullptr);

    size_t Remaining() const { return m_answers.size(); }
    int Shown() const { return m_shown; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override {}

private:
    std::deque<Answer> m_answers;
    int m_shown = 0;
};

// Sends the events that a click on the control produces; the control's own handlers run first.
void ClickButton(wxWindow* button);
void ClickCheckBox(wxCheckBox* box, bool checked);

// Runs dialog modally; action runs inside the modal loop and must end it (for example by a click).
int ShowModalWith(wxDialog& dialog, std::function<void()> action);

// A window of dialog by id, of type T; fails the test when absent.
template <class T>
T* Child(wxWindow* dialog, int id)
{
    return wxDynamicCast(dialog->FindWindow(id), T);
}

// A fresh folder under the temporary directory for files that a test writes.
wxString TestTempDir(const wxString& name);
std::string ReadFileBytes(const wxString& path);
