/*
 * Turns INI text into a SimConfig. SettingsReader reads each setting through SimIni's lookup and
 * records any text that fails to parse in config.unread. ParseSimConfig reads the global section
 * first, then one Camera<i> section for each configured camera, clamping many numbers into fixed
 * ranges. The two id tables decide which Inquiry<hex> and Value<hex> keys are probed, so an id
 * absent from them is never read. SimConfigPath and LoadSimConfig supply the text, and FringeOf
 * copies the pattern settings out for the renderer.
 */
#include "camsim/SimConfig.h"

#include "camsim/SimIni.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Feature and register ids whose Inquiry<hex> / Value<hex> keys are looked up.
const int kInquiryIds[] = {0x800, 0x804, 0x808, 0x80C, 0x810, 0x814, 0x818, 0x81C, 0x820,
                           0x824, 0x828, 0x82C, 0x830, 0x880, 0x884, 0x888, 0x88C, 0x3840};
const int kValueIds[] = {0x800, 0x804, 0x808, 0x80C, 0x80D, 0x80E, 0x80F, 0x810, 0x814, 0x818,
                         0x81C, 0x820, 0x824, 0x828, 0x82C, 0x880, 0x884, 0x888, 0x88C, 0x3840,
                         0x1E50, 0x1E54};

// Settings from the file's text. A setting that the file lacks or leaves blank keeps its default
// quietly; one whose text is not what the setting takes keeps it and is named in `unread`.
class SettingsReader {
public:
    // The reader keeps references to both the parsed file and the unread list, so it must not
    // outlive either; ParseSimConfig builds it over config.unread so the reports travel back with
    // the configuration.
    SettingsReader(const SimIni& ini, std::vector<std::string>& unread) : m_ini(ini), m_unread(unread) {}

    // Unlike the other readers this goes through Find rather than Text, so a key present with
    // blank text yields the empty string instead of the fallback, and it never adds to the unread
    // list.
    std::string String(const char* section, const char* key, const std::string& fallback = std::string()) const
    {
        const std::string* text = m_ini.Find(section, key);
        return text ? *text : fallback;
    }
    // Decimal integers; beyond the 32-bit range they stop at its end.
    int Count(const char* section, const char* key, int fallback) const
    {
        long value = 0;
        // Base 10: "010" gives 10, while "0x20" stops at the x, fails the whole-text test, is
        // reported and leaves the fallback.
        return Whole(section, key, 10, &value) ? static_cast<int>(value) : fallback;
    }
    // Signed integers in C syntax (decimal, 0x hex, 0 octal).
    long Signed(const char* section, const char* key, long fallback) const
    {
        long value = 0;
        // Base 0 lets strtol choose by prefix: "0x1F" gives 31, "017" gives 15, "-1" gives -1.
        return Whole(section, key, 0, &value) ? value : fallback;
    }
    // A 32-bit word in C syntax; false when the file has none.
    bool Word(const char* section, const char* key, uint32_t* value) const
    {
        const std::string* text = Text(section, key);
        if (!text)
            return false;
        unsigned long parsed = 0;
        // strtoul accepts a leading minus and negates, so "-1" yields a word with all 32 bits set
        // rather than a failure; on Windows unsigned long is 32 bits, so the cast keeps every bit.
        if (!ParseWhole(*text, [&](const char* p, char** end) { parsed = std::strtoul(p, end, 0); })) {
            Unread(section, key, *text, kNotWhole);
            return false;
        }
        *value = static_cast<uint32_t>(parsed);
        return true;
    }
    // Signed numbers in C syntax between commas or blanks; what is not one integer is left out.
    std::vector<int> Codes(const char* section, const char* key) const
    {
        std::vector<int> codes;
        const std::string* text = Text(section, key);
        if (!text)
            return codes;
        size_t at = 0;
        // Items are split on any run of commas, spaces or tabs: "3, 0x10\t-1" gives {3, 16, -1},
        // and an item such as "4a" is reported and skipped while the others are kept.
        while ((at = text->find_first_not_of(", \t", at)) != std::string::npos) {
            // For the last item find_first_of returns npos; the min turns that into the text's end
            // so the substring stays inside the text.
            const size_t end = std::min(text->find_first_of(", \t", at), text->size());
            const std::string item = text->substr(at, end - at);
            long value = 0;
            if (ParseWhole(item, [&](const char* p, char** stop) { value = std::strtol(p, stop, 0); }))
                codes.push_back(static_cast<int>(value));
            else
                Unread(section, key, item, "is not one integer; it is left out");
            // at now sits on a separator or at the end, so the next find_first_not_of either skips
            // the separators or ends the loop.
            at = end;
        }
        return codes;
    }
    // One finite number with a decimal point.
    double Real(const char* section, const char* key, double fallback) const
    {
        const std::string* text = Text(section, key);
        if (!text)
            return fallback;
        double value = 0.0;
        if (CamSimParseDouble(text->c_str(), &value))
            return value;
        Unread(section, key, *text, "is not one finite number with a decimal point; the default stays");
        return fallback;
    }

private:
    // The text of a setting that the file holds and does not leave blank; null otherwise.
    const std::string* Text(const char* section, const char* key) const
    {
        const std::string* text = m_ini.Find(section, key);
        // A key that is present but holds only spaces or tabs counts as absent, so the caller
        // keeps its default without a report.
        return text && text->find_first_not_of(" \t") != std::string::npos ? text : nullptr;
    }
    // True when parse(p, &end), which reads one number from p the strtol way, takes the whole text
    // but blanks around it.
    template <typename Parse>
    static bool ParseWhole(const std::string& text, Parse parse)
    {
        // strtol itself skips leading blanks; the return test requires that only spaces or tabs
        // follow the number, and end == begin catches text with no number at all, such as "abc".
        const char* begin = text.c_str();
        char* end = nullptr;
        parse(begin, &end);
        return end && end != begin && std::strspn(end, " \t") == std::strlen(end);
    }
    bool Whole(const char* section, const char* key, int base, long* value) const
    {
        const std::string* text = Text(section, key);
        if (!text)
            return false;
        if (ParseWhole(*text, [&](const char* p, char** end) { *value = std::strtol(p, end, base); }))
            return true;
        Unread(section, key, *text, kNotWhole);
        return false;
    }
    void Unread(const char* section, const char* key, const std::string& text, const char* verdict) const
    {
        // Produces lines such as "[Camera0] Width=wide is not one integer; the default stays".
        m_unread.push_back("[" + std::string(section) + "] " + key + "=" + text + " " + verdict);
    }

