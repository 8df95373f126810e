/*
 * Supports the camera manager tests. It either writes the simulator's settings to a fresh INI file
 * and points the simulator at it through an environment variable, or loads the fake DLL and fills
 * its shared state. One manager host lives in a global: it is built on first use by Manager or
 * Host and deleted by DestroyManager, which TearDown calls after every test. TestImageSet counts
 * calls, fails on request and records live capture-buffer bytes as each deferred image is made,
 * and further helpers read, write and clear the camera settings key.
 */
#include "tests/camera/device/CameraTestSupport.h"

#include "camera/device/CaptureBuffer.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <regex>

#include "camera/device/CameraSettingsKey.h"
#include "camera/device/CameraTiming.h"
#include "camera/device/DcamLibrary.h"
#include "camsim/CamSim.h"

namespace
{
// The camera library's key of this program alone: the other programs that open the camera run beside it.
struct OwnCameraKey
{
    // Runs at static initialisation, before any test, so every test reads and writes the tests'
    // own settings key.
    OwnCameraKey() { OCameraSettingsKey::SetPathForTests("Software\\ZORBEL-LAB Camera Quillon tests\\camera_tests"); }
} g_ownCameraKey;
// Numbers each INI file, so every ChangeSimulator call yields a new path.
int g_iniCounter = 0;
TestCameraHost* g_host = nullptr;
std::string g_iniPath;

void WriteIni(const std::string& path, const SimSettings& settings)
{
    for (const auto& setting : settings)
    {
        // Names are "Section.Key", split at the first dot: "Camera1.InitFails" goes to section
        // Camera1, key InitFails.
        const std::string::size_type dot = setting.first.find('.');
        const std::string section = setting.first.substr(0, dot);
        const std::string key = setting.first.substr(dot + 1);
        WritePrivateProfileStringA(section.c_str(), key.c_str(), setting.second.c_str(), path.c_str());
    }
    // A file even without settings, so that the configuration counts as changed.
    WritePrivateProfileStringA("CamSim", "Written", "1", path.c_str());
}
}

bool TestImageSet::Init(bool colour_, int bytes, int bits, int width_, int height_, int count)
{
    ++initCalls;
    if (throwOnInit)
        throw std::bad_alloc();
    if (refuse)
        return false;
    colour = colour_;
    bytesPerSample = bytes;
    bitsPerSample = bits;
    width = width_;
    height = height_;
    // Each image is filled with 0xEE; its size is channels * width * height * bytes, e.g. mono 8 x
    // 3 at 2 bytes = 48.
    images.assign(count, std::vector<unsigned char>(static_cast<size_t>((colour ? 3 : 1) * width * height * bytes),
                                                    0xEE));
    return true;
}

bool TestImageSet::InitDeferred(bool colour_, int bytes, int bits, int width_, int height_, int count)
{
    if (!Init(colour_, bytes, bits, width_, height_, count))
        return false;
    // Deferred sets start with empty blocks that MakeImage must fill.
    if (deferBlocks)
        images.assign(count, std::vector<unsigned char>());
    return true;
}

bool TestImageSet::MakeImage(int index)
{
    if (!deferBlocks)
        return true;
    // Recorded before the failure check, so a failing index still leaves its entry.
    captureBytesAtMake.push_back(CaptureBufferTesting::LiveBytes());
    if (index == failMakeImage)
        return false;
    images[index].assign(static_cast<size_t>((colour ? 3 : 1) * width * height * bytesPerSample), 0);
    return true;
}

const unsigned char* TestImageSet::GetImage(int index) const
{
    // Null for any index outside 0 .. count-1.
    return index >= 0 && index < GetCount() ? images[index].data() : nullptr;
}

unsigned char* TestImageSet::GetImage(int index)
{
    return index >= 0 && index < GetCount() ? images[index].data() : nullptr;
}

void CameraTest::SetUp()
{
    OCameraTiming::SetScale(0);
    ClearCameraRegistry();
    Language().SetLanguage(0);
    Language().SetSavedLanguage(0);
}

void CameraTest::TearDown()
{
    CaptureBufferTesting::FailAllocation(-1);
    // The manager goes before the key is cleared, so the key is removed only after the manager is
    // gone.
    DestroyManager();
    ClearCameraRegistry();
    Language().SetLanguage(0);
    Language().SetSavedLanguage(0);
}

OCameraManager& CameraTest::Manager()
{
    return Host().manager;
}

