/*
 * Models one simulated camera: inquiry words per feature, feature values, video modes, preset
 * slots that each hold a whole state copy, and a DAC table. The constructor fills defaults, then
 * applies the config's overrides. Get and Set gate access on the inquiry word's present, manual
 * and auto bits and its min-max range. Geometry turns the current mode into the sizes and full
 * scale that capture renders to. BuildParams copies the state into a flat block owned by the
 * object.
 */
#include "camsim/SimCamera.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

uint32_t FormatCodeForBits(int bits)
{
    switch (bits) {
    case 10: return 100;
    case 14: return 120;
    case 16: return 140;
    default: return 110;
    }
}

VideoModeInfo MakeMode(const char* kind, uint32_t width, uint32_t height, uint32_t depth, uint32_t bitmapBits,
                       uint32_t formatCode, bool subFrame, const char* suffix)
{
    VideoModeInfo mode;
    // Zeroing leaves offsets and unlisted fields at 0. snprintf truncates long names and keeps
    // them terminated.
    std::memset(&mode, 0, sizeof(mode));
    std::snprintf(mode.name, sizeof(mode.name), "%s %ux%u%s", kind, width, height, suffix);
    mode.height = height;
    mode.width = width;
    mode.depth = depth;
    mode.bitmapBits = bitmapBits;
    mode.formatCode = formatCode;
    mode.subFrame = subFrame ? 1 : 0;
    mode.maxHeight = static_cast<uint16_t>(height);
    mode.maxWidth = static_cast<uint16_t>(width);
    // Sub-frame modes move in units of 8 columns and 2 rows; the others in single pixels.
    mode.unitVertical = subFrame ? 2 : 1;
    mode.unitHorizontal = subFrame ? 8 : 1;
    return mode;
}

// Registers bypass the inquiry checks in GetFeature and SetFeature.
bool IsRegister(int id) { return id == DCAM_REGISTER_TRIGGER_DELAY || id == DCAM_REGISTER_EXPOSURE; }

// Brings a scan-area extent and offset to the unit grid inside the maximum.
void FitSpan(int& offset, int& size, int unit, int maximum)
{
    unit = std::max(1, unit);
    // Example: unit 8, maximum 640, size 100, offset 570. Size becomes 96 and offset 568. Since
    // 568+96 > 640, offset becomes 544.
    size = std::min(maximum, size - size % unit);
    // A size below one unit grows to one unit, or to the maximum when that is smaller.
    if (size < unit)
        size = std::min(unit, maximum);
    offset -= offset % unit;
    if (offset + size > maximum) {
        // size is at most maximum, so this is not negative, and rounding down keeps the span
        // inside.
        offset = maximum - size;
        offset -= offset % unit;
    }
}

}  // namespace

int SimInterfaceType(const std::string& name)
{
    // Only a case-insensitive three-letter prefix counts: "USB-2" gives 1, "net" gives 2, anything
    // else 0.
    if (name.size() < 3)
        return 0;
    std::string head = name.substr(0, 3);
    for (char& c : head)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (head == "usb")
        return 1;
    if (head == "net")
        return 2;
    return 0;
}

