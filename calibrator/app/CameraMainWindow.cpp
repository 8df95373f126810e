#include "calibrator/app/CameraMainWindow.h"

#include "camera/APIWindow.h"
#include "camera/CamGUIRedirector.h"

IAPIWindow* GetCameraMainWindow()
{
    return nullptr;
}
