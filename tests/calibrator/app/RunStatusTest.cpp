// From "Capture" until the run ends, the main dialog's calibration status says that a calibration is in
// progress instead of showing the record the run may replace; it is renewed when the run ends, however.
#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include <windows.h>

#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/InterfaceLanguage.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/AmplitudeImage.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/dialogs/CarrierFrequencySelection.h"
#include "camera/window/MainWnd.h"
#include "tests/calibrator/app/AppTestSupport.h"
#include "tests/support/SeamGuard.h"

namespace
{
// Set for each case so that the free callbacks below can reach the dialog: the spectrum seam takes
// a plain function pointer and the script's lambdas capture nothing.
VeskPhaseCalibratorMainDlg* g_dialog = nullptr;
// Counts every check the run passed through. Accepted or processing cancelled gives 3 (spectrum,
// selector, processing dialog), selector cancelled gives 2, and capture failed gives 2 from its
// two messages.
int g_inProgressSeen = 0;

// The status as the operator reads it while the run works: whole, the buttons moved beside it.
void ExpectInProgress()
{
    const wxStaticText* status = g_dialog->m_calibrationStatusText;
    EXPECT_EQ(_("in progress"), status->GetLabel());
    // The label is at least as wide as its best size, so "in progress" is not clipped, and it ends
    // left of Execute, so the buttons were moved aside.
    EXPECT_GE(status->GetRect().width, status->GetBestSize().x);
    EXPECT_LT(status->GetRect().GetRight(), g_dialog->m_executeButton->GetRect().GetLeft());
    EXPECT_FALSE(g_dialog->m_showResultsButton->IsEnabled());
    ++g_inProgressSeen;
}

// Once the capture has returned, before the frequency selector.
void SpectrumAfterCapture(wxImage& out, const OCameraImages& images)
{
    ExpectInProgress();
    // The real builder still runs after the check, so the run carries on exactly as it would
    // without the seam.
    BuildSpectrumImage(out, images);
}

// With present, saves a two-row table for model and controller "Default"; otherwise the whole
// CalibrationData group is deleted, which removes records of every model.
void SetStoredRecord(const wchar_t* model, bool present)
{
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->Reset();
    store->CameraModelName = model;
    store->ControllerName = L"Default";
    if (present)
    {
        store->CalibrationTable = {{0, 0.0f}, {100, 0.25f}};
        // Phases are unwrapped before Save, matching what the store keeps.
        store->UnwrapPhases();
        store->Save();
        return;
    }
    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath(wxT("/VeskPhaseCalibrator"));
    config->DeleteGroup(wxT("CalibrationData"));
}
}  // namespace

TEST(RunStatus, SaysInProgressFromCaptureUntilTheRunEnds)
{
    enum class End
    {
        Accepted,
        ProcessingCancelled,
        SelectorCancelled,
        CaptureFailed
    };
    const struct
    {
        const char* name;
        End end;
        bool storedBefore;
        bool russian;
        const wchar_t* statusAfter;   // English; the Russian case checks the catalog's own words
    } cases[] = {
        {"accepted", End::Accepted, false, false, L"done"},
        {"processing cancelled", End::ProcessingCancelled, true, false, L"done"},
        {"selector cancelled", End::SelectorCancelled, false, false, L"not done"},
        {"capture failed, Russian", End::CaptureFailed, false, true, L"не выполнена"},
    };
    // Installed once for all cases, so each run's first spectrum checks the status before the
    // selector appears.
    const SeamGuard spectrum(SetSpectrumBuilderForTests, &SpectrumAfterCapture, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Camera 1, used only for the failing capture, keeps its record under the fw model, apart
        // from the usb record of the others.
        const int camera = c.end == End::CaptureFailed ? 1 : 0;
        SetStoredRecord(camera == 0 ? L"usb-VX1612" : L"fw-VX1612", c.storedBefore);
        // Local to each case, so the Russian catalog from InitInterfaceLanguage ends with its
        // iteration.
        wxLocale locale;
        if (c.russian)
        {
            wxConfigBase::Get()->Write(wxT("/VeskPhaseCalibrator/Language/interface"), wxT("rus"));
            InitInterfaceLanguage(locale, wxConfigBase::Get());
            EXPECT_EQ(wxString(L"выполняется"), _("in progress"));
        }
        VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera(camera);
        g_dialog = dialog;
        g_inProgressSeen = 0;
        const HWND window = OpenCameraThroughExecute(dialog, [](DelayTimeSetupDlg*) {});
        ASSERT_TRUE(window != nullptr);
        // Kept only for the failure message, to show what the status read before the capture.
        const wxString before = dialog->m_calibrationStatusText->GetLabel();

        ModalScript script;
        switch (c.end)
        {
        case End::Accepted:
        case End::ProcessingCancelled:
            script
                .Inside([](wxDialog* selector) {
                    ExpectInProgress();
                    SelectCarrier(selector);
                })
                .Inside([&c](wxDialog* processing) {
                    ExpectInProgress();
                    ClickButton(processing->FindWindow(c.end == End::Accepted ? wxID_OK : wxID_CANCEL));
                });
            break;
        case End::SelectorCancelled:
            script.Inside([](wxDialog* selector) {
                ExpectInProgress();
                ClickButton(selector->FindWindow(wxID_CANCEL));
            });
            break;
        case End::CaptureFailed:
            // "No images available." and the capture's warning.
            for (int i = 0; i < 2; ++i)
                script.Then([](wxDialog*) {
                    ExpectInProgress();
                    return int(wxID_OK);
                });
            break;
        }
        SendMessageA(window, WM_COMMAND, CMD_CAPTURE, 0);
        EXPECT_EQ(0u, script.Remaining());
        EXPECT_GE(g_inProgressSeen, 2);
        EXPECT_EQ(wxString(c.statusAfter), dialog->m_calibrationStatusText->GetLabel()) << "before: " << before;
        // Results become viewable again only where the status ends as done: accepted, or
        // processing cancelled over a record stored before.
        EXPECT_EQ(c.end != End::SelectorCancelled && c.end != End::CaptureFailed,
                  dialog->m_showResultsButton->IsEnabled());
        // Widened for "in progress", the dialog is again as large as its rows need: no gap beside the buttons.
        EXPECT_EQ(dialog->GetSizer()->GetMinSize(), dialog->GetClientSize());
        CloseMainDialog(dialog);
        // Removes the language choice so that the next case and later tests start in English.
        wxConfigBase::Get()->DeleteEntry(wxT("/VeskPhaseCalibrator/Language/interface"), false);
    }
    // Leaves no stored record behind for later tests.
    SetStoredRecord(L"usb-VX1612", false);
}