TestCameraHost& CameraTest::Host()
{
    // Registered as the redirector registers itself: the language before the manager is built,
    // the host once it stands.
    if (!g_host)
    {
        SetCameraLanguage(&Language());
        g_host = new TestCameraHost;
        SetCameraManagerHost(g_host);
    }
    return *g_host;
}

void CameraTest::DestroyManager()
{
    // The next Manager call builds a new host and registers it again.
    delete g_host;
    g_host = nullptr;
    SetCameraManagerHost(nullptr);
}

TestCameraLanguage& CameraTest::Language()
{
    static TestCameraLanguage language;
    return language;
}

std::string CameraTest::SimIniPath()
{
    return g_iniPath;
}

void CameraTest::UseSimulator(const SimSettings& settings)
{
    ODcamLibrary::SetLibraryName("dcamapi.dll");
    ChangeSimulator(settings);
}

void CameraTest::ChangeSimulator(const SimSettings& settings)
{
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    char name[MAX_PATH];
    // E.g. process 1234's third call gives camcore_sim_1234_3.ini in the temp folder; DeleteFileA
    // drops any file already left under that name.
    std::snprintf(name, sizeof name, "%scamcore_sim_%lu_%d.ini", folder, GetCurrentProcessId(), ++g_iniCounter);
    DeleteFileA(name);
    g_iniPath = name;
    // The library's own tests also let the simulator judge the frameSize word of the stream record.
    SimSettings all = {{"CamSim.CheckFrameSize", "1"}};
    all.insert(all.end(), settings.begin(), settings.end());
    WriteIni(g_iniPath, all);
    SetEnvironmentVariableA(CAMSIM_CONFIG_VARIABLE, g_iniPath.c_str());
}

FakeDcamState& CameraTest::UseFake(const std::string& cameraName)
{
    ODcamLibrary::SetLibraryName("fakedcamapi.dll");
    EXPECT_NE(ODcamLibrary::Get(), nullptr);
    HMODULE module = GetModuleHandleA("fakedcamapi.dll");
    PFN_FakeDcamGetState get =
        reinterpret_cast<PFN_FakeDcamGetState>(reinterpret_cast<void*>(GetProcAddress(module, "FakeDcamGetState")));
    FakeDcamState& state = *get();
    // Zeroes the whole state first, so every field not set below is 0 and the strncpy'd name stays
    // terminated.
    std::memset(&state, 0, sizeof state);

    state.list.count = 1;
    std::strncpy(state.list.names[0], cameraName.c_str(), CAMERA_NAME_SLOT - 1);
    CameraParams& params = state.params;
    params.modeCount = 1;
    params.currentMode = 0;
    VideoModeInfo& mode = params.modes[0];
    std::strcpy(mode.name, "Mono16 8x3");
    mode.width = mode.maxWidth = 8;
    mode.height = mode.maxHeight = 3;
    mode.depth = 16;
    mode.bitmapBits = 8;
    mode.formatCode = 110;
    std::strcpy(params.modelName, "FAKE");
    *DcamInquiryWord(params, DCAM_FEATURE_CONTRAST) = DcamMakeInquiry(true, false, true, 0, 4095);
    *DcamInquiryWord(params, DCAM_FEATURE_TRIGGER) = DcamMakeInquiry(true, false, true, 0, 1);
    state.registerResult = 1;
    state.lockResult = 1;
    state.lockExResult = 0;
    state.serviceMarker = static_cast<int16_t>(0x8001);
    return state;
}

void ClearCameraRegistry()
{
    RegDeleteKeyA(HKEY_CURRENT_USER, OCameraSettingsKey::Path());
}

bool ReadCameraRegistry(const char* name, DWORD& value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, OCameraSettingsKey::Path(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = sizeof value;
    DWORD type = 0;
    // True only for a 4-byte REG_DWORD; a missing key or value, or another type, gives false.
    const bool ok = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                        ERROR_SUCCESS && type == REG_DWORD && size == 4;
    RegCloseKey(key);
    return ok;
}

void WriteCameraRegistry(const char* name, DWORD value)
{
    HKEY key = nullptr;
    // ASSERT_EQ in a void function returns from it on failure, so no value is set.
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, OCameraSettingsKey::Path(), &key), ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

std::string MaskTimeStamps(const std::string& log)
{
    // Matches two-digit groups joined by dots, a space, two-digit groups joined by colons and a
    // trailing space; the whole match, space included, becomes [T].
    static const std::regex stamp("\\d\\d\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d ");
    return std::regex_replace(log, stamp, "[T]");
}
