// The camera manager's calls into the camera windows. Each is skipped while the camera
// main window does not exist.
#include "camera/CameraManager.h"

#include "camera/CamGUIRedirector.h"

bool OCameraManager::MainWindowExists() const
{
    OCamGUIRedirector* redirector = OCamGUIRedirector::GetExistingInstance();
    return redirector && redirector->GetMainWindow();
}

void OCameraManager::RefreshMenuState()
{
    if (!MainWindowExists())
        return;
}

void OCameraManager::RefreshCameraCombo()
{
    if (!MainWindowExists())
        return;
}

void OCameraManager::RecreateFeatureWindow()
{
    if (!MainWindowExists())
        return;
}

void OCameraManager::InvalidatePicture()
{
    if (!MainWindowExists())
        return;
}

void OCameraManager::RefreshScrollBars()
{
    if (!MainWindowExists())
        return;
}

void OCameraManager::DrawPicture()
{
    if (m_drawingStopped || !MainWindowExists())
        return;
}
