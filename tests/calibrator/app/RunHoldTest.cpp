// A run holds the main dialog from "Capture" until it has ended, a load from the file's choice until it
// has ended: shut (for the system and for wx), under the busy cursor, reading "in progress", whatever
// box, file dialog or dialog of its own it shows and closes in between. The system's own boxes and file
// dialogs are shown for real: closing, they are what enables their owner.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <windows.h>

#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/AmplitudeImage.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/CapturePace.h"
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/run/RunServices.h"
#include "calibrator/dialogs/CarrierFrequencySelection.h"
#include "camera/window/MainWnd.h"
#include "tests/calibrator/app/AppTestSupport.h"
#include "tests/calibrator/app/RealDialogs.h"
#include "tests/calibrator/app/RealInput.h"
#include "tests/support/SeamGuard.h"

namespace
{
// What the operator sees of the main dialog at one moment of the work; empty when it is held.
std::string NotHeld(VeskPhaseCalibratorMainDlg* dialog)
{
    std::string seen;
    if (IsWindowEnabled(static_cast<HWND>(dialog->GetHWND())))
        seen += " enabled;";
    if (dialog->IsEnabled())
        seen += " enabled for wx;";
    if (!wxIsBusy())
        seen += " no busy cursor;";
    if (dialog->m_calibrationStatusText->GetLabel() != _("in progress"))
        seen += " status \"" + dialog->m_calibrationStatusText->GetLabel().ToStdString() + "\";";
    return seen;
}

// Looks at the main dialog as each dialog of the work opens and once it has closed (the system's box
// or file dialog has then given its owner back); from the first dialog that is not the setup dialog or
// the load's file question, whose choice starts the load. Registered before the main dialog exists, it
// looks after the dialog's own hook has acted on a dialog's close.
class HeldAtEveryDialog : public wxModalDialogHook
{
public:
    HeldAtEveryDialog() { Register(); }
    ~HeldAtEveryDialog() override { Unregister(); }
    void Watch(VeskPhaseCalibratorMainDlg* dialog) { m_dialog = dialog; }
    const std::vector<std::string>& Faults() const { return m_faults; }
    int Looks() const { return m_looks; }

protected:
    int Enter(wxDialog* shown) override
    {
        Look("at", shown);
        return wxID_NONE;
    }
    void Exit(wxDialog* shown) override { Look("after", shown); }

private:
    void Look(const char* when, wxDialog* shown)
    {
        if (!m_dialog || dynamic_cast<DelayTimeSetupDlg*>(shown))
            return;
        wxFileDialog* files = wxDynamicCast(shown, wxFileDialog);
        if (files && files->HasFlag(wxFD_OPEN))
        {
            // Chosen, the file starts the load; before, the dialog is shut for Execute all the same.
            if (std::string(when) == "after" && IsWindowEnabled(static_cast<HWND>(m_dialog->GetHWND())))
                m_faults.push_back("after the load's file question: enabled");
            return;
        }
        ++m_looks;
        std::string seen = NotHeld(m_dialog);
        // Closed, a dialog of the work leaves the activation in the program, not with another one's window.
        const HWND foreground = GetForegroundWindow();
        if (std::string(when) == "after" &&
            (!foreground || GetWindowThreadProcessId(foreground, nullptr) != GetCurrentThreadId()))
            seen += " the activation left the program;";
        if (!seen.empty())
            m_faults.push_back(std::string(when) + " \"" + shown->GetTitle().ToStdString() + "\":" + seen);
    }

    VeskPhaseCalibratorMainDlg* m_dialog = nullptr;
    std::vector<std::string> m_faults;
    int m_looks = 0;
};

// The archives' writer looks at the main dialog from its own thread while the run goes on: the first
// archive's through the captures and series of the later cycles, the last one's through the wait for it
// after the data-processing dialog, where a paint dispatched by the wait looks from the GUI thread.
struct ArchiveWatch
{
    HWND main = nullptr;
    VeskPhaseCalibratorMainDlg* dialog = nullptr;
    std::atomic<bool> processingOpened{false};
    std::atomic<bool> processingClosed{false};
    std::atomic<int> enabledDuringCaptures{0};
    std::atomic<int> looksDuringCaptures{0};
    std::atomic<int> enabledBesideCaptures{0};
    std::mutex mutex;
    std::condition_variable painted;
    bool lookedInTheWait = false;
    std::string seenInTheWait = "(never looked)";

