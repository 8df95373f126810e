/*
 * Tests the manager's DAC series capture (CaptureImageDAC) against the recording fake and the
 * simulated camera. Each test points the library at a camera, often sets the fake's contrast range
 * and initialises the manager through Start, then captures into a TestImageSet. It checks the
 * returned code, the DAC values handed back, the copied samples, what the fake recorded (table,
 * registers, trigger switching, lock and sequence parameters) and the run log. Out-of-memory cases
 * are driven either by a SeamGuard on CaptureBufferTesting::FailAllocation or by a log writer that
 * throws, and CaptureBufferTesting::LiveBytes confirms that no capture buffer outlives the call.
 * Loops over cameras call DestroyManager at the end of each pass, so the next Start builds a fresh
 * manager around the next fake.
 */
#include "tests/camera/device/CameraTestSupport.h"

#include "camera/device/CaptureBuffer.h"
#include "camera/device/DacSeriesTable.h"
#include "camera/device/LogWriter.h"
#include "tests/support/SeamGuard.h"

#include <new>

namespace
{
// Length of the DAC series every capture here produces; dacValues, the image count and the fake's
// lock and sequence counts are all checked against it.
const int kFrames = 59;

class CaptureDacTest : public CameraTest
{
protected:
    // Writes the fake's contrast inquiry as a range dacMin..dacMax before the manager is
    // initialised. EXPECT is used rather than ASSERT because gtest's ASSERT macros can only appear
    // in functions returning void.
    FakeDcamState& Start(const std::string& cameraName, uint32_t dacMin = 0, uint32_t dacMax = 4095)
    {
        FakeDcamState& fake = UseFake(cameraName);
        *DcamInquiryWord(fake.params, DCAM_FEATURE_CONTRAST) = DcamMakeInquiry(true, false, true, dacMin, dacMax);
        EXPECT_TRUE(Manager().Init(g_hInstance));
        return fake;
    }

    // The same vector fills both DAC-value arguments; other tests pass null for the first one. The
    // delay (100) and the additional frames (20) are what the fake later records in its registers
    // and sequence.
    int Capture(int delay = 100, int additionalFrames = 20)
    {
        return Manager().CaptureImageDAC(&images, &dacValues, &dacValues, delay, additionalFrames, &log);
    }

    // Sample of frame k at (x, y) as the fake DLL renders it, top-down.
    static uint16_t Pattern(uint32_t k, uint32_t x, uint32_t y) { return static_cast<uint16_t>(k * 256 + y * 16 + x); }
    // The series the capture is expected to load for the fake's range of 0x804.
    static DacSeriesTable ExpectedTable(FakeDcamState& fake, bool usb)
    {
        // Builds the expected series from the same inquiry word through MakeDacSeriesTable, so the
        // tests compare against the table module rather than literal values; usb picks the "usb"
        // variant.
        return MakeDacSeriesTable(*DcamInquiryWord(fake.params, DCAM_FEATURE_CONTRAST), usb);
    }
    // Reads a little-endian 16-bit sample from an 8-pixel row. For example, (3, 2) is at byte 2 x
    // (2 x 8 + 3) = 38 of the frame's block.
    uint16_t Sample(int frame, uint32_t x, uint32_t y) const
    {
        const unsigned char* p = images.images[frame].data() + 2 * (y * 8 + x);
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }

    // Reassigned with TestImageSet() in looping tests, so that initCalls, flags and blocks start
    // from zero in each pass.
    TestImageSet images;
    std::vector<uint32_t> dacValues;
    OLogWriter log;
};
}

