// How long the GUI thread waits for the frame lock while the simulated camera streams at its
// fastest into a large camera window in fit mode, the way every feature change takes it.
// Usage: frame_lock_bench [samples] [--size N | --size WxH]...  (or the older: samples width height)
// samples: the GUI thread's lock waits per size, 5000 by default (about a minute per size): enough for a
// 99.9th percentile of several waits, printed for each half of the run apart to show whether it holds.
// Without a size it measures the three camera sizes 640x480, 1280x1024 and 2048x1536; several sizes run
// one after the other, each in a process of its own, so that one size's memory and threads do not
// weigh on the next.
// Writes the simulator's configuration to a temporary INI file, and replaces the camera library's
// registry key with the window's size and fit mode (deleted at the end): run it in a test prefix.
// Figures vary with the machine's load; compare runs made side by side.
//
// Beside the drawing pass timed on the GUI thread (as before), the capture thread's own passes are timed
// from the lock calls of its loop (ld --wrap, see bench/CMakeLists.txt): how long each held the lock, and,
// for each GUI wait that a pass ended, how long the GUI thread took to get the lock after that Leave. A
// pass of a 16-bit frame takes the lock twice: once for the copy of the frame's samples (the holds in which
// CopySamples ran, also wrapped), and once to hand the converted image over to the picture; the two kinds
// are shown apart.
// The lock-held part is set against the copy alone: the frame's 16-bit samples copied once, and the
// picture's copy of the 8-bit display image, both timed on the GUI thread.
#include "bench/BenchCameraWindow.h"
#include "bench/ChildProcess.h"
#include "bench/FrameSizeArgument.h"
#include "camera/CameraLibrary.h"
#include "camera/window/CamGUIRedirector.h"
#include "camera/window/MainWnd.h"
#include "camera/window/PictureWnd.h"
#include "camsim/CamSim.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Written by the capture thread only, read by the GUI thread between its waits (and at the end).
std::atomic<DWORD> g_passThread{0};
LARGE_INTEGER g_passStart;
std::atomic<LONGLONG> g_lastPassLeave{0};
std::vector<LONGLONG>* g_passTicks = nullptr;
std::vector<LONGLONG>* g_copyTicks = nullptr;
// The pass's current hold copied the frame's samples.
bool g_holdCopied = false;
} // namespace

#define JOIN(a, b) a##b
#define REAL(symbol) JOIN(__real_, symbol)
#define WRAP(symbol) JOIN(__wrap_, symbol)

extern "C"
{
bool __attribute__((thiscall)) REAL(PASS_ENTER_SYMBOL)(OFrameLock*);
void __attribute__((thiscall)) REAL(LEAVE_SYMBOL)(OFrameLock*);
bool __attribute__((thiscall)) REAL(COPY_SAMPLES_SYMBOL)(OFrameConversion*, const OFrameBuffers&,
                                                         const DisplayGeometry&);

bool __attribute__((thiscall)) WRAP(COPY_SAMPLES_SYMBOL)(OFrameConversion* conversion, const OFrameBuffers& buffers,
                                                         const DisplayGeometry& geometry)
{
    const bool copied = REAL(COPY_SAMPLES_SYMBOL)(conversion, buffers, geometry);
    if (copied && g_passThread == GetCurrentThreadId())
        g_holdCopied = true;
    return copied;
}

bool __attribute__((thiscall)) WRAP(PASS_ENTER_SYMBOL)(OFrameLock* lock)
{
    const bool entered = REAL(PASS_ENTER_SYMBOL)(lock);
    if (entered)
    {
        g_passThread = GetCurrentThreadId();
        QueryPerformanceCounter(&g_passStart);
    }
    return entered;
}

void __attribute__((thiscall)) WRAP(LEAVE_SYMBOL)(OFrameLock* lock)
{
    const bool pass = g_passThread == GetCurrentThreadId();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    if (pass)
    {
        std::vector<LONGLONG>* holds = g_holdCopied ? g_copyTicks : g_passTicks;
        if (holds)
            holds->push_back(now.QuadPart - g_passStart.QuadPart);
        g_holdCopied = false;
        // Before the Leave: the thread it wakes may look at once.
        g_lastPassLeave = now.QuadPart;
        g_passThread = 0;
    }
    REAL(LEAVE_SYMBOL)(lock);
}
}

