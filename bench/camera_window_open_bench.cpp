// How long the camera window takes to open on the simulated camera, against a plain window with as
// many children of the same kinds, made and shown in the same run.
// Usage: camera_window_open_bench [opens]
// Writes the simulator's configuration to a temporary INI file, and clears the camera library's
// registry key (also at the end): run it in a test prefix. Figures vary with the machine's load;
// compare runs made side by side.
#include "bench/BenchCameraWindow.h"
#include "camera/CameraLibrary.h"
#include "camera/window/CamGUIRedirector.h"
#include "camera/window/MainWnd.h"
#include "camsim/CamSim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using bench::kCameraSettingsKey;
using bench::ONoTarget;

double Now()
{
    static LARGE_INTEGER frequency = {};
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Runs every waiting message, paints included: what the first turns of a message loop do after an
// open, until the windows are drawn.
void PumpUntilIdle()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

BOOL CALLBACK CollectChild(HWND child, LPARAM classes)
{
    char name[64] = "";
    GetClassNameA(child, name, sizeof name);
    reinterpret_cast<std::vector<std::string>*>(classes)->push_back(name);
    return TRUE;
}

// A top-level window with one shown child per class name; classes of the camera library's own
// become plain static controls.
HWND CreatePlainWindow(const std::vector<std::string>& classes, const RECT& rc)
{
    HWND window = CreateWindowExA(0, "PlainBenchWindow", "Plain window", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    int y = 0;
    for (const std::string& name : classes)
    {
        WNDCLASSEXA info;
        ZeroMemory(&info, sizeof info);
        info.cbSize = sizeof info;
        const char* cls = GetClassInfoExA(nullptr, name.c_str(), &info) ? name.c_str() : "STATIC";
        CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE, 4, y % 400, 120, 16, window, nullptr,
                        GetModuleHandleA(nullptr), nullptr);
        y += 18;
    }
    ShowWindow(window, SW_SHOW);
    return window;
}

struct Figures
{
    std::vector<double> open;
    std::vector<double> pump;
};

void Print(const char* what, Figures& f)
{
    std::sort(f.open.begin(), f.open.end());
    std::sort(f.pump.begin(), f.pump.end());
    const size_t n = f.open.size();
    std::printf("%-14s open median %7.1f ms (min %7.1f, max %7.1f)   first pump median %7.1f ms (min %7.1f, max %7.1f)\n",
                what, f.open[n / 2], f.open.front(), f.open.back(), f.pump[n / 2], f.pump.front(), f.pump.back());
}
} // namespace

int main(int argc, char** argv)
{
    const int opens = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    char folder[MAX_PATH] = "";
    GetTempPathA(sizeof folder, folder);
    const std::string ini = std::string(folder) + "camera_window_open_bench.ini";
    DeleteFileA(ini.c_str());
    WritePrivateProfileStringA(CAMSIM_SECTION, "Count", "1", ini.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini.c_str());
    SetEnvironmentVariableA(CAMSIM_CONFIG_VARIABLE, ini.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, kCameraSettingsKey);

    WNDCLASSA plain = {};
    plain.lpfnWndProc = DefWindowProcA;
    plain.hInstance = GetModuleHandleA(nullptr);
    plain.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    plain.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    plain.lpszClassName = "PlainBenchWindow";
    RegisterClassA(&plain);

    ONoTarget target;
    CameraLibrary::SetCommandTarget(&target);

    // The manager's start (DLL, camera list) and the first window of the process are not what is
    // measured: one open and close first.
    const double initStart = Now();
    if (!CameraLibrary::OpenCameraWindow(nullptr, "Camera window"))
    {
        std::fprintf(stderr, "the camera window could not be opened\n");
        return 1;
    }
    const double initEnd = Now();
    // The library's own window object, built by the open above; it stays for the whole run.
    OGUIMainWnd* camera = OCamGUIRedirector::GetExistingInstance()->GetMainWindow();
    PumpUntilIdle();
    std::vector<std::string> classes;
    EnumChildWindows(camera->GetHWND(), &CollectChild, reinterpret_cast<LPARAM>(&classes));
    RECT rc;
    GetWindowRect(camera->GetHWND(), &rc);
    camera->Close();
    PumpUntilIdle();
    DestroyWindow(CreatePlainWindow(classes, rc));
    PumpUntilIdle();

    // Turn about, so that a change of load strikes both alike.
    Figures cameraFigures, plainFigures;
    for (int i = 0; i < opens; ++i)
    {
        double start = Now();
        CameraLibrary::OpenCameraWindow(nullptr, "Camera window");
        double opened = Now();
        PumpUntilIdle();
        cameraFigures.open.push_back(opened - start);
        cameraFigures.pump.push_back(Now() - opened);
        camera->Close();
        PumpUntilIdle();

        start = Now();
        HWND window = CreatePlainWindow(classes, rc);
        opened = Now();
        PumpUntilIdle();
        plainFigures.open.push_back(opened - start);
        plainFigures.pump.push_back(Now() - opened);
        DestroyWindow(window);
        PumpUntilIdle();
    }

    CameraLibrary::ShutDown();
    RegDeleteKeyA(HKEY_CURRENT_USER, kCameraSettingsKey);
    DeleteFileA(ini.c_str());

    std::printf("%d opens of each, %zu children, window %ldx%ld; first open with the manager's start %.1f ms\n", opens,
                classes.size(), rc.right - rc.left, rc.bottom - rc.top, initEnd - initStart);
    Print("camera window", cameraFigures);
    Print("plain window", plainFigures);
    return 0;
}