// The series itself is DacSeriesTable's; the capture loads it into the camera and hands its values back.
TEST_F(CaptureDacTest, TheSeriesOfTheContrastRangeGoesToTheCameraAndTheCaller)
{
    // Both camera kinds use the range 100..300; the kind decides which variant of the table is
    // expected.
    for (const char* camera : {"usb-FAKE-1", "fw-FAKE-1"})
    {
        SCOPED_TRACE(camera);
        FakeDcamState& fake = Start(camera, 100, 300);
        ASSERT_EQ(Capture(), 0);
        // The usb variant is chosen by the "usb" prefix of the camera name, the same test used for
        // lead elsewhere.
        const DacSeriesTable expected = ExpectedTable(fake, std::string(camera).compare(0, 3, "usb") == 0);
        ASSERT_EQ(dacValues.size(), static_cast<size_t>(kFrames));
        for (int i = 0; i < kFrames; ++i)
            EXPECT_EQ(dacValues[i], expected.values[i]) << "frame " << i;
        for (int k = 0; k < DAC_TABLE_ENTRIES; ++k)
            EXPECT_EQ(fake.table[k], expected.entries[k]) << "entry " << k;
        // The table the fake receives is 512 bytes for both kinds of camera.
        EXPECT_EQ(fake.tableBytes, 512);
        // Drops this manager so that the next pass's Start initialises a new one against the other
        // fake.
        DestroyManager();
    }
}

// A 250 delay reaches register 0 as it is. The trigger is switched twice and ends at 0 (on for the
// capture, then off). The series goes through LockFramesEx and the sequence with its 20 additional
// frames.
TEST_F(CaptureDacTest, UsbTableStartsWithTheFirstFrame)
{
    FakeDcamState& fake = Start("usb-FAKE-1");
    ASSERT_EQ(Capture(250), 0);
    for (int k = 0; k < DAC_TABLE_ENTRIES; ++k)
        EXPECT_EQ(fake.table[k], ExpectedTable(fake, true).entries[k]) << "entry " << k;
    EXPECT_EQ(fake.tableBytes, 512);
    EXPECT_EQ(fake.registers[0], 250u);   // delay unchanged on "usb" cameras
    EXPECT_EQ(fake.onOffFeature, DCAM_FEATURE_TRIGGER);
    EXPECT_EQ(fake.onOffCalls, 2);
    EXPECT_EQ(fake.lastOnOff, 0);

    EXPECT_EQ(fake.lockEx.count, 59u);
    EXPECT_EQ(fake.lockEx.notColour, 1u);
    EXPECT_EQ(fake.sequence.sequenceMode, 1u);
    EXPECT_EQ(fake.sequence.count, 59u);
    EXPECT_EQ(fake.sequence.additionalFrames, 20u);
    EXPECT_EQ(fake.sequence.serviceEnabled, 1u);
}

// Exposure case: shutter 1000 of 1..4000 and frame exposure 3 of 0..15 give (4000 - 1000) + 4000 x
// 3 = 15000 in register 1. The lock asks for 60 frames, the series plus the leading one.
TEST_F(CaptureDacTest, OtherTableHasALeadingFrameAndDelayOffset)
{
    FakeDcamState& fake = Start("fw-FAKE-1");
    *DcamInquiryWord(fake.params, DCAM_FEATURE_FRAME_EXPOSURE) = DcamMakeInquiry(true, false, true, 0, 15);
    *DcamInquiryWord(fake.params, DCAM_FEATURE_SHUTTER) = DcamMakeInquiry(true, false, true, 1, 4000);
    fake.features[DCAM_FEATURE_FRAME_EXPOSURE] = 3;
    fake.features[DCAM_FEATURE_SHUTTER] = 1000;
    // Called after the fake's ranges and feature values have changed and before the capture that
    // reads them back.
    Manager().RefreshCameraList();
    ASSERT_EQ(Capture(250), 0);

    for (int k = 0; k < DAC_TABLE_ENTRIES; ++k)
        EXPECT_EQ(fake.table[k], ExpectedTable(fake, false).entries[k]) << "entry " << k;
    EXPECT_EQ(fake.registers[0], 1350u);
    // Exposure: (ShutterMax - Shutter) + ShutterMax * Frame Exposure.
    EXPECT_EQ(fake.registers[1], 3000u + 4000u * 3u);

    EXPECT_EQ(fake.lock.FrameWidth, 8u);
    EXPECT_EQ(fake.lock.FrameHeight, 3u);
    EXPECT_EQ(fake.lock.mode, 0u);
    EXPECT_EQ(fake.lock.NumberFrames, 60u);
    EXPECT_EQ(fake.lock.Timeout, 600000u * 4u);
}

