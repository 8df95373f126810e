// Walks through a calibration run of two cycles on the simulated camera and saves PNGs of the main
// dialog, the setup dialog, the camera window, the frequency selector and the data-processing dialog
// for review (scripts/screenshot-app). Not a test.
// Usage: calibrator_app_screenshots OUTPUT_FOLDER [rus]   (rus: the Russian interface)
#include <cstdio>

#include <gtest/gtest.h>

// windows.h after the wx headers: wx/config.h includes it through wx's own wrapper, which must come first.
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/config.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stopwatch.h>
#include <windows.h>

#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/InterfaceLanguage.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/dialogs/FrequencySelectorDlgBase.h"
#include "camera/window/MainWnd.h"
#include "tests/calibrator/app/AppTestSupport.h"
#include "tests/support/WxTestStart.h"

const char* const kChildProcessVariable = "VESK_APP_SCREENSHOTS_CHILD";

std::string CamSimConfigPath()
{
    return std::string();
}

void CarrierSpectrumPixel(int& x, int& y)
{
    // The default simulated camera: 640 x 480 pixels, carrier (0.05, 0.0125).
    x = 320 + 32;
    y = 240 + 6;
}

namespace
{
wxString g_folder;

// Lets every window paint and the camera's display thread deliver a few frames.
void Settle(int ms)
{
    wxStopWatch watch;
    while (watch.Time() < ms)
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(20);
    }
}

// The client area of the dialogs (without a window manager on the display nobody draws their frames);
// the whole camera window, whose menu bar lies outside its client area.
// A rectangle of the screen.
void SaveScreen(RECT rect, const char* name)
{
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, width, height, &screen, rect.left, rect.top);
    memory.SelectObject(wxNullBitmap);
    const wxString path = g_folder + wxT("\\") + name;
    bitmap.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG);
    std::printf("%s\n", static_cast<const char*>(path.utf8_str()));
}

void Save(HWND window, const char* name, bool wholeWindow = false)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Settle(300);
    RECT rect;
    if (wholeWindow)
    {
        GetWindowRect(window, &rect);
    }
    else
    {
        GetClientRect(window, &rect);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    }
    SaveScreen(rect, name);
}

void Save(wxWindow* window, const char* name)
{
    window->Raise();
    Save(static_cast<HWND>(window->GetHWND()), name);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    g_folder = wxString(argv[1]);
    if (!StartWx(L"calibrator_app_screenshots", wxT("VeskAppScreenshots")))
        return 1;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath(wxT("/VeskPhaseCalibrator/Language"));
    config->Write(wxT("interface"), wxString(argc >= 3 ? argv[2] : "eng"));
    wxLocale locale;
    InitInterfaceLanguage(locale, config);

    VeskPhaseCalibratorMainDlg* dialog = CreateMainDialog();
    dialog->m_cameraChoice->SetSelection(0);
    wxCommandEvent choice(wxEVT_COMMAND_CHOICE_SELECTED, dialog->m_cameraChoice->GetId());
    choice.SetEventObject(dialog->m_cameraChoice);
    dialog->m_cameraChoice->GetEventHandler()->ProcessEvent(choice);
    Save(dialog, "main-dialog.png");

    ModalScript script;
    script.Inside([](wxDialog* shown) {
        DelayTimeSetupDlg* setup = dynamic_cast<DelayTimeSetupDlg*>(shown);
        setup->m_cyclesSpin->SetValue(2);
        ClickCheckBox(setup->m_saveLogCheck, true);
        setup->m_logFileText->SetValue(wxT("C:\\calibration.log"));
        Settle(500);
        Save(setup, "setup-dialog.png");
        ClickButton(setup->FindWindow(wxID_OK));
    });
    ClickButton(dialog->m_executeButton);

    const HWND camera = CameraWindow();
    if (camera)
    {
        Settle(1500);
        Save(camera, "camera-window.png", true);
        script
            .Inside([](wxDialog* selector) {
                int x = 0, y = 0;
                CarrierSpectrumPixel(x, y);
                // As it opens: the whole spectrum reduced, the carrier and the zero frequency still dark.
                Settle(200);
                Save(selector, "frequency-selector-opening.png");
                selector->SetSize(760, 600);
                selector->Centre();
                // At 1:1 every spectrum pixel shows, the carrier's grey spot among them.
                ClickButton(selector->FindWindow(FrequencySelectorDlgBase::ID_ZOOM_ONE_TO_ONE));
                Settle(200);
                DragSpectrumRectangle(selector, x - 6.0f, y - 6.0f, x + 6.0f, y + 6.0f);
                Save(selector, "frequency-selector.png");
                ClickButton(selector->FindWindow(wxID_OK));
            })
            .Inside([](wxDialog* processing) {
                Save(processing, "data-processing.png");
                ClickButton(processing->FindWindow(wxID_OK));
            });
        SendMessageA(camera, WM_COMMAND, CMD_CAPTURE, 0);
        Save(dialog, "main-dialog-after-run.png");
    }

    {
        // As Execute shows it without a camera library: everything but loading a file disabled.
        DelayTimeSetupDlg setup(dialog, true);
        setup.Fit();
        setup.Show();
        Save(&setup, "setup-dialog-no-camera.png");
    }

    {
        // The controller choice refilled with a name wider than the one it was fitted for, then with
        // a name far too long for any screen.
        OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
        const std::vector<std::wstring> controllers = store->ControllersList;
        store->ControllersList = {L"Default", L"\u0424\u0430\u0437\u043e\u0432\u0440\u0430\u0449\u0430\u0442\u0435\u043b\u044c \u21161 \"\u0410\""};
        dialog->FillControllersChoice();
        dialog->m_controllerChoice->SetSelection(1);
        dialog->UpdateStatus();
        Save(dialog, "main-dialog-refilled.png");
        store->ControllersList.push_back(L"Piezo stage " + std::wstring(200, L'x'));
        dialog->FillControllersChoice();
        dialog->m_controllerChoice->SetSelection(2);
        dialog->UpdateStatus();
        Save(dialog, "main-dialog-long-name.png");
        // The dropped list, as wide as the names allow on the screen.
        const HWND choice = static_cast<HWND>(dialog->m_controllerChoice->GetHWND());
        SendMessageA(choice, CB_SHOWDROPDOWN, TRUE, 0);
        Settle(300);
        RECT list;
        GetWindowRect(static_cast<HWND>(dialog->GetHWND()), &list);
        list.right = wxMin(long(wxGetDisplaySize().x), list.left + long(SendMessageA(choice, CB_GETDROPPEDWIDTH, 0, 0)) + 200);
        list.bottom += 100;
        SaveScreen(list, "main-dialog-long-name-list.png");
        SendMessageA(choice, CB_SHOWDROPDOWN, FALSE, 0);
        store->ControllersList = controllers;
    }

    CloseMainDialog(dialog);
    StopWx();
    return 0;
}
