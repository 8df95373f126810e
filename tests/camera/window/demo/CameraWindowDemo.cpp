// Shows the camera control window on the simulated camera for a few seconds, for screenshots.
// Usage: camera_window_demo [ready-file [milliseconds]]
// The ready file is created once the window has shown frames for a while; the program ends after
// the given time (6000 ms by default).
#include "camera/CameraLibrary.h"
#include "camera/window/CamGUIRedirector.h"
#include "camera/window/MainWnd.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string g_readyFile;

class OQuitOnClose : public ICameraGUIMessageProcessor
{
public:
    void OnCameraWindowClosed() override { PostQuitMessage(0); }
    void OnCaptureImage() override {}
    void OnCaptureLastVideoFrame() override {}
    bool OnAbout(HWND, int) override { return false; }
};

void CALLBACK OnReady(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    if (!g_readyFile.empty())
        if (FILE* f = std::fopen(g_readyFile.c_str(), "w"))
            std::fclose(f);
}

void CALLBACK OnTimeUp(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    OCamGUIRedirector::GetInstance()->GetMainWindow()->Close();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        g_readyFile = argv[1];
    const UINT total = argc > 2 ? static_cast<UINT>(std::atoi(argv[2])) : 6000;
    OQuitOnClose target;
    OCamGUIRedirector::GetInstance()->SetMessageProcessor(&target);
    if (!CameraLibrary::OpenCameraWindow(nullptr, "Camera window demo"))
    {
        std::fprintf(stderr, "the camera window could not be opened\n");
        return 1;
    }
    // Show the cross and the scan-area group at work.
    SendMessageA(OCamGUIRedirector::GetInstance()->GetMainWindow()->GetHWND(), WM_COMMAND, CMD_SHOW_CROSS, 0);
    SetTimer(nullptr, 0, total / 2, &OnReady);
    SetTimer(nullptr, 0, total, &OnTimeUp);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    OCamGUIRedirector::DestroyInstance();
    return 0;
}