namespace
{
using bench::kCameraSettingsKey;
using bench::ONoTarget;

void WriteSetting(const char* name, DWORD value)
{
    HKEY key = nullptr;
    if (RegCreateKeyA(HKEY_CURRENT_USER, kCameraSettingsKey, &key) != ERROR_SUCCESS)
        return;
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

// Dispatches the GUI thread's messages for the given time, as an idle message loop would.
void Pump(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    for (;;)
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= milliseconds)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
    }
}

double Milliseconds(LONGLONG ticks, LONGLONG frequency)
{
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency);
}

// The value below which percent of the values lie (nearest rank); 0 for none.
double Percentile(std::vector<double> values, double percent)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = static_cast<size_t>(std::ceil(percent / 100.0 * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, rank > 0 ? rank - 1 : 0)];
}

void PrintHolds(const char* what, const std::vector<double>& holds)
{
    if (holds.empty())
        return;
    std::printf("%s: %zu, median %.2f ms, 90th %.2f ms, 99th %.2f ms, 99.9th %.2f ms, maximum %.2f ms\n", what,
                holds.size(), Percentile(holds, 50), Percentile(holds, 90), Percentile(holds, 99),
                Percentile(holds, 99.9), Percentile(holds, 100));
}
} // namespace

// One size, in this process: 0 when it was measured.
static int MeasureSize(int samples, int width, int height)
{
    char folder[MAX_PATH] = "";
    GetTempPathA(sizeof folder, folder);
    const std::string ini = std::string(folder) + "frame_lock_bench.ini";
    DeleteFileA(ini.c_str());
    WritePrivateProfileStringA(CAMSIM_SECTION, "Count", "1", ini.c_str());
    WritePrivateProfileStringA(CAMSIM_SECTION, "FrameRate", "1000", ini.c_str());
    WritePrivateProfileStringA("Camera0", "Width", std::to_string(width).c_str(), ini.c_str());
    WritePrivateProfileStringA("Camera0", "Height", std::to_string(height).c_str(), ini.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini.c_str());
    SetEnvironmentVariableA(CAMSIM_CONFIG_VARIABLE, ini.c_str());

    RegDeleteKeyA(HKEY_CURRENT_USER, kCameraSettingsKey);
    WriteSetting("WindowSizeX", 1294);
    WriteSetting("WindowSizeY", 1085);
    WriteSetting("WindowPosX", 0);
    WriteSetting("WindowPosY", 0);
    WriteSetting("FitImageToWindow", 1);

    ONoTarget target;
    CameraLibrary::SetCommandTarget(&target);
    if (!CameraLibrary::OpenCameraWindow(nullptr, "Frame lock benchmark"))
    {
        std::fprintf(stderr, "the camera window could not be opened\n");
        return 1;
    }
    // The library's own objects, built by the open above.
    OCamGUIRedirector* redirector = OCamGUIRedirector::GetExistingInstance();
    OCameraManager* manager = redirector->GetCameraManager();
    Pump(1000);
    if (!manager->m_streaming)
    {
        std::fprintf(stderr, "the camera does not stream\n");
        return 1;
    }

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> waits, wakeUps;
    waits.reserve(samples);
    std::vector<LONGLONG> passTicks, copyTicks;
    passTicks.reserve(1000000);
    copyTicks.reserve(1000000);
    {
        // The capture thread records its passes from here on.
        OFrameLockGuard guard(OCameraManager::GetFrameLock());
        g_passTicks = &passTicks;
        g_copyTicks = &copyTicks;
    }
    for (int i = 0; i < samples; ++i)
    {
        // The GUI thread's other work between two feature changes.
        Pump(10);
        LARGE_INTEGER before, after;
        QueryPerformanceCounter(&before);
        {
            OFrameLockGuard guard(OCameraManager::GetFrameLock());
            QueryPerformanceCounter(&after);
        }
        waits.push_back(Milliseconds(after.QuadPart - before.QuadPart, frequency.QuadPart));
        // A wait that a pass ended: from that pass's Leave until this thread had the lock.
        const LONGLONG released = g_lastPassLeave;
        if (released > before.QuadPart)
            wakeUps.push_back(Milliseconds(after.QuadPart - released, frequency.QuadPart));
    }
    {
        OFrameLockGuard guard(OCameraManager::GetFrameLock());
        g_passTicks = nullptr;
        g_copyTicks = nullptr;
    }
    // Hand-over holds (and the single hold of a frame that is not copied first), and the copy's holds.
    std::vector<double> capturePasses, copyHolds;
    for (LONGLONG ticks : passTicks)
        capturePasses.push_back(Milliseconds(ticks, frequency.QuadPart));
    for (LONGLONG ticks : copyTicks)
        copyHolds.push_back(Milliseconds(ticks, frequency.QuadPart));
    std::sort(capturePasses.begin(), capturePasses.end());
    std::sort(copyHolds.begin(), copyHolds.end());
    std::sort(wakeUps.begin(), wakeUps.end());

    // One whole pass of the capture thread (conversion, copy and drawing), timed here with the frame lock
    // held so the thread stays out, and the picture lock, so that a drawing it began before is over and
    // none of these is dropped.
    std::vector<double> passes;
    {
        OPictureWnd& picture = redirector->GetMainWindow()->GetPictureWnd();
        OFrameLockGuard guard(OCameraManager::GetFrameLock());
        EnterAnsweringSentMessages(g_pictureLock);
        for (int i = 0; i < 50; ++i)
        {
            LARGE_INTEGER before, after;
            QueryPerformanceCounter(&before);
            manager->ConvertCurrentFrame();
            picture.Draw();
            QueryPerformanceCounter(&after);
            passes.push_back(Milliseconds(after.QuadPart - before.QuadPart, frequency.QuadPart));
        }
        LeaveCriticalSection(&g_pictureLock);
    }
    std::sort(passes.begin(), passes.end());

    // The copy alone, with the frame lock held: the frame's samples copied once, as a pass that converts
    // from its own copy must copy them, and the picture's copy of the display image.
    std::vector<double> sampleCopies, pictureCopies;
    {
        OFrameLockGuard guard(OCameraManager::GetFrameLock());
        const OFrameBuffers& buffers = manager->m_frameBuffers;
        const size_t sampleBytes = static_cast<size_t>(width) * height * 2;
        std::vector<uint8_t> copy(sampleBytes);
        ODisplayFrame frame;
        for (int i = 0; buffers.currentFrame && sampleBytes <= buffers.frameSize && i < 50; ++i)
        {
            LARGE_INTEGER before, between, after;
            QueryPerformanceCounter(&before);
            std::memcpy(copy.data(), buffers.currentFrame, sampleBytes);
            QueryPerformanceCounter(&between);
            manager->CopyDisplayFrame(frame);
            QueryPerformanceCounter(&after);
            sampleCopies.push_back(Milliseconds(between.QuadPart - before.QuadPart, frequency.QuadPart));
            pictureCopies.push_back(Milliseconds(after.QuadPart - between.QuadPart, frequency.QuadPart));
        }
    }
    std::sort(sampleCopies.begin(), sampleCopies.end());
    std::sort(pictureCopies.begin(), pictureCopies.end());

    CameraLibrary::CloseMainWindow();
    Pump(200);
    CameraLibrary::ShutDown();
    RegDeleteKeyA(HKEY_CURRENT_USER, kCameraSettingsKey);
    DeleteFileA(ini.c_str());

    // The 99th and 99.9th percentile of each half of the run apart: where they agree, the run was long enough.
    const std::vector<double> firstHalf(waits.begin(), waits.begin() + std::ptrdiff_t(waits.size() / 2));
    const std::vector<double> secondHalf(waits.begin() + std::ptrdiff_t(waits.size() / 2), waits.end());
    std::sort(waits.begin(), waits.end());
    const double median = Percentile(waits, 50);
    const double p90 = Percentile(waits, 90);
    std::printf("camera %dx%d Mono16 at 1000 frames/s, window 1294x1085 fitted, %d lock waits of the GUI thread\n",
                width, height, samples);
    std::printf("GUI lock wait: median %.2f ms, 90th %.2f ms, 99th %.2f ms, 99.9th %.2f ms, maximum %.2f ms\n", median,
                p90, Percentile(waits, 99), Percentile(waits, 99.9), waits.back());
    std::printf("  each half of the run: 99th %.2f / %.2f ms, 99.9th %.2f / %.2f ms, maximum %.2f / %.2f ms\n",
                Percentile(firstHalf, 99), Percentile(secondHalf, 99), Percentile(firstHalf, 99.9),
                Percentile(secondHalf, 99.9), Percentile(firstHalf, 100), Percentile(secondHalf, 100));
    std::printf("drawing pass timed on the GUI thread: median %.2f ms, maximum %.2f ms\n", passes[passes.size() / 2], passes.back());
    PrintHolds("capture thread's lock holds for the copy of the samples", copyHolds);
    PrintHolds("capture thread's lock holds to hand the image over", capturePasses);
    if (!sampleCopies.empty())
        std::printf("the copy alone: the frame's samples (%d x %d x 2 bytes) median %.2f ms, the picture's 8-bit copy "
                    "median %.2f ms\n",
                    width, height, sampleCopies[sampleCopies.size() / 2], pictureCopies[pictureCopies.size() / 2]);
    if (!copyHolds.empty() && !sampleCopies.empty())
    {
        const double copyAlone = sampleCopies[sampleCopies.size() / 2];
        std::printf("copy holds against the copy of the samples alone: median %.1fx, 99th %.1fx, maximum %.1fx\n",
                    Percentile(copyHolds, 50) / copyAlone, Percentile(copyHolds, 99) / copyAlone,
                    copyHolds.back() / copyAlone);
    }
    std::vector<double> holds(copyHolds);
    holds.insert(holds.end(), capturePasses.begin(), capturePasses.end());
    std::sort(holds.begin(), holds.end());
    if (!holds.empty())
        std::printf("against the capture thread's lock holds: GUI maximum %s longest hold, GUI 99th %s 99th hold\n",
                    waits.back() <= holds.back() ? "<=" : ">",
                    Percentile(waits, 99) <= Percentile(holds, 99) ? "<=" : ">");
    // The capture thread draws outside the lock: its whole pass is the one timed on the GUI thread.
    std::printf("against the whole drawing pass: GUI maximum %s longest pass, GUI 90th %s median pass\n",
                waits.back() <= passes.back() ? "<=" : ">", p90 <= passes[passes.size() / 2] ? "<=" : ">");
    if (!wakeUps.empty())
        std::printf("GUI waits ended by a pass: %zu, from its Leave to the GUI holding the lock: median %.2f ms, "
                    "90th %.2f ms, 99th %.2f ms, maximum %.2f ms\n",
                    wakeUps.size(), Percentile(wakeUps, 50), Percentile(wakeUps, 90), Percentile(wakeUps, 99),
                    wakeUps.back());
    return 0;
}