    bool Write(const ArchiveJob& job)
    {
        if (job.path.find(L"_last") == std::wstring::npos)
            WatchTheCycles(job.beside);
        else
            WatchTheWait();
        return WriteArchiveJob(job);
    }

    // captures: those of the run's camera, which the archive steps back for.
    void WatchTheCycles(const OCaptureActivity* captures)
    {
        // Until the data-processing dialog: the phase series and the captures of the later cycles.
        bool inCapture = false;
        while (!processingOpened)
        {
            const bool capturing = captures && captures->UnderWay();
            const bool enabled = IsWindowEnabled(main) != FALSE;
            if (capturing && !inCapture)
                ++looksDuringCaptures;
            inCapture = capturing;
            if (enabled)
                ++(capturing ? enabledDuringCaptures : enabledBesideCaptures);
            SwitchToThread();
        }
    }

    void WatchTheWait()
    {
        while (!processingClosed)
            SwitchToThread();
        std::unique_lock<std::mutex> lock(mutex);
        InvalidateRect(main, nullptr, FALSE);
        painted.wait(lock, [this] { return lookedInTheWait; });
    }

    void OnPaint()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!processingClosed || lookedInTheWait)
            return;
        seenInTheWait = NotHeld(dialog);
        lookedInTheWait = true;
        painted.notify_all();
    }
};

// After the first capture: the camera window whose "Capture" started the run is hidden, and the
// activation it had stays in the program.
bool g_activationLeftAtCapture = false;
void SpectrumAfterCapture(wxImage& out, const OCameraImages& images)
{
    const HWND foreground = GetForegroundWindow();
    if (!foreground || GetWindowThreadProcessId(foreground, nullptr) != GetCurrentThreadId())
        g_activationLeftAtCapture = true;
    BuildSpectrumImage(out, images);
}

void StoreRecordOf(const wchar_t* model)
{
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->Reset();
    store->CameraModelName = model;
    store->ControllerName = L"Default";
    store->CalibrationTable = {{0, 0.0f}, {100, 0.25f}};
    store->UnwrapPhases();
    store->Save();
}

void ExpectGivenBack(VeskPhaseCalibratorMainDlg* dialog)
{
    EXPECT_TRUE(IsWindowEnabled(static_cast<HWND>(dialog->GetHWND())));
    EXPECT_TRUE(dialog->IsEnabled());
    EXPECT_FALSE(wxIsBusy());
    EXPECT_NE(_("in progress"), dialog->m_calibrationStatusText->GetLabel());
}
}  // namespace

