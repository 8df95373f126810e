#pragma once
// What the benches that open the camera window share: the camera library's registry key, which they
// clear, and a command target that does nothing.
#include "camera/device/CameraSettingsKey.h"
#include "camera/window/CameraGUIMessageProcessor.h"

namespace bench
{
// The library's own key: the benches never give it a test path.
const char* const kCameraSettingsKey = OCameraSettingsKey::Path();

class ONoTarget : public ICameraGUIMessageProcessor
{
public:
    void OnCameraWindowClosed() override {}
    void OnCaptureImage() override {}
    void OnCaptureLastVideoFrame() override {}
    bool OnAbout(HWND, int) override { return false; }
};
}  // namespace bench
