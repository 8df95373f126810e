// Video modes, scan area, presets and features: what the setters change shows in GetCameraParams
// and GetCameraFeature.
#include "CamSimFixture.h"

using CameraStateTest = CamSimTest;

// For each significant-bit setting the four modes keep one pattern: a full 16-bit mode and a full
// 8-bit mode with sub-frames, a half-size 16-bit mode and a 24-bit colour mode without them. The
// format code is checked only for the 16-bit modes, where it follows the bits: 10, 12, 14 and 16
// give 100, 110, 120 and 140.
TEST_F(CameraStateTest, VideoModesDescribeGreyAndColourFormats)
{
    struct Expected {
        uint32_t width, height, depth, bitmapBits, subFrame;
    } expected[] = {{800, 600, 16, 8, 1}, {800, 600, 8, 8, 1}, {400, 300, 16, 8, 0}, {800, 600, 8, 24, 0}};
    const struct {
        int bits;
        uint32_t code;
    } formats[] = {{10, 100}, {12, 110}, {14, 120}, {16, 140}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.bits);
        Config("Camera0", "Width", 800);
        Config("Camera0", "Height", 600);
        Config("Camera0", "SignificantBits", format.bits);
        // Register rereads the file on every pass, so each new SignificantBits value takes effect.
        Register();
        CameraParams p = Params(kUsbCamera);
        ASSERT_EQ(p.modeCount, 4u);
        for (int k = 0; k < 4; ++k) {
            const VideoModeInfo& m = p.modes[k];
            EXPECT_EQ(m.width, expected[k].width);
            // No scan area has been set, so each size equals its maximum.
            EXPECT_EQ(m.maxWidth, expected[k].width);
            EXPECT_EQ(m.height, expected[k].height);
            EXPECT_EQ(m.maxHeight, expected[k].height);
            EXPECT_EQ(m.depth, expected[k].depth);
            EXPECT_EQ(m.bitmapBits, expected[k].bitmapBits);
            EXPECT_EQ(m.subFrame, expected[k].subFrame);
            EXPECT_GT(m.unitHorizontal, 0);
            EXPECT_NE(m.name[0], '\0');
            if (m.depth == 16) {
                EXPECT_EQ(m.formatCode, format.code);
            }
        }
    }
}

TEST_F(CameraStateTest, FormatAndScanAreaShowInTheParameterBlock)
{
    Register();
    // Only modes 0 to 3 exist, so 4 and -1 are both refused.
    EXPECT_EQ(Dcam().SetFormat(kFwCamera, 4), 0);
    EXPECT_EQ(Dcam().SetFormat(kFwCamera, -1), 0);
    ASSERT_EQ(Dcam().SetFormat(kFwCamera, CAMSIM_MODE_MONO8), 1);
    EXPECT_EQ(Params(kFwCamera).currentMode, static_cast<uint32_t>(CAMSIM_MODE_MONO8));

    // Offsets and sizes come down to the units (8 across, 2 down) and stay inside the frame.
    ASSERT_EQ(Dcam().SetScanArea(kFwCamera, 13, 7, 203, 101), 1);
    VideoModeInfo m = Params(kFwCamera).modes[CAMSIM_MODE_MONO8];
    // Worked numbers: 13 comes down to 8, 7 to 6, 203 to 200 and 101 to 100.
    EXPECT_EQ(m.offsetHorizontal, 8);
    EXPECT_EQ(m.offsetVertical, 6);
    EXPECT_EQ(m.width, 200u);
    EXPECT_EQ(m.height, 100u);
    // 600 + 200 and 470 + 100 would pass the 640 x 480 frame, so the area is brought back inside
    // it; only that containment is checked, not how it is done.
    ASSERT_EQ(Dcam().SetScanArea(kFwCamera, 600, 470, 200, 100), 1);
    m = Params(kFwCamera).modes[CAMSIM_MODE_MONO8];
    EXPECT_LE(m.offsetHorizontal + m.width, 640u);
    EXPECT_LE(m.offsetVertical + m.height, 480u);

    ASSERT_EQ(Dcam().SetFormat(kFwCamera, CAMSIM_MODE_RGB24), 1);
    // The colour mode has subFrame 0, so no scan area can be set in it.
    EXPECT_EQ(Dcam().SetScanArea(kFwCamera, 0, 0, 64, 64), 0) << "mode without sub-frame";
}

