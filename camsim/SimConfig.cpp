#include "camsim/SimConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Feature and register ids whose Inquiry<hex> / Value<hex> keys are looked up.
const int kInquiryIds[] = {0x800, 0x804, 0x808, 0x80C, 0x810, 0x814, 0x818, 0x81C, 0x820,
                           0x824, 0x828, 0x82C, 0x830, 0x880, 0x884, 0x888, 0x88C, 0x3840};
const int kValueIds[] = {0x800, 0x804, 0x808, 0x80C, 0x80D, 0x80E, 0x80F, 0x810, 0x814, 0x818,
                         0x81C, 0x820, 0x824, 0x828, 0x82C, 0x880, 0x884, 0x888, 0x88C, 0x3840,
                         0x1E50, 0x1E54};

class IniReader {
public:
    explicit IniReader(const std::string& path) : m_path(path) {}

    std::string String(const char* section, const char* key, const char* fallback = "") const
    {
        if (m_path.empty())
            return fallback;
        char text[512] = "";
        GetPrivateProfileStringA(section, key, fallback, text, sizeof(text), m_path.c_str());
        return text;
    }
    // Non-negative decimal numbers.
    int Count(const char* section, const char* key, int fallback) const
    {
        if (m_path.empty())
            return fallback;
        return static_cast<int>(GetPrivateProfileIntA(section, key, fallback, m_path.c_str()));
    }
    // Signed numbers in C syntax (decimal, 0x hex).
    long Signed(const char* section, const char* key, long fallback) const
    {
        std::string text = String(section, key);
        char* end = nullptr;
        long value = std::strtol(text.c_str(), &end, 0);
        return (end && end != text.c_str()) ? value : fallback;
    }
    bool Word(const char* section, const char* key, uint32_t* value) const
    {
        std::string text = String(section, key);
        char* end = nullptr;
        unsigned long parsed = std::strtoul(text.c_str(), &end, 0);
        if (!end || end == text.c_str())
            return false;
        *value = static_cast<uint32_t>(parsed);
        return true;
    }
    // Comma-separated signed numbers in C syntax; what does not parse is left out.
    std::vector<int> Codes(const char* section, const char* key) const
    {
        std::vector<int> codes;
        std::string text = String(section, key);
        const char* p = text.c_str();
        while (*p) {
            char* end = nullptr;
            long value = std::strtol(p, &end, 0);
            if (end != p)
                codes.push_back(static_cast<int>(value));
            p = end != p ? end : p + 1;
            while (*p == ',' || *p == ' ')
                ++p;
        }
        return codes;
    }
    double Real(const char* section, const char* key, double fallback) const
    {
        return CamSimReadDouble(m_path.c_str(), section, key, fallback);
    }

private:
    std::string m_path;
};

int Clamp(int value, int low, int high) { return std::max(low, std::min(high, value)); }

// The <prefix><hex id> words of a camera section that are present.
template <size_t N>
void ReadOverrides(const IniReader& ini, const char* section, const char* prefix, const int (&ids)[N],
                   std::map<int, uint32_t>& overrides)
{
    for (int id : ids) {
        char key[32];
        std::snprintf(key, sizeof(key), "%s%X", prefix, id);
        uint32_t word = 0;
        if (ini.Word(section, key, &word))
            overrides[id] = word;
    }
}

}  // namespace

std::string SimConfigPath()
{
    char path[MAX_PATH] = "";
    DWORD length = GetEnvironmentVariableA(CAMSIM_CONFIG_VARIABLE, path, sizeof(path));
    if (length == 0 || length >= sizeof(path))
        return std::string();
    return path;
}

std::string SimConfigFingerprint()
{
    std::string path = SimConfigPath();
    std::string print = path;
    print.push_back('\n');
    if (path.empty())
        return print;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return print;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof(chunk), &got, nullptr) && got > 0 && print.size() < (1u << 20))
        print.append(chunk, got);
    CloseHandle(file);
    return print;
}

std::string SimDefaultCameraName(int index)
{
    static const char* const kPrefixes[] = {"usb", "fw", "net"};
    char name[64];
    std::snprintf(name, sizeof(name), "%s-VX1612-%04d", kPrefixes[index % 3], 17 + index);
    return name;
}

FringeSettings FringeOf(const SimGlobalConfig& global)
{
    FringeSettings s;
    s.carrierX = global.carrierX;
    s.carrierY = global.carrierY;
    s.mean = global.mean;
    s.contrast = global.contrast;
    s.noise = global.noise;
    return s;
}

