// The calibrator's entry points into the camera library (camera/CameraLibrary.h).
#include "camera/CameraLibrary.h"

#include "camera/window/CamGUIRedirector.h"
#include "camera/window/MainWnd.h"

namespace
{
OCameraManager* Manager()
{
    return OCamGUIRedirector::GetInstance()->GetCameraManager();
}
}

namespace CameraLibrary
{
void SetCommandTarget(ICameraGUIMessageProcessor* target)
{
    OCamGUIRedirector::GetInstance()->SetMessageProcessor(target);
}

ICameraGUIMessageProcessor* GetCommandTarget()
{
    return OCamGUIRedirector::GetInstance()->GetMessageProcessor();
}

void ShutDown()
{
    OCamGUIRedirector::DestroyInstance();
}

void HideMainWindow()
{
    OCamGUIRedirector::GetInstance()->GetMainWindow()->Show(false);
}

void CloseMainWindow()
{
    OCamGUIRedirector::GetInstance()->GetMainWindow()->Close();
}

bool Initialise()
{
    return g_hInstance && Manager()->Init(g_hInstance);
}

bool IsCameraReady()
{
    return Initialise() && Manager()->IsCurrentCameraCompatible();
}

void SelectCamera(int index)
{
    Manager()->SelectCamera(index);
}

void GetCameraNames(std::vector<std::string>& names, int& currentIndex)
{
    Manager()->GetCameraNames(&names, &currentIndex);
}

std::string GetCurrentCameraName()
{
    OCameraManager* manager = Manager();
    return manager->IsCurrentCameraInitialized() ? manager->GetCurrentCameraName() : std::string();
}

void GetFrameSize(int& width, int& height, int& bitsPerPixel)
{
    const OCameraManager* manager = Manager();
    width = static_cast<int>(manager->GetImageWidth());
    height = static_cast<int>(manager->GetImageHeight());
    bitsPerPixel = static_cast<int>(manager->GetBufferBitsPerPixel());
}

int CaptureImageDAC(ICapturedImageData* images, std::vector<uint32_t>* dacValues, int delaySteps,
                    int additionalFrames, ILogWriter* log)
{
    // The manager ignores its second argument; the DAC list goes there too.
    return Manager()->CaptureImageDAC(images, dacValues, dacValues, delaySteps, additionalFrames, log);
}
}