SimCamera::SimCamera(const SimCameraConfig& config, int index)
    : m_config(config), m_index(index), m_interfaceType(SimInterfaceType(config.name))
{
    const bool P = true, A = true, M = true;
    m_inquiry[DCAM_FEATURE_BRIGHTNESS] = DcamMakeInquiry(P, A, M, 0, 255);
    // Contrast's range follows the config's DAC limits.
    m_inquiry[DCAM_FEATURE_CONTRAST] = DcamMakeInquiry(P, false, M, config.dacMin, config.dacMax);
    m_inquiry[DCAM_FEATURE_WHITE_BALANCE] = DcamMakeInquiry(P, A, M, 0, 1023);
    m_inquiry[DCAM_FEATURE_FRAME_EXPOSURE] = DcamMakeInquiry(P, false, M, 0, 15);
    m_inquiry[DCAM_FEATURE_GAMMA] = DcamMakeInquiry(P, false, M, 0, 40);
    m_inquiry[DCAM_FEATURE_SHUTTER] = DcamMakeInquiry(P, A, M, 1, 4095);
    m_inquiry[DCAM_FEATURE_GAIN] = DcamMakeInquiry(P, A, M, 0, 680);
    m_inquiry[DCAM_FEATURE_TEMPERATURE] = DcamMakeInquiry(P, false, false, 0, 4095);
    m_inquiry[DCAM_FEATURE_TRIGGER] = DcamMakeInquiry(P, false, M, 0, 1);
    m_inquiry[DCAM_FEATURE_OPTICAL_FILTER] = DcamMakeInquiry(P, false, M, 0, 3);
    // The bits inquiry exists only on interface type 1.
    if (m_interfaceType == 1)
        m_inquiry[DCAM_FEATURE_BITS] = DcamMakeInquiry(P, false, M, 0, 2);
    // Overrides come last, so they replace the defaults above.
    for (const auto& entry : config.inquiryOverrides)
        m_inquiry[entry.first] = entry.second;

    // A declared size of 0 falls back to the real size. A declared size larger than the real one
    // makes DeliversCurrentMode false, and locked captures then fail.
    const uint32_t w = config.declaredWidth ? config.declaredWidth : config.width;
    const uint32_t h = config.declaredHeight ? config.declaredHeight : config.height;
    const uint32_t code16 = FormatCodeForBits(config.significantBits);
    // Indices 0 to 3 are what SetFormat and config.currentMode select. The binned mode halves both
    // sides.
    m_state.modes.push_back(MakeMode("Mono16", w, h, 16, 8, code16, true, ""));
    m_state.modes.push_back(MakeMode("Mono8", w, h, 8, 8, 1, true, ""));
    m_state.modes.push_back(MakeMode("Mono16", w / 2, h / 2, 16, 8, code16, false, " binned"));
    m_state.modes.push_back(MakeMode("RGB24", w, h, 8, 24, 2, false, ""));
    m_state.currentMode = static_cast<uint32_t>(config.currentMode);

    std::map<int, uint32_t>& v = m_state.values;
    v[DCAM_FEATURE_BRIGHTNESS] = 128;
    v[DCAM_FEATURE_CONTRAST] = static_cast<uint32_t>(config.dacMin);
    v[DCAM_FEATURE_WHITE_BALANCE_R] = 512;
    v[DCAM_FEATURE_WHITE_BALANCE_G] = 512;
    v[DCAM_FEATURE_WHITE_BALANCE_B] = 512;
    v[DCAM_FEATURE_GAMMA] = 20;
    v[DCAM_FEATURE_SHUTTER] = 1000;
    v[DCAM_FEATURE_TEMPERATURE] = 300;
    for (const auto& entry : config.valueOverrides)
        v[entry.first] = entry.second;

    // Every slot starts as a copy of the initial state; presets 3 gives slots 0..3.
    m_presets.assign(static_cast<size_t>(config.presets) + 1, m_state);
    for (int k = 0; k < DAC_TABLE_ENTRIES; ++k)
        m_dacTable[k] = static_cast<uint16_t>(k);
    std::memset(&m_params, 0, sizeof(m_params));
}

uint32_t SimCamera::Inquiry(int id) const
{
    auto found = m_inquiry.find(id);
    return found == m_inquiry.end() ? 0u : found->second;
}

int SimCamera::InquiryIdOf(int valueId)
{
    if (valueId >= DCAM_FEATURE_WHITE_BALANCE_R && valueId <= DCAM_FEATURE_WHITE_BALANCE_B)
        return DCAM_FEATURE_WHITE_BALANCE;
    return valueId;
}

CameraParams* SimCamera::BuildParams()
{
    std::memset(&m_params, 0, sizeof(m_params));
    m_params.modeCount = static_cast<uint32_t>(m_state.modes.size());
    m_params.currentMode = m_state.currentMode;
    // The copy stops at the array size.
    for (size_t k = 0; k < m_state.modes.size() && k < CAMERA_MAX_VIDEO_MODES; ++k)
        m_params.modes[k] = m_state.modes[k];
    m_params.currentPreset = m_currentPreset;
    std::snprintf(m_params.modelName, sizeof(m_params.modelName), "%s", m_config.displayName.c_str());
    // Only the low four bits are reported; 18 gives 2.
    m_params.presetCount = static_cast<uint32_t>(m_config.presets) & 0xF;
    for (int i = 0; i < CAMERA_INQUIRY_BASE_COUNT; ++i)
        m_params.inquiry[i] = Inquiry(0x800 + 4 * i);
    for (int j = 0; j < CAMERA_INQUIRY_EXT_COUNT; ++j)
        m_params.inquiryExt[j] = Inquiry(0x880 + 4 * j);
    return &m_params;
}

bool SimCamera::GetFeature(int id, uint32_t* value) const
{
    if (!value)
        return false;
    if (id == DCAM_FEATURE_TRIGGER) {
        *value = m_triggerOn ? 1 : 0;
        return true;
    }
    if (!IsRegister(id) && !DcamInquiryPresent(Inquiry(InquiryIdOf(id))))
        return false;
    // A present feature with no stored value reads as 0.
    auto found = m_state.values.find(id);
    *value = found == m_state.values.end() ? 0u : found->second;
    return true;
}

