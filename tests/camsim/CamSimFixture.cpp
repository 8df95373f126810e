/*
 * Fixture for the simulated camera DLL tests. Dcam loads the DLL once and resolves its exports
 * into one table. Each test gets a fresh ini file named by an environment variable and a
 * message-only window whose procedure records every message at or above WM_USER and whether it was
 * sent. Helpers register that window, initialise and list cameras, read parameters and features,
 * and wait for recorded or pending sent messages. TearDown deregisters, destroys the window,
 * empties the queue and deletes the ini file.
 */
#include "CamSimFixture.h"

#include <cstdio>
#include <cstring>

const DcamFunctions& Dcam()
{
    // The static is initialised once for the whole process; when loading fails, module stays null,
    // which SetUp asserts against.
    static DcamFunctions functions = [] {
        DcamFunctions f;
        f.module = LoadLibraryA(DCAMAPI_DLL_NAME);
        if (!f.module)
            return f;
        // The cast through void* converts to each slot's own pointer type, so one lambda fills
        // every signature; an export that is missing leaves its slot null.
        auto get = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<typename std::remove_reference<decltype(slot)>::type>(
                reinterpret_cast<void*>(GetProcAddress(f.module, name)));
        };
        get(f.RegisterApp, "RegisterApp");
        get(f.DeRegisterApp, "DeRegisterApp");
        get(f.GetCameraList, "GetCameraList");
        get(f.InitCamera, "InitCamera");
        get(f.GetCameraID, "GetCameraID");
        get(f.GetCameraParams, "GetCameraParams");
        get(f.GetCameraFeature, "GetCameraFeature");
        get(f.SetCameraFeature, "SetCameraFeature");
        get(f.GetAutoFeature, "GetAutoFeature");
        get(f.SetAutoFeature, "SetAutoFeature");
        get(f.SetOnOffFeature, "SetOnOffFeature");
        get(f.SetFormat, "SetFormat");
        get(f.SetScanArea, "SetScanArea");
        get(f.LoadParams, "LoadParams");
        get(f.SaveParams, "SaveParams");
        get(f.StartVideoStreamEx, "StartVideoStreamEx");
        get(f.StopVideoStream, "StopVideoStream");
        get(f.LockFrames, "LockFrames");
        get(f.LockFramesEx, "LockFramesEx");
        get(f.UpdateDACTable, "UpdateDACTable");
        return f;
    }();
    return functions;
}

namespace {

const char* const kTestWindowClass = "CamSimTestWindow";

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_USER)
        CamSimTest::ReceivedMessages().push_back({message, InSendMessage() != FALSE});
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

std::vector<CamSimTest::Received>& CamSimTest::ReceivedMessages()
{
    // The list outlives each test and is emptied in SetUp.
    static std::vector<Received> received;
    return received;
}

void CamSimTest::SetUp()
{
    ASSERT_NE(Dcam().module, nullptr) << "dcamapi.dll not found beside the test program";
    char folder[MAX_PATH];
    GetTempPathA(sizeof(folder), folder);
    char path[MAX_PATH];
    // For example, process 1234 gets camsim_tests_1234.ini in the temp folder; the file is deleted
    // before and after each test.
    std::snprintf(path, sizeof(path), "%scamsim_tests_%lu.ini", folder, GetCurrentProcessId());
    m_iniPath = path;
    DeleteFileA(m_iniPath.c_str());
    SetEnvironmentVariableA(CAMSIM_CONFIG_VARIABLE, m_iniPath.c_str());
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = TestWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kTestWindowClass;
    RegisterClassA(&windowClass);  // fails harmlessly from the second test on
    ReceivedMessages().clear();
    // HWND_MESSAGE makes a message-only window, which is never shown but still receives sent and
    // posted messages.
    m_window = CreateWindowExA(0, kTestWindowClass, "camsim test", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(m_window, nullptr);
}

void CamSimTest::TearDown()
{
    // Deregistration happens only after a successful Register, so a failed registration is not
    // undone.
    if (m_registered)
        Dcam().DeRegisterApp(m_window);
    if (m_window)
        DestroyWindow(m_window);
    MSG msg;
    // Messages still queued are dropped without dispatch, so none reach the next test.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    DeleteFileA(m_iniPath.c_str());
}

void CamSimTest::Config(const char* section, const char* key, const std::string& value)
{
    ASSERT_TRUE(WritePrivateProfileStringA(section, key, value.c_str(), m_iniPath.c_str()));
}

void CamSimTest::Register(bool initialise)
{
    // A failed ASSERT returns only from this helper, so m_registered stays false and the caller
    // goes on.
    ASSERT_EQ(Dcam().RegisterApp(m_window), 1);
    m_registered = true;
    if (initialise)
        InitialiseAll();
}

void CamSimTest::InitialiseAll()
{
    for (const std::string& name : CameraNames())
        Dcam().InitCamera(name.c_str());
}

std::vector<std::string> CamSimTest::CameraNames()
{
    static CameraListInfo list;
    // If the call writes nothing, count reads as the fill pattern and the loop is still bounded by
    // CAMERA_LIST_CAPACITY.
    std::memset(&list, 0x55, sizeof(list));
    Dcam().GetCameraList(&list);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < list.count && i < CAMERA_LIST_CAPACITY; ++i)
        names.emplace_back(list.names[i], strnlen(list.names[i], CAMERA_NAME_SLOT));
    return names;
}

CameraParams CamSimTest::Params(const std::string& name)
{
    CameraParams copy;
    std::memset(&copy, 0, sizeof(copy));
    CameraParams* block = nullptr;
    EXPECT_EQ(Dcam().GetCameraParams(name.c_str(), &block), 1);
    EXPECT_NE(block, nullptr);
    // Only CAMERA_PARAMS_SIZE bytes are copied; without a block, the result stays all zero.
    if (block)
        std::memcpy(&copy, block, CAMERA_PARAMS_SIZE);
    return copy;
}

uint32_t CamSimTest::Feature(const std::string& name, int feature)
{
    // This value is returned unchanged when the call writes nothing.
    uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(Dcam().GetCameraFeature(name.c_str(), feature, &value), 1) << std::hex << feature;
    return value;
}

bool CamSimTest::WaitForMessage(UINT message, DWORD timeoutMs, bool* sent)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        // Any matching record counts, including ones received before this call began.
        for (const Received& r : ReceivedMessages()) {
            if (r.message != message)
                continue;
            if (sent)
                *sent = r.sent;
            return true;
        }
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        // The wait ends at new input or at the remaining time, and then the queue is checked
        // again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    }
}

bool CamSimTest::WaitForUnansweredSend(DWORD timeoutMs)
{
    // Neither call answers a sent message: only GetMessage and PeekMessage do.
    const DWORD start = GetTickCount();
    // The high word holds the kinds of message now waiting, so this flag means a sent message is
    // pending.
    while (!(HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE)) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        // MWMO_INPUTAVAILABLE returns even for a sent message that an earlier status check already
        // saw.
        MsgWaitForMultipleObjectsEx(0, nullptr, timeoutMs - elapsed, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
    }
    return true;
}