// With customService the fake returns, for each frame j, a service record whose parameter 0 is j
// and parameter 1 is the table's DAC value, so an untouched capture matches every record.
TEST_F(CaptureDacTest, ServiceRecords)
{
    FakeDcamState& fake = Start("usb-FAKE-1");
    fake.customService = true;
    const DacSeriesTable expected = ExpectedTable(fake, true);
    for (int j = 0; j < kFrames; ++j)
    {
        fake.serviceCount[j] = 2;
        fake.serviceParams[j][0] = j;
        fake.serviceParams[j][1] = expected.values[j];
    }
    // Three parameters: not compared, the table value stays.
    fake.serviceCount[5] = 3;
    // Frame 5 reports a wrong DAC value, but in a three-parameter record, so the result stays 0
    // and dacValues[5] keeps the table value.
    fake.serviceParams[5][1] = 999;
    ASSERT_EQ(Capture(), 0);
    EXPECT_EQ(dacValues[5], expected.values[5]);

    // Another frame index, another DAC value, or both: result 2 for each alone, the reported values are kept.
    const struct
    {
        const char* fault;
        bool index;
        bool dac;
    } cases[] = {{"index only", true, false}, {"DAC only", false, true}, {"both", true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fault);
        // Each pass first restores all indices and frame 9's value, so only this case's fault is
        // present.
        for (int j = 0; j < kFrames; ++j)
            fake.serviceParams[j][0] = j;
        fake.serviceParams[9][1] = expected.values[9];
        if (c.index)
            fake.serviceParams[7][0] = 8;
        if (c.dac)
            fake.serviceParams[9][1] = 1234;
        // The stream is started before each capture to check that it is restored even when the
        // result is 2.
        Manager().StartStream();
        ASSERT_TRUE(Manager().m_streaming);
        EXPECT_EQ(Capture(), 2);
        // A wrong frame index leaves frame 7's value as the table's, while a wrong DAC value
        // replaces frame 9's with the reported 1234. The images are still complete, e.g. the last
        // frame's sample at (3, 2).
        EXPECT_EQ(dacValues[7], expected.values[7]);
        EXPECT_EQ(dacValues[9], c.dac ? 1234u : expected.values[9]);
        EXPECT_EQ(images.GetCount(), kFrames);
        EXPECT_EQ(Sample(58, 3, 2), Pattern(58, 3, 2));
        EXPECT_TRUE(Manager().m_streaming);
        Manager().StopStream();
    }
}