// Preset 2 stores the binned mode, gain 300 and automatic shutter; loading preset 0 brings back
// mode 0 and gain 0, and loading preset 2 again restores all three.
TEST_F(CameraStateTest, PresetsStoreAndRestoreModeAndFeatures)
{
    Register();
    ASSERT_EQ(Dcam().SetFormat(kUsbCamera, CAMSIM_MODE_MONO16_BINNED), 1);
    ASSERT_EQ(Dcam().SetCameraFeature(kUsbCamera, DCAM_FEATURE_GAIN, 300), 1);
    ASSERT_EQ(Dcam().SetAutoFeature(kUsbCamera, DCAM_FEATURE_SHUTTER, 1), 1);
    ASSERT_EQ(Dcam().SaveParams(kUsbCamera, 2), 1);
    EXPECT_EQ(Params(kUsbCamera).currentPreset, 2u);

    ASSERT_EQ(Dcam().LoadParams(kUsbCamera, 0), 1);
    CameraParams p = Params(kUsbCamera);
    EXPECT_EQ(p.currentPreset, 0u);
    EXPECT_EQ(p.currentMode, 0u);
    EXPECT_EQ(Feature(kUsbCamera, DCAM_FEATURE_GAIN), 0u);

    ASSERT_EQ(Dcam().LoadParams(kUsbCamera, 2), 1);
    EXPECT_EQ(Params(kUsbCamera).currentMode, static_cast<uint32_t>(CAMSIM_MODE_MONO16_BINNED));
    EXPECT_EQ(Feature(kUsbCamera, DCAM_FEATURE_GAIN), 300u);
    int automatic = 0;
    EXPECT_EQ(Dcam().GetAutoFeature(kUsbCamera, DCAM_FEATURE_SHUTTER, &automatic), 1);
    EXPECT_EQ(automatic, 1);

    EXPECT_EQ(Dcam().LoadParams(kUsbCamera, 4), 0) << "only three presets";
    // A negative preset number is refused as well.
    EXPECT_EQ(Dcam().SaveParams(kUsbCamera, -1), 0);
}

// DacMin and DacMax set Contrast's range to 100..300, Inquiry808 gives only the USB camera
// sharpness, and Value800 starts brightness at 900. Each case reads the feature before and after
// the write: a refused write must leave the value as it was, and the write must not change whether
// the feature can be read.
TEST_F(CameraStateTest, FeatureWritesRespectPresenceModeAndRange)
{
    Config("Camera0", "DacMin", 100);
    Config("Camera0", "DacMax", 300);
    Config("Camera0", "Inquiry808", "0x81000FFF");  // Sharpness, manual, 0..4095
    Config("Camera0", "Value800", 900);             // outside Brightness' range
    Register();
    const struct {
        const char* camera;
        int feature;
        uint32_t value;
        int accepted;
    } cases[] = {
        {kUsbCamera, DCAM_FEATURE_BRIGHTNESS, 255, 1},
        {kUsbCamera, DCAM_FEATURE_BRIGHTNESS, 256, 0},
        {kUsbCamera, DCAM_FEATURE_CONTRAST, 99, 0},
        {kUsbCamera, DCAM_FEATURE_CONTRAST, 300, 1},
        {kUsbCamera, DCAM_FEATURE_SHARPNESS, 4000, 1},
        {kFwCamera, DCAM_FEATURE_SHARPNESS, 1, 0},
        {kUsbCamera, DCAM_FEATURE_WHITE_BALANCE_B, 1000, 1},
        {kUsbCamera, DCAM_FEATURE_TEMPERATURE, 10, 0},  // read only
        {kUsbCamera, DCAM_FEATURE_BITS, 2, 1},
        {kFwCamera, DCAM_FEATURE_BITS, 1, 0},           // "usb" only
        {kFwCamera, DCAM_REGISTER_TRIGGER_DELAY, 1100 + 79260, 1},
        {kFwCamera, DCAM_REGISTER_EXPOSURE, 4095 * 16, 1},
        {kFwCamera, DCAM_FEATURE_ZOOM, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.camera << " 0x" << std::hex << c.feature);
        uint32_t before = 0;
        int readable = Dcam().GetCameraFeature(c.camera, c.feature, &before);
        EXPECT_EQ(Dcam().SetCameraFeature(c.camera, c.feature, c.value), c.accepted);
        uint32_t after = 0;
        EXPECT_EQ(Dcam().GetCameraFeature(c.camera, c.feature, &after), readable);
        EXPECT_EQ(after, c.accepted ? c.value : before);
    }
    CameraParams p = Params(kUsbCamera);
    // The inquiry word holds the minimum above bit 12 and the maximum in the low 12 bits: (100 <<
    // 12) | 300.
    EXPECT_EQ(*DcamInquiryWord(p, DCAM_FEATURE_CONTRAST) & 0xFFFFFFu, (100u << 12) | 300u);
    Register();
    // After a fresh Register the configured 900 comes back although writes above 255 are refused:
    // the range limits only SetCameraFeature.
    EXPECT_EQ(Feature(kUsbCamera, DCAM_FEATURE_BRIGHTNESS), 900u) << "configured value outside the range";
}