    static constexpr const char* kNotWhole = "is not one integer; the default stays";

    const SimIni& m_ini;
    std::vector<std::string>& m_unread;
};

// Expects low <= high: Clamp(5000, 16, 4096) gives 4096 and Clamp(-3, 0, 99) gives 0.
int Clamp(int value, int low, int high) { return std::max(low, std::min(high, value)); }

// The <prefix><hex id> words of a camera section that are present.
template <size_t N>
void ReadOverrides(const SettingsReader& ini, const char* section, const char* prefix, const int (&ids)[N],
                   std::map<int, uint32_t>& overrides)
{
    for (int id : ids) {
        char key[32];
        // %X writes the id in upper-case hex with no prefix, so prefix "Value" and id 0x80C give
        // "Value80C"; SimIni lowercases keys on both sides, so the file may spell it in any case.
        std::snprintf(key, sizeof(key), "%s%X", prefix, id);
        uint32_t word = 0;
        // Only keys that are present and parse are stored, so an absent key leaves the camera's
        // own initial value in place.
        if (ini.Word(section, key, &word))
            overrides[id] = word;
    }
}

}  // namespace

std::string SimConfigPath()
{
    char path[MAX_PATH] = "";
    DWORD length = GetEnvironmentVariableA(CAMSIM_CONFIG_VARIABLE, path, sizeof(path));
    // GetEnvironmentVariableA returns 0 for an unset or empty variable and the needed size when
    // the buffer is too small, so both cases give the empty path, which later reads as no file at
    // all.
    if (length == 0 || length >= sizeof(path))
        return std::string();
    return path;
}

