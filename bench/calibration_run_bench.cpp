// Times a whole calibration run as the operator starts it: three cycles at 1280x1024 with the images
// saved, through the main dialog, the camera window and the simulated camera, with the application
// tests' scripted answers to the dialogs (the operator acts at once). The simulated camera exposes like
// a real one (a locked series of 59 frames takes about 2 s), so that whatever overlaps a capture shows.
// Usage: calibration_run_bench [RUNS] [--size N | --size WxH] [--no-overlap | --overlap-only] [--load N]
//                              [--timeline]
//        calibration_run_bench --largest FROM TO STEP
//   RUNS          measured rounds (5 when not given), after a warm-up round; a round is one run with the
//                 overlap and one without, in alternating order, and the summary gives the overlap's net
//                 effect: its runs' camera time, wait and end against those of the runs without it
//   --no-overlap  only runs without the overlap: the run believes that a second image set does not fit
//                 (through the free-memory seam), so that each archive is finished before the next
//                 capture, as for a large camera
//   --overlap-only  only runs with the overlap where memory allows it (e.g. for the largest cameras)
//   --size        the simulated camera's frame size (square when one number is given)
//   --load N      N threads of this program spin beside the runs throughout, to measure on a busy machine
//   --timeline    each run also prints its stages as they happened, in ms from "Capture"
//   --largest     one whole run of each square size from FROM to TO in steps of STEP, until one fails:
//                 the largest size that a run survives and what the operator was told just beyond it
// The simulated camera renders at most 4096 x 4096; a larger size is a camera that declares it (its
// capture cannot succeed, but it has to find room for its frames first).
//
// Every run is a process of its own (this program, started again), as an operator's run is: a warm-up
// round first, then the measured ones. Each prints its stages and milestones; the summary gives each
// figure's median and minimum over the runs, figure by figure.
//
// Stages are timed by wrappers around the free functions and manager methods that the run calls for
// them, linked into this program only (ld --wrap, see bench/CMakeLists.txt): the product's code runs
// unchanged. The GUI thread's stages and milestones add up to the operator's wait; the archives are
// written on a thread of their own beside them and are shown apart, as worker time.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "bench/ChildProcess.h"
#include "bench/CommittedMemory.h"
#include "bench/FrameSizeArgument.h"
#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/dialogs/CalibrationDataProcessorDlg.h"
#include "calibrator/dialogs/CarrierFrequencySelection.h"
#include "calibrator/dialogs/FrequencySelectorDlg.h"
#include "calibrator/run/ImageMemory.h"
#include "camera/device/CameraManager.h"
#include "camera/device/DacSeriesTable.h"
#include "camera/window/MainWnd.h"
#include "camsim/CamSim.h"
#include "tests/calibrator/app/AppTestSupport.h"
#include "tests/support/WxTestStart.h"

const char* const kChildProcessVariable = "VESK_RUN_BENCH_CHILD";

namespace
{
const int kCycles = 3, kArchives = 2;
// The simulated camera's frame size (--size).
int g_width = 1280, g_height = 1024;
// The largest side that the simulated camera renders (camsim/CamSim.h).
const int kLargestRendered = 4096;
// The simulated camera's exposure, per frame it takes: a locked series takes (1 + additional frames) of
// them per DAC step, at the default 20 additional frames 59 x 21 x 1 ms = 1.24 s of waiting, and with the
// simulator's rendering of the 59 frames about 2 s, as a real camera would.
const int kLockDelayMs = 1;
// What the bench tells its run processes: where to write the figures, the frame size ("WxH"), whether
// the overlap is to be refused ("1") and whether to print the timeline ("1").
const char* const kResultVariable = "VESK_RUN_BENCH_RESULT";
const char* const kSizeVariable = "VESK_RUN_BENCH_SIZE";
const char* const kNoOverlapVariable = "VESK_RUN_BENCH_NO_OVERLAP";
const char* const kTimelineVariable = "VESK_RUN_BENCH_TIMELINE";

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration span)
{
    return std::chrono::duration<double>(span).count();
}