TEST_F(CameraStateTest, AutoStatesAndTriggerFollowTheInquiryBits)
{
    // Zeroing this inquiry word for Camera1 is what takes the trigger away from the FireWire
    // camera, as checked at the end.
    Config("Camera1", "Inquiry830", 0);
    Register();
    int automatic = -1;
    EXPECT_EQ(Dcam().SetAutoFeature(kUsbCamera, DCAM_FEATURE_WHITE_BALANCE, 1), 1);
    EXPECT_EQ(Dcam().GetAutoFeature(kUsbCamera, DCAM_FEATURE_WHITE_BALANCE_R, &automatic), 1);
    EXPECT_EQ(automatic, 1) << "components share the white balance state";
    // Without the auto bit SetAutoFeature is refused, yet GetAutoFeature still succeeds and
    // reports 0.
    EXPECT_EQ(Dcam().SetAutoFeature(kUsbCamera, DCAM_FEATURE_CONTRAST, 1), 0) << "no auto bit";
    EXPECT_EQ(Dcam().GetAutoFeature(kUsbCamera, DCAM_FEATURE_CONTRAST, &automatic), 1);
    EXPECT_EQ(automatic, 0);

    EXPECT_EQ(Dcam().SetOnOffFeature(kUsbCamera, DCAM_FEATURE_TRIGGER, 1), 1);
    EXPECT_EQ(Feature(kUsbCamera, DCAM_FEATURE_TRIGGER), 1u);
    EXPECT_EQ(Dcam().SetOnOffFeature(kFwCamera, DCAM_FEATURE_TRIGGER, 1), 0) << "trigger taken away";
    CameraParams fw = Params(kFwCamera);
    EXPECT_FALSE(DcamInquiryPresent(*DcamInquiryWord(fw, DCAM_FEATURE_TRIGGER)));
}

// ReadFails lists codes whose GetCameraFeature fails and AutoReadFails codes whose GetAutoFeature
// fails; "-1" fails every value read of that camera but leaves its auto reads working, as the last
// case shows.
TEST_F(CameraStateTest, ConfiguredReadFaultsStoreNothingAndHitOnlyTheirCodes)
{
    Config("Camera0", "ReadFails", "0x81C, 0x80D");
    Config("Camera0", "AutoReadFails", "0x80C");
    Config("Camera1", "ReadFails", "-1");
    Register();
    const struct {
        const char* camera;
        int feature;
        bool autoRead;
        int answer;
    } cases[] = {
        {kUsbCamera, DCAM_FEATURE_SHUTTER, false, 0},        {kUsbCamera, DCAM_FEATURE_WHITE_BALANCE_R, false, 0},
        {kUsbCamera, DCAM_FEATURE_WHITE_BALANCE_G, false, 1}, {kUsbCamera, DCAM_FEATURE_BRIGHTNESS, false, 1},
        {kUsbCamera, DCAM_FEATURE_WHITE_BALANCE, true, 0},    {kUsbCamera, DCAM_FEATURE_SHUTTER, true, 1},
        {kFwCamera, DCAM_FEATURE_BRIGHTNESS, false, 0},       {kFwCamera, DCAM_FEATURE_GAIN, false, 0},
        {kFwCamera, DCAM_FEATURE_GAIN, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.camera << " 0x" << std::hex << c.feature << (c.autoRead ? " auto" : ""));
        // The sentinels show that a failing read writes nothing into either output.
        uint32_t value = 0xDEADBEEF;
        int automatic = 0x5A5A;
        const int answer = c.autoRead ? Dcam().GetAutoFeature(c.camera, c.feature, &automatic)
                                      : Dcam().GetCameraFeature(c.camera, c.feature, &value);
        EXPECT_EQ(answer, c.answer);
        if (!c.answer) {
            EXPECT_EQ(value, 0xDEADBEEFu);
            EXPECT_EQ(automatic, 0x5A5A);
        }
    }
    // Read faults leave writes to the same code working.
    EXPECT_EQ(Dcam().SetCameraFeature(kUsbCamera, DCAM_FEATURE_SHUTTER, 77), 1) << "writes still work";
}

