// Loads bin/dcamapi.dll once per process and gives each test a fresh configuration file and a
// message window registered with the DLL.
#pragma once

#include "camera/device/DcamApi.h"
#include "camsim/CamSim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct DcamFunctions {
    HMODULE module = nullptr;
    PFN_RegisterApp RegisterApp = nullptr;
    PFN_DeRegisterApp DeRegisterApp = nullptr;
    PFN_GetCameraList GetCameraList = nullptr;
    PFN_InitCamera InitCamera = nullptr;
    PFN_GetCameraID GetCameraID = nullptr;
    PFN_GetCameraParams GetCameraParams = nullptr;
    PFN_GetCameraFeature GetCameraFeature = nullptr;
    PFN_SetCameraFeature SetCameraFeature = nullptr;
    PFN_GetAutoFeature GetAutoFeature = nullptr;
    PFN_SetAutoFeature SetAutoFeature = nullptr;
    PFN_SetOnOffFeature SetOnOffFeature = nullptr;
    PFN_SetFormat SetFormat = nullptr;
    PFN_SetScanArea SetScanArea = nullptr;
    PFN_LoadParams LoadParams = nullptr;
    PFN_SaveParams SaveParams = nullptr;
    PFN_StartVideoStreamEx StartVideoStreamEx = nullptr;
    PFN_StopVideoStream StopVideoStream = nullptr;
    PFN_LockFrames LockFrames = nullptr;
    PFN_LockFramesEx LockFramesEx = nullptr;
    PFN_UpdateDACTable UpdateDACTable = nullptr;
};

// The DLL's functions; the module stays loaded for the whole test program.
const DcamFunctions& Dcam();

class CamSimTest : public ::testing::Test {
public:
    // Messages of WM_USER and above that the test window received, and whether each was sent.
    struct Received {
        UINT message;
        bool sent;
    };
    static std::vector<Received>& ReceivedMessages();

protected:
    void SetUp() override;
    void TearDown() override;

    // Writes one key of the configuration file.
    void Config(const char* section, const char* key, const std::string& value);
    void Config(const char* section, const char* key, long value) { Config(section, key, std::to_string(value)); }
    // RegisterApp with the test's window (rereads the configuration, cameras start afresh), then
    // InitCamera for every listed camera unless told otherwise.
    void Register(bool initialise = true);
    // InitCamera for every listed camera, as the camera library does after each GetCameraList.
    void InitialiseAll();

    std::vector<std::string> CameraNames();
    // Copy of a camera's parameter block; fails the test when none is given.
    CameraParams Params(const std::string& name);
    uint32_t Feature(const std::string& name, int feature);

    // Dispatches the test thread's messages until the test window received this one (posted or
    // sent); tells whether it came by SendMessage. Earlier arrivals of it count as well.
    bool WaitForMessage(UINT message, DWORD timeoutMs, bool* sent = nullptr);
    // Waits until another thread's SendMessage to this thread waits for its answer, answering nothing:
    // false when none came within the time.
    bool WaitForUnansweredSend(DWORD timeoutMs);

    std::string m_iniPath;
    HWND m_window = nullptr;
    bool m_registered = false;
};

const char* const kUsbCamera = "usb-VX1612-0017";
const char* const kFwCamera = "fw-VX1612-0018";
