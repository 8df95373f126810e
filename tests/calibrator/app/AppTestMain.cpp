// Starts wxWidgets with a configuration on a test-only registry key, points the simulated camera DLL at
// the tests' settings, shortens the camera library's sleeps, turns wx assertions into test failures
// (they would open a message box and stall the run), and runs the tests.
#include <cstdio>

#include <gtest/gtest.h>
#include <windows.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msw/regconf.h>

#include "camera/CameraTiming.h"
#include "camsim/CamSim.h"
#include "tests/calibrator/app/AppTestSupport.h"

const char* const kChildProcessVariable = "VESK_APP_TESTS_CHILD";

namespace
{
// A frame of 160 x 160 pixels puts the carrier (0.05, 0.0125) on whole spectrum pixels: 8 and 2 cycles.
const int kFrameSize = 160;

class AppTestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.ToStdString().c_str(), line)
        << "wx assertion " << cond.ToStdString() << " in " << func.ToStdString() << ": " << msg.ToStdString();
}

void WriteCamSimConfig()
{
    const std::string path = CamSimConfigPath();
    std::remove(path.c_str());
    const std::string size = std::to_string(kFrameSize);
    WritePrivateProfileStringA("CamSim", "Count", "2", path.c_str());
    WritePrivateProfileStringA("Camera0", "Width", size.c_str(), path.c_str());
    WritePrivateProfileStringA("Camera0", "Height", size.c_str(), path.c_str());
    WritePrivateProfileStringA("Camera1", "Width", size.c_str(), path.c_str());
    WritePrivateProfileStringA("Camera1", "Height", size.c_str(), path.c_str());
    // The second camera ("fw-VX1612-0018") cannot capture.
    WritePrivateProfileStringA("Camera1", "LockFails", "1", path.c_str());
    SetEnvironmentVariableA(CAMSIM_CONFIG_VARIABLE, path.c_str());
}

// Flips of the camera window turn the frames, and with them the carrier's place in the spectrum.
void ClearCameraFlips()
{
    HKEY key = nullptr;
    if (RegCreateKeyA(HKEY_CURRENT_USER, "Software\\ZORBEL-LAB Camera Quillon", &key) != ERROR_SUCCESS)
        return;
    const DWORD off = 0;
    RegSetValueExA(key, "FlipVertical", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof(off));
    RegSetValueExA(key, "FlipHorizontal", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof(off));
    RegCloseKey(key);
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

wxIMPLEMENT_APP_NO_MAIN(AppTestApp);

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    int wxArgc = 1;
    wchar_t programName[] = L"calibrator_app_tests";
    wchar_t* wxArgv[] = {programName, nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
        return 1;
    if (!wxTheApp->CallOnInit())
        return 1;
    wxSetAssertHandler(FailOnAssert);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();

    wxConfigBase::DontCreateOnDemand();
    // A test-only key, never the application's own.
    const bool child = GetEnvironmentVariableA(kChildProcessVariable, nullptr, 0) > 0;
    wxConfigBase* config = new wxRegConfig(child ? wxT("VeskAppTestsChild") : wxT("VeskAppTests"), wxT("PelmontTests"));
    config->DeleteAll();
    wxConfigBase::Set(config);

    WriteCamSimConfig();
    ClearCameraFlips();
    OCameraTiming::SetScale(0.0);

    const int result = RUN_ALL_TESTS();

    wxConfigBase::Get()->DeleteAll();
    delete wxConfigBase::Set(nullptr);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
