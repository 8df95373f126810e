// The redirector as the camera manager's host: the manager's calls into the camera windows. Each
// is skipped while the camera main window does not exist.
#include "camera/window/CamGUIRedirector.h"

#include "camera/window/MainWnd.h"

namespace
{
// Null unless a redirector exists, it has a main window and that window's HWND has been made; each
// host call below does nothing when it gets null, so the manager may call them before the window
// opens or after it closes.
OGUIMainWnd* ExistingMainWindow()
{
    OCamGUIRedirector* redirector = OCamGUIRedirector::GetExistingInstance();
    OGUIMainWnd* window = redirector ? redirector->GetMainWindow() : nullptr;
    return window && window->GetHWND() ? window : nullptr;
}
}

void OCamGUIRedirector::RefreshMenuState()
{
    if (OGUIMainWnd* window = ExistingMainWindow())
        window->UpdateMenuState();
}

void OCamGUIRedirector::RefreshCameraCombo()
{
    if (OGUIMainWnd* window = ExistingMainWindow())
        window->GetControlsWnd().FillCameraCombo();
}

void OCamGUIRedirector::RecreateFeatureWindow()
{
    if (OGUIMainWnd* window = ExistingMainWindow())
        window->GetControlsWnd().RecreateFeatureWindow();
}

void OCamGUIRedirector::InvalidatePicture()
{
    // A null rectangle with TRUE invalidates and erases the whole picture window, which repaints
    // it on its next WM_PAINT.
    if (OGUIMainWnd* window = ExistingMainWindow())
        InvalidateRect(window->GetPictureWnd().GetHWND(), nullptr, TRUE);
}

void OCamGUIRedirector::RefreshScrollBars()
{
    if (OGUIMainWnd* window = ExistingMainWindow())
        window->GetPictureWnd().UpdateScrollBars();
}

ITakenPicture* OCamGUIRedirector::TakePicture()
{
    if (OGUIMainWnd* window = ExistingMainWindow())
        return window->GetPictureWnd().Take();
    // The manager gets null when no main window exists and must handle that.
    return nullptr;
}
