#pragma once
// The camera library's main camera window as the calibrator handles it: hidden or closed.
class IAPIWindow;

// The redirector's camera main window; null when the library has none.
IAPIWindow* GetCameraMainWindow();