TEST_F(CaptureDacTest, FailedLockLeavesTheStreamStoppedAndTheImagesUntouched)
{
    FakeDcamState& fake = Start("usb-FAKE-1");
    // LockFramesEx answers 5, so the capture gives 1 before the image set is asked for anything.
    // The stream is not restored, the trigger ends off, and the series of 59 values has still been
    // handed back.
    fake.lockExResult = 5;
    Manager().StartStream();
    EXPECT_EQ(Capture(), 1);
    EXPECT_EQ(images.initCalls, 0);
    EXPECT_FALSE(Manager().m_streaming);
    EXPECT_EQ(fake.startStreamCalls, 1);
    EXPECT_EQ(fake.lastOnOff, 0);
    ASSERT_EQ(dacValues.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(dacValues[58], 4077u);
    EXPECT_NE(log.GetText().find("LockFramesEx returned: 5\n"), std::string::npos);
    EXPECT_NE(log.GetText().find("\tLockFrames failed\n"), std::string::npos);

    DestroyManager();
    FakeDcamState& other = Start("fw-FAKE-1");
    // On the other path a lock result of 0 counts as failure; the log ends with the call and its
    // failure.
    other.lockResult = 0;
    EXPECT_EQ(Capture(), 1);
    const std::string text = MaskTimeStamps(log.GetText());
    const std::string ending = "[T]\tLockFrames called\n[T]\tLockFrames failed\n";
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
}

TEST_F(CaptureDacTest, RefusedImageSetGivesThreeAndKeepsTheStreamStopped)
{
    // An image set may refuse the series by its answer or by throwing.
    for (const bool throws : {false, true})
    {
        FakeDcamState& fake = Start("fw-FAKE-1");
        images = TestImageSet();
        // One pass refuses by returning false from Init and the other by throwing bad_alloc from
        // it; both give 3 after one Init call, with the stream stopped and the trigger off.
        images.refuse = !throws;
        images.throwOnInit = throws;
        Manager().StartStream();
        EXPECT_EQ(Capture(), 3) << "throws " << throws;
        EXPECT_EQ(images.initCalls, 1);
        EXPECT_FALSE(Manager().m_streaming);
        EXPECT_EQ(fake.lastOnOff, 0);
        DestroyManager();
    }
}

TEST_F(CaptureDacTest, OutOfMemoryNeverReachesTheLockAndSwitchesTheTriggerOff)
{
    // Allocations of a "usb" capture: frame and service buffer in turn (118); others: the leading
    // frame, then 59 frames. The first and the last of each run out of memory, through the seam.
    const struct
    {
        const char* camera;
        int failingAllocation;
    } cases[] = {{"usb-FAKE-1", 0}, {"usb-FAKE-1", 117}, {"fw-FAKE-1", 0}, {"fw-FAKE-1", 59}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.camera << " allocation " << c.failingAllocation);
        FakeDcamState& fake = Start(c.camera);
        images = TestImageSet();
        {
            // Held only inside this block, so the guard is gone before the checks and
            // DestroyManager run.
            const SeamGuard allocationFails(CaptureBufferTesting::FailAllocation, c.failingAllocation, -1);
            EXPECT_EQ(Capture(), CAPTURE_OUT_OF_MEMORY);
        }
        // The failure comes before the lock and before the image set; the trigger has been
        // switched on and off again, and no buffer bytes stay live.
        EXPECT_EQ(fake.lockCalls, 0);
        EXPECT_EQ(fake.onOffCalls, 2);
        EXPECT_EQ(fake.lastOnOff, 0);
        EXPECT_EQ(images.initCalls, 0);
        EXPECT_EQ(CaptureBufferTesting::LiveBytes(), 0u);
        DestroyManager();
    }
}

// A run log that runs out of memory at the first line containing a given text.
class LogOutOfMemoryAt : public OLogWriter
{
public:
    explicit LogOutOfMemoryAt(const char* text) : m_text(text) {}
    // Throws bad_alloc for any line containing m_text and forwards every other line. m_text is
    // only a pointer, so the caller's text must outlive the writer; the string literals used here
    // do.
    ILogWriter& WriteString(const std::string& text) override
    {
        if (text.find(m_text) != std::string::npos)
            throw std::bad_alloc();
        return OLogWriter::WriteString(text);
    }

private:
    const char* m_text;
};

