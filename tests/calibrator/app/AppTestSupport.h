#pragma once
// Drives the calibrator application in tests, beside the shared helpers that drive wxWidgets windows:
// the main dialog, drags on the frequency selector and the simulated camera's settings.
#include <functional>
#include <string>

#include <wx/dialog.h>

#include <windows.h>

#include "tests/support/WxTestSupport.h"

class DelayTimeSetupDlg;
class VeskPhaseCalibratorMainDlg;

// Set in a second process of the test program, which then keeps its configuration on a key of its own.
extern const char* const kChildProcessVariable;

// Drags the carrier rectangle in an open frequency selector from spectrum pixel (x0, y0) to (x1, y1);
// Select also presses "Ok".
void DragSpectrumRectangle(wxDialog* selector, float x0, float y0, float x1, float y1);
void SelectSpectrumRectangle(wxDialog* selector, float x0, float y0, float x1, float y1);

// The main dialog of the application, shown without a modal loop of its own (the modal script in
// force answers what its constructor shows).
VeskPhaseCalibratorMainDlg* CreateMainDialog();
// Closes it as the operator would (the camera library is shut down) and deletes it.
void CloseMainDialog(VeskPhaseCalibratorMainDlg* dialog);
// The main dialog with a simulated camera chosen: 0 "usb-VX1612-0017", 1 "fw-VX1612-0018" (fails to capture).
VeskPhaseCalibratorMainDlg* MainDialogWithCamera(int index = 0);
// The camera main window; null when it is not open.
HWND CameraWindow();
// The setup dialog that dialog is expected to be.
DelayTimeSetupDlg* AsSetup(wxDialog* dialog);
// "Execute" on the camera road: settings fills the setup dialog, which is then accepted. Returns the camera
// window that opened (null when none did).
HWND OpenCameraThroughExecute(VeskPhaseCalibratorMainDlg* dialog, std::function<void(DelayTimeSetupDlg*)> settings);
// Drags a rectangle around the simulated carrier in an open frequency selector and presses "Ok".
void SelectCarrier(wxDialog* selector);
// "Capture" sent to the camera window: the run that follows gets the carrier, archive as its images archive
// and its processing dialog cancelled. Returns how many of those answers it did not ask for.
size_t CaptureSavingTo(HWND cameraWindow, const wxString& archive);
// How many DAC-stepped captures a run log reports.
size_t CapturesInLog(const std::string& log);

// A fresh folder for the files that a test writes.
inline wxString TestTempDir(const wxString& name)
{
    return FreshTempDir(wxT("vesk-app-tests"), name);
}

// Simulated camera: the INI file that the tests' camera DLL reads.
std::string CamSimConfigPath();
// Spectrum pixel of the simulated carrier for the tests' frame size.
void CarrierSpectrumPixel(int& x, int& y);
// Flips of the camera window turn the frames, and with them the carrier's place in the spectrum.
void ClearCameraFlips();
