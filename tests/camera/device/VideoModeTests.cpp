/*
 * These tests check the manager's video-mode getters against a current camera built by hand.
 * MakeCurrentCamera replaces the camera list with one entry holding a zeroed CameraParams block
 * and makes that entry current. SetMode then fills mode 0, whose maxima cut the width but not the
 * height. Other tests cover feature inquiry lookup, the interface type taken from a name prefix,
 * and CopyCameraParams.
 */
#include "tests/camera/device/CameraTestSupport.h"

#include <cstring>

namespace
{
class VideoModeTest : public CameraTest
{
protected:
    // Makes a current camera with one mode, without any DLL.
    CameraParams& MakeCurrentCamera(int interfaceType)
    {
        OCameraManager& manager = Manager();
        // Clearing the list first leaves exactly one entry, so index 0 is the camera that every
        // getter reads.
        manager.m_cameras.clear();
        manager.m_cameras.emplace_back();
        manager.m_cameras[0].params.reset(new CameraParams);
        // The zero fill leaves currentMode at 0 and every inquiry word at 0, which makes the
        // trigger word incompatible until a test sets it.
        std::memset(manager.m_cameras[0].params.get(), 0, sizeof(CameraParams));
        manager.m_currentIndex = 0;
        manager.m_interfaceType = interfaceType;
        return *manager.m_cameras[0].params;
    }

    void SetMode(CameraParams& params, uint32_t bitmapBits, uint32_t depth, uint32_t format)
    {
        VideoModeInfo& mode = params.modes[0];
        mode.width = 640;
        mode.height = 480;
        // The image size is the smaller value of each pair: width 640 with a maximum of 320 gives
        // 320, and height 480 with a maximum of 600 gives 480.
        mode.maxWidth = 320;   // the maxima limit the image size
        mode.maxHeight = 600;
        mode.bitmapBits = bitmapBits;
        mode.depth = depth;
        mode.formatCode = format;
    }
};
}

TEST_F(VideoModeTest, EffectiveDepthByInterfaceAndFormat)
{
    struct Case
    {
        int interfaceType;
        uint32_t bitmapBits, depth, format;
        int expected;
    } cases[] = {
        {2, 8, 16, 110, 16}, {1, 8, 16, 110, 12}, {0, 8, 16, 110, 12}, {1, 8, 16, 1, 8},    {0, 8, 16, 1, 16},
        {1, 8, 16, 2, 8},    {0, 8, 16, 7, 8},    {1, 8, 16, 7, 16},   {0, 8, 16, 11, 8},   {1, 8, 16, 12, 16},
        {0, 8, 16, 12, 10},  {1, 8, 16, 100, 10}, {0, 8, 16, 120, 14}, {1, 8, 16, 140, 16}, {0, 8, 16, 999, 16},
        {0, 24, 8, 0, 24},   {1, 31, 16, 110, 24}, {0, 32, 16, 110, 12}, {0, 8, 8, 110, 8}, {0, 8, 24, 110, 24},
        {0, 8, 9, 1, 9},
    };
    for (const Case& c : cases)
    {
        CameraParams& params = MakeCurrentCamera(c.interfaceType);
        SetMode(params, c.bitmapBits, c.depth, c.format);
        EXPECT_EQ(Manager().GetEffectiveDepth(), c.expected)
            << "interface " << c.interfaceType << " bitmap " << c.bitmapBits << " depth " << c.depth << " format "
            << c.format;
    }
}

TEST_F(VideoModeTest, ModeGetters)
{
    OCameraManager& manager = Manager();
    EXPECT_EQ(manager.GetImageWidth(), 0u);
    // With no current camera, the width and depth are 0 and the mode is not colour.
    EXPECT_EQ(manager.GetEffectiveDepth(), 0);
    EXPECT_FALSE(manager.IsColourMode());

    CameraParams& params = MakeCurrentCamera(0);
    SetMode(params, 8, 16, 110);
    EXPECT_EQ(manager.GetImageWidth(), 320u);
    EXPECT_EQ(manager.GetImageHeight(), 480u);
    EXPECT_EQ(manager.GetBufferBitsPerPixel(), 16u);
    SetMode(params, 31, 8, 0);
    EXPECT_TRUE(manager.IsColourMode());
    // In both modes, GetBufferBitsPerPixel gives the larger of bitmapBits and depth: 16 for the
    // first mode and 31 for this one.
    EXPECT_EQ(manager.GetBufferBitsPerPixel(), 31u);
    SetMode(params, 32, 8, 0);
    EXPECT_FALSE(manager.IsColourMode());

    // A mode index outside the block's records gives no mode.
    params.currentMode = CAMERA_MAX_VIDEO_MODES;
    EXPECT_EQ(manager.GetImageWidth(), 0u);

    // An entry without a block counts as not initialised.
    manager.m_cameras[0].params.reset();
    EXPECT_FALSE(manager.IsCurrentCameraInitialized());
    EXPECT_EQ(manager.GetBitmapBitsPerPixel(), 0u);
}