TEST_F(CaptureDacTest, OutOfMemoryAnywhereFailsWithoutAnExceptionAndWithTheTriggerOff)
{
    const struct
    {
        const char* line;
        // The first two lines are written before the trigger is switched on, so a failure there
        // gives 0 switches; failures at the later lines give 2, on and then off.
        int onOffCalls;   // before the trigger is switched on, it is never touched
    } cases[] = {{"OCameraManager::CaptureImageDAC", 0},
                 {"Trigger mode parameters has been set", 0},
                 {"Camera Name: ", 2},
                 {"DACDistributeToFullRange mode", 2},
                 {"Trigger mode, exposure and delay time has been set", 2},
                 {"Number of image buffers is ", 2}};
    for (const auto& c : cases)
    {
        FakeDcamState& fake = Start("usb-FAKE-1");
        LogOutOfMemoryAt failing(c.line);
        int result = -1;
        // No bad_alloc from the log may escape CaptureImageDAC; it must come back as
        // CAPTURE_OUT_OF_MEMORY.
        EXPECT_NO_THROW(result = Manager().CaptureImageDAC(&images, nullptr, &dacValues, 100, 20, &failing)) << c.line;
        EXPECT_EQ(result, CAPTURE_OUT_OF_MEMORY) << c.line;
        EXPECT_EQ(fake.onOffCalls, c.onOffCalls) << c.line;
        EXPECT_EQ(fake.lastOnOff, 0) << c.line;
        DestroyManager();
    }
}

TEST_F(CaptureDacTest, SeriesOutOfMemoryFailsWithTheTriggerOffAndTheStreamStopped)
{
    // The 31st buffer of the series cannot be had, as in a crowded 32-bit process.
    UseSimulator({{"CamSim.Count", "2"}, {"CamSim.FrameRate", "1"}});
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));
    for (int camera : {0, 1})
    {
        manager.SelectCamera(camera);
        ASSERT_EQ(manager.GetBufferBitsPerPixel(), 16u);
        manager.StartStream();
        ASSERT_TRUE(manager.m_streaming);
        images = TestImageSet();
        OLogWriter log;
        {
            // Index 30 fails the 31st buffer, well inside the series, with the stream running
            // beforehand.
            const SeamGuard allocationFails(CaptureBufferTesting::FailAllocation, 30, -1);
            EXPECT_EQ(manager.CaptureImageDAC(&images, nullptr, &dacValues, 0, 20, &log), CAPTURE_OUT_OF_MEMORY)
                << manager.GetCurrentCameraName();
        }
        // Starts at 1, so reading 0 proves that the camera's trigger really was switched off.
        uint32_t trigger = 1;
        manager.CallGetCameraFeature(manager.m_cameraList.names[camera], DCAM_FEATURE_TRIGGER, &trigger);
        EXPECT_EQ(trigger, 0u);
        EXPECT_FALSE(manager.m_streaming);
        EXPECT_EQ(images.initCalls, 0);
        // The DAC series is handed back even though no frame was captured.
        EXPECT_EQ(dacValues.size(), static_cast<size_t>(kFrames));
        const std::string text = MaskTimeStamps(log.GetText());
        const std::string ending = "[T]\tNot enough memory for the frame buffers\n[T]\tLockFrames failed\n";
        ASSERT_GE(text.size(), ending.size());
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
    }
}

// The simulator declares modes whose buffers, counted in 32 bits, would wrap to nothing: (H + 4) x W
// and W x H are 2^28 pixels of 16 bits. Such a mode fails for lack of memory before any buffer is made
// or the DLL is called.
TEST_F(CaptureDacTest, ModeTooLargeToCountFailsBeforeTheLock)
{
    UseSimulator({{"CamSim.Count", "2"},
                  {"Camera0.DeclaredWidth", "16384"}, {"Camera0.DeclaredHeight", "16380"},
                  {"Camera1.DeclaredWidth", "16384"}, {"Camera1.DeclaredHeight", "16384"}});
    OCameraManager& manager = Manager();
    ASSERT_TRUE(manager.Init(g_hInstance));
    for (int camera : {0, 1})
    {
        manager.SelectCamera(camera);
        SCOPED_TRACE(manager.GetCurrentCameraName());
        ASSERT_EQ(manager.GetBufferBitsPerPixel(), 16u);
        images = TestImageSet();
        OLogWriter log;
        // No seam is armed here: the declared size alone makes the capture fail.
        EXPECT_EQ(manager.CaptureImageDAC(&images, nullptr, &dacValues, 0, 20, &log), CAPTURE_OUT_OF_MEMORY);
        uint32_t trigger = 1;
        manager.CallGetCameraFeature(manager.m_cameraList.names[camera], DCAM_FEATURE_TRIGGER, &trigger);
        EXPECT_EQ(trigger, 0u);
        EXPECT_FALSE(manager.m_streaming);
        EXPECT_EQ(images.initCalls, 0);
        const std::string text = MaskTimeStamps(log.GetText());
        const std::string ending = "[T]\tNot enough memory for the frame buffers\n[T]\tLockFrames failed\n";
        ASSERT_GE(text.size(), ending.size());
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
    }
}

