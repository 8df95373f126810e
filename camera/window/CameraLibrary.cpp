// The calibrator's entry points into the camera library (camera/CameraLibrary.h).
#include "camera/CameraLibrary.h"

#include <stdexcept>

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
bool OpenCameraWindow(HWND owner, const std::string& title)
{
    if (!g_hInstance)
        return false;
    OCamGUIRedirector* redirector = OCamGUIRedirector::GetInstance();
    // Windows made on another thread would belong to it and die with it.
    if (!redirector->IsGuiThread())
        return false;
    try
    {
        if (!redirector->GetCameraManager()->Init(g_hInstance))
            return false;
    }
    catch (const std::runtime_error&)
    {
        // No camera library: the manager keeps the camera offline from now on, which the
        // calibrator reports at its start; here the window simply cannot open.
        return false;
    }
    OGUIMainWnd* window = redirector->GetMainWindow();
    if (window->GetHWND())
    {
        // Already open, perhaps hidden: shown again with its earlier title. It takes the new owner:
        // a window first opened for the setup dialog would otherwise be destroyed with that dialog
        // while the camera road still needs it.
        const HWND hwnd = window->GetHWND();
        if (owner && GetWindow(hwnd, GW_OWNER) != owner)
            SetWindowLongPtrA(hwnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
        window->Show(true);
        return true;
    }
    window->SetInstance(g_hInstance);
    return window->Create(owner, title);
}

std::string GetCameraModelName(const std::string& cameraName)
{
    OCamGUIRedirector::GetInstance();
    const std::string::size_type hyphen = cameraName.rfind('-');
    if (hyphen == std::string::npos)
        return cameraName;
    return cameraName.substr(0, hyphen);
}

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