// The figures of one run, in seconds unless named otherwise.
enum Figure
{
    kCamera,       // what a real camera would take: the captures with their own sleeps, less the simulator's
                   // rendering of the frames
    kExposure,     // of that, the exposure that the simulated camera waits out in its lock calls
    kRendering,    // the simulator's rendering of the frames: its lock calls less their exposure. It runs on
                   // every core and grows with the machine's load, which a real camera's frames do not
    kCaptures,     // the captures without their own sleeps (rendering included)
    kSleeps,       // the sleeps the captures make
    kSelection,    // the carrier frequency selector
    kSeries,       // the phase series of every cycle
    kProcessing,   // from the end of the last phase series until the processing dialog shows
    kGap,          // the rest of the wait: the GUI thread outside the stages above (the file selector,
                   // waits for an archive, the camera window's close, the cycles' own steps)
    kWait,         // the operator's wait: "Capture" until the processing dialog is on screen
    kAfter,        // the processing dialog on screen until every file is whole
    kEnd,          // "Capture" until every file is whole: the command returned and every archive written
    kArchiving,    // every archive written, each call from its start to its end, on the writer's thread
    kWaitOverCamera,
    kEndOverCamera,
    kPeakMB,       // the run process's peak of committed private memory, MB (Megabytes)
    kPeakToSet,    // that peak over one set of frames
    kFigureCount
};
const char* const kFigureNames[kFigureCount] = {"camera", "expose", "render", "capture", "sleeps",
                                                "select", "series", "process", "gap", "wait",
                                                "after", "end", "archive", "wait-cam", "end-cam",
                                                "peak MB", "peak/set"};

// One stage call as it happened, for the timeline.
struct Event
{
    const char* name;
    bool gui;
    Clock::time_point start, end;
};

// What the wrappers see during the run in progress; they may run on any thread.
struct Observed
{
    std::mutex mutex;
    double seconds[kFigureCount] = {};
    int captures = 0, sleeps = 0, locks = 0, selections = 0, series = 0, archivesStarted = 0, archivesEnded = 0;
    Clock::time_point lastSeriesEnd, lastArchiveEnd;
    double setBytes = 0;     // one set of frames, as the capture filled it
    std::vector<Event> events;
};

Observed g_seen;
std::atomic<bool> g_running{false};
DWORD g_guiThread = 0;
thread_local bool t_inCapture = false;

// Adds one timed call to a stage.
void Count(Figure stage, const char* name, Clock::time_point start, Clock::time_point end, int Observed::*calls)
{
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    g_seen.seconds[stage] += Seconds(end - start);
    ++(g_seen.*calls);
    g_seen.events.push_back(Event{name, GetCurrentThreadId() == g_guiThread, start, end});
}
} // namespace

// The wrappers: ld routes the run's calls of <symbol> to __wrap_<symbol>; the original is __real_<symbol>.
// The symbols come from bench/CMakeLists.txt as CAPTURE_SYMBOL, SLEEP_SYMBOL, LOCK_SYMBOL, SELECT_SYMBOL,
// SERIES_SYMBOL and ARCHIVE_SYMBOL.
#define JOIN(a, b) a##b
#define REAL(symbol) JOIN(__real_, symbol)
#define WRAP(symbol) JOIN(__wrap_, symbol)

