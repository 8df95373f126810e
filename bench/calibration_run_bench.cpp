// Times a whole calibration run as the operator starts it: three cycles at 1280x1024 with the images
// saved, through the main dialog, the camera window and the simulated camera, with the application
// tests' scripted answers to the dialogs (the operator acts at once). Prints the time of each stage
// per run, then the medians and minima over the runs.
// Usage: calibration_run_bench [RUNS]   (3 when not given)
//
// The stages are timed by wrappers around the functions that the run calls for them, linked into this
// program only (ld --wrap, see bench/CMakeLists.txt): the product's code runs unchanged.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "calibrator/app/CameraMainWindow.h"
#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/dialogs/CarrierFrequencySelection.h"
#include "camera/window/APIWindow.h"
#include "camera/device/CameraManager.h"
#include "camera/window/MainWnd.h"
#include "camsim/CamSim.h"
#include "tests/calibrator/app/AppTestSupport.h"
#include "tests/support/WxTestStart.h"

const char* const kChildProcessVariable = "VESK_RUN_BENCH_CHILD";

namespace
{
const int kWidth = 1280, kHeight = 1024, kCycles = 3;

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

enum Stage
{
    kTotal,
    kCaptures,
    kSleeps,
    kSelection,
    kSeries,
    kArchives,
    kProcessing,
    kOther,
    kStageCount
};
const char* const kStageNames[kStageCount] = {"total",  "captures", "sleeps",     "selection",
                                              "series", "archives", "processing", "other"};

// Seconds spent in each stage of the run in progress, and how often the wrappers saw it.
struct Stages
{
    double seconds[kStageCount] = {};
    int calls[kStageCount] = {};
};

Stages g_stages;
bool g_running = false;
bool g_inCapture = false;
Clock::time_point g_lastSeriesEnd;
} // namespace

// The wrappers: ld routes the run's calls of <symbol> to __wrap_<symbol>; the original is __real_<symbol>.
// The symbols come from bench/CMakeLists.txt as CAPTURE_SYMBOL, SLEEP_SYMBOL, SELECT_SYMBOL, SERIES_SYMBOL
// and ARCHIVE_SYMBOL.
#define JOIN(a, b) a##b
#define REAL(symbol) JOIN(__real_, symbol)
#define WRAP(symbol) JOIN(__wrap_, symbol)

extern "C"
{
// A member function: the object comes in ECX.
int __attribute__((thiscall)) REAL(CAPTURE_SYMBOL)(OCameraManager*, ICapturedImageData*, const void*,
                                                   std::vector<uint32_t>*, int, int, ILogWriter*);
void REAL(SLEEP_SYMBOL)(DWORD ms);
bool REAL(SELECT_SYMBOL)(wxWindow*, const OCameraImages&, CarrierFrequency&);
bool REAL(SERIES_SYMBOL)(const OCameraImages&, const CarrierFrequency&, std::vector<float>&);
bool REAL(ARCHIVE_SYMBOL)(const std::wstring&, const OCameraImages&, const std::wstring&, const std::wstring&,
                          const std::vector<unsigned>&, int, int, bool, int);

int __attribute__((thiscall)) WRAP(CAPTURE_SYMBOL)(OCameraManager* manager, ICapturedImageData* images,
                                                   const void* ignored, std::vector<uint32_t>* dacValues,
                                                   int delay, int additionalFrames, ILogWriter* log)
{
    const Clock::time_point start = Clock::now();
    g_inCapture = true;
    const int result = REAL(CAPTURE_SYMBOL)(manager, images, ignored, dacValues, delay, additionalFrames, log);
    g_inCapture = false;
    g_stages.seconds[kCaptures] += Since(start);
    ++g_stages.calls[kCaptures];
    return result;
}

void WRAP(SLEEP_SYMBOL)(DWORD ms)
{
    const Clock::time_point start = Clock::now();
    REAL(SLEEP_SYMBOL)(ms);
    if (g_running && g_inCapture)
    {
        // Counted apart from the capture that makes it.
        const double slept = Since(start);
        g_stages.seconds[kSleeps] += slept;
        ++g_stages.calls[kSleeps];
        g_stages.seconds[kCaptures] -= slept;
    }
}

bool WRAP(SELECT_SYMBOL)(wxWindow* parent, const OCameraImages& images, CarrierFrequency& freq)
{
    const Clock::time_point start = Clock::now();
    const bool chosen = REAL(SELECT_SYMBOL)(parent, images, freq);
    g_stages.seconds[kSelection] += Since(start);
    ++g_stages.calls[kSelection];
    return chosen;
}

bool WRAP(SERIES_SYMBOL)(const OCameraImages& images, const CarrierFrequency& freq, std::vector<float>& series)
{
    const Clock::time_point start = Clock::now();
    const bool done = REAL(SERIES_SYMBOL)(images, freq, series);
    g_lastSeriesEnd = Clock::now();
    g_stages.seconds[kSeries] += std::chrono::duration<double>(g_lastSeriesEnd - start).count();
    ++g_stages.calls[kSeries];
    return done;
}

bool WRAP(ARCHIVE_SYMBOL)(const std::wstring& path, const OCameraImages& images, const std::wstring& cameraModel,
                          const std::wstring& controller, const std::vector<unsigned>& dacValues,
                          int additionalFrames, int delaySteps, bool phaseSignPlus, int capturingTimeMs)
{
    const Clock::time_point start = Clock::now();
    const bool written = REAL(ARCHIVE_SYMBOL)(path, images, cameraModel, controller, dacValues, additionalFrames,
                                              delaySteps, phaseSignPlus, capturingTimeMs);
    g_stages.seconds[kArchives] += Since(start);
    ++g_stages.calls[kArchives];
    return written;
}
}

