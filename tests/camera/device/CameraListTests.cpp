#include "tests/camera/device/CameraTestSupport.h"

#include <cstring>
#include <thread>

#include "camsim/CamSim.h"

namespace
{
using CameraListTest = CameraTest;

std::vector<std::string> Names(OCameraManager& manager, int& current)
{
    std::vector<std::string> names;
    manager.GetCameraNames(&names, &current);
    return names;
}

}

TEST_F(CameraListTest, InitListsTheCamerasAndMakesTheLastCurrent)
{
    UseSimulator({{"CamSim.Count", "3"}, {"Camera1.InitFails", "1"}});
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));
    ASSERT_EQ(manager.m_cameras.size(), 3u);
    EXPECT_EQ(manager.m_currentIndex, 2);
    EXPECT_EQ(manager.GetCurrentCameraName(), "net-VX1612-0019");
    EXPECT_EQ(manager.m_interfaceType, 2);
    EXPECT_TRUE(manager.IsCurrentCameraCompatible());
    // Only "usb" cameras offer the "Bits" pseudo-feature.
    EXPECT_TRUE(DcamInquiryPresent(manager.m_cameras[0].bitsInquiry));
    EXPECT_FALSE(DcamInquiryPresent(manager.m_cameras[2].bitsInquiry));

    int current = 0;
    const std::vector<std::string> names = Names(manager, current);
    const std::vector<std::string> expected = {"usb-VX1612-0017", "Unknown device", "net-VX1612-0019"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(current, 2);

    // A second Init changes nothing.
    EXPECT_TRUE(manager.Init(g_hInstance));
    EXPECT_EQ(manager.m_cameras.size(), 3u);
}

TEST_F(CameraListTest, RefreshKeepsTheCurrentCameraByNameAndItsStream)
{
    UseSimulator({{"CamSim.Count", "3"}});
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));
    manager.SelectCamera(0);
    ASSERT_EQ(manager.GetCurrentCameraName(), "usb-VX1612-0017");
    manager.StartStream();
    ASSERT_TRUE(manager.m_streaming);

    // The current camera moves to index 1; two cameras of the same name: the later one wins.
    ChangeSimulator({{"CamSim.Count", "3"}, {"Camera0.Name", "fw-OTHER-1"}, {"Camera1.Name", "usb-VX1612-0017"},
                     {"Camera2.Name", "usb-VX1612-0017"}});
    manager.RefreshCameraList();
    EXPECT_EQ(manager.m_currentIndex, 2);
    EXPECT_EQ(manager.GetCurrentCameraName(), "usb-VX1612-0017");
    EXPECT_TRUE(manager.m_streaming);
    manager.StopStream();
}

TEST_F(CameraListTest, RefreshWithoutTheCurrentCameraStopsItsStreamAndTakesTheLast)
{
    UseSimulator({{"CamSim.Count", "3"}});
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));
    manager.SelectCamera(0);
    manager.StartStream();
    ASSERT_TRUE(manager.m_streaming);

    ChangeSimulator({{"CamSim.Count", "2"}, {"Camera0.Name", "fw-A-1"}, {"Camera1.Name", "usb-B-2"}});
    manager.RefreshCameraList();
    EXPECT_FALSE(manager.m_streaming);
    EXPECT_EQ(manager.m_currentIndex, 1);
    EXPECT_EQ(manager.GetCurrentCameraName(), "usb-B-2");
    EXPECT_EQ(manager.m_interfaceType, 1);

    ChangeSimulator({{"CamSim.Count", "0"}});
    manager.RefreshCameraList();
    EXPECT_EQ(manager.m_currentIndex, -1);
    EXPECT_TRUE(manager.GetCurrentCameraName().empty());
    EXPECT_EQ(manager.m_interfaceType, 1);   // left as it was
    int current = 0;
    EXPECT_TRUE(Names(manager, current).empty());
    EXPECT_EQ(current, -1);
    EXPECT_FALSE(manager.IsCurrentCameraInitialized());
}

TEST_F(CameraListTest, ListChangeMessageRefreshesTheList)
{
    UseSimulator({{"CamSim.Count", "3"}});
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));
    ChangeSimulator({{"CamSim.Count", "1"}});
    ASSERT_TRUE(CamSimRequestListChange());
    EXPECT_TRUE(PumpUntil([&] { return manager.m_cameras.size() == 1; }));
    EXPECT_EQ(manager.m_currentIndex, 0);
}

