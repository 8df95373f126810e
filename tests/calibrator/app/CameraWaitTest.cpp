// While the camera window that a dialog opened is open, that dialog stays shut, whatever box the camera
// window's commands show: closing, a box enables its parent, and a second Execute under the open camera
// window could change the settings that the waiting run captures with (or end the setup dialog that is
// the window's command target).
#include <string>

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "camera/window/MainWnd.h"
#include "tests/calibrator/app/AppTestSupport.h"
#include "tests/calibrator/app/RealDialogs.h"
#include "tests/calibrator/app/RealInput.h"

namespace
{
// The script's answer that lets the real box show.
int ShowForReal(wxDialog*)
{
    return wxID_NONE;
}

// "Capture last video frame" in the camera window: the real "Unsupported" box (the script in force
// lets it show), closed with OK.
void CaptureLastFrameThroughTheBox(HWND window)
{
    const AnswerSystemDialogs operatorPressesOk;
    SendMessageA(window, WM_COMMAND, CMD_CAPTURE_LAST_FRAME, 0);
    EXPECT_EQ(1, operatorPressesOk.Answered()) << "no box was shown";
}

// The main dialog with a stored calibration for "Default", in the screen's corner, waiting for the camera
// window that Execute opened in the other corner.
VeskPhaseCalibratorMainDlg* DialogWaitingForCamera(HWND& window)
{
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->Reset();
    store->ControllersList = {L"Default"};
    store->SaveControllersList();
    store->CameraModelName = L"usb-VX1612";
    store->ControllerName = L"Default";
    store->CalibrationTable = {{0, 0.0f}, {100, 0.25f}};
    store->UnwrapPhases();
    store->Save();
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    EXPECT_TRUE(dialog->m_showResultsButton->IsEnabled());
    MoveToCorner(dialog);
    window = OpenCameraThroughExecute(dialog, [](DelayTimeSetupDlg*) {});
    if (window)
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return dialog;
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
    HWND window = nullptr;
    VeskPhaseCalibratorMainDlg* dialog = DialogWaitingForCamera(window);
    ASSERT_TRUE(window != nullptr);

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

namespace
{
BOOL CALLBACK FindToolbar(HWND window, LPARAM found)
{
    char name[32] = {};
    GetClassNameA(window, name, sizeof(name));
    if (std::string(name) != TOOLBARCLASSNAMEA)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The operator's click on the camera window's "Capture" button (the command of Control -> Capture).
void ClickCapture(HWND window)
{
    HWND toolbar = nullptr;
    EnumChildWindows(window, &FindToolbar, reinterpret_cast<LPARAM>(&toolbar));
    ASSERT_TRUE(toolbar != nullptr);
    const LRESULT index = SendMessageA(toolbar, TB_COMMANDTOINDEX, CMD_CAPTURE, 0);
    RECT button = {};
    ASSERT_TRUE(SendMessageA(toolbar, TB_GETITEMRECT, WPARAM(index), LPARAM(&button)));
    MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&button), 2);
    SendClickAt((button.left + button.right) / 2, (button.top + button.bottom) / 2);
}

// The operator chooses Control -> Capture in the camera window with the keys: the menu bar, its first
// menu, the item after the first (a separator lies between). Keys, not clicks: a pointer moved by the
// test reaches menus late under Wine and may take their selection.
void ChooseCaptureWithKeys(HWND window)
{
    SetForegroundWindow(window);
    SendKeys({VK_MENU, VK_DOWN, VK_DOWN, VK_RETURN});
}

struct UnderTheBox
{
    HWND camera = nullptr;
    bool cameraShut = false;
};

void ChooseCaptureUnderTheBox(HWND, void* context)
{
    UnderTheBox& under = *static_cast<UnderTheBox*>(context);
    under.cameraShut = !IsWindowEnabled(under.camera);
    ClickCapture(under.camera);
    // The click reaches the queue on its own time: the box is answered only once it has been handled.
    const DWORD until = GetTickCount() + 5000;
    const auto buttonQueued = [] { return (HIWORD(GetQueueStatus(QS_MOUSEBUTTON)) & QS_MOUSEBUTTON) != 0; };
    while (!buttonQueued() && GetTickCount() < until)
        SwitchToThread();
    EXPECT_TRUE(buttonQueued()) << "the click went to another program";
}

// The main dialog's commands, as the operator's clicks where the dialog is not covered and as the
// commands themselves: none of them may open anything.
void TryEveryCommand(VeskPhaseCalibratorMainDlg* dialog)
{
    SendClick(dialog->m_editControllersButton);
    SendClick(dialog->m_executeButton);
    DeliverQueuedMessages();
    ClickButton(dialog->m_editControllersButton);
    ClickButton(dialog->m_showResultsButton);
    ClickButton(dialog->m_executeButton);
    wxCommandEvent choice(wxEVT_COMMAND_CHOICE_SELECTED, dialog->m_controllerChoice->GetId());
    choice.SetEventObject(dialog->m_controllerChoice);
    dialog->m_controllerChoice->GetEventHandler()->ProcessEvent(choice);
}
}  // namespace

// "Capture last video frame", then the camera window's Capture clicked while its box is open, then the editor and
// the info dialog during the run: the box's loop starts no run, and nothing of the main dialog acts until
// the run has stored its calibration under the controller it was started for.
TEST(CameraWait, NoRunUnderTheUnsupportedBoxAndNoCommandDuringTheRun)
{
    HWND window = nullptr;
    VeskPhaseCalibratorMainDlg* dialog = DialogWaitingForCamera(window);
    ASSERT_TRUE(window != nullptr);
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();

    {
        // Only the box: a frequency selector here is a run started inside the box's loop.
        ModalScript script;
        script.Then(ShowForReal);
        UnderTheBox under;
        under.camera = window;
        AnswerSystemDialogs answer;
        answer.BeforeNextAnswer(&ChooseCaptureUnderTheBox, &under);
        SendMessageA(window, WM_COMMAND, CMD_CAPTURE_LAST_FRAME, 0);
        EXPECT_EQ(1, answer.Answered());
        EXPECT_EQ(1, script.Shown()) << "a run started under the box";
        EXPECT_TRUE(under.cameraShut) << "the camera window took commands under the box";
        DeliverQueuedMessages();
    }
    ExpectShut(dialog);
    ASSERT_TRUE(IsWindowVisible(window)) << "the camera window closed under the box";
    EXPECT_TRUE(IsWindowEnabled(window));
    // Under Wine the pointer may come back late to where the test put it last, the "Capture" button:
    // the button leaves, so that the clicks below land where they are sent.
    SetWindowPos(window, nullptr, 0, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    {
        ModalScript nothing;
        TryEveryCommand(dialog);
        EXPECT_EQ(0, nothing.Shown());
    }

    // Control -> Capture for real: the run; its selector and data-processing dialog are moved off the
    // main dialog, whose commands are tried in each.
    int shownDuringRun = 0;
    ModalScript script;
    script
        .Inside([&](wxDialog* selector) {
            selector->Move(0, 0);
            const int before = script.Shown();
            TryEveryCommand(dialog);
            shownDuringRun += script.Shown() - before;
            SelectCarrier(selector);
        })
        .Inside([&](wxDialog* processing) {
            processing->Move(0, 0);
            const int before = script.Shown();
            TryEveryCommand(dialog);
            shownDuringRun += script.Shown() - before;
            ClickButton(processing->FindWindow(wxID_OK));
        });
    ChooseCaptureWithKeys(window);
    DeliverQueuedMessages();
    EXPECT_EQ(0u, script.Remaining()) << "no run from Control -> Capture";
    EXPECT_EQ(0, shownDuringRun) << "a command of the main dialog acted during the run";
    EXPECT_EQ(std::vector<std::wstring>{L"Default"}, store->ControllersList);
    EXPECT_EQ(_("done"), dialog->m_calibrationStatusText->GetLabel());
    store->Reset();
    store->Load(L"usb-VX1612", L"Default");
    EXPECT_EQ(59u, store->CalibrationTable.size());
    CloseMainDialog(dialog);
}
