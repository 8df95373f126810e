#pragma once
// The camera library's main camera window as the calibrator handles it: hidden or closed.
class IAPIWindow;

// CameraLibrary::MainWindow(): the object of the camera main window; its window exists only while open.
IAPIWindow* GetCameraMainWindow();
