// Times a whole calibration run as the operator starts it: three cycles at 1280x1024 with the images
// saved, through the main dialog, the camera window and the simulated camera, with the application
// tests' scripted answers to the dialogs (the operator acts at once). The simulated camera exposes like
// a real one (a locked series of 59 frames takes about 2 s), so that whatever overlaps a capture shows.
// Usage: calibration_run_bench [RUNS]   (5 when not given)
//
// Every run is a process of its own (this program, started again), as an operator's run is: a warm-up
// run first, then the measured ones. Each prints its stages and milestones; the summary shows two whole
// runs, the one with the median total and the one with the smallest (never a mix of columns).
//
// Stages are timed by wrappers around the free functions and manager methods that the run calls for
// them, linked into this program only (ld --wrap, see bench/CMakeLists.txt): the product's code runs
// unchanged. Each call is timed by its own start and end, on whichever thread it runs, so an archive
// written beside the next capture counts in full as archive time; "other" is what the GUI thread spent
// outside the stages. Milestones are wall-clock times from the "Capture" command.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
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
const int kWidth = 1280, kHeight = 1024, kCycles = 3, kArchives = 2;
// The simulated camera's exposure, per frame it takes: a locked series takes (1 + additional frames) of
// them per DAC step, at the default 20 additional frames 59 x 21 x 1 ms = 1.24 s of waiting, and with the
// simulator's rendering of the 59 frames about 2 s, as a real camera would.
const int kLockDelayMs = 1;
// Where a run process writes its figures: the path comes in this variable.
const char* const kResultVariable = "VESK_RUN_BENCH_RESULT";

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration span)
{
    return std::chrono::duration<double>(span).count();
}

// The figures of one run, in seconds unless named otherwise.
enum Figure
{
    kCamera,       // the captures with their own sleeps: what a real camera would take
    kCaptures,     // the captures without those sleeps
    kSleeps,       // the sleeps the captures make
    kSelection,    // the carrier frequency selector
    kSeries,       // the phase series of every cycle
    kArchiving,    // every archive written, each call from its start to its end, on any thread
    kProcessing,   // from the end of the last phase series until the processing dialog shows
    kOther,        // the GUI thread's time outside the stages above
    kTotal,        // the "Capture" command, until it returns
    kWait,         // the operator's wait: "Capture" until the processing dialog is on screen
    kEnd,          // "Capture" until every file is whole: the command returned and every archive written
    kWaitOverCamera,
    kEndOverCamera,
    kPeakMB,       // the run process's peak of committed private memory, MB
    kPeakToSet,    // that peak over one set of frames
    kFigureCount
};
const char* const kFigureNames[kFigureCount] = {"camera", "capture", "sleeps", "select", "series",
                                                "archive", "process", "other", "total", "wait",
                                                "end", "wait-cam", "end-cam", "peak MB", "peak/set"};

// What the wrappers see during the run in progress; they may run on any thread.
struct Observed
{
    std::mutex mutex;
    double seconds[kFigureCount] = {};
    double guiSeconds = 0;   // stage time spent on the GUI thread
    int captures = 0, sleeps = 0, selections = 0, series = 0, archivesStarted = 0, archivesEnded = 0;
    Clock::time_point lastSeriesEnd, lastArchiveEnd;
    double setBytes = 0;     // one set of frames, as the capture filled it
};

Observed g_seen;
std::atomic<bool> g_running{false};
DWORD g_guiThread = 0;
thread_local bool t_inCapture = false;

// Adds one timed call to a stage.
void Count(Figure stage, Clock::time_point start, Clock::time_point end, int Observed::*calls)
{
    const double seconds = Seconds(end - start);
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    g_seen.seconds[stage] += seconds;
    if (GetCurrentThreadId() == g_guiThread)
        g_seen.guiSeconds += seconds;
    ++(g_seen.*calls);
}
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
    t_inCapture = true;
    const int result = REAL(CAPTURE_SYMBOL)(manager, images, ignored, dacValues, delay, additionalFrames, log);
    t_inCapture = false;
    Count(kCamera, start, Clock::now(), &Observed::captures);
    if (images && images->GetCount() > 0)
    {
        std::lock_guard<std::mutex> lock(g_seen.mutex);
        g_seen.setBytes = double(images->GetCount()) * images->GetWidth() * images->GetHeight() *
                          images->GetBytesPerPixel();
    }
    return result;
}

