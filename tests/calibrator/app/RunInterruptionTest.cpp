// What may arrive while a calibration run is under way: a close of the main dialog (end task, log-off),
// a close of the hidden camera window, a second "Execute"; and a spectrum that cannot be computed.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>

#include <windows.h>

#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/dialogs/CarrierFrequencySelection.h"
#include "camera/window/CamGUIRedirector.h"
#include "camera/window/MainWnd.h"
#include "tests/calibrator/app/AppTestSupport.h"
#include "tests/support/SeamGuard.h"

namespace
{
// Camera road with a run log; returns the open camera window.
HWND OpenCameraWithLog(VeskPhaseCalibratorMainDlg* dialog, int cycles, const wxString& log)
{
    return OpenCameraThroughExecute(dialog, [cycles, log](DelayTimeSetupDlg* setup) {
        setup->m_cyclesSpin->SetValue(cycles);
        ClickCheckBox(setup->m_saveLogCheck, true);
        setup->m_logFileText->SetValue(log);
    });
}

// What the modal loop of an open dialog does with the closes posted to window meanwhile.
void DeliverPostedCloses(HWND window)
{
    MSG message;
    while (PeekMessageW(&message, window, WM_CLOSE, WM_CLOSE, PM_REMOVE))
        DispatchMessageW(&message);
}

// Posts a close to window when the first modal dialog shown meanwhile has left its loop.
class CloseWhenADialogEnds : public wxModalDialogHook
{
public:
    explicit CloseWhenADialogEnds(HWND window) : m_window(window) { Register(); }
    ~CloseWhenADialogEnds() override { Unregister(); }
    int DialogsEnded() const { return m_ended; }

protected:
    int Enter(wxDialog*) override { return wxID_NONE; }
    void Exit(wxDialog*) override
    {
        if (m_ended++ == 0)
            PostMessageW(m_window, WM_CLOSE, 0, 0);
    }

private:
    HWND m_window;
    int m_ended = 0;
};

std::vector<CalibrationRow> StoredRows(const wchar_t* model)
{
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->Reset();
    store->Load(model, L"Default");
    return store->CalibrationTable;
}
}  // namespace

TEST(RunInterruption, MainDialogClosedDuringTheFirstCaptureClosesAfterTheRunStopped)
{
    const wxString log = TestTempDir(wxT("closed-during-run")) + wxT("\\run.log");
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    const HWND window = OpenCameraWithLog(dialog, 2, log);
    ASSERT_TRUE(window != nullptr);
    const HWND main = static_cast<HWND>(dialog->GetHWND());

    // Posted while the first capture blocks the GUI thread; the run takes it once the capture has returned.
    PostMessageW(main, WM_CLOSE, 0, 0);
    // No frequency selector, no archive, no second cycle, no data-processing dialog: any dialog fails the test.
    ModalScript script;
    SendMessageA(window, WM_COMMAND, CMD_CAPTURE, 0);
    EXPECT_EQ(0, script.Shown());
    EXPECT_TRUE(dialog->IsCloseRequested());
    EXPECT_TRUE(OCamGUIRedirector::GetExistingInstance() != nullptr) << "camera library shut down mid-run";
    EXPECT_TRUE(dialog->IsShown());

    const std::string text = ReadFileBytes(log);
    EXPECT_EQ(1u, CapturesInLog(text));
    EXPECT_EQ(std::string::npos, text.find("Cycle 1")) << text.substr(0, 200);

    // The close is carried out from the event loop, once the camera window's close handling has returned.
    EXPECT_TRUE(OCamGUIRedirector::GetExistingInstance() != nullptr);
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(OCamGUIRedirector::GetExistingInstance() == nullptr);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsCloseRequested());
    delete dialog;
}

TEST(RunInterruption, CloseQueuedWhileNoDialogIsOpenStopsTheRunAfterItsStep)
{
    const wxString log = TestTempDir(wxT("closed-between-cycles")) + wxT("\\run.log");
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    const HWND window = OpenCameraWithLog(dialog, 5, log);
    ASSERT_TRUE(window != nullptr);
    const HWND main = static_cast<HWND>(dialog->GetHWND());

    // Posted as the selector's loop ends, while the GUI thread goes on through the cycles with no dialog's
    // loop to deliver it (end task does the same at any moment of a long run).
    CloseWhenADialogEnds closer(main);
    ModalScript script;
    script.Inside(SelectCarrier);
    // The run stops after the step under way, the carrier selection: no second capture, and no
    // data-processing dialog (any further dialog fails the test).
    SendMessageA(window, WM_COMMAND, CMD_CAPTURE, 0);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_EQ(1, closer.DialogsEnded()) << "the selector only";
    EXPECT_EQ(1u, CapturesInLog(ReadFileBytes(log)));
    EXPECT_TRUE(dialog->IsCloseRequested());

    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(OCamGUIRedirector::GetExistingInstance() == nullptr);
    EXPECT_FALSE(dialog->IsShown());
    delete dialog;
}

