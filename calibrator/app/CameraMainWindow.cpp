/*
 * Hands the camera library's main window object to the calibrator.
 */
#include "calibrator/app/CameraMainWindow.h"

#include "camera/CameraLibrary.h"

IAPIWindow* GetCameraMainWindow()
{
    return CameraLibrary::MainWindow();
}