void WRAP(SLEEP_SYMBOL)(DWORD ms)
{
    const Clock::time_point start = Clock::now();
    REAL(SLEEP_SYMBOL)(ms);
    // Only the capture's own pauses: they are camera time.
    if (g_running && t_inCapture)
    {
        const double slept = Seconds(Clock::now() - start);
        std::lock_guard<std::mutex> lock(g_seen.mutex);
        g_seen.seconds[kSleeps] += slept;
        ++g_seen.sleeps;
    }
}

bool WRAP(SELECT_SYMBOL)(wxWindow* parent, const OCameraImages& images, CarrierFrequency& freq)
{
    const Clock::time_point start = Clock::now();
    const bool chosen = REAL(SELECT_SYMBOL)(parent, images, freq);
    Count(kSelection, start, Clock::now(), &Observed::selections);
    return chosen;
}

bool WRAP(SERIES_SYMBOL)(const OCameraImages& images, const CarrierFrequency& freq, std::vector<float>& series)
{
    const Clock::time_point start = Clock::now();
    const bool done = REAL(SERIES_SYMBOL)(images, freq, series);
    const Clock::time_point end = Clock::now();
    Count(kSeries, start, end, &Observed::series);
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    g_seen.lastSeriesEnd = std::max(g_seen.lastSeriesEnd, end);
    return done;
}

bool WRAP(ARCHIVE_SYMBOL)(const std::wstring& path, const OCameraImages& images, const std::wstring& cameraModel,
                          const std::wstring& controller, const std::vector<unsigned>& dacValues,
                          int additionalFrames, int delaySteps, bool phaseSignPlus, int capturingTimeMs)
{
    const Clock::time_point start = Clock::now();
    {
        std::lock_guard<std::mutex> lock(g_seen.mutex);
        ++g_seen.archivesStarted;
    }
    const bool written = REAL(ARCHIVE_SYMBOL)(path, images, cameraModel, controller, dacValues, additionalFrames,
                                              delaySteps, phaseSignPlus, capturingTimeMs);
    const Clock::time_point end = Clock::now();
    Count(kArchiving, start, end, &Observed::archivesEnded);
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    g_seen.lastArchiveEnd = std::max(g_seen.lastArchiveEnd, end);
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
    WritePrivateProfileStringA("CamSim", "LockDelayMs", std::to_string(kLockDelayMs).c_str(), path.c_str());
    WritePrivateProfileStringA("Camera0", "Width", std::to_string(kWidth).c_str(), path.c_str());
    WritePrivateProfileStringA("Camera0", "Height", std::to_string(kHeight).c_str(), path.c_str());
    SetEnvironmentVariableA(CAMSIM_CONFIG_VARIABLE, path.c_str());
}

// Committed private memory of this process, from its address space (under Wine, PeakPagefileUsage is
// only the resident anonymous memory of the moment).
double CommittedBytes()
{
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const char* address = static_cast<const char*>(system.lpMinimumApplicationAddress);
    const char* const last = static_cast<const char*>(system.lpMaximumApplicationAddress);
    double committed = 0;
    MEMORY_BASIC_INFORMATION region;
    while (address < last && VirtualQuery(address, &region, sizeof region) == sizeof region)
    {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            committed += double(region.RegionSize);
        address = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    }
    return committed;
}

