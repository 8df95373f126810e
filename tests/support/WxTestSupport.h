#pragma once
// Drives wxWidgets windows in tests: scripted answers to every modal dialog, the events of clicks,
// and the files that a test writes.
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

// Readable wxString values in failure reports.
void PrintTo(const wxString& text, std::ostream* out);

// Every modal dialog shown while the script exists takes the next answer. An answer either returns the
// code that ShowModal gives back without showing the dialog (message boxes, file selectors, text entry),
// or schedules actions inside the dialog's modal loop and returns wxID_NONE (the calibrator's own
// dialogs). A dialog beyond the script fails the test and is cancelled.
class ModalScript : public wxModalDialogHook
{
public:
    using Answer = std::function<int(wxDialog*)>;

    ModalScript() { Register(); }
    ~ModalScript() override { Unregister(); }

    ModalScript& Then(Answer answer);
    // Runs action inside the dialog's modal loop; the action must end the loop.
    ModalScript& Inside(std::function<void(wxDialog*)> action);
    // Message box: records caption and text, answers OK.
    ModalScript& Message(wxString* text = nullptr, wxString* caption = nullptr);
    // Message box: records text and caption, answers with id.
    ModalScript& AnswerMessage(int id, wxString* text = nullptr, wxString* caption = nullptr);
    // Text-entry dialog: records the proposed text, enters text, presses OK (or Cancel when text is null).
    ModalScript& EnterText(const wxString* text, wxString* proposed = nullptr);
    // File dialog: chooses path with the given filter (Cancel when path is empty).
    ModalScript& ChooseFile(const wxString& path, int filterIndex = 0);
    // File dialog: records how it was asked, chooses path in the filter it offers (Cancel when empty).
    struct FileQuestion
    {
        wxString message, fileName, wildcard;
        long style = 0;
    };
    ModalScript& ChooseFile(const wxString& path, FileQuestion* seen);

    size_t Remaining() const { return m_answers.size(); }
    int Shown() const { return static_cast<int>(m_seen.size()); }
    // Titles (or message texts) of the dialogs shown so far, for failure reports.
    const std::vector<wxString>& Seen() const { return m_seen; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::deque<Answer> m_answers;
    std::vector<wxString> m_seen;
};

// The events that a click on the control produces; the control's own handlers run first.
void ClickButton(wxWindow* button);
void ClickCheckBox(wxCheckBox* box, bool checked);
// The press of the left mouse button on a window, as the window's handlers receive it.
void PressLeftButton(wxWindow* window);

// Whether window is one of wxWidgets' top-level windows: its dialogs are "#32770" windows like the
// system's message boxes and file dialogs.
bool IsWxTopLevelWindow(WXHWND window);

// Runs dialog modally; action runs inside the modal loop and must end it (for example by a click).
int ShowModalWith(wxDialog& dialog, std::function<void()> action);

// A window of dialog by id, of type T; null when absent or of another type.
template <class T>
T* Child(wxWindow* dialog, int id)
{
    return wxDynamicCast(dialog->FindWindow(id), T);
}

// A fresh, empty folder folder\name in the temporary directory.
wxString FreshTempDir(const wxString& folder, const wxString& name);
std::string ReadFileBytes(const wxString& path);