TEST_F(VideoModeTest, FeatureInquiryWords)
{
    CameraParams& params = MakeCurrentCamera(0);
    OCameraManager& manager = Manager();
    // Brightness maps to inquiry[0], temperature to inquiry[11], the optical filter to
    // inquiryExt[3], and the bits feature to the entry's own bitsInquiry. Trigger, white balance R
    // and code 0x890 have no word and give nullptr.
    EXPECT_EQ(manager.FindFeatureInquiry(DCAM_FEATURE_BRIGHTNESS), &params.inquiry[0]);
    EXPECT_EQ(manager.FindFeatureInquiry(DCAM_FEATURE_TEMPERATURE), &params.inquiry[11]);
    EXPECT_EQ(manager.FindFeatureInquiry(DCAM_FEATURE_OPTICAL_FILTER), &params.inquiryExt[3]);
    EXPECT_EQ(manager.FindFeatureInquiry(DCAM_FEATURE_BITS), &manager.m_cameras[0].bitsInquiry);
    EXPECT_EQ(manager.FindFeatureInquiry(DCAM_FEATURE_TRIGGER), nullptr);
    EXPECT_EQ(manager.FindFeatureInquiry(DCAM_FEATURE_WHITE_BALANCE_R), nullptr);
    EXPECT_EQ(manager.FindFeatureInquiry(0x890), nullptr);

    // The trigger word still decides whether the camera suits a calibration.
    EXPECT_FALSE(manager.IsCurrentCameraCompatible());
    // Writing a trigger word built by DcamMakeInquiry into inquiry[12] turns the zeroed,
    // incompatible word into a compatible one.
    params.inquiry[12] = DcamMakeInquiry(true, false, true, 0, 1);
    EXPECT_TRUE(manager.IsCurrentCameraCompatible());

    // A new CameraEntry starts with this bitsInquiry value.
    EXPECT_EQ(CameraEntry().bitsInquiry, 0x01000002u);
}

TEST_F(VideoModeTest, InterfaceTypeFromName)
{
    // The prefix match ignores case: any name starting with "usb" gives 1 and any starting with
    // "net" gives 2. "us", the empty name and other prefixes give 0.
    const std::pair<const char*, int> cases[] = {{"USB-1", 1}, {"uSb", 1}, {"usbcam", 1}, {"Net-2", 2},
                                                 {"NET", 2},   {"us", 0},  {"", 0},       {"fw-VX-1", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(OCameraManager::GetInterfaceType(c.first), c.second) << c.first;
}

TEST_F(VideoModeTest, CopyCameraParamsAllocatesOnceAndIgnoresNull)
{
    CameraEntry entry;
    // A null source leaves the entry without a block.
    OCameraManager::CopyCameraParams(entry, nullptr);
    EXPECT_EQ(entry.params, nullptr);

    CameraParams block;
    std::memset(&block, 0x5A, sizeof block);
    OCameraManager::CopyCameraParams(entry, &block);
    ASSERT_NE(entry.params, nullptr);
    const CameraParams* first = entry.params.get();
    EXPECT_EQ(std::memcmp(first, &block, sizeof block), 0);
    block.currentMode = 3;
    // A second copy reuses the block allocated by the first one and overwrites its contents, so
    // the pointer stays the same while currentMode takes the new 3.
    OCameraManager::CopyCameraParams(entry, &block);
    EXPECT_EQ(entry.params.get(), first);
    EXPECT_EQ(entry.params->currentMode, 3u);
}
