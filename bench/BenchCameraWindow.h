#pragma once
// What the benches that open the camera window share: the camera library's registry key, which they
// clear, and a command target that does nothing.
#include "camera/window/CameraGUIMessageProcessor.h"

namespace bench
{
const char* const kCameraSettingsKey = "Software\\ZORBEL-LAB Camera Quillon";

class ONoTarget : public ICameraGUIMessageProcessor
{
public:
    void OnCameraWindowClosed() override {}
    void OnCaptureImage() override {}
    void OnCaptureLastVideoFrame() override {}
    bool OnAbout(HWND, int) override { return false; }
};
}  // namespace bench
