#pragma once
// The camera library as the calibrator reaches it: the redirector's command target and shut-down,
// the camera window, the camera list and the DAC-stepped capture, with the interfaces they take.
// Nothing of the camera DLL's own header or of the frame lock comes through here. The calibrator's dialogs
// and application include no other camera header, its computation and run only camera/CaptureInterfaces.h
// (tests/calibrator/run/CalibratorIncludesOnlyCameraLibrary.cmake).
#include <cstdint>
#include <string>
#include <vector>

#include "camera/CaptureInterfaces.h"
#include "camera/window/CameraGUIMessageProcessor.h"

namespace CameraLibrary
{
// Opens the camera control window owned by owner (or shows the open one); false when the camera
// cannot be used.
bool OpenCameraWindow(HWND owner, const std::string& title);
// The camera name up to its last '-', or the whole name.
std::string GetCameraModelName(const std::string& cameraName);

// The target of the camera window's commands; null for none. Not owned.
void SetCommandTarget(ICameraGUIMessageProcessor* target);
ICameraGUIMessageProcessor* GetCommandTarget();
// Stores the library's settings and ends it: the next call of any function here starts it again.
void ShutDown();

// Hides the camera main window when it is open.
void HideMainWindow();
// Closes the camera main window as its close box does: its command target hears of it before the
// window goes.
void CloseMainWindow();

// The camera manager is set up (the first call loads the camera DLL, which throws std::runtime_error
// when it cannot be loaded); false without the program's module handle or when the set-up fails.
bool Initialise();
// Initialise and the current camera's entry is initialised and compatible with the capture.
bool IsCameraReady();
void SelectCamera(int index);
void GetCameraNames(std::vector<std::string>& names, int& currentIndex);
// The current camera's name; empty when its entry is not initialised.
std::string GetCurrentCameraName();
// The current camera's frame size and bits per pixel in its buffers; all 0 without a current camera.
void GetFrameSize(int& width, int& height, int& bitsPerPixel);
// DAC-stepped capture of the current camera into images: 0 done, 1 no camera or the capture failed,
// 2 a service record did not match, 3 the image set refused the description, CAPTURE_OUT_OF_MEMORY no
// memory for its frames.
int CaptureImageDAC(ICapturedImageData* images, std::vector<uint32_t>* dacValues, int delaySteps,
                    int additionalFrames, ILogWriter* log);
}