std::string SimDefaultCameraName(int index)
{
    static const char* const kPrefixes[] = {"usb", "fw", "net"};
    char name[64];
    // index % 3 picks the prefix and the number is index + 17 padded to four digits: index 4 gives
    // prefix "fw" and number "0021".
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

// An empty path or an unreadable file gives empty text, and empty text parses to all defaults.
SimConfig LoadSimConfig(const std::string& path) { return ParseSimConfig(ReadSimIniText(path)); }

SimConfig ParseSimConfig(const std::string& text)
{
    const SimIni file(text);
    SimConfig config;
    // Bound to config.unread so that each report lands in the configuration this function returns.
    const SettingsReader ini(file, config.unread);
    SimGlobalConfig& g = config.global;
    const char* s = CAMSIM_SECTION;
    // Limits how many Camera<i> sections are read below; 0 leaves the camera list empty.
    g.count = Clamp(ini.Count(s, "Count", g.count), 0, 99);
    // Flag settings treat any integer other than 0 as true.
    g.registerFails = ini.Count(s, "RegisterFails", 0) != 0;
    g.frameRate = Clamp(ini.Count(s, "FrameRate", g.frameRate), 1, 1000);
    g.frameNotify = Clamp(ini.Count(s, "FrameNotify", g.frameNotify), 0, 2);
    // Only 302 selects WM_USER + 302; any other integer, a mistyped one included, falls back to
    // WM_USER + 301.
    g.listChangeMessage = ini.Count(s, "ListChangeMessage", 301) == 302 ? WM_USER + 302 : WM_USER + 301;
    g.listChangeSend = ini.Count(s, "ListChangeSend", 0) != 0;
    g.listChangeAfterFrames = std::max(0, ini.Count(s, "ListChangeAfterFrames", 0));
    // -1, the default, and any other negative value name no camera; SimDevice marks the camera at
    // this index removed when a stream reports a list change.
    g.listChangeRemoves = static_cast<int>(ini.Signed(s, "ListChangeRemoves", -1));
    // Read as signed then cast: "-1" gives the seed 0xFFFFFFFF and "0x10" gives 16.
    g.seed = static_cast<uint32_t>(ini.Signed(s, "Seed", 1));
    g.carrierX = ini.Real(s, "CarrierX", g.carrierX);
    g.carrierY = ini.Real(s, "CarrierY", g.carrierY);
    g.mean = ini.Real(s, "Mean", g.mean);
    g.contrast = ini.Real(s, "Contrast", g.contrast);
    g.noise = std::max(0.0, ini.Real(s, "Noise", g.noise));
    // The response settings pass through the same Real reader, so a bad response value is reported
    // like any other; CamSimResponseOf chooses the keys.
    g.response = CamSimResponseOf([&](const char* key, double fallback) { return ini.Real(s, key, fallback); });
    g.phaseOffset = ini.Real(s, "PhaseOffset", g.phaseOffset);
    g.streamPhaseStep = ini.Real(s, "StreamPhaseStep", g.streamPhaseStep);
    g.lockDelayMs = Clamp(ini.Count(s, "LockDelayMs", 0), 0, 10000);
    g.serviceMarker = static_cast<int16_t>(ini.Signed(s, "ServiceMarker", g.serviceMarker));
    g.checkFrameSize = ini.Count(s, "CheckFrameSize", 0) != 0;

    // Sections are looked up as Camera0 to Camera<count-1>; SimIni lowercases section names, so
    // "[camera0]" matches too, and sections beyond count are ignored.
    for (int i = 0; i < g.count; ++i) {
        char section[32];
        std::snprintf(section, sizeof(section), "Camera%d", i);
        SimCameraConfig c;
        // Names are cut to CAMERA_NAME_SLOT - 1 characters so they fit the fixed slot with its
        // terminating null; the display name defaults to the cut name and is cut to its own limit.
        c.name = ini.String(section, "Name", SimDefaultCameraName(i).c_str()).substr(0, CAMERA_NAME_SLOT - 1);
        c.displayName = ini.String(section, "DisplayName", c.name.c_str()).substr(0, CAMERA_MODEL_NAME_SIZE - 1);
        c.width = Clamp(ini.Count(section, "Width", c.width), 16, 4096);
        c.height = Clamp(ini.Count(section, "Height", c.height), 4, 4096);
        // 0 keeps the declared size equal to the rendered one; a larger value makes the full-frame
        // modes claim a size that DeliversCurrentMode then rejects.
        c.declaredWidth = Clamp(ini.Count(section, "DeclaredWidth", 0), 0, 65535);
        c.declaredHeight = Clamp(ini.Count(section, "DeclaredHeight", 0), 0, 65535);
        int bits = ini.Count(section, "SignificantBits", c.significantBits);
        // Any other depth becomes 12 rather than being clamped: 11 gives 12, 16 stays 16.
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
        // Either list may hold -1, which stands for every feature code.
        c.readFails = ini.Codes(section, "ReadFails");
        c.autoReadFails = ini.Codes(section, "AutoReadFails");
        // failedReadStores is true only when FailedReadValue is present and parses, so an
        // unparsable value is reported and also turns storing off.
        c.failedReadStores = ini.Word(section, "FailedReadValue", &c.failedReadValue);
        // -1 turns these per-frame faults off; Signed also accepts hex frame numbers.
        c.badIndexFrame = static_cast<int>(ini.Signed(section, "BadIndexFrame", -1));
        c.badDacFrame = static_cast<int>(ini.Signed(section, "BadDacFrame", -1));
        c.paramCountFrame = static_cast<int>(ini.Signed(section, "ParamCountFrame", -1));
        // Read as signed and clamped, so "-5" becomes 0 and "40000" becomes 32767.
        c.paramCount = Clamp(static_cast<int>(ini.Signed(section, "ParamCount", 3)), 0, 32767);
        config.cameras.push_back(c);
    }
    return config;
}