// The largest series a capture makes buffers for: 59 frames of four extra rows, each with its service
// buffer of one row, on "usb" cameras; 60 frames (the leading one and the series) on others; never more
// than 2 GB together. A mode at the limit goes on to make its buffers (here the first of them runs out of
// memory, which spends the armed failure); a mode one row beyond fails before making any (the failure
// stays armed for the next buffer).
TEST_F(CaptureDacTest, SeriesLimitCountsEveryBufferOfTheCapture)
{
    // Each mode is set at its size and maximum before Init. The armed failure targets allocation
    // 0, and a later Allocate shows whether the capture spent it. Example: 59 x 2 x 8192 x 2221 =
    // 2146942976 fits below 2^31, while one more row gives 2147909632.
    const struct
    {
        const char* camera;
        uint16_t width;
        uint16_t height;
        bool buffersMade;
    } cases[] = {
        // 59 x 2 x 8192 x (2216 + 4 + 1) <= 2^31 - 1 < 59 x 2 x 8192 x (2217 + 4 + 1)
        {"usb-FAKE-1", 8192, 2216, true},
        {"usb-FAKE-1", 8192, 2217, false},
        // 60 x 2 x 16384 x 1092 <= 2^31 - 1 < 60 x 2 x 16384 x 1093
        {"fw-FAKE-1", 16384, 1092, true},
        {"fw-FAKE-1", 16384, 1093, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.camera << " " << c.width << " x " << c.height);
        FakeDcamState& fake = UseFake(c.camera);
        VideoModeInfo& mode = fake.params.modes[0];
        mode.width = mode.maxWidth = c.width;
        mode.height = mode.maxHeight = c.height;
        ASSERT_TRUE(Manager().Init(g_hInstance));
        images = TestImageSet();
        bool failureSpent = false;
        {
            // If the capture made a buffer, it took the failure and this one-off Allocate
            // succeeds; if not, the still-armed failure throws here.
            const SeamGuard allocationFails(CaptureBufferTesting::FailAllocation, 0, -1);
            EXPECT_EQ(Capture(), CAPTURE_OUT_OF_MEMORY);
            OCaptureBuffer next;
            try
            {
                next.Allocate(1, 0);
                failureSpent = true;
            }
            catch (const std::bad_alloc&)
            {
            }
        }
        EXPECT_EQ(c.buffersMade, failureSpent);
        EXPECT_EQ(fake.lockCalls, 0);
        EXPECT_EQ(fake.lastOnOff, 0);
        EXPECT_EQ(CaptureBufferTesting::LiveBytes(), 0u);
        DestroyManager();
    }
}

TEST_F(CaptureDacTest, NoCurrentCameraGivesOne)
{
    FakeDcamState& fake = UseFake("usb-FAKE-1");
    // With an empty camera list Init still succeeds, but there is no current camera.
    fake.list.count = 0;
    ASSERT_TRUE(Manager().Init(g_hInstance));
    // Gives 1 with or without a log and before any lock; the log gets only its header line.
    EXPECT_EQ(Manager().CaptureImageDAC(&images, nullptr, &dacValues, 0, 0, nullptr), 1);
    EXPECT_EQ(fake.lockCalls, 0);
    EXPECT_EQ(Capture(), 1);
    EXPECT_EQ(MaskTimeStamps(log.GetText()), "[T]OCameraManager::CaptureImageDAC\n");
}

