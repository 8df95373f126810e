/*
 * These tests cover the camera manager's lifetime. At construction it reads its flip, language and
 * pause settings from the registry key that OCameraSettingsKey::Path names, and at shut-down it
 * writes back every setting except the pause. Each loop round builds a new manager through
 * Manager() after DestroyManager, so each round reads the registry afresh. Other tests check that
 * DestroyManager ends the capture thread and releases the thread handle, both events, the event
 * window and its window class. The last test checks that StartStream and StopStream each reach the
 * camera library once per real change of state.
 */
#include "tests/camera/device/CameraTestSupport.h"

#include "camera/device/CameraSettingsKey.h"
#include "tests/support/SeamGuard.h"

using ManagerLifetimeTest = CameraTest;

TEST_F(ManagerLifetimeTest, MissingKeyGivesDefaults)
{
    OCameraManager& manager = Manager();
    EXPECT_FALSE(manager.m_flipVertical);
    EXPECT_FALSE(manager.m_flipHorizontal);
    EXPECT_EQ(manager.m_pauseMs, 0);
    EXPECT_EQ(Language().GetLanguage(), 0);
    EXPECT_EQ(manager.m_currentIndex, -1);
    EXPECT_TRUE(manager.m_currentName.empty());
}

TEST_F(ManagerLifetimeTest, SettingsAreReadAtConstructionAndWrittenAtShutDownWithoutInit)
{
    const struct
    {
        DWORD language;
        int expected;
    } languages[] = {{1, 1}, {2, 0}};
    for (const auto& c : languages)
    {
        WriteCameraRegistry("FlipVertical", 1);
        WriteCameraRegistry("FlipHorizontal", 0);
        WriteCameraRegistry("Language", c.language);
        WriteCameraRegistry("Pause", 250);
        OCameraManager& manager = Manager();
        EXPECT_TRUE(manager.m_flipVertical);
        EXPECT_FALSE(manager.m_flipHorizontal);
        EXPECT_EQ(manager.m_pauseMs, 250);
        EXPECT_EQ(Language().GetLanguage(), c.expected);
        EXPECT_EQ(Language().GetSavedLanguage(), c.expected);

        manager.m_flipVertical = false;
        manager.m_flipHorizontal = true;
        // The saved language is set to the other value, so the value read back proves that
        // shut-down wrote it: the first round expects 0, the second expects 1.
        Language().SetSavedLanguage(1 - c.expected);
        // Shut-down writes the settings even though Init was never called.
        DestroyManager();

        // 9 is neither 0 nor 1, so a read that leaves value untouched fails every check below.
        DWORD value = 9;
        EXPECT_TRUE(ReadCameraRegistry("FlipVertical", value) && value == 0);
        EXPECT_TRUE(ReadCameraRegistry("FlipHorizontal", value) && value == 1);
        EXPECT_TRUE(ReadCameraRegistry("Language", value) && value == static_cast<DWORD>(1 - c.expected));
        // The pause is only read.
        EXPECT_TRUE(ReadCameraRegistry("Pause", value) && value == 250);
    }
}

TEST_F(ManagerLifetimeTest, PauseIsReadOnlyAsADwordAndBounded)
{
    const struct
    {
        DWORD type;
        const char* bytes;   // 4 bytes as stored
        int expected;
    } cases[] = {{REG_DWORD, "\xFA\x00\x00\x00", 250},
                 {REG_DWORD, "\x10\x27\x00\x00", 10000},
                 {REG_DWORD, "\x11\x27\x00\x00", 10000},
                 {REG_DWORD, "\xFF\xFF\xFF\xFF", 10000},   // would be Sleep(INFINITE)
                 {REG_DWORD, "\x00\x00\x00\x80", 10000},
                 {REG_SZ, "500", 0},                          // its bytes would read as 3158069 ms
                 {REG_BINARY, "\xF4\x01\x00\x00", 0}};
    for (const auto& c : cases)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, OCameraSettingsKey::Path(), &key), ERROR_SUCCESS);
        // Four bytes are always written, so the REG_SZ row stores its three characters and its
        // terminator.
        RegSetValueExA(key, "Pause", 0, c.type, reinterpret_cast<const BYTE*>(c.bytes), 4);
        RegCloseKey(key);
        // (&c - cases) is the row index, which names the failing case in the message.
        EXPECT_EQ(Manager().m_pauseMs, c.expected) << "type " << c.type << " case " << (&c - cases);
        DestroyManager();
    }
}

// This program keeps its settings under a key of its own; without that test setting they go where every
// installed copy of the library keeps them.
TEST_F(ManagerLifetimeTest, TheLibrarysOwnKeyIsWhereInstalledCopiesKeepTheirSettings)
{
    // The fixture's test path must differ from the library's default key, or the check below would
    // prove nothing.
    const std::string testKey = OCameraSettingsKey::Path();
    EXPECT_NE("Software\\ZORBEL-LAB Camera Quillon", testKey);
    const SeamGuard libraryKey(OCameraSettingsKey::SetPathForTests, nullptr, testKey.c_str());
    // While the guard holds SetPathForTests at nullptr, Path() gives the library's default key.
    EXPECT_STREQ("Software\\ZORBEL-LAB Camera Quillon", OCameraSettingsKey::Path());
}

