// While the camera window that a dialog opened is open, that dialog stays shut, whatever box the camera
// window's commands show: closing, a box enables its parent, and a second Execute under the open camera
// window could change the settings that the waiting run captures with (or end the setup dialog that is
// the window's command target).
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "camera/window/MainWnd.h"
#include "tests/calibrator/app/AppTestSupport.h"
#include "tests/calibrator/app/RealInput.h"

namespace
{
// Presses OK in the first box of this thread that shows, from inside the box's own loop, as the operator
// would; the box is the real one.
class PressOkInTheBox
{
public:
    PressOkInTheBox() : m_timer(SetTimer(nullptr, 0, 20, &Tick)) { s_pressed = false; }
    ~PressOkInTheBox() { KillTimer(nullptr, m_timer); }
    PressOkInTheBox(const PressOkInTheBox&) = delete;
    PressOkInTheBox& operator=(const PressOkInTheBox&) = delete;
    static bool Pressed() { return s_pressed; }

private:
    static BOOL CALLBACK FindBox(HWND window, LPARAM found)
    {
        char name[16] = {};
        GetClassNameA(window, name, sizeof(name));
        if (std::string(name) != "#32770" || !IsWindowVisible(window))
            return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        HWND box = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&box));
        if (box && !s_pressed)
        {
            s_pressed = true;
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    }

    UINT_PTR m_timer;
    static bool s_pressed;
};
bool PressOkInTheBox::s_pressed = false;

// The script's answer that lets the real box show.
int ShowForReal(wxDialog*)
{
    return wxID_NONE;
}

// "Capture last video frame" in the camera window: the real "Unsupported" box (the script in force
// lets it show), closed with OK.
void CaptureLastFrameThroughTheBox(HWND window)
{
    const PressOkInTheBox operatorPressesOk;
    SendMessageA(window, WM_COMMAND, CMD_CAPTURE_LAST_FRAME, 0);
    EXPECT_TRUE(PressOkInTheBox::Pressed()) << "no box was shown";
}

// The camera window is the active window and stands above the dialog that owns it: the box handed the
// activation to the dialog, which must not cover the camera window's "Capture".
void ExpectCameraWindowInFront(HWND window, wxWindow* dialog)
{
    EXPECT_EQ(window, GetActiveWindow()) << "the camera window is not the active window after the box";
    bool above = false;
    for (HWND below = GetWindow(window, GW_HWNDNEXT); below && !above; below = GetWindow(below, GW_HWNDNEXT))
        above = below == static_cast<HWND>(dialog->GetHWND());
    EXPECT_TRUE(above) << "the dialog stands above the camera window after the box";
}

void ExpectShut(wxWindow* dialog)
{
    EXPECT_FALSE(IsWindowEnabled(static_cast<HWND>(dialog->GetHWND())))
        << "the box gave the dialog back under the camera window";
    EXPECT_FALSE(dialog->IsEnabled());
}
}  // namespace

TEST(CameraWait, MainDialogStaysShutAfterTheUnsupportedBoxUntilTheCameraWindowCloses)
{
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->Reset();
    store->CameraModelName = L"usb-VX1612";
    store->ControllerName = L"Default";
    store->CalibrationTable = {{0, 0.0f}, {100, 0.25f}};
    store->UnwrapPhases();
    store->Save();
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    ASSERT_TRUE(dialog->m_showResultsButton->IsEnabled());
    MoveToCorner(dialog);
    const HWND window = OpenCameraThroughExecute(dialog, [](DelayTimeSetupDlg*) {});
    ASSERT_TRUE(window != nullptr);
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    {
        ModalScript script;
        script.Then(ShowForReal);
        CaptureLastFrameThroughTheBox(window);
        EXPECT_EQ(0u, script.Remaining());
    }
    ExpectShut(dialog);
    ExpectCameraWindowInFront(window, dialog);
    {
        // Execute and "Show results", as commands and as the operator's clicks, and the controllers editor:
        // nothing opens.
        ModalScript nothing;
        ClickButton(dialog->m_executeButton);
        ClickButton(dialog->m_showResultsButton);
        ClickButton(dialog->m_editControllersButton);
        SendClick(dialog->m_executeButton);
        SendClick(dialog->m_showResultsButton);
        DeliverQueuedMessages();
        EXPECT_EQ(0, nothing.Shown());
        ExpectShut(dialog);
    }

    // Closed without "Capture": the dialog is the operator's again.
    ASSERT_TRUE(IsWindowVisible(window));
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(dialog->IsEnabled());
    ModalScript script;
    script.Inside([](wxDialog* setup) { ClickButton(setup->FindWindow(wxID_CANCEL)); });
    ClickButton(dialog->m_executeButton);
    EXPECT_EQ(0u, script.Remaining());
    CloseMainDialog(dialog);
}

// The setup dialog's "Show camera...": the setup dialog is the camera window's command target, so an OK
// under the open window would leave the window with a target that no longer exists.
TEST(CameraWait, SetupDialogStaysShutAfterTheUnsupportedBoxUntilTheCameraWindowCloses)
{
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    bool shut = false, backAfterCapture = false;
    ModalScript script;
    script.Inside([&](wxDialog* shown) {
        DelayTimeSetupDlg* setup = AsSetup(shown);
        ASSERT_TRUE(setup != nullptr);
        ClickButton(setup->m_showCameraButton);
        const HWND window = CameraWindow();
        ASSERT_TRUE(window && IsWindowVisible(window));
        CaptureLastFrameThroughTheBox(window);
        shut = !IsWindowEnabled(static_cast<HWND>(setup->GetHWND())) && !setup->IsEnabled();
        ExpectCameraWindowInFront(window, setup);
        SendMessageA(window, WM_COMMAND, CMD_CAPTURE, 0);
        backAfterCapture = setup->IsEnabled();
        ClickButton(setup->FindWindow(wxID_CANCEL));
    });
    script.Then(ShowForReal);
    ClickButton(dialog->m_executeButton);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_TRUE(shut) << "the box gave the setup dialog back under the camera window";
    EXPECT_TRUE(backAfterCapture);
    CloseMainDialog(dialog);
}