TEST_F(CaptureDacTest, FramesAreCopiedTopDownWithTheWindowFlips)
{
    const struct
    {
        const char* camera;
        bool flipVertical, flipHorizontal;
    } cases[] = {{"usb-FAKE-1", false, false}, {"usb-FAKE-1", true, false}, {"usb-FAKE-1", false, true},
                 {"fw-FAKE-1", false, false},  {"fw-FAKE-1", true, true}};
    for (const auto& c : cases)
    {
        Start(c.camera);
        // Flips are set on the manager directly. The expected sample reads the DLL frame at
        // mirrored coordinates (x to 7 - x, y to 2 - y). For example, fw frame 0 at (0, 0) with
        // both flips is Pattern(1, 7, 2) = 295.
        Manager().m_flipVertical = c.flipVertical;
        Manager().m_flipHorizontal = c.flipHorizontal;
        ASSERT_EQ(Capture(), 0);
        // Samples are 2 bytes holding 12 significant bits, with the fake's 8 x 3 mode.
        ASSERT_EQ(images.bytesPerSample, 2);
        EXPECT_EQ(images.bitsPerSample, 12);
        EXPECT_EQ(images.width, 8);
        EXPECT_EQ(images.height, 3);
        // Frame j of a non-"usb" camera is the DLL's frame j + 1, after the leading one.
        const uint32_t lead = std::string(c.camera).compare(0, 3, "usb") == 0 ? 0 : 1;
        // First, middle and last frames of the series.
        for (int j : {0, 30, 58})
            for (uint32_t y = 0; y < 3; ++y)
                for (uint32_t x = 0; x < 8; ++x)
                    EXPECT_EQ(Sample(j, x, y), Pattern(j + lead, c.flipHorizontal ? 7 - x : x,
                                                       c.flipVertical ? 2 - y : y))
                        << c.camera << " v" << c.flipVertical << " h" << c.flipHorizontal << " frame " << j;
        DestroyManager();
    }
}

// The capture's frames and the image set never live together whole: each capture frame goes once it
// is copied, before the set makes its next block, and nothing of the capture is left afterwards.
TEST_F(CaptureDacTest, CopyReleasesEachCaptureFrameBeforeTheNextBlockIsMade)
{
    const struct
    {
        const char* camera;
        size_t frameBytes;
    } cases[] = {{"usb-FAKE-1", (3 + 4) * 8 * 2}, {"fw-FAKE-1", 3 * 8 * 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.camera);
        Start(c.camera);
        images = TestImageSet();
        images.deferBlocks = true;
        ASSERT_EQ(Capture(), 0);
        ASSERT_EQ(images.captureBytesAtMake.size(), static_cast<size_t>(kFrames));
        for (int k = 0; k < kFrames; ++k)
            EXPECT_EQ(images.captureBytesAtMake[k], (kFrames - k) * c.frameBytes) << "block " << k;
        EXPECT_EQ(CaptureBufferTesting::LiveBytes(), 0u);
        const uint32_t lead = std::string(c.camera).compare(0, 3, "usb") == 0 ? 0 : 1;
        for (int j : {0, 58})
            EXPECT_EQ(Sample(j, 5, 1), Pattern(j + lead, 5, 1)) << "frame " << j;
        DestroyManager();
    }
}

// A block the set cannot make refuses the series like its description: 3, the stream stays stopped,
// and the capture holds nothing afterwards.
TEST_F(CaptureDacTest, BlockTheSetCannotMakeGivesThree)
{
    FakeDcamState& fake = Start("usb-FAKE-1");
    images.deferBlocks = true;
    // Blocks 0 to 19 are made and block 20 fails, so 21 moments are noted before the capture gives
    // up.
    images.failMakeImage = 20;
    Manager().StartStream();
    EXPECT_EQ(Capture(), 3);
    EXPECT_EQ(images.captureBytesAtMake.size(), 21u);
    EXPECT_FALSE(Manager().m_streaming);
    EXPECT_EQ(fake.lastOnOff, 0);
    EXPECT_EQ(CaptureBufferTesting::LiveBytes(), 0u);
}

