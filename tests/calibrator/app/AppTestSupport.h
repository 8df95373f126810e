#pragma once
// Drives the calibrator application in tests: scripted answers to every modal dialog, real events for
// clicks and drags, the test-only configuration and the simulated camera's settings.
#include <deque>
#include <ostream>
#include <functional>
#include <string>

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

class VeskPhaseCalibratorMainDlg;

// Readable wxString values in failure reports.
void PrintTo(const wxString& text, std::ostream* out);

// Set in a second process of the test program, which then keeps its configuration on a key of its own.
extern const char* const kChildProcessVariable;

// Every modal dialog shown while the script exists takes the next answer. An answer either returns the
// code that ShowModal gives back without showing the dialog (message boxes, file selectors), or
// schedules actions inside the dialog's modal loop and returns wxID_NONE (the calibrator's own dialogs).
// A dialog beyond the script fails the test and is cancelled.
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
    // File dialog: chooses path with the given filter (Cancel when path is empty).
    ModalScript& ChooseFile(const wxString& path, int filterIndex = 0);

    size_t Remaining() const { return m_answers.size(); }
    // Titles (or message texts) of the dialogs shown so far, for failure reports.
    const std::vector<wxString>& Seen() const { return m_seen; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::deque<Answer> m_answers;
    std::vector<wxString> m_seen;
};

void ClickButton(wxWindow* button);
void ClickCheckBox(wxCheckBox* box, bool checked);
// The press of the left mouse button on a window, as the window's handlers receive it.
void PressLeftButton(wxWindow* window);
// Drags the carrier rectangle in an open frequency selector from spectrum pixel (x0, y0) to (x1, y1);
// Select also presses "Ok".
void DragSpectrumRectangle(wxDialog* selector, float x0, float y0, float x1, float y1);
void SelectSpectrumRectangle(wxDialog* selector, float x0, float y0, float x1, float y1);

// The main dialog of the application, shown without a modal loop of its own (the modal script in
// force answers what its constructor shows).
VeskPhaseCalibratorMainDlg* CreateMainDialog();
// Closes it as the operator would (the camera library is shut down) and deletes it.
void CloseMainDialog(VeskPhaseCalibratorMainDlg* dialog);

// A fresh folder for the files that a test writes.
wxString TestTempDir(const wxString& name);
std::string ReadFileBytes(const wxString& path);

// Simulated camera: the INI file that the tests' camera DLL reads.
std::string CamSimConfigPath();
// Spectrum pixel of the simulated carrier for the tests' frame size.
void CarrierSpectrumPixel(int& x, int& y);
