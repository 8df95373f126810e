/*
 * Checks how OCameraManager's calls into the camera DLL behave when that DLL cannot be used and
 * when a fake stands in for it. SeamGuard swaps the library name the loader uses.
 * ExpectMissingLibraryMode checks the sequence shared by both missing-library cases: the first
 * Init throws, then later calls return 0 or empty results. The fake-backed tests check what the
 * manager passes through to the DLL entry points. They also show that a refused registration is
 * not treated as a missing library.
 */
#include "tests/camera/device/CameraTestSupport.h"

#include <stdexcept>

#include "camera/device/DcamLibrary.h"
#include "tests/support/SeamGuard.h"

namespace
{
using DllGatewayTest = CameraTest;

// Without a loadable library the first Init throws once; afterwards every call answers 0.
void ExpectMissingLibraryMode(OCameraManager& manager)
{
    try
    {
        manager.Init(g_hInstance);
        FAIL() << "Init did not throw";
    }
    catch (const std::runtime_error& error)
    {
        // The message names dcamapi.dll whichever library name the test set.
        EXPECT_STREQ(error.what(), "Can't load library dcamapi.dll");
    }
    EXPECT_TRUE(manager.m_dllMissing);
    EXPECT_FALSE(manager.m_initialized);
    EXPECT_EQ(manager.m_eventWindow, nullptr);

    // Once the library is known to be missing, Init returns false instead of throwing again.
    EXPECT_NO_THROW(EXPECT_FALSE(manager.Init(g_hInstance)));
    std::vector<std::string> names;
    // Starting at 7 shows that GetCameraNames really writes -1.
    int current = 7;
    manager.GetCameraNames(&names, &current);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(current, -1);

    // The null pointer and the 5 below are sentinels: calls in missing mode must leave their
    // outputs untouched.
    CameraParams* block = nullptr;
    EXPECT_EQ(manager.CallGetCameraParams("usb", &block), 0);
    EXPECT_EQ(block, nullptr);
    uint32_t value = 5;
    EXPECT_EQ(manager.CallGetCameraFeature("usb", DCAM_FEATURE_SHUTTER, &value), 0);
    EXPECT_EQ(value, 5u);
}
}

TEST_F(DllGatewayTest, MissingLibraryThrowsOnceThenAnswersZero)
{
    const SeamGuard missing(ODcamLibrary::SetLibraryName, "camcore_no_such_dcamapi.dll", "dcamapi.dll");
    ExpectMissingLibraryMode(Manager());
}

TEST_F(DllGatewayTest, LibraryWithoutTheEntryPointsCountsAsMissing)
{
    // This library loads but lacks the DCAM entry points, which leads to the same missing mode.
    const SeamGuard withoutEntryPoints(ODcamLibrary::SetLibraryName, "kernel32.dll", "dcamapi.dll");
    ExpectMissingLibraryMode(Manager());
}

TEST_F(DllGatewayTest, ConstantArgumentsReachTheDll)
{
    FakeDcamState& fake = UseFake("usb-FAKE-1");
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));

    manager.CallSetOnOffFeature("usb-FAKE-1", DCAM_FEATURE_SHUTTER, 1);
    // Shutter is passed but the fake records trigger: the call sends a fixed feature id.
    EXPECT_EQ(fake.onOffFeature, DCAM_FEATURE_TRIGGER);
    EXPECT_EQ(fake.lastOnOff, 1);

    uint16_t table[DAC_TABLE_ENTRIES] = {};
    table[3] = 33;
    manager.CallUpdateDACTable("usb-FAKE-1", table, 7);
    // Seven is passed as the size, yet the fake sees 512 bytes, so the byte count sent does not
    // come from that argument.
    EXPECT_EQ(fake.tableBytes, 512);
    EXPECT_EQ(fake.table[3], 33);
}

TEST_F(DllGatewayTest, RefusedRegistrationFailsInitWithoutMissingMode)
{
    FakeDcamState& fake = UseFake("usb-FAKE-1");
    // A zero result from the fake refuses the registration, so Init fails, yet the library counts
    // as present.
    fake.registerResult = 0;
    OCameraManager& manager = Manager();
    EXPECT_FALSE(manager.Init(g_hInstance));
    EXPECT_FALSE(manager.m_dllMissing);

    // A later Init tries again, the window class already being registered.
    fake.registerResult = 1;
    EXPECT_TRUE(manager.Init(g_hInstance));
    EXPECT_NE(manager.m_eventWindow, nullptr);
    // After the retry, the fake's only camera becomes the current one.
    EXPECT_EQ(manager.m_currentName, "usb-FAKE-1");
}