TEST_F(CaptureDacTest, LogOfACaptureOnAnotherCamera)
{
    // The range is 0..40 and the stream is not running, so the log has no stop or restore lines.
    // The 60 frames are the leading frame and the series, of 8 x 3 x 2 = 48 bytes each.
    Start("fw-FAKE-1", 0, 40);
    ASSERT_EQ(Capture(), 0);
    EXPECT_EQ(MaskTimeStamps(log.GetText()),
              "[T]OCameraManager::CaptureImageDAC\n"
              "[T]\tTrigger mode parameters has been set\n"
              "[T]\tTrigger mode has been switched on\n"
              "\tCamera Name: fw-FAKE-1\n"
              "\tCamera Model Name: FAKE\n"
              "\tCamera Parameters: \n\t\tbit count bitmap: 8\n\t\tbit count camera: 16\n"
              "[T]\tDACDistributeToFullRange mode\n"
              "[T]\tTrigger mode, exposure and delay time has been set\n"
              "[T]\tCreated place for 59 buffers\n"
              "[T]\tEach buffer holds 48 bytes\n"
              "[T]\tEach pixel requires 16 bits\n"
              "[T]Camera data structure info\n\tFrameHeight: 3\n\tFrameWidth: 8\n\tNumberFrames: 60\n"
              "\tTimeout: 600000\n"
              "[T]\tLockFrames called\n"
              "[T]\tSetup image parameters\n"
              "[T]\tNumber of image buffers is 59\n"
              "[T]\t Size of unsigned short is 2\n");
}

TEST_F(CaptureDacTest, LogOfAStreamingUsbCapture)
{
    Start("usb-FAKE-1", 0, 40);
    Manager().StartStream();
    ASSERT_EQ(Capture(), 0);
    const std::string text = MaskTimeStamps(log.GetText());
    const std::string expectedStart =
        "[T]OCameraManager::CaptureImageDAC\n"
        "[T]\tVideo stream was run. Stop the stream.\n"
        "[T]\tVideo stream has been stopped\n"
        "[T]\tTrigger mode parameters has been set\n";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    const std::string expectedLock =
        "[T]\tCreated place for 59 buffers\n"
        "[T]Additional frames was set to: 20\n"
        "[T]LockFramesEx returned: 0\n"
        "\tulFrameWidth: 8\n\tulFrameHeight: 3\n\tulBitPerPixel: 16\n\tulFilterNumber: 7\n"
        "\tDAC value of 0 frame was 20, returned service data is\n"
        "\t\tService data marker for 0 frame: ffff8001\n"
        "\t\tNumber of parameters: 2\n"
        "\t\tParameter0: 0\n"
        "\t\tParameter1: 20\n"
        "\tDAC value of 1 frame was 20, returned service data is\n";
    EXPECT_NE(text.find(expectedLock), std::string::npos) << text;
    const std::string expectedEnd =
        "\t\tParameter1: 20\n"
        "[T]\tSetup image parameters\n"
        "[T]\tNumber of image buffers is 59\n"
        "[T]\t Size of unsigned short is 2\n"
        "[T]\tStream has been restored\n";
    // The stream stopped at the start of the capture is running again after it.
    EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd);
    EXPECT_TRUE(Manager().m_streaming);
}

TEST_F(CaptureDacTest, NullLogWritesNothingAndCapturesAlike)
{
    Start("usb-FAKE-1");
    // With no log the capture gives the same result, DAC values and image count as with one.
    EXPECT_EQ(Manager().CaptureImageDAC(&images, nullptr, &dacValues, 0, 0, nullptr), 0);
    EXPECT_EQ(dacValues[1], 87u);
    EXPECT_EQ(images.GetCount(), kFrames);
}