// FailedReadValue makes the USB camera's failing reads, configured or asked on demand, still store
// 7; the FireWire camera has no such key, so its failing read stores nothing.
TEST_F(CameraStateTest, FailedReadValueIsStoredByTheCamerasFailingReadsOnly)
{
    Config("Camera0", "ReadFails", "0x81C");
    Config("Camera0", "AutoReadFails", "0x820");
    Config("Camera0", "FailedReadValue", "7");
    Config("Camera1", "ReadFails", "-1");
    Register();
    const struct {
        const char* camera;
        int feature;
        bool autoRead;
        bool onDemand;
        int answer;
        bool storesSeven;
    } cases[] = {
        {kUsbCamera, DCAM_FEATURE_SHUTTER, false, false, 0, true},
        {kUsbCamera, DCAM_FEATURE_GAIN, true, false, 0, true},
        {kUsbCamera, DCAM_FEATURE_BRIGHTNESS, false, true, 0, true},
        {kUsbCamera, DCAM_FEATURE_BRIGHTNESS, false, false, 1, false},
        {kFwCamera, DCAM_FEATURE_BRIGHTNESS, false, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.camera << " 0x" << std::hex << c.feature << (c.autoRead ? " auto" : "")
                                        << (c.onDemand ? " on demand" : ""));
        if (c.onDemand) {
            // Arms a single failing read for this code, on top of the configured faults.
            ASSERT_TRUE(CamSimFailFeatureReads(c.feature, 1));
        }
        uint32_t value = 0xDEADBEEF;
        int automatic = 0x5A5A;
        const int answer = c.autoRead ? Dcam().GetAutoFeature(c.camera, c.feature, &automatic)
                                      : Dcam().GetCameraFeature(c.camera, c.feature, &value);
        EXPECT_EQ(answer, c.answer);
        const uint32_t stored = c.autoRead ? static_cast<uint32_t>(automatic) : value;
        if (c.storesSeven) {
            EXPECT_EQ(stored, 7u);
        } else {
            EXPECT_NE(stored, 7u);
        }
        // A failing read without FailedReadValue must leave the sentinel untouched.
        if (!c.answer && !c.storesSeven) {
            EXPECT_EQ(value, 0xDEADBEEFu);
        }
    }
}

// CamSimFailFeatureReads takes a code, a count and a kind: without a kind it fails value reads
// only, -1 as the code hits every code, -1 as the count fails until cleared, and 0 clears.
TEST_F(CameraStateTest, ReadFaultsOnDemandFailTheNextReadsOfTheirKind)
{
    Register();
    auto value = [](int feature) {
        uint32_t v = 0;
        return Dcam().GetCameraFeature(kUsbCamera, feature, &v);
    };
    auto autoState = [](int feature) {
        int a = 0;
        return Dcam().GetAutoFeature(kUsbCamera, feature, &a);
    };
    // The failed-read counter is compared as a difference, so faults counted before this test do
    // not matter.
    const long failedBefore = CamSimFailedReadCount();
    ASSERT_TRUE(CamSimFailFeatureReads(DCAM_FEATURE_BRIGHTNESS, 2));
    EXPECT_EQ(value(DCAM_FEATURE_CONTRAST), 1) << "another code";
    EXPECT_EQ(autoState(DCAM_FEATURE_BRIGHTNESS), 1) << "another kind";
    EXPECT_EQ(value(DCAM_FEATURE_BRIGHTNESS), 0);
    EXPECT_EQ(value(DCAM_FEATURE_BRIGHTNESS), 0);
    EXPECT_EQ(value(DCAM_FEATURE_BRIGHTNESS), 1) << "two reads used up";
    EXPECT_EQ(CamSimFailedReadCount(), failedBefore + 2);

    ASSERT_TRUE(CamSimFailFeatureReads(-1, 1, CAMSIM_READ_AUTO));
    EXPECT_EQ(value(DCAM_FEATURE_GAIN), 1);
    // Code -1 with the auto kind fails the next auto read of any code while value reads go on
    // succeeding.
    EXPECT_EQ(autoState(DCAM_FEATURE_GAIN), 0);
    EXPECT_EQ(autoState(DCAM_FEATURE_GAIN), 1);

    ASSERT_TRUE(CamSimFailFeatureReads(DCAM_FEATURE_GAIN, -1, CAMSIM_READ_BOTH));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(value(DCAM_FEATURE_GAIN), 0);
        EXPECT_EQ(autoState(DCAM_FEATURE_GAIN), 0);
    }
    ASSERT_TRUE(CamSimFailFeatureReads(DCAM_FEATURE_GAIN, 0));
    EXPECT_EQ(value(DCAM_FEATURE_GAIN), 1) << "cleared";

    ASSERT_TRUE(CamSimFailFeatureReads(DCAM_FEATURE_GAIN, -1));
    // DeRegisterApp then Register shows the endless fault on GAIN does not outlive the
    // registration.
    Dcam().DeRegisterApp(m_window);
    Register();
    EXPECT_EQ(value(DCAM_FEATURE_GAIN), 1) << "DeRegisterApp clears what was asked";
}
