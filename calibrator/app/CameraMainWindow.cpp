#include "calibrator/app/CameraMainWindow.h"

#include "camera/CamGUIRedirector.h"
#include "camera/MainWnd.h"

IAPIWindow* GetCameraMainWindow()
{
    return OCamGUIRedirector::GetInstance()->GetMainWindow();
}