TEST_F(ManagerLifetimeTest, SettingsOfAnotherTypeThanDwordReadAsAbsent)
{
    const struct
    {
        DWORD type;
        const char* bytes;
        DWORD size;
        bool flipped;
    } cases[] = {{REG_DWORD, "\x01\x00\x00\x00", 4, true},
                 {REG_SZ, "1", 2, false},   // its bytes would read as 49
                 {REG_BINARY, "\x01\x00\x00\x00", 4, false},
                 {REG_QWORD, "\x01\x00\x00\x00\x00\x00\x00\x00", 8, false}};
    for (const auto& c : cases)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, OCameraSettingsKey::Path(), &key), ERROR_SUCCESS);
        RegSetValueExA(key, "FlipVertical", 0, c.type, reinterpret_cast<const BYTE*>(c.bytes), c.size);
        RegCloseKey(key);
        EXPECT_EQ(Manager().m_flipVertical, c.flipped) << "type " << c.type;
        DestroyManager();
    }
}

TEST_F(ManagerLifetimeTest, ShutDownAfterTheThreadEndedReleasesEverything)
{
    UseFake("fw-FAKE-1");
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));
    ASSERT_NE(g_captureThread, nullptr);
    const HWND window = manager.m_eventWindow;
    ASSERT_TRUE(IsWindow(window));

    // These steps stop the thread before DestroyManager runs: the stop flag, then a frame signal
    // to wake the thread, then up to 10 seconds for its finished event.
    manager.m_stopThread = true;
    SetEvent(g_frameReadyEvent);
    ASSERT_EQ(WaitForSingleObject(g_threadFinishedEvent, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    HANDLE thread = nullptr;
    // The duplicate keeps a handle to the thread object after DestroyManager closes
    // g_captureThread and clears it.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), g_captureThread, GetCurrentProcess(), &thread, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));

    DestroyManager();
    EXPECT_EQ(g_captureThread, nullptr);
    EXPECT_EQ(g_frameReadyEvent, nullptr);
    EXPECT_EQ(g_threadFinishedEvent, nullptr);
    EXPECT_FALSE(IsWindow(window));
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    // GetClassInfoExA fails because shut-down unregistered the event window's class.
    EXPECT_FALSE(GetClassInfoExA(g_hInstance, g_eventWindowClassName.c_str(), &windowClass));
    // It returns on its own just after the finished signal; a terminated thread would not give 0.
    EXPECT_EQ(WaitForSingleObject(thread, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD exitCode = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(thread);
    DWORD value = 9;
    // Shut-down wrote FlipVertical even though this test stored no settings before.
    EXPECT_TRUE(ReadCameraRegistry("FlipVertical", value));
}

TEST_F(ManagerLifetimeTest, ThreadEndsOnTheStopRequestOfTheShutDown)
{
    UseFake("fw-FAKE-1");
    ASSERT_TRUE(Manager().Init(g_hInstance));
    HANDLE thread = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), g_captureThread, GetCurrentProcess(), &thread, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    // Here the stop request comes from DestroyManager alone, and the duplicated handle lets the
    // test see that the thread really returned.
    DestroyManager();
    // The thread signals "Thread has been finished" just before it returns: give it that last step.
    EXPECT_EQ(WaitForSingleObject(thread, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(thread);
}

// Another program of the session with a manager of its own (test programs run side by side): the event
// its finished capture thread left set must not end this manager's shut-down before this thread ends, and
// its frames must not wake this manager's capture thread.
TEST_F(ManagerLifetimeTest, EventsOfAnotherProgramsManagerAreNotThisOnes)
{
    // These are manual-reset events under the plain names another manager would use, and the
    // finished one is created already set. If the manager opened events by those names, its
    // finished event would read as set here.
    const HANDLE otherFinished = CreateEventA(nullptr, TRUE, TRUE, "Thread has been finished");
    const HANDLE otherFrameReady = CreateEventA(nullptr, TRUE, FALSE, "Frame Ready");
    UseFake("fw-FAKE-1");
    ASSERT_TRUE(Manager().Init(g_hInstance));
    EXPECT_EQ(WaitForSingleObject(g_threadFinishedEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the shut-down would not wait for this manager's thread";
    // Held still, this thread cannot take (and reset) a frame signal before it is looked at.
    ASSERT_NE(SuspendThread(g_captureThread), static_cast<DWORD>(-1));
    SetEvent(otherFrameReady);
    EXPECT_EQ(WaitForSingleObject(g_frameReadyEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "another program's frame would wake this manager's capture thread";
    // Resetting the other program's frame event before resuming means the event is no longer set
    // when the thread runs again.
    ResetEvent(otherFrameReady);
    ResumeThread(g_captureThread);
    DestroyManager();
    CloseHandle(otherFrameReady);
    CloseHandle(otherFinished);
}

TEST_F(ManagerLifetimeTest, StreamStartsOnceAndStopsOnce)
{
    FakeDcamState& fake = UseFake("fw-FAKE-1");
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));
    // StopStream before any StartStream does not call the library's stop.
    manager.StopStream();
    EXPECT_EQ(fake.stopStreamCalls, 0);

    manager.StartStream();
    manager.StartStream();
    EXPECT_EQ(fake.startStreamCalls, 1);
    EXPECT_TRUE(manager.m_streaming);
    // The stream record handed to the library points at the manager's own stream buffer, frame
    // event and current-frame field.
    EXPECT_EQ(manager.m_streamParams.streamBuffer, manager.m_frameBuffers.streamBuffer);
    EXPECT_EQ(manager.m_streamParams.frameReadyEvent, g_frameReadyEvent);
    EXPECT_EQ(manager.m_streamParams.currentFrameField, &manager.m_frameBuffers.currentFrame);
    // The effective depth of 12 comes from the mode of the FakeDcamState camera on a name that
    // maps to interface type 0.
    EXPECT_EQ(manager.m_effectiveDepth, 12);

    manager.StopStream();
    // A second StopStream adds no library call, just as the second StartStream above added none.
    manager.StopStream();
    EXPECT_EQ(fake.stopStreamCalls, 1);
    EXPECT_FALSE(manager.m_streaming);
}