// Samples the committed memory every 5 ms on a thread of its own and keeps the largest value.
class OPeakSampler
{
public:
    OPeakSampler() : m_thread([this] {
        while (!m_stop)
        {
            const double now = CommittedBytes();
            if (now > m_peak)
                m_peak = now;
            Sleep(5);
        }
    })
    {
    }
    ~OPeakSampler() { Stop(); }
    double Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_peak;
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_peak{0};
    std::thread m_thread;
};

// Dispatches the GUI thread's messages until every archive begun has been written (or half a minute passed).
void WaitForArchives()
{
    const Clock::time_point start = Clock::now();
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(g_seen.mutex);
            if (g_seen.archivesEnded >= std::max(g_seen.archivesStarted, kArchives))
                return;
        }
        if (Clock::now() - start > std::chrono::seconds(30))
            return;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
}

// One run; false with the reason printed when the run did not go as scripted.
bool TimedRun(double (&figures)[kFigureCount])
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

    g_guiThread = GetCurrentThreadId();
    g_running = true;
    const Clock::time_point start = Clock::now();
    SendMessageA(window, WM_COMMAND, CMD_CAPTURE, 0);
    const Clock::time_point returned = Clock::now();
    g_running = false;
    WaitForArchives();

    double* f = figures;
    {
        std::lock_guard<std::mutex> lock(g_seen.mutex);
        for (int k = 0; k < kFigureCount; ++k)
            f[k] = g_seen.seconds[k];
        f[kCaptures] = f[kCamera] - f[kSleeps];
        f[kTotal] = Seconds(returned - start);
        f[kProcessing] = Seconds(processingShown - g_seen.lastSeriesEnd);
        f[kOther] = f[kTotal] - g_seen.guiSeconds - f[kProcessing];
        f[kWait] = Seconds(processingShown - start);
        f[kEnd] = Seconds(std::max(returned, g_seen.lastArchiveEnd) - start);
        f[kWaitOverCamera] = f[kWait] - f[kCamera];
        f[kEndOverCamera] = f[kEnd] - f[kCamera];
        f[kPeakToSet] = g_seen.setBytes;   // divided by the caller, once the peak is known
    }

    bool ok = script.Remaining() == 0 && dialog->m_calibrationStatusText->GetLabel() == _("done");
    if (!ok)
        std::printf("the run did not end as scripted (%d dialogs shown, %zu answers left, status \"%s\")\n",
                    script.Shown(), script.Remaining(),
                    static_cast<const char*>(dialog->m_calibrationStatusText->GetLabel().utf8_str()));
    const Observed& seen = g_seen;
    if (seen.captures != kCycles || seen.sleeps < kCycles || seen.selections != 1 || seen.series != kCycles ||
        seen.archivesEnded != kArchives)
    {
        // A stage that was not seen: its function is no longer called across objects, so the wrap missed it.
        std::printf("stages seen: %d captures, %d sleeps, %d selections, %d series, %d archives\n", seen.captures,
                    seen.sleeps, seen.selections, seen.series, seen.archivesEnded);
        ok = false;
    }
    if (!wxFileExists(archive) || !wxFileExists(lastArchive))
    {
        std::printf("the archives were not written\n");
        ok = false;
    }
    CloseMainDialog(dialog);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    return ok;
}

// The run process: one run, its figures written to the result file. Exit code 0 when it went as scripted.
int RunProcess(const std::string& resultPath)
{
    OPeakSampler sampler;
    if (!StartWx(L"calibration_run_bench", wxT("VeskRunBench")))
        return 1;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    WriteCamSimConfig();
    ClearCameraFlips();

    double figures[kFigureCount] = {};
    bool ok = TimedRun(figures);
    const testing::TestResult& failures = testing::UnitTest::GetInstance()->ad_hoc_test_result();
    for (int k = 0; k < failures.total_part_count(); ++k)
        std::printf("%s\n", failures.GetTestPartResult(k).message());
    ok = ok && !failures.Failed();
    StopWx();
    const double peak = sampler.Stop();
    figures[kPeakMB] = peak / 1e6;
    figures[kPeakToSet] = figures[kPeakToSet] > 0 ? peak / figures[kPeakToSet] : 0;

    FILE* out = std::fopen(resultPath.c_str(), "w");
    if (!out)
        return 1;
    for (double value : figures)
        std::fprintf(out, "%.6f\n", value);
    std::fclose(out);
    std::fflush(stdout);
    return ok ? 0 : 1;
}

