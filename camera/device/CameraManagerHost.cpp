// The registered host and language, and the camera manager's calls into the camera windows
// through the host.
#include "camera/device/CameraManagerHost.h"

#include <atomic>

#include "camera/device/CameraManager.h"

namespace
{
std::atomic<ICameraManagerHost*> g_host{nullptr};
ICameraLanguage* g_language = nullptr;
}

void SetCameraManagerHost(ICameraManagerHost* host)
{
    g_host = host;
}

ICameraManagerHost* GetCameraManagerHost()
{
    return g_host;
}

void SetCameraLanguage(ICameraLanguage* language)
{
    g_language = language;
}

ICameraLanguage* GetCameraLanguage()
{
    return g_language;
}

void OCameraManager::RefreshMenuState()
{
    if (ICameraManagerHost* host = GetCameraManagerHost())
        host->RefreshMenuState();
}

void OCameraManager::RefreshCameraCombo()
{
    if (ICameraManagerHost* host = GetCameraManagerHost())
        host->RefreshCameraCombo();
}

void OCameraManager::RecreateFeatureWindow()
{
    if (ICameraManagerHost* host = GetCameraManagerHost())
        host->RecreateFeatureWindow();
}

void OCameraManager::InvalidatePicture()
{
    if (ICameraManagerHost* host = GetCameraManagerHost())
        host->InvalidatePicture();
}

void OCameraManager::RefreshScrollBars()
{
    if (ICameraManagerHost* host = GetCameraManagerHost())
        host->RefreshScrollBars();
}

ITakenPicture* OCameraManager::TakePicture()
{
    // Called with the frame lock held, so the redirector's StopDrawing cannot overtake it; a picture
    // taken before it is drawn while the picture window waits for it.
    if (m_drawingStopped)
        return nullptr;
    if (ICameraManagerHost* host = GetCameraManagerHost())
        return host->TakePicture();
    return nullptr;
}
