// How long the GUI thread waits for the frame lock while the simulated camera streams at its
// fastest into a large camera window in fit mode, the way every feature change takes it.
// Usage: frame_lock_bench [samples [camera-width camera-height]]
// Writes the simulator's configuration to a temporary INI file, and replaces the camera library's
// registry key with the window's size and fit mode (deleted at the end): run it in a test prefix.
// Figures vary with the machine's load; compare runs made side by side.
//
// Beside the drawing pass timed on the GUI thread (as before), the capture thread's own passes are timed
// from the lock calls of its loop (ld --wrap, see bench/CMakeLists.txt): how long each held the lock, and,
// for each GUI wait that a pass ended, how long the GUI thread took to get the lock after that Leave.
#include "bench/BenchCameraWindow.h"
#include "camera/window/CamGUIRedirector.h"
#include "camera/window/MainWnd.h"
#include "camera/window/PictureWnd.h"
#include "camsim/CamSim.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Written by the capture thread only, read by the GUI thread between its waits (and at the end).
std::atomic<DWORD> g_passThread{0};
LARGE_INTEGER g_passStart;
std::atomic<LONGLONG> g_lastPassLeave{0};
std::vector<LONGLONG>* g_passTicks = nullptr;
} // namespace

#define JOIN(a, b) a##b
#define REAL(symbol) JOIN(__real_, symbol)
#define WRAP(symbol) JOIN(__wrap_, symbol)

extern "C"
{
bool __attribute__((thiscall)) REAL(PASS_ENTER_SYMBOL)(OFrameLock*);
void __attribute__((thiscall)) REAL(LEAVE_SYMBOL)(OFrameLock*);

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
        if (g_passTicks)
            g_passTicks->push_back(now.QuadPart - g_passStart.QuadPart);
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
} // namespace

int main(int argc, char** argv)
{
    const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;
    // A small frame is made faster than the large window draws it.
    const int width = argc > 3 ? std::max(16, std::atoi(argv[2])) : 640;
    const int height = argc > 3 ? std::max(16, std::atoi(argv[3])) : 480;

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
    OCamGUIRedirector::GetInstance()->SetMessageProcessor(&target);
    if (!OpenCameraWindow(nullptr, "Frame lock benchmark"))
    {
        std::fprintf(stderr, "the camera window could not be opened\n");
        return 1;
    }
    OCameraManager* manager = OCamGUIRedirector::GetInstance()->GetCameraManager();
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
    std::vector<LONGLONG> passTicks;
    passTicks.reserve(100000);
    {
        // The capture thread records its passes from here on.
        OFrameLockGuard guard(OCameraManager::GetFrameLock());
        g_passTicks = &passTicks;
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
    }
    std::vector<double> capturePasses;
    for (LONGLONG ticks : passTicks)
        capturePasses.push_back(Milliseconds(ticks, frequency.QuadPart));
    std::sort(capturePasses.begin(), capturePasses.end());
    std::sort(wakeUps.begin(), wakeUps.end());

    // One whole pass of the capture thread (conversion, copy and drawing), timed here with the frame lock
    // held so the thread stays out, and the picture lock, so that a drawing it began before is over and
    // none of these is dropped.
    std::vector<double> passes;
    {
        OPictureWnd& picture = OCamGUIRedirector::GetInstance()->GetMainWindow()->GetPictureWnd();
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

    OCamGUIRedirector::GetInstance()->GetMainWindow()->Close();
    Pump(200);
    OCamGUIRedirector::DestroyInstance();
    RegDeleteKeyA(HKEY_CURRENT_USER, kCameraSettingsKey);
    DeleteFileA(ini.c_str());

    std::sort(waits.begin(), waits.end());
    const double median = waits[waits.size() / 2];
    const double p90 = waits[waits.size() * 9 / 10];
    const double p99 = waits[waits.size() * 99 / 100];
    std::printf("camera %dx%d Mono16 at 1000 frames/s, window 1294x1085 fitted, %d lock waits of the GUI thread\n",
                width, height, samples);
    std::printf("GUI lock wait: median %.2f ms, 90th %.2f ms, 99th %.2f ms, maximum %.2f ms\n", median, p90, p99,
                waits.back());
    std::printf("drawing pass timed on the GUI thread: median %.2f ms, maximum %.2f ms\n", passes[passes.size() / 2], passes.back());
    if (!capturePasses.empty())
        std::printf("capture thread's passes (lock held): %zu, median %.2f ms, 90th %.2f ms, maximum %.2f ms\n",
                    capturePasses.size(), capturePasses[capturePasses.size() / 2],
                    capturePasses[capturePasses.size() * 9 / 10], capturePasses.back());
    if (!capturePasses.empty())
        std::printf("against the capture thread's passes: GUI maximum %s longest pass, GUI 90th %s median pass\n",
                    waits.back() <= capturePasses.back() ? "<=" : ">",
                    p90 <= capturePasses[capturePasses.size() / 2] ? "<=" : ">");
    // The capture thread draws outside the lock: its whole pass is the one timed on the GUI thread.
    std::printf("against the whole drawing pass: GUI maximum %s longest pass, GUI 90th %s median pass\n",
                waits.back() <= passes.back() ? "<=" : ">", p90 <= passes[passes.size() / 2] ? "<=" : ">");
    if (!wakeUps.empty())
        std::printf("GUI waits ended by a pass: %zu, from its Leave to the GUI holding the lock: median %.2f ms, "
                    "90th %.2f ms, maximum %.2f ms\n",
                    wakeUps.size(), wakeUps[wakeUps.size() / 2], wakeUps[wakeUps.size() * 9 / 10], wakeUps.back());
    return 0;
}
