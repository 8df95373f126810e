// The camera manager's calls into the camera windows. Each is skipped while the camera
// main window does not exist.
#include "camera/device/CameraManager.h"

#include "camera/window/CamGUIRedirector.h"
#include "camera/window/MainWnd.h"

namespace
{
OGUIMainWnd* ExistingMainWindow()
{
    OCamGUIRedirector* redirector = OCamGUIRedirector::GetExistingInstance();
    OGUIMainWnd* window = redirector ? redirector->GetMainWindow() : nullptr;
    return window && window->GetHWND() ? window : nullptr;
}
}

void OCameraManager::RefreshMenuState()
{
    if (OGUIMainWnd* window = ExistingMainWindow())
        window->UpdateMenuState();
}

void OCameraManager::RefreshCameraCombo()
{
    if (OGUIMainWnd* window = ExistingMainWindow())
        window->GetControlsWnd().FillCameraCombo();
}

void OCameraManager::RecreateFeatureWindow()
{
    if (OGUIMainWnd* window = ExistingMainWindow())
        window->GetControlsWnd().RecreateFeatureWindow();
}

void OCameraManager::InvalidatePicture()
{
    if (OGUIMainWnd* window = ExistingMainWindow())
        InvalidateRect(window->GetPictureWnd().GetHWND(), nullptr, TRUE);
}

void OCameraManager::RefreshScrollBars()
{
    if (OGUIMainWnd* window = ExistingMainWindow())
        window->GetPictureWnd().UpdateScrollBars();
}

void OCameraManager::DrawPicture()
{
    // Called with the frame lock held, so the redirector's StopDrawing cannot overtake it.
    if (m_drawingStopped)
        return;
    if (OGUIMainWnd* window = ExistingMainWindow())
        window->GetPictureWnd().Draw();
}
