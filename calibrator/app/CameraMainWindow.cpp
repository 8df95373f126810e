#include "calibrator/app/CameraMainWindow.h"

#include "camera/window/CamGUIRedirector.h"
#include "camera/window/MainWnd.h"

IAPIWindow* GetCameraMainWindow()
{
    return OCamGUIRedirector::GetInstance()->GetMainWindow();
}
