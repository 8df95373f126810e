// Keys and clicks that the operator gives while the program works on its own (the capture, the spectrum,
// the phase series, an archive written or read, the wait for the last archive) are dropped: every dialog
// of a run or a load starts with no input waiting and waits for its own answer, and nothing starts once
// the main dialog is given back. Real input: the system picks its window only when it is read.
#include <memory>

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/image.h>

#include <windows.h>

#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/AmplitudeImage.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/dialogs/CalibrationDataProcessorDlgBase.h"
#include "calibrator/dialogs/CarrierFrequencySelection.h"
#include "calibrator/dialogs/FrequencySelectorDlg.h"
#include "camera/window/MainWnd.h"
#include "tests/calibrator/app/AppTestSupport.h"
#include "tests/calibrator/app/RealInput.h"
#include "tests/support/SeamGuard.h"

namespace
{
const wchar_t* const kModel = L"usb-VX1612";
const wchar_t* const kController = L"Default";
// The stored record that every run here must leave alone: its processing is cancelled.
const int kStoredCapturingTime = 4321;

// Names the modal dialogs that opened with keyboard or mouse input waiting. Registered after the script,
// it looks before the script answers.
class InputAtDialogs : public wxModalDialogHook
{
public:
    InputAtDialogs() { Register(); }
    ~InputAtDialogs() override { Unregister(); }
    const std::vector<wxString>& Found() const { return m_found; }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (IsInputQueued())
            m_found.push_back(dialog->GetTitle());
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<wxString> m_found;
};

enum class Input
{
    Return,
    // Escape, Return and a click on the main dialog's "Execute".
    EscapeReturnClick
};

VeskPhaseCalibratorMainDlg* g_dialog = nullptr;

void Send(Input input)
{
    if (input == Input::Return)
    {
        SendKeys({VK_RETURN});
    }
    else
    {
        SendKeys({VK_ESCAPE, VK_RETURN});
        SendClick(g_dialog->m_executeButton);
    }
    EXPECT_TRUE(IsInputQueued()) << "the input went to another program";
}

Input g_spectrumInput = Input::EscapeReturnClick;
void SpectrumWithInput(wxImage& out, const OCameraImages& images)
{
    BuildSpectrumImage(out, images);
    Send(g_spectrumInput);
}

void StoreKnownRecord()
{
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->Reset();
    store->CameraModelName = kModel;
    store->ControllerName = kController;
    store->CapturingTime = kStoredCapturingTime;
    store->CalibrationTable = {{0, 0.0f}, {100, 0.25f}, {200, 0.5f}};
    store->UnwrapPhases();
    store->Save();
}

int StoredCapturingTime()
{
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->Reset();
    store->Load(kModel, kController);
    return store->CapturingTime;
}

// Answers a file dialog with path, then sends input if asked: it waits through what follows the choice.
ModalScript::Answer ChooseFileThenSend(const wxString& path, bool send, Input input)
{
    return [=](wxDialog* shown) {
        wxFileDialog* files = wxDynamicCast(shown, wxFileDialog);
        EXPECT_TRUE(files != nullptr) << "expected a file dialog, got \"" << shown->GetTitle() << "\"";
        if (!files)
            return int(wxID_CANCEL);
        files->SetPath(path);
        if (send)
            Send(input);
        return int(wxID_OK);
    };
}

// Sends input once a dialog of type T has ended: into what the run does next. From the hook's Exit, as the
// dialog's loop hands what waits in the queue on when it is the outermost loop, as in these tests and never
// in the program.
template <class T>
class SendWhenDialogEnds : public wxModalDialogHook
{
public:
    explicit SendWhenDialogEnds(Input input) : m_input(input) { Register(); }
    ~SendWhenDialogEnds() override { Unregister(); }

protected:
    int Enter(wxDialog*) override { return wxID_NONE; }
    void Exit(wxDialog* dialog) override
    {
        if (dynamic_cast<T*>(dialog))
            Send(m_input);
    }

private:
    Input m_input;
};

// The operator answers a dialog only once it has had whatever waited in the queue: a dialog that input
// given before it opened has already ended fails.
bool StillWaiting(wxDialog* dialog)
{
    DeliverQueuedMessages();
    EXPECT_TRUE(dialog->IsShown()) << "\"" << dialog->GetTitle() << "\" was answered by input given before it opened";
    return dialog->IsShown();
}

// After the run or load, everything queued is delivered as the event loop would: no dialog may open.
void ExpectNothingStartsAfterwards(VeskPhaseCalibratorMainDlg* dialog, ModalScript& script, int shown)
{
    EXPECT_TRUE(dialog->IsEnabled());
    DeliverQueuedMessages();
    EXPECT_EQ(shown, script.Shown()) << "a dialog opened after the run";
    EXPECT_EQ(kStoredCapturingTime, StoredCapturingTime()) << "the cancelled processing stored a calibration";
}
}  // namespace

