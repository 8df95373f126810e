#include "tests/calibrator/app/AppTestSupport.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/dialogs/FrequencySelectorDlg.h"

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
    return Then([=](wxDialog* dialog) {
        wxMessageDialog* box = wxDynamicCast(dialog, wxMessageDialog);
        EXPECT_TRUE(box != nullptr) << "expected a message box, got \"" << dialog->GetTitle() << "\"";
        if (box && text)
            *text = box->GetMessage();
        if (box && caption)
            *caption = box->GetTitle();
        return int(wxID_OK);
    });
}

ModalScript& ModalScript::ChooseFile(const wxString& path, int filterIndex)
{
    return Then([=](wxDialog* dialog) {
        wxFileDialog* files = wxDynamicCast(dialog, wxFileDialog);
        EXPECT_TRUE(files != nullptr) << "expected a file dialog, got \"" << dialog->GetTitle() << "\"";
        if (!files || path.empty())
            return int(wxID_CANCEL);
        files->SetPath(path);
        files->SetFilterIndex(filterIndex);
        return int(wxID_OK);
    });
}

int ModalScript::Enter(wxDialog* dialog)
{
    wxMessageDialog* box = wxDynamicCast(dialog, wxMessageDialog);
    m_seen.push_back(box ? box->GetMessage() : dialog->GetTitle());
    if (m_answers.empty())
    {
        ADD_FAILURE() << "unexpected modal dialog \"" << m_seen.back() << "\"";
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
    event.m_leftDown = true;
    window->GetEventHandler()->ProcessEvent(event);
}

namespace
{
void SendPanelMouse(FrequencySelectorDlg* selector, wxEventType type, float x, float y)
{
    int px = 0, py = 0;
    selector->SpectrumToPanel(x, y, px, py);
    wxMouseEvent event(type);
    event.SetEventObject(selector->panel);
    event.SetId(selector->panel->GetId());
    event.m_x = px;
    event.m_y = py;
    event.m_leftDown = type != wxEVT_LEFT_UP;
    selector->panel->GetEventHandler()->ProcessEvent(event);
}
}

void DragSpectrumRectangle(wxDialog* dialog, float x0, float y0, float x1, float y1)
{
    FrequencySelectorDlg* selector = dynamic_cast<FrequencySelectorDlg*>(dialog);
    ASSERT_TRUE(selector != nullptr) << "expected the frequency selector, got \"" << dialog->GetTitle() << "\"";
    // Pixel centres, so that the truncated corners are the intended pixels at any zoom.
    SendPanelMouse(selector, wxEVT_LEFT_DOWN, x0 + 0.5f, y0 + 0.5f);
    SendPanelMouse(selector, wxEVT_MOTION, x1 + 0.5f, y1 + 0.5f);
    SendPanelMouse(selector, wxEVT_LEFT_UP, x1 + 0.5f, y1 + 0.5f);
    EXPECT_TRUE(selector->okButton->IsEnabled());
}

void SelectSpectrumRectangle(wxDialog* dialog, float x0, float y0, float x1, float y1)
{
    DragSpectrumRectangle(dialog, x0, y0, x1, y1);
    FrequencySelectorDlg* selector = dynamic_cast<FrequencySelectorDlg*>(dialog);
    if (selector)
        ClickButton(selector->okButton);
}

VeskPhaseCalibratorMainDlg* CreateMainDialog()
{
    VeskPhaseCalibratorMainDlg* dialog = new VeskPhaseCalibratorMainDlg();
    dialog->Show();
    return dialog;
}

void CloseMainDialog(VeskPhaseCalibratorMainDlg* dialog)
{
    dialog->Close();
    delete dialog;
}

wxString TestTempDir(const wxString& name)
{
    wxFileName dir(wxFileName::GetTempDir(), wxEmptyString);
    dir.AppendDir(wxT("vesk-app-tests"));
    dir.AppendDir(name);
    const wxString path = dir.GetPath();
    if (wxDirExists(path))
        wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return path;
}

std::string ReadFileBytes(const wxString& path)
{
    std::ifstream in(path.ToStdWstring().c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