TEST(RunHold, MainDialogIsHeldFromCaptureUntilTheRunHasEnded)
{
    enum class Road
    {
        // Three cycles saving their images: the real file question, the captures of cycles 2 and 3
        // beside the first archive, the data-processing dialog accepted, the wait for the last archive.
        SavingRun,
        // A capture that fails: "No images available." and the capture's warning, real boxes.
        FailedCapture,
        // An archive loaded through "Execute": from the file's choice through the read, the frequency
        // selector and the data-processing dialog.
        Load
    };
    const struct
    {
        const char* name;
        Road road;
        int systemDialogs;
        int looks;
    } cases[] = {
        {"saving run", Road::SavingRun, 1, 6},
        {"failed capture", Road::FailedCapture, 2, 4},
        {"load", Road::Load, 1, 4},
    };
    const wxString folder = TestTempDir(wxT("run-hold"));
    const std::wstring archive = (folder + wxT("\\held.dat")).ToStdWstring();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoreRecordOf(c.road == Road::FailedCapture ? L"fw-VX1612" : L"usb-VX1612");
        HeldAtEveryDialog held;
        VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera(c.road == Road::FailedCapture ? 1 : 0);
        MoveToCorner(dialog);
        const HWND main = static_cast<HWND>(dialog->GetHWND());
        ArchiveWatch watch;
        watch.main = main;
        watch.dialog = dialog;
        dialog->Bind(wxEVT_PAINT, [&watch](wxPaintEvent& event) {
            watch.OnPaint();
            event.Skip();
        });
        g_activationLeftAtCapture = false;
        const SeamGuard spectrum(SetSpectrumBuilderForTests, &SpectrumAfterCapture, nullptr);
        RunServices services;
        services.writeArchive = [&watch](const ArchiveJob& job) { return watch.Write(job); };
        dialog->SetRunServices(services);

        HWND camera = nullptr;
        if (c.road != Road::Load)
        {
            camera = OpenCameraThroughExecute(dialog, [&c](DelayTimeSetupDlg* setup) {
                setup->m_cyclesSpin->SetValue(c.road == Road::SavingRun ? 3 : 1);
                setup->m_saveImagesCheck->SetValue(c.road == Road::SavingRun);
            });
            ASSERT_TRUE(camera != nullptr);
        }
        ModalScript script;
        const auto selectCarrier = [](wxDialog* selector) { SelectCarrier(selector); };
        const auto acceptProcessing = [&watch](wxDialog* processing) {
            watch.processingOpened = true;
            ClickButton(processing->FindWindow(wxID_OK));
            watch.processingClosed = true;
        };
        std::wstring systemDialogPath = archive;
        if (c.road == Road::Load)
        {
            // The first saving run's "_last" archive, read back.
            systemDialogPath = (folder + wxT("\\held_last.dat")).ToStdWstring();
            script.Inside([](wxDialog* shown) {
                DelayTimeSetupDlg* setup = AsSetup(shown);
                ASSERT_TRUE(setup != nullptr);
                PressLeftButton(setup->m_loadFromFileCheck);
                ClickButton(setup->FindWindow(wxID_OK));
            });
            script.Then([](wxDialog*) { return int(wxID_NONE); });
            script.Inside(selectCarrier).Inside(acceptProcessing);
        }
        else
        {
            for (int i = 0; i < c.systemDialogs; ++i)
            {
                if (i == 0 && c.road == Road::SavingRun)
                    script.Inside(selectCarrier);
                script.Then([](wxDialog*) { return int(wxID_NONE); });
            }
            if (c.road == Road::SavingRun)
                script.Inside(acceptProcessing);
        }
        held.Watch(dialog);
        {
            const AnswerSystemDialogs answer(systemDialogPath);
            if (c.road == Road::Load)
                ClickButton(dialog->m_executeButton);
            else
                SendMessageA(camera, WM_COMMAND, CMD_CAPTURE, 0);
            EXPECT_EQ(c.systemDialogs, answer.Answered());
        }
        EXPECT_EQ(0u, script.Remaining()) << script.Shown();
        EXPECT_EQ(std::vector<std::string>(), held.Faults());
        EXPECT_EQ(c.looks, held.Looks());
        EXPECT_FALSE(g_activationLeftAtCapture) << "the activation left the program at the capture";
        if (c.road == Road::SavingRun)
        {
            EXPECT_GE(watch.looksDuringCaptures, 2) << "the writer did not see the captures of cycles 2 and 3";
            EXPECT_EQ(0, watch.enabledDuringCaptures) << "enabled during the captures of cycles 2 and 3";
            EXPECT_EQ(0, watch.enabledBesideCaptures) << "enabled during the phase series of the later cycles";
            EXPECT_EQ("", watch.seenInTheWait) << "during the wait for the last archive";
        }
        ExpectGivenBack(dialog);
        CloseMainDialog(dialog);
    }
}

