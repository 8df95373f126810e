/*
 * Each test records, in the host's calls string, the names of the windows the camera manager asks
 * to refresh, and checks which names each manager call adds and in what order. With three
 * simulated cameras, Init refreshes every window, a list refresh touches only menu and combo, and
 * selecting a camera touches menu, feature, picture and scroll. The last test checks that the
 * capture thread raises the host's draw count while a stream runs.
 */
#include "tests/camera/device/CameraTestSupport.h"

using HostCallsTest = CameraTest;

TEST_F(HostCallsTest, ListChangesAndSelectionRefreshTheWindowsInOrder)
{
    UseSimulator({{"CamSim.Count", "3"}});
    OCameraManager& manager = Manager();
    std::string& calls = Host().calls;
    const std::string everything = "menu;combo;feature;picture;scroll;";

    ASSERT_TRUE(manager.Init(g_hInstance));
    EXPECT_EQ(calls, everything);   // no camera was current: the last one becomes current

    calls.clear();
    manager.RefreshCameraList();
    EXPECT_EQ(calls, "menu;combo;");

    calls.clear();
    manager.SelectCamera(0);
    EXPECT_EQ(calls, "menu;feature;picture;scroll;");

    calls.clear();
    manager.SelectCamera(0);
    // Together, reselecting camera 0 and then an index past the three cameras add only menu and
    // combo.
    manager.SelectCamera(3);
    EXPECT_EQ(calls, "menu;combo;");

    calls.clear();
    // With no cameras left there is no current camera, so the next list refresh again touches
    // every window.
    ChangeSimulator({{"CamSim.Count", "0"}});
    manager.RefreshCameraList();
    EXPECT_EQ(calls, everything);
}

TEST_F(HostCallsTest, TheCaptureThreadDrawsThroughTheHostWhileStreaming)
{
    UseSimulator({{"CamSim.Count", "1"}, {"CamSim.FrameRate", "50"}});
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));
    EXPECT_EQ(Host().draws, 0);
    manager.StartStream();
    ASSERT_TRUE(manager.m_streaming);
    // PumpUntil keeps messages moving until the capture thread has drawn at least once.
    EXPECT_TRUE(PumpUntil([&] { return Host().draws > 0; }));
    manager.StopStream();
}