// Starts this program again for one run and reads back its figures.
bool RunInProcess(double (&figures)[kFigureCount])
{
    char folder[MAX_PATH] = "";
    GetTempPathA(sizeof folder, folder);
    const std::string resultPath = std::string(folder) + "vesk-run-bench-result.txt";
    std::remove(resultPath.c_str());
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string commandLine = std::string("\"") + program + "\"";

    SetEnvironmentVariableA(kResultVariable, resultPath.c_str());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::fflush(stdout);
    const BOOL started = CreateProcessA(program, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process);
    SetEnvironmentVariableA(kResultVariable, nullptr);
    if (!started)
    {
        std::printf("the run process could not be started (error %lu)\n", GetLastError());
        return false;
    }
    DWORD exitCode = 1;
    if (WaitForSingleObject(process.hProcess, 10 * 60 * 1000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    FILE* in = std::fopen(resultPath.c_str(), "r");
    bool read = in != nullptr;
    for (int k = 0; read && k < kFigureCount; ++k)
        read = std::fscanf(in, "%lf", &figures[k]) == 1;
    if (in)
        std::fclose(in);
    std::remove(resultPath.c_str());
    if (exitCode != 0 || !read)
        std::printf("the run process failed (exit code %lu)\n", exitCode);
    return exitCode == 0 && read;
}

void PrintHeader()
{
    std::printf("%-8s", "");
    for (const char* name : kFigureNames)
        std::printf(" %8s", name);
    std::printf("\n");
}

void Print(const std::string& label, const double* figures)
{
    std::printf("%-8s", label.c_str());
    for (int k = 0; k < kFigureCount; ++k)
        std::printf(k == kPeakMB ? " %8.0f" : k == kPeakToSet ? " %8.2f" : " %8.3f", figures[k]);
    std::printf("\n");
}
} // namespace

int main(int argc, char** argv)
{
    char resultPath[MAX_PATH] = "";
    if (GetEnvironmentVariableA(kResultVariable, resultPath, sizeof resultPath) > 0)
        return RunProcess(resultPath);

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("Calibration run of %d cycles at %dx%d, images saved, simulated exposure %d ms per frame "
                "taken; one process per run; seconds\n",
                kCycles, kWidth, kHeight, kLockDelayMs);
    PrintHeader();
    typedef std::vector<double> Row;
    std::vector<Row> measured;
    for (int i = 0; i <= runs; ++i)
    {
        double figures[kFigureCount] = {};
        if (!RunInProcess(figures))
            return 1;
        Print(i == 0 ? "warm-up" : "run " + std::to_string(i), figures);
        if (i > 0)
            measured.push_back(Row(figures, figures + kFigureCount));
    }
    std::sort(measured.begin(), measured.end(), [](const Row& a, const Row& b) { return a[kTotal] < b[kTotal]; });
    std::printf("whole runs, by their total:\n");
    PrintHeader();
    Print("median", measured[(measured.size() - 1) / 2].data());
    Print("minimum", measured.front().data());
    std::printf(
        "camera: the %d captures with their own sleeps (capture + sleeps), what a real camera takes; "
        "select, series, archive: each call from its start to its end, on any thread; process: from the last "
        "phase series until the data-processing dialog shows; other: the rest of the GUI thread's time; "
        "total: the \"Capture\" command until it returns; wait: \"Capture\" until the data-processing dialog is "
        "on screen; end: \"Capture\" until every file is whole; wait-cam, end-cam: those over camera time; "
        "peak MB: the run process's largest committed private memory (sampled every 5 ms); peak/set: over one "
        "set of frames\n",
        kCycles);
    return 0;
}
