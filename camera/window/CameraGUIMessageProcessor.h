#pragma once

// The window handle as windows.h declares it (a pointer to an opaque struct): users of this
// interface need not include windows.h and its renaming macros.
struct HWND__;
typedef struct HWND__* HWND;

// Command target of the camera window. Nobody deletes through this interface,
// so it has no virtual destructor.
class ICameraGUIMessageProcessor
{
public:
    // The camera main window got its close message; it still exists during the call.
    virtual void OnCameraWindowClosed() = 0;
    virtual void OnCaptureImage() = 0;
    virtual void OnCaptureLastVideoFrame() = 0;
    // True when the target showed its own About box.
    virtual bool OnAbout(HWND owner, int language) = 0;
};
