#pragma once
// A camera window opened on the simulated camera DLL, configured through its INI file, with a fresh
// redirector and an empty registry key for every test.
#include "camera/CameraLibrary.h"
#include "camera/window/CamGUIRedirector.h"
#include "camera/window/MainWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// Records the commands that the camera window hands to its target.
class ORecordingTarget : public ICameraGUIMessageProcessor
{
public:
    void OnCameraWindowClosed() override
    {
        ++closed;
        windowExistedOnClose = OCamGUIRedirector::GetInstance()->GetMainWindow()->GetHWND() != nullptr;
    }
    void OnCaptureImage() override { ++captures; }
    void OnCaptureLastVideoFrame() override { ++lastFrameCaptures; }
    bool OnAbout(HWND owner, int language) override
    {
        aboutLanguages.push_back(language);
        return ownAbout;
    }

    int closed = 0;
    bool windowExistedOnClose = false;
    int captures = 0;
    int lastFrameCaptures = 0;
    std::vector<int> aboutLanguages;
    bool ownAbout = false;
};

class CameraWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the simulated camera's configuration; the next redirector reads it.
    void Configure(const std::map<std::string, std::string>& camsim,
                   const std::map<std::string, std::string>& camera0 = {});
    // Builds a fresh redirector with the test target and opens the camera window.
    void Open(const std::string& title = "");
    void Rebuild();

    OCamGUIRedirector* Redirector() { return OCamGUIRedirector::GetInstance(); }
    OCameraManager* Manager() { return Redirector()->GetCameraManager(); }
    OGUIMainWnd* Main() { return Redirector()->GetMainWindow(); }
    HWND MainHwnd() { return Main()->GetHWND(); }
    HWND FeatureHwnd() { return Main()->GetControlsWnd().GetFeatureWnd().GetHWND(); }
    std::vector<OControlGroupRef>& Groups() { return Main()->GetControlsWnd().GetFeatureWnd().GetGroups(); }
    LRESULT Command(int id) { return SendMessageA(MainHwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    bool MenuChecked(int id);
    bool MenuEnabled(int id);
    bool ButtonChecked(int id);
    bool ButtonEnabled(int id);
    uint32_t CameraValue(int feature);

    static void ClearRegistry();
    static bool ReadRegistry(const char* name, DWORD& value);
    static void WriteRegistry(const char* name, DWORD value);

    ORecordingTarget target;
    std::string iniPath;
};