extern "C"
{
// A member function: the object comes in ECX.
int __attribute__((thiscall)) REAL(CAPTURE_SYMBOL)(OCameraManager*, ICapturedImageData*, const void*,
                                                   std::vector<uint32_t>*, int, int, ILogWriter*);
void REAL(SLEEP_SYMBOL)(DWORD ms);
int __attribute__((thiscall)) REAL(LOCK_SYMBOL)(OCameraManager*, const char*, FrameLockRequestEx*);
bool REAL(SELECT_SYMBOL)(wxWindow*, const OCameraImages&, CarrierFrequency&);
bool REAL(SERIES_SYMBOL)(const OCameraImages&, const CarrierFrequency&, std::vector<float>&);
bool REAL(ARCHIVE_SYMBOL)(const std::wstring&, const OCameraImages&, const std::wstring&, const std::wstring&,
                          const std::vector<unsigned>&, int, int, bool, int, OCaptureActivity*);

int __attribute__((thiscall)) WRAP(CAPTURE_SYMBOL)(OCameraManager* manager, ICapturedImageData* images,
                                                   const void* ignored, std::vector<uint32_t>* dacValues,
                                                   int delay, int additionalFrames, ILogWriter* log)
{
    const Clock::time_point start = Clock::now();
    t_inCapture = true;
    const int result = REAL(CAPTURE_SYMBOL)(manager, images, ignored, dacValues, delay, additionalFrames, log);
    t_inCapture = false;
    Count(kCamera, "capture", start, Clock::now(), &Observed::captures);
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

// The simulated camera's lock call: it waits out the frames' exposure (kLockDelayMs for each frame it
// takes, the additional ones included; the configuration keeps Frame Exposure at 0) and then renders them.
int __attribute__((thiscall)) WRAP(LOCK_SYMBOL)(OCameraManager* manager, const char* name,
                                                FrameLockRequestEx* request)
{
    const double exposure =
        request && request->sequence
            ? 1e-3 * kLockDelayMs * double(request->count) * (1.0 + double(request->sequence->additionalFrames))
            : 0;
    const Clock::time_point start = Clock::now();
    const int result = REAL(LOCK_SYMBOL)(manager, name, request);
    const double took = Seconds(Clock::now() - start);
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    g_seen.seconds[kExposure] += std::min(exposure, took);
    g_seen.seconds[kRendering] += std::max(0.0, took - exposure);
    ++g_seen.locks;
    return result;
}

bool WRAP(SELECT_SYMBOL)(wxWindow* parent, const OCameraImages& images, CarrierFrequency& freq)
{
    const Clock::time_point start = Clock::now();
    const bool chosen = REAL(SELECT_SYMBOL)(parent, images, freq);
    Count(kSelection, "select", start, Clock::now(), &Observed::selections);
    return chosen;
}

bool WRAP(SERIES_SYMBOL)(const OCameraImages& images, const CarrierFrequency& freq, std::vector<float>& series)
{
    const Clock::time_point start = Clock::now();
    const bool done = REAL(SERIES_SYMBOL)(images, freq, series);
    const Clock::time_point end = Clock::now();
    Count(kSeries, "series", start, end, &Observed::series);
    std::lock_guard<std::mutex> lock(g_seen.mutex);
    g_seen.lastSeriesEnd = std::max(g_seen.lastSeriesEnd, end);
    return done;
}

bool WRAP(ARCHIVE_SYMBOL)(const std::wstring& path, const OCameraImages& images, const std::wstring& cameraModel,
                          const std::wstring& controller, const std::vector<unsigned>& dacValues,
                          int additionalFrames, int delaySteps, bool phaseSignPlus, int capturingTimeMs,
                          OCaptureActivity* beside)
{
    const Clock::time_point start = Clock::now();
    {
        std::lock_guard<std::mutex> lock(g_seen.mutex);
        ++g_seen.archivesStarted;
    }
    const bool written = REAL(ARCHIVE_SYMBOL)(path, images, cameraModel, controller, dacValues, additionalFrames,
                                              delaySteps, phaseSignPlus, capturingTimeMs, beside);
    const Clock::time_point end = Clock::now();
    Count(kArchiving, "archive", start, end, &Observed::archivesEnded);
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
    x = g_width / 2 + static_cast<int>(CAMSIM_DEFAULT_CARRIER_X * g_width + 0.5);
    y = g_height / 2 + static_cast<int>(CAMSIM_DEFAULT_CARRIER_Y * g_height + 0.5);
}

namespace
{
void WriteCamSimConfig()
{
    const std::string path = CamSimConfigPath();
    std::remove(path.c_str());
    WritePrivateProfileStringA("CamSim", "Count", "1", path.c_str());
    WritePrivateProfileStringA("CamSim", "LockDelayMs", std::to_string(kLockDelayMs).c_str(), path.c_str());
    // Each frame exposes for LockDelayMs times (Frame Exposure + 1): the lock wrapper counts on 0.
    WritePrivateProfileStringA("Camera0", "Value810", "0", path.c_str());
    // The simulator renders at most kLargestRendered a side; a larger camera declares its size and cannot
    // deliver frames of it, which the capture finds out only after it has made room for them.
    const int renderedWidth = std::min(g_width, kLargestRendered), renderedHeight = std::min(g_height, kLargestRendered);
    WritePrivateProfileStringA("Camera0", "Width", std::to_string(renderedWidth).c_str(), path.c_str());
    WritePrivateProfileStringA("Camera0", "Height", std::to_string(renderedHeight).c_str(), path.c_str());
    if (renderedWidth != g_width || renderedHeight != g_height)
    {
        WritePrivateProfileStringA("Camera0", "DeclaredWidth", std::to_string(g_width).c_str(), path.c_str());
        WritePrivateProfileStringA("Camera0", "DeclaredHeight", std::to_string(g_height).c_str(), path.c_str());
    }
    SetEnvironmentVariableA(CAMSIM_CONFIG_VARIABLE, path.c_str());
}

bool VariableSet(const char* name)
{
    return GetEnvironmentVariableA(name, nullptr, 0) > 0;
}

// Without the overlap (when set): the run's measure of free memory reports one byte less than the overlap
// asks for beside the set in flight.
bool g_refuseOverlap = false;

RunServices BenchRunServices()
{
    RunServices services;
    if (g_refuseOverlap)
    {
        const uint64_t setBytes = uint64_t(DAC_SERIES_FRAMES) * uint64_t(g_width) * uint64_t(g_height) * 2;
        services.freeMemory = [setBytes] { return std::min(FreeImageMemory(), MemoryForOverlap(setBytes) - 1); };
    }
    return services;
}

// Dispatches the GUI thread's messages until every archive begun has been written (or half a minute
// passed); the run itself waits for them before it returns, so this only guards against a run that
// would not.
void WaitForArchives()
{
    const Clock::time_point start = Clock::now();
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(g_seen.mutex);
            if (g_seen.archivesEnded >= g_seen.archivesStarted)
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

// The operator of the run: acts at once on whatever the run shows, and notes what it was.
struct OperatorSeen
{
    int selectors = 0, fileSelectors = 0, processing = 0;
    std::vector<wxString> told;   // message boxes and dialogs the run was not expected to show
    Clock::time_point processingShown;
};

// A dialog that the operator's answer did not close is cancelled, so that the run goes on, and noted.
void EndIfLeftOpen(wxDialog* dialog, OperatorSeen& seen)
{
    if (!dialog->IsShown())
        return;
    seen.told.push_back(wxT("(left open) ") + dialog->GetTitle());
    dialog->EndModal(wxID_CANCEL);
}

ModalScript::Answer Operator(OperatorSeen& seen, const wxString& archive)
{
    return [&seen, archive](wxDialog* dialog) -> int {
        if (wxMessageDialog* box = wxDynamicCast(dialog, wxMessageDialog))
        {
            seen.told.push_back(box->GetMessage());
            return wxID_OK;
        }
        if (wxFileDialog* files = wxDynamicCast(dialog, wxFileDialog))
        {
            ++seen.fileSelectors;
            files->SetPath(archive);
            return wxID_OK;
        }
        if (dynamic_cast<FrequencySelectorDlg*>(dialog))
        {
            ++seen.selectors;
            dialog->CallAfter([dialog, &seen] {
                SelectCarrier(dialog);
                EndIfLeftOpen(dialog, seen);
            });
            return wxID_NONE;
        }
        if (dynamic_cast<CalibrationDataProcessorDlg*>(dialog))
        {
            ++seen.processing;
            dialog->CallAfter([dialog, &seen] {
                seen.processingShown = Clock::now();
                ClickButton(dialog->FindWindow(wxID_OK));
                EndIfLeftOpen(dialog, seen);
            });
            return wxID_NONE;
        }
        seen.told.push_back(wxT("(dialog) ") + dialog->GetTitle());
        return wxID_CANCEL;
    };
}

// The moments of the run in progress, for the timeline.
struct Moments
{
    Clock::time_point start, processingShown, returned;
};
Moments g_moments;

// The stages as they happened, in ms from "Capture", each with the largest committed memory seen during it.
void PrintTimeline(const OPeakSampler& sampler, const OPeakSampler::Sample& peak)
{
    std::vector<Event> events = g_seen.events;
    events.push_back(Event{"\"Capture\"", true, g_moments.start, g_moments.start});
    events.push_back(Event{"processing dialog on screen", true, g_moments.processingShown, g_moments.processingShown});
    events.push_back(Event{"\"Capture\" returned", true, g_moments.returned, g_moments.returned});
    events.push_back(Event{"peak of committed memory", false, peak.at, peak.at});
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.start < b.start; });
    const auto ms = [](Clock::time_point at) { return 1000 * Seconds(at - g_moments.start); };
    std::printf("     start      end  thread  MB    stage\n");
    for (const Event& event : events)
        std::printf("  %8.0f %8.0f  %-6s %5.0f  %s\n", ms(event.start), ms(event.end), event.gui ? "GUI" : "other",
                    Megabytes(sampler.Largest(event.start, event.end)), event.name);
}

// One run; false with the reason printed when the run did not go as scripted.
bool TimedRun(double (&figures)[kFigureCount])
{
    const wxString folder = FreshTempDir(wxT("vesk-run-bench"), wxT("run"));
    const wxString archive = folder + wxT("\\calibration_images.dat");
    const wxString lastArchive = folder + wxT("\\calibration_images_last.dat");

    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    dialog->SetRunServices(BenchRunServices());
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
    const HWND window = CameraWindow();
    if (!window)
    {
        std::printf("no camera window after Execute\n");
        CloseMainDialog(dialog);
        return false;
    }

    OperatorSeen seen;
    // More answers than a run asks for: the counts below say what it did ask.
    for (int k = 0; k < 16; ++k)
        script.Then(Operator(seen, archive));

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
        // kCamera holds the captures' whole time so far.
        f[kCaptures] = f[kCamera] - f[kSleeps];
        f[kCamera] -= f[kRendering];
        f[kProcessing] = Seconds(seen.processingShown - g_seen.lastSeriesEnd);
        f[kWait] = Seconds(seen.processingShown - start);
        f[kGap] = f[kWait] - f[kCamera] - f[kRendering] - f[kSelection] - f[kSeries] - f[kProcessing];
        f[kEnd] = Seconds(std::max(returned, g_seen.lastArchiveEnd) - start);
        f[kAfter] = f[kEnd] - f[kWait];
        f[kWaitOverCamera] = f[kWait] - f[kCamera];
        f[kEndOverCamera] = f[kEnd] - f[kCamera];
        f[kPeakToSet] = g_seen.setBytes;   // divided by the caller, once the peak is known
    }
    g_moments = Moments{start, seen.processingShown, returned};

    bool ok = seen.told.empty() && seen.selectors == 1 && seen.fileSelectors == 1 && seen.processing == 1 &&
              dialog->m_calibrationStatusText->GetLabel() == _("done");
    for (const wxString& told : seen.told)
        std::printf("the operator was told: \"%s\"\n", static_cast<const char*>(told.utf8_str()));
    if (!ok)
        std::printf("the run did not end as scripted (%d dialogs shown: %d frequency selectors, %d file selectors, "
                    "%d processing dialogs; status \"%s\")\n",
                    script.Shown(), seen.selectors, seen.fileSelectors, seen.processing,
                    static_cast<const char*>(dialog->m_calibrationStatusText->GetLabel().utf8_str()));
    const Observed& observed = g_seen;
    if (ok && (observed.captures != kCycles || observed.sleeps < kCycles || observed.locks < kCycles ||
               observed.selections != 1 || observed.series != kCycles || observed.archivesEnded != kArchives))
    {
        // A stage that was not seen: its function is no longer called across objects, so the wrap missed it.
        std::printf("stages seen: %d captures, %d sleeps, %d lock calls, %d selections, %d series, %d archives\n",
                    observed.captures, observed.sleeps, observed.locks, observed.selections, observed.series,
                    observed.archivesEnded);
        ok = false;
    }
    if (ok && (!wxFileExists(archive) || !wxFileExists(lastArchive)))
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
    OPeakSampler sampler(VariableSet(kTimelineVariable));
    char size[64] = "";
    if (GetEnvironmentVariableA(kSizeVariable, size, sizeof size) > 0 && !ParseFrameSize(size, 1, g_width, g_height))
        return 1;
    if (!StartWx(L"calibration_run_bench", wxT("VeskRunBench")))
        return 1;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    WriteCamSimConfig();
    ClearCameraFlips();
    g_refuseOverlap = VariableSet(kNoOverlapVariable);

    double figures[kFigureCount] = {};
    bool ok = TimedRun(figures);
    const testing::TestResult& failures = testing::UnitTest::GetInstance()->ad_hoc_test_result();
    for (int k = 0; k < failures.total_part_count(); ++k)
        std::printf("%s\n", failures.GetTestPartResult(k).message());
    ok = ok && !failures.Failed();
    StopWx();
    const OPeakSampler::Sample largest = sampler.Stop();
    const double peak = largest.bytes;
    if (VariableSet(kTimelineVariable))
    {
        PrintTimeline(sampler, largest);
        std::printf("  committed private memory at the peak, by region size:\n%s", sampler.PeakRegions().c_str());
    }
    figures[kPeakMB] = Megabytes(peak);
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

// Starts this program again for one run and reads back its figures; false when the run failed (its
// figures are then whatever it wrote).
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
    const DWORD exitCode = FinishChildProcess(process);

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
    std::printf("%-12s", "");
    for (const char* name : kFigureNames)
        std::printf(" %8s", name);
    std::printf("\n");
}

void Print(const std::string& label, const double* figures)
{
    std::printf("%-12s", label.c_str());
    for (int k = 0; k < kFigureCount; ++k)
        std::printf(k == kPeakMB ? " %8.0f" : k == kPeakToSet ? " %8.2f" : " %8.3f", figures[k]);
    std::printf("\n");
}

void SetSizeVariable()
{
    SetEnvironmentVariableA(kSizeVariable, (std::to_string(g_width) + "x" + std::to_string(g_height)).c_str());
}

// Which runs a measurement makes: both ways in alternation (the default), or one way only.
enum class Runs
{
    Alternating,
    OverlapOnly,
    NoOverlapOnly
};

// Spinning threads that keep the machine busy beside the runs (--load), until destroyed.
class OLoad
{
public:
    explicit OLoad(int threads)
    {
        for (int k = 0; k < threads; ++k)
            m_threads.emplace_back([this] {
                volatile unsigned long long turns = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    turns = turns + 1;
            });
    }
    ~OLoad()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

typedef std::vector<double> Row;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each figure's median and minimum over the runs, figure by figure (a row is no single run).
void PrintMedians(const char* title, const std::vector<Row>& measured)
{
    std::printf("%s, each figure's median and minimum over %zu runs:\n", title, measured.size());
    PrintHeader();
    double medians[kFigureCount], minima[kFigureCount];
    for (int k = 0; k < kFigureCount; ++k)
    {
        std::vector<double> values;
        for (const Row& row : measured)
            values.push_back(row[k]);
        medians[k] = Median(values);
        minima[k] = *std::min_element(values.begin(), values.end());
    }
    Print("median", medians);
    Print("minimum", minima);
}

// The overlap's net effect: each round's overlap run against its no-overlap run, so that what the
// overlap costs the captures is not credited to it as camera time.
void PrintNetEffect(const std::vector<Row>& overlap, const std::vector<Row>& sequential)
{
    std::printf("net effect of the overlap, %zu rounds of one run each way in alternation (medians; net: the "
                "median over the rounds of the overlap run's figure less the no-overlap run's):\n",
                overlap.size());
    std::printf("            overlap  no overlap      net\n");
    const Figure shown[] = {kCamera, kRendering, kCaptures, kWait, kEnd, kArchiving};
    for (Figure figure : shown)
    {
        std::vector<double> with, without, net;
        for (size_t k = 0; k < overlap.size() && k < sequential.size(); ++k)
        {
            with.push_back(overlap[k][figure]);
            without.push_back(sequential[k][figure]);
            net.push_back(overlap[k][figure] - sequential[k][figure]);
        }
        std::printf("  %-8s %8.3f %11.3f %+8.3f\n", kFigureNames[figure], Median(with), Median(without), Median(net));
    }
    std::vector<double> ratios;
    for (size_t k = 0; k < overlap.size() && k < sequential.size(); ++k)
        ratios.push_back(sequential[k][kCamera] > 0 ? overlap[k][kCamera] / sequential[k][kCamera] : 0);
    std::printf("  camera time with the overlap over without: %.3f (median of the rounds' ratios)\n", Median(ratios));
    std::vector<double> captureRatios;
    for (size_t k = 0; k < overlap.size() && k < sequential.size(); ++k)
    {
        const double with = overlap[k][kCamera] + overlap[k][kRendering];
        const double without = sequential[k][kCamera] + sequential[k][kRendering];
        captureRatios.push_back(without > 0 ? with / without : 0);
    }
    std::printf("  the captures with the simulator's rendering, overlap over without: %.3f (median of the rounds' "
                "ratios)\n",
                Median(captureRatios));
}

// The warm-up and the measured runs at one size; each figure's median and, with both ways, the
// overlap's net effect.
int MeasureRuns(int runs, Runs which, int load)
{
    SetSizeVariable();
    const char* archives = which == Runs::OverlapOnly ? "beside the next capture where memory allows"
                           : which == Runs::NoOverlapOnly
                               ? "finished before the next capture"
                               : "beside the next capture where memory allows (ovl) and finished before it (seq), "
                                 "one run each way per round, in alternating order";
    std::printf("Calibration run of %d cycles at %dx%d, images saved, simulated exposure %d ms per frame "
                "taken, archives %s; %d spinning threads beside the runs; one process per run; seconds\n",
                kCycles, g_width, g_height, kLockDelayMs, archives, load);
    const OLoad busy(load);
    PrintHeader();
    std::vector<Row> overlap, sequential;
    // One run of the given way, printed and kept unless it is the warm-up.
    const auto run = [&](int i, bool withOverlap) {
        if (withOverlap)
            SetEnvironmentVariableA(kNoOverlapVariable, nullptr);
        else
            SetEnvironmentVariableA(kNoOverlapVariable, "1");
        double figures[kFigureCount] = {};
        if (!RunInProcess(figures))
            return false;
        const std::string way = which == Runs::Alternating ? (withOverlap ? "ovl " : "seq ") : "";
        Print(i == 0 ? way + "warm-up" : way + "run " + std::to_string(i), figures);
        if (i > 0)
            (withOverlap ? overlap : sequential).push_back(Row(figures, figures + kFigureCount));
        return true;
    };
    for (int i = 0; i <= runs; ++i)
    {
        if (which == Runs::Alternating)
        {
            // Each way goes first in every other round, so that neither always follows the other.
            const bool overlapFirst = i % 2 == 0;
            if (!run(i, overlapFirst) || !run(i, !overlapFirst))
                return 1;
        }
        else if (!run(i, which == Runs::OverlapOnly))
            return 1;
    }
    if (!overlap.empty())
        PrintMedians(which == Runs::Alternating ? "with the overlap" : "measured", overlap);
    if (!sequential.empty())
        PrintMedians(which == Runs::Alternating ? "without the overlap" : "measured", sequential);
    if (which == Runs::Alternating)
        PrintNetEffect(overlap, sequential);
    std::printf(
        "camera: the %d captures with their own sleeps, less the simulator's rendering: what a real camera takes; "
        "expose: of that, the exposure that the simulated camera waits out (1 ms per frame taken); render: the "
        "simulator's rendering of the frames (its lock calls less their exposure), on every core, growing with "
        "the load; capture: the captures without their sleeps (rendering included); select, series: each call from its start to its end; process: from the last phase series until the "
        "data-processing dialog shows; gap: the rest of the wait (the file selector, waits for an archive, the "
        "camera window's close, the cycles' own steps); wait: \"Capture\" until the data-processing dialog is on "
        "screen (= camera + render + select + series + process + gap); after: from then until every file is whole; "
        "end: \"Capture\" until every file is whole (= wait + after); archive: the archives' writing on the "
        "writer's thread, beside the stages above; wait-cam, end-cam: wait and end over the same run's camera "
        "time (which the overlap may lengthen: the net effect compares it with the other way's runs); "
        "peak MB: the run process's largest committed private memory (sampled every 5 ms; MB of 2^20 bytes, as "
        "the run's messages count them); peak/set: over one "
        "set of frames\n",
        kCycles);
    return 0;
}

// One whole run of each square size from first to last in steps of step, until one fails.
int FindLargest(int first, int last, int step)
{
    std::printf("Largest camera a whole run survives: %d cycles, 59 frames of 16-bit samples each, images saved; "
                "one process per size\n",
                kCycles);
    int largest = 0;
    bool failed = false;
    for (int size = first; size <= last && !failed; size += step)
    {
        g_width = g_height = size;
        SetSizeVariable();
        // Rounded up, as the run's message says what a set needs.
        const double setMB = std::ceil(Megabytes(double(DAC_SERIES_FRAMES) * size * size * 2));
        std::printf("%dx%d (one set %.0f MB):\n", size, size, setMB);
        double figures[kFigureCount] = {};
        const bool survived = RunInProcess(figures);
        if (!survived)
        {
            std::printf("  failed\n");
            failed = true;
            continue;
        }
        std::printf("  whole run: end %.1f s, peak %.0f MB = %.2f sets\n", figures[kEnd], figures[kPeakMB],
                    figures[kPeakToSet]);
        largest = size;
    }
    if (largest == 0)
        std::printf("no size survives\n");
    else if (failed)
        std::printf("largest that survives: %dx%d\n", largest, largest);
    else
        std::printf("every size tried survives, up to %dx%d: try larger ones\n", largest, largest);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    char resultPath[MAX_PATH] = "";
    if (GetEnvironmentVariableA(kResultVariable, resultPath, sizeof resultPath) > 0)
        return RunProcess(resultPath);

    int runs = 5;
    int load = 0;
    Runs which = Runs::Alternating;
    for (int k = 1; k < argc; ++k)
    {
        const std::string option = argv[k];
        if (option == "--size" && k + 1 < argc)
        {
            if (!ParseFrameSize(argv[++k], 1, g_width, g_height))
            {
                std::printf("--size takes N or WxH\n");
                return 2;
            }
        }
        else if (option == "--no-overlap")
            which = Runs::NoOverlapOnly;
        else if (option == "--overlap-only")
            which = Runs::OverlapOnly;
        else if (option == "--load" && k + 1 < argc && std::atoi(argv[k + 1]) >= 0)
            load = std::atoi(argv[++k]);
        else if (option == "--timeline")
            SetEnvironmentVariableA(kTimelineVariable, "1");
        else if (option == "--largest" && k + 3 < argc)
        {
            const int first = std::atoi(argv[k + 1]), last = std::atoi(argv[k + 2]), step = std::atoi(argv[k + 3]);
            if (first <= 0 || step <= 0)
            {
                std::printf("--largest takes FROM TO STEP\n");
                return 2;
            }
            return FindLargest(first, last, step);
        }
        else if (std::atoi(argv[k]) > 0)
            runs = std::atoi(argv[k]);
        else
        {
            std::printf("usage: calibration_run_bench [RUNS] [--size N | --size WxH] [--no-overlap | --overlap-only]\n"
                        "                             [--load N] [--timeline]\n"
                        "       calibration_run_bench --largest FROM TO STEP\n");
            return 2;
        }
    }
    return MeasureRuns(runs, which, load);
}
