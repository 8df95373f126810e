#pragma once

#include <string>
#include <windows.h>

#include "camera/window/CameraGUIMessageProcessor.h"
#include "camera/device/CameraManager.h"
#include "camera/device/CameraManagerHost.h"
#include "camera/window/MainWnd.h"

// The camera library as one process-wide object: it owns the camera manager and the
// camera windows and hands the windows' commands to the current command target. It is the
// manager's host while it exists: the manager's window refreshes and drawing come through it.
class OCamGUIRedirector final : public ICameraGUIMessageProcessor, public ICameraManagerHost
{
public:
    // Built on the first call.
    static OCamGUIRedirector* GetInstance();
    // The redirector when it exists, null otherwise; never builds one. For code that
    // may run while none exists (the capture thread, the event window, the shut-down).
    static OCamGUIRedirector* GetExistingInstance();
    static void DestroyInstance();

    OCameraManager* GetCameraManager() override { return &m_cameraManager; }
    // The camera main window object, with the controls strip, feature and picture windows inside.
    OGUIMainWnd* GetMainWindow() { return &m_mainWindow; }

    // True on the thread that built the redirector: the GUI thread, on which the camera windows
    // and the manager's event window must live.
    bool IsGuiThread() const { return GetCurrentThreadId() == m_guiThreadId; }

    void SetMessageProcessor(ICameraGUIMessageProcessor* target) { m_target = target; }
    ICameraGUIMessageProcessor* GetMessageProcessor() const { return m_target; }

    void OnCameraWindowClosed() override;
    void OnCaptureImage() override;
    void OnCaptureLastVideoFrame() override;
    bool OnAbout(HWND owner, int language) override;

    // The manager's calls into the camera windows; defined in CameraWindowRefresh.cpp.
    void RefreshMenuState() override;
    void RefreshCameraCombo() override;
    void RecreateFeatureWindow() override;
    void InvalidatePicture() override;
    void RefreshScrollBars() override;
    ITakenPicture* TakePicture() override;

private:
    OCamGUIRedirector();
    // Stops the capture thread's drawing first, then the windows go, then the manager.
    ~OCamGUIRedirector();
    OCamGUIRedirector(const OCamGUIRedirector&) = delete;
    OCamGUIRedirector& operator=(const OCamGUIRedirector&) = delete;

    ICameraGUIMessageProcessor* m_target;
    DWORD m_guiThreadId;
    OCameraManager m_cameraManager;
    // Declared after the manager: the windows go first, the manager's shut-down last.
    OGUIMainWnd m_mainWindow;
};
