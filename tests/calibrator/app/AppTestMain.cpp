// Runs the application tests with wxWidgets started on a test-only configuration key (one of its own in
// a child process), the simulated camera DLL pointed at the tests' settings and the camera library's
// sleeps shortened.
#include <cstdio>

#include <windows.h>

#include <wx/filename.h>
#include <wx/log.h>

#include "camera/device/CameraSettingsKey.h"
#include "camera/device/CameraTiming.h"
#include "camsim/CamSim.h"
#include "tests/calibrator/app/AppTestSupport.h"
#include "tests/support/WxTestStart.h"

const char* const kChildProcessVariable = "VESK_APP_TESTS_CHILD";

namespace
{
// A frame of 160 x 160 pixels puts the carrier (0.05, 0.0125) on whole spectrum pixels: 8 and 2 cycles.
const int kFrameSize = 160;

void WriteCamSimConfig()
{
    const std::string path = CamSimConfigPath();
    std::remove(path.c_str());
    const std::string size = std::to_string(kFrameSize);
    WritePrivateProfileStringA("CamSim", "Count", "2", path.c_str());
    // The library's tests also let the simulator judge the frameSize word of the stream record.
    WritePrivateProfileStringA("CamSim", "CheckFrameSize", "1", path.c_str());
    WritePrivateProfileStringA("Camera0", "Width", size.c_str(), path.c_str());
    WritePrivateProfileStringA("Camera0", "Height", size.c_str(), path.c_str());
    WritePrivateProfileStringA("Camera1", "Width", size.c_str(), path.c_str());
    WritePrivateProfileStringA("Camera1", "Height", size.c_str(), path.c_str());
    // The second camera ("fw-VX1612-0018") cannot capture.
    WritePrivateProfileStringA("Camera1", "LockFails", "1", path.c_str());
    SetEnvironmentVariableA(CAMSIM_CONFIG_VARIABLE, path.c_str());
}
}  // namespace

std::string CamSimConfigPath()
{
    return (wxFileName::GetTempDir() + wxT("\\vesk-app-tests-camsim.ini")).ToStdString();
}

void CarrierSpectrumPixel(int& x, int& y)
{
    x = kFrameSize / 2 + static_cast<int>(CAMSIM_DEFAULT_CARRIER_X * kFrameSize + 0.5);
    y = kFrameSize / 2 + static_cast<int>(CAMSIM_DEFAULT_CARRIER_Y * kFrameSize + 0.5);
}

int main(int argc, char** argv)
{
    const bool child = GetEnvironmentVariableA(kChildProcessVariable, nullptr, 0) > 0;
    return RunWxTests(argc, argv, L"calibrator_app_tests", child ? wxT("VeskAppTestsChild") : wxT("VeskAppTests"),
                      [] {
                          delete wxLog::SetActiveTarget(new wxLogStderr);
                          // The camera library's key of this program alone: the other programs that open
                          // the camera run beside it.
                          OCameraSettingsKey::SetPathForTests(
                              "Software\\ZORBEL-LAB Camera Quillon tests\\calibrator_app_tests");
                          WriteCamSimConfig();
                          ClearCameraFlips();
                          OCameraTiming::SetScale(0.0);
                      });
}
