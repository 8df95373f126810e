// State of one simulated camera: video modes, features, presets, trigger and DAC table.
// Not thread-safe: the DLL's exports serialise every access.
#pragma once

#include "camera/device/DcamApi.h"
#include "camsim/SimConfig.h"

#include <map>
#include <string>
#include <vector>

// Geometry and sample format of the current video mode, as the camera manager derives them.
struct SimModeGeometry {
    uint32_t width = 0;       // min(width, maximum width)
    uint32_t height = 0;      // min(height, maximum height)
    uint32_t depth = 0;       // bits per raw sample
    uint32_t bitmapBits = 0;  // bits per displayed pixel
    uint32_t bufferBits = 0;  // max(depth, bitmapBits): bits per pixel of locked frames
    uint32_t significantBits = 8;
    uint32_t fullScale = 255;  // largest sample value
    bool colour = false;
};

int SimInterfaceType(const std::string& name);  // 1 "usb", 2 "net", 0 other

class SimCamera {
public:
    SimCamera(const SimCameraConfig& config, int index);

    const SimCameraConfig& Config() const { return m_config; }
    const std::string& Name() const { return m_config.name; }
    int Index() const { return m_index; }
    int InterfaceType() const { return m_interfaceType; }

    // Fills the camera's own parameter block from its state and returns it.
    CameraParams* BuildParams();

    bool GetFeature(int id, uint32_t* value) const;
    bool SetFeature(int id, uint32_t value);
    bool GetAuto(int id, int* automatic) const;
    bool SetAuto(int id, bool automatic);
    bool SetOnOff(int id, bool on);

    bool SetFormat(int mode);
    bool SetScanArea(int x, int y, int width, int height);
    bool LoadPreset(int preset);
    bool SavePreset(int preset);

    SimModeGeometry Geometry() const;
    // False for a declared mode larger than the frames the camera renders: it never delivers one.
    bool DeliversCurrentMode() const;
    uint32_t CurrentMode() const { return m_state.currentMode; }
    bool TriggerOn() const { return m_triggerOn; }
    bool UpdateDacTable(const uint16_t* table, int bytes);
    uint16_t DacEntry(int k) const { return m_dacTable[k & 0xFF]; }
    uint32_t NextCaptureNumber() { return m_captureCount++; }

    bool removed = false;      // unplugged: no longer listed
    bool initialised = false;  // InitCamera succeeded since the camera started afresh

private:
    struct State {
        uint32_t currentMode = 0;
        std::vector<VideoModeInfo> modes;
        std::map<int, uint32_t> values;
        std::map<int, bool> automatic;
    };
    uint32_t Inquiry(int id) const;
    static int InquiryIdOf(int valueId);

    SimCameraConfig m_config;
    int m_index;
    int m_interfaceType;
    std::map<int, uint32_t> m_inquiry;
    State m_state;
    std::vector<State> m_presets;  // 0 "Default", then the stored presets
    uint32_t m_currentPreset = 0;
    bool m_triggerOn = false;
    uint16_t m_dacTable[DAC_TABLE_ENTRIES];
    uint32_t m_captureCount = 0;
    CameraParams m_params;
};
