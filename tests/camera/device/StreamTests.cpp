/*
 * These streaming tests run against the simulator. Frames announced by window message must reach
 * the manager's display copy. Cycles of camera selection, StartStream, RefreshCameraList and
 * CreateBitmapInfo at 1000 frames a second must leave the stream running.
 */
#include "tests/camera/device/CameraTestSupport.h"

namespace
{
using StreamTest = CameraTest;

// The function holds the frame lock so the capture thread cannot write the copy while it is
// scanned. It checks one byte per pixel over width times height, returns true at the first
// non-zero byte, and returns false while no copy exists.
bool DisplayCopyHasPicture(OCameraManager& manager)
{
    OFrameLockGuard guard(OCameraManager::GetFrameLock());
    const uint8_t* copy = manager.m_frameBuffers.displayCopy;
    const uint32_t size = manager.GetImageWidth() * manager.GetImageHeight();
    if (!copy)
        return false;
    for (uint32_t i = 0; i < size; ++i)
        if (copy[i] != 0)
            return true;
    return false;
}
}

TEST_F(StreamTest, FramesAnnouncedByMessageReachTheDisplayCopy)
{
    UseSimulator({{"CamSim.Count", "1"}, {"CamSim.FrameNotify", "1"}, {"Camera0.Width", "64"}, {"Camera0.Height", "48"}});
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));
    manager.StartStream();
    ASSERT_TRUE(manager.m_streaming);
    EXPECT_TRUE(PumpUntil([&] { return DisplayCopyHasPicture(manager); }));
    manager.StopStream();
}

TEST_F(StreamTest, ConversionSurvivesRefreshesAndCameraChangesWhileStreaming)
{
    UseSimulator({{"CamSim.Count", "3"}, {"CamSim.FrameRate", "1000"}, {"Camera1.CurrentMode", "1"}});
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));
    for (int round = 0; round < 30; ++round)
    {
        // round % 3 cycles through cameras 0, 1 and 2, and camera 1 uses mode 1, so the conversion
        // sees a change of mode on each pass.
        manager.SelectCamera(round % 3);
        manager.StartStream();
        manager.RefreshCameraList();
        manager.CreateBitmapInfo();
    }
    // StartStream is called each round, so the stream must still be running after the last round's
    // refresh and bitmap rebuild.
    EXPECT_TRUE(manager.m_streaming);
    manager.StopStream();
}