SimConfig LoadSimConfig(const std::string& path)
{
    IniReader ini(path);
    SimConfig config;
    SimGlobalConfig& g = config.global;
    const char* s = CAMSIM_SECTION;
    g.count = Clamp(ini.Count(s, "Count", g.count), 0, 99);
    g.registerFails = ini.Count(s, "RegisterFails", 0) != 0;
    g.frameRate = Clamp(ini.Count(s, "FrameRate", g.frameRate), 1, 1000);
    g.frameNotify = Clamp(ini.Count(s, "FrameNotify", g.frameNotify), 0, 2);
    g.listChangeMessage = ini.Count(s, "ListChangeMessage", 301) == 302 ? WM_USER + 302 : WM_USER + 301;
    g.listChangeSend = ini.Count(s, "ListChangeSend", 0) != 0;
    g.listChangeAfterFrames = std::max(0, ini.Count(s, "ListChangeAfterFrames", 0));
    g.listChangeRemoves = static_cast<int>(ini.Signed(s, "ListChangeRemoves", -1));
    g.seed = static_cast<uint32_t>(ini.Signed(s, "Seed", 1));
    g.carrierX = ini.Real(s, "CarrierX", g.carrierX);
    g.carrierY = ini.Real(s, "CarrierY", g.carrierY);
    g.mean = ini.Real(s, "Mean", g.mean);
    g.contrast = ini.Real(s, "Contrast", g.contrast);
    g.noise = std::max(0.0, ini.Real(s, "Noise", g.noise));
    g.response = CamSimReadResponse(path.c_str());
    g.phaseOffset = ini.Real(s, "PhaseOffset", g.phaseOffset);
    g.streamPhaseStep = ini.Real(s, "StreamPhaseStep", g.streamPhaseStep);
    g.lockDelayMs = Clamp(ini.Count(s, "LockDelayMs", 0), 0, 10000);
    g.serviceMarker = static_cast<int16_t>(ini.Signed(s, "ServiceMarker", g.serviceMarker));
    g.checkFrameSize = ini.Count(s, "CheckFrameSize", 0) != 0;

    for (int i = 0; i < g.count; ++i) {
        char section[32];
        std::snprintf(section, sizeof(section), "Camera%d", i);
        SimCameraConfig c;
        c.name = ini.String(section, "Name", SimDefaultCameraName(i).c_str()).substr(0, CAMERA_NAME_SLOT - 1);
        c.displayName = ini.String(section, "DisplayName", c.name.c_str()).substr(0, CAMERA_MODEL_NAME_SIZE - 1);
        c.width = Clamp(ini.Count(section, "Width", c.width), 16, 4096);
        c.height = Clamp(ini.Count(section, "Height", c.height), 4, 4096);
        c.declaredWidth = Clamp(ini.Count(section, "DeclaredWidth", 0), 0, 65535);
        c.declaredHeight = Clamp(ini.Count(section, "DeclaredHeight", 0), 0, 65535);
        int bits = ini.Count(section, "SignificantBits", c.significantBits);
        c.significantBits = (bits == 10 || bits == 12 || bits == 14 || bits == 16) ? bits : 12;
        c.currentMode = Clamp(ini.Count(section, "CurrentMode", c.currentMode), 0, CAMSIM_MODE_COUNT - 1);
        c.presets = Clamp(ini.Count(section, "Presets", c.presets), 0, 15);
        c.dacMin = Clamp(ini.Count(section, "DacMin", c.dacMin), 0, 4095);
        c.dacMax = Clamp(ini.Count(section, "DacMax", c.dacMax), 0, 4095);
        ReadOverrides(ini, section, "Inquiry", kInquiryIds, c.inquiryOverrides);
        ReadOverrides(ini, section, "Value", kValueIds, c.valueOverrides);
        c.initFails = ini.Count(section, "InitFails", 0) != 0;
        c.paramsFail = ini.Count(section, "ParamsFail", 0) != 0;
        c.noParams = ini.Count(section, "NoParams", 0) != 0;
        c.lockFails = ini.Count(section, "LockFails", 0) != 0;
        c.streamFails = ini.Count(section, "StreamFails", 0) != 0;
        c.readFails = ini.Codes(section, "ReadFails");
        c.autoReadFails = ini.Codes(section, "AutoReadFails");
        c.failedReadStores = ini.Word(section, "FailedReadValue", &c.failedReadValue);
        c.badIndexFrame = static_cast<int>(ini.Signed(section, "BadIndexFrame", -1));
        c.badDacFrame = static_cast<int>(ini.Signed(section, "BadDacFrame", -1));
        c.paramCountFrame = static_cast<int>(ini.Signed(section, "ParamCountFrame", -1));
        c.paramCount = Clamp(static_cast<int>(ini.Signed(section, "ParamCount", 3)), 0, 32767);
        config.cameras.push_back(c);
    }
    return config;
}