namespace
{
// Measures one size in a process of its own; its figures go to this program's output.
bool MeasureInProcess(int samples, int width, int height)
{
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string commandLine = std::string("\"") + program + "\" " + std::to_string(samples) + " --size " +
                              std::to_string(width) + "x" + std::to_string(height);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::fflush(stdout);
    if (!CreateProcessA(program, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    {
        std::printf("the process for %dx%d could not be started (error %lu)\n", width, height, GetLastError());
        return false;
    }
    const DWORD exitCode = FinishChildProcess(process);
    if (exitCode != 0)
        std::printf("the measurement at %dx%d failed (exit code %lu)\n", width, height, exitCode);
    return exitCode == 0;
}
} // namespace

int main(int argc, char** argv)
{
    int samples = 5000;
    std::vector<std::pair<int, int>> sizes;
    std::vector<int> numbers;
    for (int k = 1; k < argc; ++k)
    {
        const std::string option = argv[k];
        int width = 0, height = 0;
        if (option == "--size" && k + 1 < argc && ParseFrameSize(argv[k + 1], 16, width, height))
        {
            sizes.emplace_back(width, height);
            ++k;
        }
        else if (std::atoi(argv[k]) > 0)
            numbers.push_back(std::atoi(argv[k]));
        else
        {
            std::printf("usage: frame_lock_bench [samples] [--size N | --size WxH]... (sizes at least 16)\n");
            return 2;
        }
    }
    if (!numbers.empty())
        samples = numbers[0];
    // The older form: samples width height.
    if (numbers.size() >= 3)
        sizes.emplace_back(std::max(16, numbers[1]), std::max(16, numbers[2]));
    if (sizes.empty())
        sizes = {{640, 480}, {1280, 1024}, {2048, 1536}};
    if (sizes.size() == 1)
        return MeasureSize(samples, sizes[0].first, sizes[0].second);
    bool measured = true;
    for (const std::pair<int, int>& size : sizes)
        measured = MeasureInProcess(samples, size.first, size.second) && measured;
    return measured ? 0 : 1;
}
