// Configuration of the simulated camera DLL, read from the INI file that CAMSIM_CONFIG names.
#pragma once

#include "camera/device/DcamApi.h"
#include "camsim/CamSim.h"
#include "camsim/FringeRenderer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SimGlobalConfig {
    int count = CAMSIM_DEFAULT_COUNT;
    bool registerFails = false;
    int frameRate = CAMSIM_DEFAULT_FRAME_RATE;
    int frameNotify = 0;  // 0 event, 1 message, 2 both
    UINT listChangeMessage = WM_USER + 301;
    bool listChangeSend = false;  // SendMessageA instead of PostMessageA
    int listChangeAfterFrames = 0;
    int listChangeRemoves = -1;
    uint32_t seed = 1;
    double carrierX = CAMSIM_DEFAULT_CARRIER_X;
    double carrierY = CAMSIM_DEFAULT_CARRIER_Y;
    double mean = 0.45;
    double contrast = 0.6;
    double noise = 0.01;
    CamSimResponse response;
    double phaseOffset = 0.1;
    double streamPhaseStep = 0.01;
    int lockDelayMs = 0;
    int serviceMarker = CAMSIM_DEFAULT_SERVICE_MARKER;
    bool checkFrameSize = false;  // streams also judge the frameSize word beyond the frame list
};

struct SimCameraConfig {
    std::string name;
    std::string displayName;
    int width = CAMSIM_DEFAULT_WIDTH;
    int height = CAMSIM_DEFAULT_HEIGHT;
    int declaredWidth = 0;   // size the full-frame modes declare (0: width, height); larger than the
    int declaredHeight = 0;  // frames the camera renders, it makes a mode the camera cannot deliver
    int significantBits = 12;
    int currentMode = CAMSIM_MODE_MONO16;
    int presets = 3;
    int dacMin = 0;
    int dacMax = 4095;
    std::map<int, uint32_t> inquiryOverrides;  // feature id -> inquiry word
    std::map<int, uint32_t> valueOverrides;    // feature or register id -> initial value
    bool initFails = false;
    bool paramsFail = false;
    bool noParams = false;
    bool lockFails = false;
    bool streamFails = false;
    std::vector<int> readFails;      // feature codes whose value reads fail (-1: all)
    std::vector<int> autoReadFails;  // feature codes whose auto-state reads fail (-1: all)
    bool failedReadStores = false;   // a failing read still stores failedReadValue
    uint32_t failedReadValue = 0;
    int badIndexFrame = -1;
    int badDacFrame = -1;
    int paramCountFrame = -1;
    int paramCount = 3;
};

struct SimConfig {
    SimGlobalConfig global;
    std::vector<SimCameraConfig> cameras;
    // One line for each setting whose text the setting cannot take (it keeps its default), naming
    // the section, the key and the text.
    std::vector<std::string> unread;
};

// Path from CAMSIM_CONFIG; empty when the variable is unset.
std::string SimConfigPath();
// The configuration that the file's text holds (defaults for everything it lacks; no text gives defaults).
SimConfig ParseSimConfig(const std::string& text);
// ParseSimConfig of the file (an empty path gives defaults).
SimConfig LoadSimConfig(const std::string& path);
// Default list name of camera i.
std::string SimDefaultCameraName(int index);
// The fringe pattern that the global settings describe, for streams and locked captures alike.
FringeSettings FringeOf(const SimGlobalConfig& global);