bool SimCamera::SetFeature(int id, uint32_t value)
{
    if (IsRegister(id)) {
        m_state.values[id] = value;
        return true;
    }
    if (id == DCAM_FEATURE_TRIGGER)
        return SetOnOff(id, value != 0);
    uint32_t word = Inquiry(InquiryIdOf(id));
    if (!DcamInquiryPresent(word) || !(word & DCAM_INQUIRY_MANUAL))
        return false;
    // Both limits are inclusive.
    if (value < DcamInquiryMin(word) || value > DcamInquiryMax(word))
        return false;
    m_state.values[id] = value;
    return true;
}

bool SimCamera::GetAuto(int id, int* automatic) const
{
    if (!automatic || !DcamInquiryPresent(Inquiry(InquiryIdOf(id))))
        return false;
    // The flag is keyed by the inquiry id, so white balance R, G and B share one flag.
    auto found = m_state.automatic.find(InquiryIdOf(id));
    *automatic = (found != m_state.automatic.end() && found->second) ? 1 : 0;
    return true;
}

bool SimCamera::SetAuto(int id, bool automatic)
{
    uint32_t word = Inquiry(InquiryIdOf(id));
    // Switching to auto needs the auto bit; switching back to manual needs the manual bit.
    if (!DcamInquiryPresent(word) || !(word & (automatic ? DCAM_INQUIRY_AUTO : DCAM_INQUIRY_MANUAL)))
        return false;
    m_state.automatic[InquiryIdOf(id)] = automatic;
    return true;
}

bool SimCamera::SetOnOff(int id, bool on)
{
    if (!DcamInquiryPresent(Inquiry(id)))
        return false;
    // Only the trigger keeps on/off state; other present features just succeed.
    if (id == DCAM_FEATURE_TRIGGER)
        m_triggerOn = on;
    return true;
}

bool SimCamera::SetFormat(int mode)
{
    if (mode < 0 || mode >= static_cast<int>(m_state.modes.size()))
        return false;
    m_state.currentMode = static_cast<uint32_t>(mode);
    return true;
}

bool SimCamera::SetScanArea(int x, int y, int width, int height)
{
    // Only the current mode changes. Its maximum sizes stay, and Geometry clamps to them.
    VideoModeInfo& mode = m_state.modes[m_state.currentMode];
    if (!mode.subFrame || x < 0 || y < 0 || width <= 0 || height <= 0)
        return false;
    FitSpan(x, width, mode.unitHorizontal, mode.maxWidth);
    FitSpan(y, height, mode.unitVertical, mode.maxHeight);
    mode.width = static_cast<uint32_t>(width);
    mode.height = static_cast<uint32_t>(height);
    mode.offsetHorizontal = static_cast<uint16_t>(x);
    mode.offsetVertical = static_cast<uint16_t>(y);
    return true;
}

bool SimCamera::LoadPreset(int preset)
{
    if (preset < 0 || preset >= static_cast<int>(m_presets.size()))
        return false;
    // Replaces modes, values, auto flags and the current mode at once; the trigger and DAC table
    // are kept.
    m_state = m_presets[static_cast<size_t>(preset)];
    m_currentPreset = static_cast<uint32_t>(preset);
    return true;
}

bool SimCamera::SavePreset(int preset)
{
    if (preset < 0 || preset >= static_cast<int>(m_presets.size()))
        return false;
    m_presets[static_cast<size_t>(preset)] = m_state;
    m_currentPreset = static_cast<uint32_t>(preset);
    return true;
}

bool SimCamera::DeliversCurrentMode() const
{
    const SimModeGeometry g = Geometry();
    return g.width <= static_cast<uint32_t>(m_config.width) && g.height <= static_cast<uint32_t>(m_config.height);
}

SimModeGeometry SimCamera::Geometry() const
{
    const VideoModeInfo& mode = m_state.modes[m_state.currentMode];
    SimModeGeometry g;
    g.width = std::min<uint32_t>(mode.width, mode.maxWidth);
    g.height = std::min<uint32_t>(mode.height, mode.maxHeight);
    g.depth = mode.depth;
    g.bitmapBits = mode.bitmapBits;
    // Mono16 gives 16, Mono8 8 and RGB24 24.
    g.bufferBits = std::max(mode.depth, mode.bitmapBits);
    g.colour = mode.bitmapBits >= 24 && mode.bitmapBits <= 31;
    // For example, significantBits 12 gives fullScale 4095; colour or 8-bit depth gives 255.
    g.significantBits = (!g.colour && mode.depth == 16) ? static_cast<uint32_t>(m_config.significantBits) : 8u;
    g.fullScale = (1u << g.significantBits) - 1u;
    return g;
}

bool SimCamera::UpdateDacTable(const uint16_t* table, int bytes)
{
    // The camera takes a whole table or nothing.
    if (!table || bytes != DAC_TABLE_BYTES)
        return false;
    // Copies exactly DAC_TABLE_BYTES.
    std::memcpy(m_dacTable, table, DAC_TABLE_BYTES);
    return true;
}