TEST(RunInput, InputGivenWhileTheRunWorksActsOnNoDialog)
{
    enum class When
    {
        DuringCapture,
        DuringSpectrum,
        // Through the first archive's write, the phase series and the second capture.
        AfterArchiveChosen,
        // Into the question for the archive's file, or with no archive through the phase series and the
        // second capture.
        AfterSelector,
        // Through the wait for the last archive, if any, and the giving back of the main dialog.
        AfterProcessing
    };
    const struct
    {
        const char* name;
        When when;
        Input input;
        bool saveImages;
    } cases[] = {
        {"capture", When::DuringCapture, Input::EscapeReturnClick, true},
        {"spectrum", When::DuringSpectrum, Input::EscapeReturnClick, true},
        {"archive write and phase series", When::AfterArchiveChosen, Input::Return, true},
        {"archive question", When::AfterSelector, Input::Return, true},
        {"phase series", When::AfterSelector, Input::Return, false},
        {"last archive", When::AfterProcessing, Input::EscapeReturnClick, true},
        {"giving back, no archive", When::AfterProcessing, Input::EscapeReturnClick, false},
    };
    const wxString folder = TestTempDir(wxT("input-during-run"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StoreKnownRecord();
        VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
        g_dialog = dialog;
        MoveToCorner(dialog);
        const HWND window = OpenCameraThroughExecute(dialog, [&c](DelayTimeSetupDlg* setup) {
            setup->m_cyclesSpin->SetValue(2);
            setup->m_saveImagesCheck->SetValue(c.saveImages);
        });
        ASSERT_TRUE(window != nullptr);
        // Away from the main dialog, whose "Execute" is clicked.
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

        g_spectrumInput = c.input;
        const SeamGuard spectrum(SetSpectrumBuilderForTests,
                                 c.when == When::DuringSpectrum ? &SpectrumWithInput : nullptr, nullptr);
        bool selectorAnswered = false, processingAnswered = false;
        ModalScript script;
        script.Inside([&](wxDialog* selector) {
            if (!StillWaiting(selector))
                return;
            selectorAnswered = true;
            SelectCarrier(selector);
        });
        if (c.saveImages)
            script.Then(ChooseFileThenSend(folder + wxT("\\run.dat"), c.when == When::AfterArchiveChosen, c.input));
        script.Inside([&](wxDialog* processing) {
            if (!StillWaiting(processing))
                return;
            processingAnswered = true;
            ClickButton(processing->FindWindow(wxID_CANCEL));
        });
        std::unique_ptr<wxModalDialogHook> afterDialog;
        if (c.when == When::AfterSelector)
            afterDialog.reset(new SendWhenDialogEnds<FrequencySelectorDlg>(c.input));
        else if (c.when == When::AfterProcessing)
            afterDialog.reset(new SendWhenDialogEnds<CalibrationDataProcessorDlgBase>(c.input));
        const InputAtDialogs input;
        if (c.when == When::DuringCapture)
            Send(c.input);
        SendMessageA(window, WM_COMMAND, CMD_CAPTURE, 0);
        EXPECT_EQ(0u, script.Remaining());
        EXPECT_TRUE(selectorAnswered) << "the frequency selector did not wait for its answer";
        EXPECT_TRUE(processingAnswered) << "the data-processing dialog did not wait for its answer";
        EXPECT_EQ(std::vector<wxString>(), input.Found());
        ExpectNothingStartsAfterwards(dialog, script, c.saveImages ? 3 : 2);
        CloseMainDialog(dialog);
    }
}

TEST(RunInput, InputGivenWhileAnArchiveIsReadActsOnNoDialog)
{
    const wxString folder = TestTempDir(wxT("input-during-read"));
    const wxString archive = folder + wxT("\\run.dat");
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    g_dialog = dialog;
    MoveToCorner(dialog);
    {
        // A run of one cycle writes the "_last" archive to read back.
        const HWND window = OpenCameraThroughExecute(
            dialog, [](DelayTimeSetupDlg* setup) { setup->m_saveImagesCheck->SetValue(true); });
        ASSERT_TRUE(window != nullptr);
        EXPECT_EQ(0u, CaptureSavingTo(window, archive));
    }
    StoreKnownRecord();
    dialog->UpdateStatus();

    bool selectorAnswered = false, processingAnswered = false;
    ModalScript script;
    script
        .Inside([](wxDialog* shown) {
            DelayTimeSetupDlg* setup = AsSetup(shown);
            ASSERT_TRUE(setup != nullptr);
            PressLeftButton(setup->m_loadFromFileCheck);
            ClickButton(setup->FindWindow(wxID_OK));
        })
        .Then(ChooseFileThenSend(folder + wxT("\\run_last.dat"), true, Input::EscapeReturnClick))
        .Inside([&](wxDialog* selector) {
            if (!StillWaiting(selector))
                return;
            selectorAnswered = true;
            SelectCarrier(selector);
        })
        .Inside([&](wxDialog* processing) {
            if (!StillWaiting(processing))
                return;
            processingAnswered = true;
            ClickButton(processing->FindWindow(wxID_CANCEL));
        });
    const InputAtDialogs input;
    ClickButton(dialog->m_executeButton);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_TRUE(selectorAnswered) << "the frequency selector did not wait for its answer";
    EXPECT_TRUE(processingAnswered) << "the data-processing dialog did not wait for its answer";
    EXPECT_EQ(std::vector<wxString>(), input.Found());
    ExpectNothingStartsAfterwards(dialog, script, 4);
    CloseMainDialog(dialog);
}

// A capture that fails has its messages: each waits for its own answer too.
TEST(RunInput, InputGivenDuringAFailedCaptureAnswersNoMessage)
{
    StoreKnownRecord();
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera(1);
    g_dialog = dialog;
    MoveToCorner(dialog);
    const HWND window = OpenCameraThroughExecute(dialog, [](DelayTimeSetupDlg*) {});
    ASSERT_TRUE(window != nullptr);
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    wxString noImages, warning;
    ModalScript script;
    script.Message(&noImages).Message(&warning);
    const InputAtDialogs input;
    Send(Input::EscapeReturnClick);
    SendMessageA(window, WM_COMMAND, CMD_CAPTURE, 0);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_EQ(_("No images available."), noImages);
    EXPECT_EQ(std::vector<wxString>(), input.Found());
    ExpectNothingStartsAfterwards(dialog, script, 2);
    CloseMainDialog(dialog);
}
