// Times a whole calibration run as the operator starts it: three cycles at 1280x1024 with the images
// saved, through the main dialog, the camera window and the simulated camera, with the application
// tests' scripted answers to the dialogs (the operator acts at once). Prints the time of each stage
// per run and the medians over the runs.
// Usage: calibration_run_bench [RUNS]   (3 when not given)
//
// The stages are timed by wrappers around the functions that the run calls for them, linked into this
// program only (ld --wrap, see bench/CMakeLists.txt): the product's code is the same as in the program.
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
#include "camera/APIWindow.h"
#include "camera/CameraManager.h"
#include "camera/MainWnd.h"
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

// Seconds spent in each stage of the run in progress; the wrappers add to it while running is set.
struct Stages
{
    double total = 0, captures = 0, sleeps = 0, selection = 0, series = 0, archives = 0, processing = 0;
    int captureCount = 0, selectionCount = 0, seriesCount = 0, archiveCount = 0;
    double Other() const { return total - captures - sleeps - selection - series - archives - processing; }
};

Stages g_stages;
bool g_running = false;
bool g_inCapture = false;
Clock::time_point g_lastSeriesEnd;
} // namespace

// The wrappers: ld routes the run's calls to __wrap_<symbol> and the original stays __real_<symbol>.
#define CAPTURE_SYMBOL _ZN14OCameraManager15CaptureImageDACEP18ICapturedImageDataPKvPSt6vectorIjSaIjEEiiP10ILogWriter
#define SLEEP_SYMBOL _ZN13OCameraTiming5SleepEm
#define SELECT_SYMBOL _Z22SelectCarrierFrequencyP8wxWindowRK13OCameraImagesR16CarrierFrequency
#define SERIES_SYMBOL _Z18ComputePhaseSeriesRK13OCameraImagesRK16CarrierFrequencyRSt6vectorIfSaIfEE
#define ARCHIVE_SYMBOL \
    _Z18WriteImagesArchiveRKNSt7__cxx1112basic_stringIwSt11char_traitsIwESaIwEEERK13OCameraImagesS6_S6_RKSt6vectorIjSaIjEEiibi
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
    g_stages.captures += Since(start);
    ++g_stages.captureCount;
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
        g_stages.sleeps += slept;
        g_stages.captures -= slept;
    }
}

bool WRAP(SELECT_SYMBOL)(wxWindow* parent, const OCameraImages& images, CarrierFrequency& freq)
{
    const Clock::time_point start = Clock::now();
    const bool chosen = REAL(SELECT_SYMBOL)(parent, images, freq);
    g_stages.selection += Since(start);
    ++g_stages.selectionCount;
    return chosen;
}

bool WRAP(SERIES_SYMBOL)(const OCameraImages& images, const CarrierFrequency& freq, std::vector<float>& series)
{
    const Clock::time_point start = Clock::now();
    const bool done = REAL(SERIES_SYMBOL)(images, freq, series);
    g_lastSeriesEnd = Clock::now();
    g_stages.series += std::chrono::duration<double>(g_lastSeriesEnd - start).count();
    ++g_stages.seriesCount;
    return done;
}

bool WRAP(ARCHIVE_SYMBOL)(const std::wstring& path, const OCameraImages& images, const std::wstring& cameraModel,
                          const std::wstring& controller, const std::vector<unsigned>& dacValues,
                          int additionalFrames, int delaySteps, bool phaseSignPlus, int capturingTimeMs)
{
    const Clock::time_point start = Clock::now();
    const bool written = REAL(ARCHIVE_SYMBOL)(path, images, cameraModel, controller, dacValues, additionalFrames,
                                              delaySteps, phaseSignPlus, capturingTimeMs);
    g_stages.archives += Since(start);
    ++g_stages.archiveCount;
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
    g_stages.total = Since(start);
    g_running = false;
    // From the last phase series until the dialog stands before the operator.
    g_stages.processing = std::chrono::duration<double>(processingShown - g_lastSeriesEnd).count();

    bool ok = script.Remaining() == 0 && dialog->m_calibrationStatusText->GetLabel() == _("done");
    if (!ok)
        std::printf("the run did not end as scripted (%d dialogs shown, %zu answers left, status \"%s\")\n",
                    script.Shown(), script.Remaining(),
                    static_cast<const char*>(dialog->m_calibrationStatusText->GetLabel().utf8_str()));
    if (g_stages.captureCount != kCycles || g_stages.seriesCount != kCycles || g_stages.selectionCount != 1 ||
        g_stages.archiveCount != 2)
    {
        // A stage that was not seen: its function is no longer called across objects, so the wrap missed it.
        std::printf("stages seen: %d captures, %d selections, %d series, %d archives\n", g_stages.captureCount,
                    g_stages.selectionCount, g_stages.seriesCount, g_stages.archiveCount);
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

void Print(const char* label, const Stages& s)
{
    std::printf("%-7s %7.3f %9.3f %7.3f %10.3f %7.3f %9.3f %11.3f %7.3f\n", label, s.total, s.captures, s.sleeps,
                s.selection, s.series, s.archives, s.processing, s.Other());
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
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
    std::printf("        %7s %9s %7s %10s %7s %9s %11s %7s\n", "total", "captures", "sleeps", "selection", "series",
                "archives", "processing", "other");
    std::vector<Stages> all;
    bool ok = true;
    for (int i = 0; i < runs && ok; ++i)
    {
        Stages stages;
        ok = TimedRun(stages);
        const testing::TestResult& failures = testing::UnitTest::GetInstance()->ad_hoc_test_result();
        for (int k = 0; k < failures.total_part_count(); ++k)
            std::printf("%s\n", failures.GetTestPartResult(k).message());
        ok = ok && !failures.Failed();
        const std::string label = "run " + std::to_string(i + 1);
        Print(label.c_str(), stages);
        all.push_back(stages);
    }
    if (ok)
    {
        auto median = [&all](double Stages::*field) {
            std::vector<double> values;
            for (const Stages& s : all)
                values.push_back(s.*field);
            return Median(values);
        };
        Stages m;
        m.total = median(&Stages::total);
        m.captures = median(&Stages::captures);
        m.sleeps = median(&Stages::sleeps);
        m.selection = median(&Stages::selection);
        m.series = median(&Stages::series);
        m.archives = median(&Stages::archives);
        m.processing = median(&Stages::processing);
        Print("median", m);
        std::printf("captures: %d locked series without their sleeps; sleeps: the capture's own pauses; "
                    "processing: from the last phase series until the data-processing dialog shows\n",
                    kCycles);
    }
    StopWx();
    return ok ? 0 : 1;
}