TEST(RunInterruption, MainDialogClosedDuringTheSetupDialogOpensNoCameraWindow)
{
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    const HWND main = static_cast<HWND>(dialog->GetHWND());
    ModalScript script;
    script.Inside([main](wxDialog* shown) {
        PostMessageW(main, WM_CLOSE, 0, 0);
        DeliverPostedCloses(main);
        ClickButton(shown->FindWindow(wxID_OK));
    });
    ClickButton(dialog->m_executeButton);
    EXPECT_EQ(0u, script.Remaining());
    OCamGUIRedirector* redirector = OCamGUIRedirector::GetExistingInstance();
    ASSERT_TRUE(redirector != nullptr) << "camera library shut down during Execute";
    EXPECT_TRUE(redirector->GetMainWindow()->GetHWND() == nullptr) << "camera window opened by a closing dialog";
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(OCamGUIRedirector::GetExistingInstance() == nullptr);
    EXPECT_FALSE(dialog->IsShown());
    delete dialog;
}

// End task posts its close to the main dialog even while one of its own dialogs is open. Carried out under
// that dialog's loop, the close ended the main dialog beneath it and shut the camera library down; once the
// operator closed the child, the program went on running with no window. The close waits for the child.
TEST(RunInterruption, MainDialogClosedUnderItsOwnDialogClosesOnceThatDialogIsClosed)
{
    struct Case
    {
        const char* name;
        wxButton* VeskPhaseCalibratorMainDlgBase::*button;
    };
    const Case cases[] = {
        {"controllers editor", &VeskPhaseCalibratorMainDlgBase::m_editControllersButton},
        {"calibration info", &VeskPhaseCalibratorMainDlgBase::m_showResultsButton},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
        const HWND main = static_cast<HWND>(dialog->GetHWND());
        bool shownUnderChild = false;
        bool libraryUnderChild = false;
        ModalScript script;
        script.Inside([&](wxDialog* shown) {
            PostMessageW(main, WM_CLOSE, 0, 0);
            DeliverPostedCloses(main);
            shownUnderChild = dialog->IsShown();
            libraryUnderChild = OCamGUIRedirector::GetExistingInstance() != nullptr;
            shown->EndModal(wxID_CANCEL);
        });
        ClickButton(dialog->*c.button);
        EXPECT_EQ(0u, script.Remaining());
        EXPECT_TRUE(shownUnderChild) << "main dialog ended under its child";
        EXPECT_TRUE(libraryUnderChild) << "camera library shut down under the child";
        EXPECT_TRUE(dialog->IsCloseRequested());
        wxTheApp->ProcessPendingEvents();
        EXPECT_TRUE(OCamGUIRedirector::GetExistingInstance() == nullptr);
        EXPECT_FALSE(dialog->IsShown());
        delete dialog;
    }
}

TEST(RunInterruption, NoSecondRunStartsWhileOneIsUnderWay)
{
    const wxString log = TestTempDir(wxT("second-run")) + wxT("\\run.log");
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    const HWND window = OpenCameraWithLog(dialog, 1, log);
    ASSERT_TRUE(window != nullptr);

    ModalScript script;
    script.Inside([&](wxDialog* selector) {
            // The hidden camera window is closed and "Execute" arrives while the operator picks the carrier.
            SendMessageA(window, WM_CLOSE, 0, 0);
            ClickButton(dialog->m_executeButton);
            SelectCarrier(selector);
        })
        .Inside([](wxDialog* processing) { ClickButton(processing->FindWindow(wxID_CANCEL)); });
    SendMessageA(window, WM_COMMAND, CMD_CAPTURE, 0);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_EQ(2, script.Shown()) << "one selector and one data-processing dialog";
    EXPECT_EQ(1u, CapturesInLog(ReadFileBytes(log)));
    EXPECT_TRUE(dialog->IsEnabled());
    EXPECT_FALSE(IsWindow(window));
    CloseMainDialog(dialog);
}

TEST(RunInterruption, SpectrumThatCannotBeComputedIsReported)
{
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    const std::vector<CalibrationRow> before = StoredRows(L"usb-VX1612");
    dialog->UpdateStatus();
    const HWND window = OpenCameraThroughExecute(dialog, [](DelayTimeSetupDlg*) {});
    ASSERT_TRUE(window != nullptr);

    // As when the transform's buffer or plan cannot be had.
    const SeamGuard noSpectrum(SetSpectrumBuilderForTests, [](wxImage& out, const OCameraImages&) { out.Destroy(); },
                               nullptr);
    wxString text, caption;
    ModalScript script;
    script.Message(&text, &caption);
    SendMessageA(window, WM_COMMAND, CMD_CAPTURE, 0);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_EQ(_("The amplitude spectrum can't be computed. Calibration is terminated."), text);
    EXPECT_EQ(_("Error"), caption);
    EXPECT_TRUE(dialog->IsEnabled());
    const std::vector<CalibrationRow> after = StoredRows(L"usb-VX1612");
    EXPECT_EQ(before.size(), after.size()) << "nothing new is stored";
    CloseMainDialog(dialog);
}