std::string CamSimConfigPath()
{
    return (wxFileName::GetTempDir() + wxT("\\vesk-run-bench-camsim.ini")).ToStdString();
}

void CarrierSpectrumPixel(int& x, int& y)
{
    x = kWidth / 2 + static_cast<int>(CAMSIM_DEFAULT_CARRIER_X * kWidth + 0.5);
    y = kHeight / 2 + static_cast<int>(CAMSIM_DEFAULT_CARRIER_Y * kHeight + 0.5);
}

namespace
{
void WriteCamSimConfig()
{
    const std::string path = CamSimConfigPath();
    std::remove(path.c_str());
    WritePrivateProfileStringA("CamSim", "Count", "1", path.c_str());
    WritePrivateProfileStringA("Camera0", "Width", std::to_string(kWidth).c_str(), path.c_str());
    WritePrivateProfileStringA("Camera0", "Height", std::to_string(kHeight).c_str(), path.c_str());
    SetEnvironmentVariableA(CAMSIM_CONFIG_VARIABLE, path.c_str());
}

// One run; false with the reason printed when the run did not go as scripted.
bool TimedRun(Stages& stages)
{
    const wxString folder = FreshTempDir(wxT("vesk-run-bench"), wxT("run"));
    const wxString archive = folder + wxT("\\calibration_images.dat");
    const wxString lastArchive = folder + wxT("\\calibration_images_last.dat");

    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    ModalScript script;
    script.Inside([](wxDialog* shown) {
        DelayTimeSetupDlg* setup = dynamic_cast<DelayTimeSetupDlg*>(shown);
        if (!setup)
        {
            shown->EndModal(wxID_CANCEL);
            return;
        }
        setup->m_cyclesSpin->SetValue(kCycles);
        setup->m_saveImagesCheck->SetValue(true);
        ClickButton(setup->FindWindow(wxID_OK));
    });
    ClickButton(dialog->m_executeButton);
    IAPIWindow* camera = GetCameraMainWindow();
    const HWND window = camera ? camera->GetHWND() : nullptr;
    if (!window)
    {
        std::printf("no camera window after Execute\n");
        CloseMainDialog(dialog);
        return false;
    }

    Clock::time_point processingShown;
    script
        .Inside([](wxDialog* selector) {
            int x = 0, y = 0;
            CarrierSpectrumPixel(x, y);
            SelectSpectrumRectangle(selector, x + 3.0f, y + 3.0f, x - 3.0f, y - 3.0f);
        })
        .ChooseFile(archive)
        .Inside([&processingShown](wxDialog* processing) {
            processingShown = Clock::now();
            ClickButton(processing->FindWindow(wxID_OK));
        });

    g_stages = Stages();
    g_running = true;
    const Clock::time_point start = Clock::now();
    SendMessageA(window, WM_COMMAND, CMD_CAPTURE, 0);
    g_stages.seconds[kTotal] = Since(start);
    g_running = false;
    // From the last phase series until the dialog stands before the operator.
    g_stages.seconds[kProcessing] = std::chrono::duration<double>(processingShown - g_lastSeriesEnd).count();
    g_stages.seconds[kOther] = g_stages.seconds[kTotal];
    for (int stage = kCaptures; stage < kOther; ++stage)
        g_stages.seconds[kOther] -= g_stages.seconds[stage];

    bool ok = script.Remaining() == 0 && dialog->m_calibrationStatusText->GetLabel() == _("done");
    if (!ok)
        std::printf("the run did not end as scripted (%d dialogs shown, %zu answers left, status \"%s\")\n",
                    script.Shown(), script.Remaining(),
                    static_cast<const char*>(dialog->m_calibrationStatusText->GetLabel().utf8_str()));
    const int* calls = g_stages.calls;
    if (calls[kCaptures] != kCycles || calls[kSleeps] < kCycles || calls[kSelection] != 1 ||
        calls[kSeries] != kCycles || calls[kArchives] != 2)
    {
        // A stage that was not seen: its function is no longer called across objects, so the wrap missed it.
        std::printf("stages seen: %d captures, %d sleeps, %d selections, %d series, %d archives\n",
                    calls[kCaptures], calls[kSleeps], calls[kSelection], calls[kSeries], calls[kArchives]);
        ok = false;
    }
    if (!wxFileExists(archive) || !wxFileExists(lastArchive))
    {
        std::printf("the archives were not written\n");
        ok = false;
    }
    CloseMainDialog(dialog);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    stages = g_stages;
    return ok;
}

void Print(const char* label, const double* seconds)
{
    std::printf("%-7s", label);
    for (int stage = 0; stage < kStageCount; ++stage)
        std::printf(" %10.3f", seconds[stage]);
    std::printf("\n");
}
} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (!StartWx(L"calibration_run_bench", wxT("VeskRunBench")))
        return 1;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    WriteCamSimConfig();
    ClearCameraFlips();

    std::printf("Calibration run of %d cycles at %dx%d, images saved; seconds\n", kCycles, kWidth, kHeight);
    std::printf("%-7s", "");
    for (const char* name : kStageNames)
        std::printf(" %10s", name);
    std::printf("\n");
    std::vector<std::vector<double>> times(kStageCount);
    bool ok = true;
    for (int i = 0; i < runs && ok; ++i)
    {
        Stages stages;
        ok = TimedRun(stages);
        const testing::TestResult& failures = testing::UnitTest::GetInstance()->ad_hoc_test_result();
        for (int k = 0; k < failures.total_part_count(); ++k)
            std::printf("%s\n", failures.GetTestPartResult(k).message());
        ok = ok && !failures.Failed();
        Print(("run " + std::to_string(i + 1)).c_str(), stages.seconds);
        for (int stage = 0; stage < kStageCount; ++stage)
            times[stage].push_back(stages.seconds[stage]);
    }
    if (ok)
    {
        double median[kStageCount], minimum[kStageCount];
        for (int stage = 0; stage < kStageCount; ++stage)
        {
            std::vector<double>& values = times[stage];
            std::sort(values.begin(), values.end());
            const size_t n = values.size();
            median[stage] = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
            minimum[stage] = values[0];
        }
        Print("median", median);
        Print("minimum", minimum);
        std::printf("captures: the %d locked series without their sleeps; sleeps: the pauses the capture makes; "
                    "processing: from the last phase series until the data-processing dialog shows; "
                    "other: the rest of the run\n",
                    kCycles);
    }
    StopWx();
    return ok ? 0 : 1;
}
