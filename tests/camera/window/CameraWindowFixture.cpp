/*
 * This is the fixture for the window-level camera tests. It points the camera library's settings
 * key at a path of this program alone, so test programs running side by side do not share
 * settings. Around each test it resets the GUI redirector, the registry key and the simulator's
 * ini file, and it shrinks the shut-down timing. SetUp puts the ini path into the variable the
 * simulator reads, Configure rewrites that file, and Open rebuilds the redirector with the test's
 * message target before opening the window. Its helpers read menu, toolbar and camera feature
 * state.
 */
#include "tests/camera/window/CameraWindowFixture.h"

#include "camera/device/CameraSettingsKey.h"
#include "camera/device/CameraTiming.h"
#include "camera/window/Translator.h"
#include "camsim/CamSim.h"
#include "tests/camera/window/GuiTestSupport.h"

#include <commctrl.h>
#include <cstdio>

namespace {
// The camera library's key of this program alone: the other programs that open the camera run beside it.
struct OwnCameraKey {
    // The constructor of this namespace-scope object runs before any test, so every Path() call in
    // the program sees the test key.
    OwnCameraKey() { OCameraSettingsKey::SetPathForTests("Software\\ZORBEL-LAB Camera Quillon tests\\camera_gui_tests"); }
} g_ownCameraKey;
}

void CameraWindowTest::ClearRegistry()
{
    RegDeleteKeyA(HKEY_CURRENT_USER, OCameraSettingsKey::Path());
}

bool CameraWindowTest::ReadRegistry(const char* name, DWORD& value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, OCameraSettingsKey::Path(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // size limits the read to one DWORD. The value's type is not checked, and a longer value makes
    // the query fail, so the function returns false.
    DWORD size = sizeof(value);
    const bool ok = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

void CameraWindowTest::WriteRegistry(const char* name, DWORD value)
{
    HKEY key = nullptr;
    // An ASSERT inside a void helper only leaves the helper on failure; the calling test goes on.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyA(HKEY_CURRENT_USER, OCameraSettingsKey::Path(), &key));
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
}

void CameraWindowTest::SetUp()
{
    // The shut-down's pauses shrink; their order stays.
    OCameraTiming::SetScale(0.01);
    // The redirector left by an earlier test is destroyed first, so no old window or settings
    // carry over.
    OCamGUIRedirector::DestroyInstance();
    ClearRegistry();
    char folder[MAX_PATH] = "";
    GetTempPathA(sizeof(folder), folder);
    iniPath = std::string(folder) + "camera_gui_tests_camsim.ini";
    // The old ini file is deleted before the variable points at it, so the simulator reads only
    // what Configure writes. The default is one camera at 50 frames a second.
    DeleteFileA(iniPath.c_str());
    SetEnvironmentVariableA(CAMSIM_CONFIG_VARIABLE, iniPath.c_str());
    Configure({{"Count", "1"}, {"FrameRate", "50"}});
}

void CameraWindowTest::TearDown()
{
    OCamGUIRedirector::DestroyInstance();
    // A stored "Language" of 1 switched the process-wide translator; later tests expect English.
    OTranslator::GetInstance().SetLanguage(0);
    OTranslator::GetInstance().SetSavedLanguage(0);
    // Pending messages from the destroyed windows are handled before the file and key are removed.
    PumpMessages();
    DeleteFileA(iniPath.c_str());
    ClearRegistry();
}

void CameraWindowTest::Configure(const std::map<std::string, std::string>& camsim,
                                 const std::map<std::string, std::string>& camera0)
{
    // Deleting the file first means no key from an earlier Configure call is left behind.
    DeleteFileA(iniPath.c_str());
    // The library's own tests also let the simulator judge the frameSize word of the stream record.
    WritePrivateProfileStringA(CAMSIM_SECTION, "CheckFrameSize", "1", iniPath.c_str());
    for (const auto& entry : camsim)
        WritePrivateProfileStringA(CAMSIM_SECTION, entry.first.c_str(), entry.second.c_str(), iniPath.c_str());
    for (const auto& entry : camera0)
        WritePrivateProfileStringA("Camera0", entry.first.c_str(), entry.second.c_str(), iniPath.c_str());
    // The all-null call makes Windows write out its cached profile, so the simulator reads the new
    // contents.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, iniPath.c_str()); // flush
}

void CameraWindowTest::Rebuild()
{
    OCamGUIRedirector::DestroyInstance();
    // The new instance gets the test's message target before any window opens.
    OCamGUIRedirector::GetInstance()->SetMessageProcessor(&target);
}

void CameraWindowTest::Open(const std::string& title)
{
    Rebuild();
    ASSERT_TRUE(CameraLibrary::OpenCameraWindow(nullptr, title));
    ASSERT_NE(nullptr, MainHwnd());
    PumpMessages();
}

bool CameraWindowTest::MenuChecked(int id)
{
    return (GetMenuState(GetMenu(MainHwnd()), static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

bool CameraWindowTest::MenuEnabled(int id)
{
    // Either MF_GRAYED or MF_DISABLED counts as not enabled.
    return (GetMenuState(GetMenu(MainHwnd()), static_cast<UINT>(id), MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}

bool CameraWindowTest::ButtonChecked(int id)
{
    return SendMessageA(Main()->GetToolbar(), TB_ISBUTTONCHECKED, static_cast<WPARAM>(id), 0) != 0;
}

bool CameraWindowTest::ButtonEnabled(int id)
{
    return SendMessageA(Main()->GetToolbar(), TB_ISBUTTONENABLED, static_cast<WPARAM>(id), 0) != 0;
}

uint32_t CameraWindowTest::CameraValue(int feature)
{
    // The value stays 0xFFFFFFFF if the call writes nothing. A current camera must exist, because
    // m_currentIndex indexes the name list.
    uint32_t value = 0xFFFFFFFFu;
    OCameraManager* manager = Manager();
    manager->CallGetCameraFeature(manager->m_cameraList.names[manager->m_currentIndex], feature, &value);
    return value;
}