namespace
{
// A window of another program, as the system treats it: a thread of its own, with its own activation.
class ForeignWindow
{
public:
    explicit ForeignWindow(const RECT& over)
        : m_over(over), m_ready(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_thread(CreateThread(nullptr, 0, &Run, this, 0, &m_threadId))
    {
        WaitForSingleObject(m_ready, INFINITE);
    }
    ~ForeignWindow()
    {
        PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        CloseHandle(m_ready);
    }
    HWND Window() const { return m_window; }

private:
    static DWORD WINAPI Run(LPVOID self)
    {
        ForeignWindow& w = *static_cast<ForeignWindow*>(self);
        w.m_window = CreateWindowExW(0, L"STATIC", L"Another program", WS_POPUP | WS_VISIBLE | WS_BORDER,
                                     w.m_over.left, w.m_over.top, w.m_over.right - w.m_over.left,
                                     w.m_over.bottom - w.m_over.top, nullptr, nullptr, nullptr, nullptr);
        SetForegroundWindow(w.m_window);
        SetEvent(w.m_ready);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
        DestroyWindow(w.m_window);
        return 0;
    }

    RECT m_over;
    HWND m_window = nullptr;
    HANDLE m_ready;
    DWORD m_threadId = 0;
    HANDLE m_thread;
};

struct BoxUnderAnotherWindow
{
    VeskPhaseCalibratorMainDlg* dialog = nullptr;
    AnswerSystemDialogs* answer = nullptr;
    ForeignWindow* other = nullptr;
    HWND box = nullptr;
    bool coveredBefore = false;
    bool boxInFront = false;
    bool boxAboveTheOther = false;
};

bool Above(HWND upper, HWND lower)
{
    for (HWND below = GetWindow(upper, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT))
        if (below == lower)
            return true;
    return false;
}

// Inside the box's loop, once the click has been handled there.
void LookAtTheBox(HWND box, void* context)
{
    BoxUnderAnotherWindow& b = *static_cast<BoxUnderAnotherWindow*>(context);
    b.boxInFront = GetForegroundWindow() == box;
    b.boxAboveTheOther = Above(box, b.other->Window());
    delete b.other;
    b.other = nullptr;
}

// Inside the box's loop: another program's window over the box, then a click on the uncovered part of
// the shut main dialog.
void CoverTheBoxAndClickTheDialog(HWND box, void* context)
{
    BoxUnderAnotherWindow& b = *static_cast<BoxUnderAnotherWindow*>(context);
    b.box = box;
    RECT rect = {};
    GetWindowRect(box, &rect);
    InflateRect(&rect, 8, 8);
    b.other = new ForeignWindow(rect);
    b.coveredBefore = GetForegroundWindow() == b.other->Window() && Above(b.other->Window(), box);
    // A point of the dialog that neither the box nor the other window covers.
    const wxRect shown = b.dialog->GetScreenRect();
    const HWND main = static_cast<HWND>(b.dialog->GetHWND());
    POINT at = {-1, -1};
    for (int y = shown.y + 4; y < shown.GetBottom() && at.x < 0; y += 8)
        for (int x = shown.x + 4; x < shown.GetRight() && at.x < 0; x += 8)
            if (GetAncestor(WindowFromPoint(POINT{x, y}), GA_ROOT) == main)
                at = POINT{x, y};
    ASSERT_GE(at.x, 0) << "the box and the other window cover the whole dialog";
    // Again when it does not come: the test programs beside this one move the one pointer of the desktop.
    const auto clickQueued = [] { return (HIWORD(GetQueueStatus(QS_MOUSEBUTTON)) & QS_MOUSEBUTTON) != 0; };
    for (int attempt = 0; attempt < 5 && !clickQueued(); ++attempt)
    {
        SendClickAt(at.x, at.y);
        const DWORD until = GetTickCount() + 1000;
        while (!clickQueued() && GetTickCount() < until)
            SwitchToThread();
    }
    EXPECT_TRUE(clickQueued()) << "the click went to another window";
    b.answer->BeforeNextAnswer(&LookAtTheBox, context);
}
}  // namespace

// A box of the run hidden behind another program's window: a click on the shut main dialog brings the
// box to the front, as Windows does for the box of a disabled owner.
TEST(RunHold, ClickOnTheShutDialogBringsItsBoxForward)
{
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera(1);
    MoveToCorner(dialog);
    const HWND camera = OpenCameraThroughExecute(dialog, [](DelayTimeSetupDlg*) {});
    ASSERT_TRUE(camera != nullptr);
    ModalScript script;
    script.Then([](wxDialog*) { return int(wxID_NONE); }).Then([](wxDialog*) { return int(wxID_NONE); });
    BoxUnderAnotherWindow look;
    look.dialog = dialog;
    {
        AnswerSystemDialogs answer;
        look.answer = &answer;
        answer.BeforeNextAnswer(&CoverTheBoxAndClickTheDialog, &look);
        // The failing capture: "No images available." (covered), then the capture's warning.
        SendMessageA(camera, WM_COMMAND, CMD_CAPTURE, 0);
        EXPECT_EQ(2, answer.Answered());
    }
    EXPECT_EQ(0u, script.Remaining());
    ASSERT_TRUE(look.box != nullptr);
    EXPECT_TRUE(look.coveredBefore) << "the other window did not cover the box";
    EXPECT_TRUE(look.boxInFront) << "the box is not the foreground window after the click";
    EXPECT_TRUE(look.boxAboveTheOther) << "the box stays behind the other program's window";
    delete look.other;
    CloseMainDialog(dialog);
}