TEST_F(CameraListTest, ListChangeSentDuringAnOperationIsHandledAfterIt)
{
    // The GUI thread answers sent messages while it waits for the frame lock, and the DLL may send
    // from inside a call: the list must not be rebuilt under the operation, only once it returned.
    enum Trigger
    {
        LockWait,
        DllCall
    };
    for (const Trigger trigger : {LockWait, DllCall})
    {
        FakeDcamState& fake = UseFake("fw-FAKE-1");
        OCameraManager& manager = Manager();
        ASSERT_TRUE(manager.Init(g_hInstance));
        ASSERT_EQ(manager.m_cameras.size(), 1u);
        const CameraEntry* entry = &manager.m_cameras[0];
        fake.list.count = 3;
        std::strcpy(fake.list.names[1], "fw-FAKE-2");
        std::strcpy(fake.list.names[2], "fw-FAKE-3");
        const int listCalls = fake.listCalls;

        if (trigger == LockWait)
        {
            // One thread holds the lock (as the drawing does) and sends the change meanwhile. A refresh
            // inside the wait would wait for that lock in turn, until the send gives up.
            HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
            const HWND window = manager.m_eventWindow;
            std::thread holder([&] {
                OFrameLock& lock = OCameraManager::GetFrameLock();
                lock.Enter();
                SetEvent(held);
                DWORD_PTR answer = 0;
                SendMessageTimeoutA(window, DCAM_MSG_LIST_CHANGED, 0, 0, SMTO_NORMAL, 2000, &answer);
                lock.Leave();
            });
            WaitForSingleObject(held, INFINITE);
            CameraEntry scratch;
            OCameraManager::CopyCameraParams(scratch, &fake.params);
            holder.join();
            CloseHandle(held);
        }
        else
        {
            fake.sendListChangeInParams = true;
            CameraParams* block = nullptr;
            manager.CallGetCameraParams(manager.m_cameraList.names[0], &block);
        }
        EXPECT_EQ(fake.listCalls, listCalls) << "trigger " << trigger;
        EXPECT_EQ(manager.m_cameras.size(), 1u);
        EXPECT_EQ(&manager.m_cameras[0], entry);

        EXPECT_TRUE(PumpUntil([&] { return manager.m_cameras.size() == 3; })) << "trigger " << trigger;
        EXPECT_EQ(fake.listCalls, listCalls + 1);
        DestroyManager();
    }
}

TEST_F(CameraListTest, ListChangeSentByTheStreamDuringItsStopIsHandledAfterTheStop)
{
    // The simulated DLL sends the change from its stream thread after the first frame and waits for
    // the answer; this thread answers only inside the stop, which answers sent messages while it
    // waits for the stream thread to end.
    UseSimulator({{"CamSim.Count", "3"}, {"CamSim.FrameRate", "1000"}, {"CamSim.ListChangeSend", "1"},
                  {"CamSim.ListChangeAfterFrames", "1"}, {"CamSim.ListChangeRemoves", "0"},
                  {"Camera2.Width", "64"}, {"Camera2.Height", "48"}});
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));
    manager.StartStream();
    ASSERT_TRUE(manager.m_streaming);
    // Until the stream's message waits in this thread's queue: the wait answers nothing, so the message
    // is there when the stop begins.
    ASSERT_EQ(WAIT_OBJECT_0, MsgWaitForMultipleObjectsEx(0, nullptr, 10000, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE))
        << "no list change sent by the stream";

    manager.StopStream();
    EXPECT_FALSE(manager.m_streaming);
    EXPECT_EQ(manager.m_cameras.size(), 3u);
    EXPECT_TRUE(PumpUntil([&] { return manager.m_cameras.size() == 2; }));
    EXPECT_EQ(manager.GetCurrentCameraName(), "net-VX1612-0019");
}

TEST_F(CameraListTest, NinetyNineCamerasAreListedButNotNamed)
{
    UseSimulator({{"CamSim.Count", "99"}});
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));
    EXPECT_EQ(manager.m_cameras.size(), 99u);
    EXPECT_EQ(manager.m_currentIndex, 98);
    int current = 0;
    EXPECT_TRUE(Names(manager, current).empty());
    EXPECT_EQ(current, -1);
}

TEST_F(CameraListTest, SelectCamera)
{
    UseSimulator({{"CamSim.Count", "3"}});
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));

    for (int index : {-1, 3, 2})
    {
        manager.SelectCamera(index);
        EXPECT_EQ(manager.m_currentIndex, 2);
    }

    manager.StartStream();
    manager.SelectCamera(1);
    EXPECT_EQ(manager.m_currentIndex, 1);
    EXPECT_EQ(manager.GetCurrentCameraName(), "fw-VX1612-0018");
    EXPECT_EQ(manager.m_interfaceType, 0);
    // The stream follows the camera.
    EXPECT_TRUE(manager.m_streaming);
    ASSERT_NE(manager.m_displayInfo, nullptr);
    EXPECT_EQ(manager.m_displayInfo->bmiHeader.biWidth, 640);
    manager.StopStream();
}
