// The video stream: frames in the buffers StreamParams names, announced by event or message,
// and a stop after which nothing is written.
#include "CamSimFixture.h"
#include "DecimalCommaLocale.h"
#include "FringeMath.h"
#include "StreamBuffers.h"
#include "camsim/FringeRenderer.h"

#include <algorithm>
#include <cstring>

namespace {

class StreamTest : public CamSimTest {
protected:
    // The base SetUp runs first; then a manual-reset event that starts unsignalled is created, and
    // every stream test runs at 100 frames per second.
    void SetUp() override
    {
        CamSimTest::SetUp();
        m_event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        Config(CAMSIM_SECTION, "FrameRate", 100);
    }
    void TearDown() override
    {
        // The event is closed only after the base teardown, so it stays a valid handle while that
        // runs.
        CamSimTest::TearDown();
        CloseHandle(m_event);
    }
    // The event is manual-reset, so it is reset after each frame. Returns false as soon as one
    // frame takes more than 3 seconds.
    bool WaitFrames(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            if (WaitForSingleObject(m_event, 3000) != WAIT_OBJECT_0)
                return false;
            ResetEvent(m_event);
        }
        return true;
    }
    HANDLE m_event = nullptr;
};

}  // namespace

TEST_F(StreamTest, FramesArriveTopDownInTheFrameAndBottomUpInTheBitmap)
{
    // With no phase step each frame keeps the phase of DAC value 0, which the check at the end
    // measures.
    Config(CAMSIM_SECTION, "StreamPhaseStep", "0");
    // A narrow, tall camera: its bitmap rows are padded (17 pixels to 20 bytes), 2000 of them. Its frames
    // hold less than one carrier cycle across, too few to measure their phase.
    const char* const kNarrowCamera = "net-VX1612-0019";
    // A third camera is listed so that Camera2's odd size can be set.
    Config(CAMSIM_SECTION, "Count", 3);
    Config("Camera2", "Width", 17);
    Config("Camera2", "Height", 2000);
    const struct {
        const char* camera;
        bool phaseMeasured;
    } cases[] = {{kUsbCamera, true}, {kFwCamera, true}, {kNarrowCamera, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera);
        Register();
        const VideoModeInfo mode = Params(c.camera).modes[0];
        StreamBuffers buffers(mode, m_event);
        ASSERT_EQ(Dcam().StartVideoStreamEx(c.camera, &buffers.params), 1);
        EXPECT_TRUE(WaitFrames(3));
        EXPECT_EQ(Dcam().StopVideoStream(c.camera), 1);
        EXPECT_TRUE(buffers.GuardsIntact()) << "the DLL wrote past a buffer";

        // currentFrame points at whichever of the two frame buffers the DLL filled last.
        const uint8_t* frame = buffers.record.currentFrame;
        ASSERT_TRUE(frame == buffers.frame0.data() || frame == buffers.frame1.data());
        const int w = static_cast<int>(mode.width), h = static_cast<int>(mode.height);
        // Bitmap rows are padded to four bytes: width 17 gives 20, and 640 stays 640.
        const int stride = (w + 3) & ~3;
        const bool usb = c.camera == std::string(kUsbCamera);
        if (usb) {
            FrameServiceRecord record;
            std::memcpy(&record, frame, sizeof(record));
            EXPECT_EQ(record.marker, CAMSIM_DEFAULT_SERVICE_MARKER);
            EXPECT_EQ(record.paramCount, 2);
            EXPECT_GE(record.params[0], 2) << "frame number";
            EXPECT_EQ(record.params[1], 0) << "DAC value (Contrast)";
        }
        std::vector<uint16_t> image(static_cast<size_t>(w) * h);
        // Usb frames begin with two rows of 16-bit samples that hold the service record, so the
        // image starts 2 * w * 2 bytes in. The other cameras' frames start with the image.
        std::memcpy(image.data(), frame + (usb ? 2 * w * 2 : 0), image.size() * 2);
        // 12 significant bits shown as 8: bitmap row r is image row h - 1 - r.
        for (int y : {0, 1, h / 2, h - 1})
            for (int x : {0, 5, w - 1})
                EXPECT_EQ(buffers.bitmap[static_cast<size_t>(h - 1 - y) * stride + x], image[y * w + x] >> 4) << x << "," << y;
        if (!c.phaseMeasured)
            continue;
        // The coefficient's angle divided by 2 pi gives the phase in wavelengths, compared with
        // 0.1 modulo one wavelength.
        std::complex<double> coefficient =
            CarrierCoefficient(image.data(), w, h, CAMSIM_DEFAULT_CARRIER_X, CAMSIM_DEFAULT_CARRIER_Y);
        EXPECT_LT(PhaseDistance(std::arg(coefficient) / 6.283185307179586, 0.1), 1e-3) << "PhaseOffset at Contrast 0";
    }
}

// The calibrator's Russian interface gives the process decimal commas; the file's numbers keep
// their points and the frames their fringes.
TEST_F(StreamTest, FringeSettingsReadUnderADecimalCommaLocale)
{
    // These settings match what is written to the file below, so RenderFringe draws the frame the
    // DLL should send.
    FringeSettings fringe;
    fringe.carrierX = 0.1;
    fringe.carrierY = 0.025;
    fringe.mean = 0.3;
    fringe.contrast = 0.5;
    Config(CAMSIM_SECTION, "CarrierX", "0.1");
    Config(CAMSIM_SECTION, "CarrierY", "0.025");
    Config(CAMSIM_SECTION, "Mean", "0.3");
    Config(CAMSIM_SECTION, "Contrast", "0.5");
    Config(CAMSIM_SECTION, "Noise", "0");
    Config(CAMSIM_SECTION, "PhaseOffset", "0.25");
    Config(CAMSIM_SECTION, "StreamPhaseStep", "0");
    // The locale switches after the file is written with points and before Register, so the DLL
    // parses its numbers under decimal commas. Without such a locale the test fails rather than
    // pass unchecked.
    DecimalCommaLocale locale;
    ASSERT_TRUE(locale.Active()) << "no locale with a decimal comma to test with";
    Register();
    const VideoModeInfo mode = Params(kFwCamera).modes[CAMSIM_MODE_MONO16];
    StreamBuffers buffers(mode, m_event);
    ASSERT_EQ(Dcam().StartVideoStreamEx(kFwCamera, &buffers.params), 1);
    EXPECT_TRUE(WaitFrames(2));
    EXPECT_EQ(Dcam().StopVideoStream(kFwCamera), 1);

    std::vector<uint16_t> expected;
    // Noise is 0, so the frame must equal the rendering sample for sample.
    RenderFringe(fringe, 0.25, 0, mode.width, mode.height, 4095, expected);  // Contrast (DAC) 0, 12 bits
    std::vector<uint16_t> frame(expected.size());
    std::memcpy(frame.data(), buffers.record.currentFrame, frame.size() * 2);
    EXPECT_TRUE(frame == expected) << "first sample " << frame[0] << ", expected " << expected[0];
}

// A real DLL is handed the frame list from currentFrame on and never sees the two size words behind
// it: unless CheckFrameSize asks for them, frames arrive whatever they say.
TEST_F(StreamTest, SizeWordsBeyondTheFrameListCountOnlyWhenChecked)
{
    // Each case zeroes one or both size words, with CheckFrameSize off or on. Only a checked
    // frameSize of 0 refuses the start. A checked streamBufferSize of 0 still streams frames but
    // leaves the bitmap alone.
    const uint8_t kUntouched = 0xAB;
    const struct {
        const char* what;
        bool zeroFrameSize, zeroBitmapSize, checked;
        int started;
        bool frameArrives, bitmapArrives;
    } cases[] = {
        {"frameSize 0", true, false, false, 1, true, true},
        {"streamBufferSize 0", false, true, false, 1, true, true},
        {"both 0", true, true, false, 1, true, true},
        {"frameSize 0, checked", true, false, true, 0, false, false},
        {"streamBufferSize 0, checked", false, true, true, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Config(CAMSIM_SECTION, "CheckFrameSize", c.checked ? 1 : 0);
        Register();
        StreamBuffers buffers(Params(kUsbCamera).modes[0], m_event);
        // Filling with the marker first lets the check below tell written buffers from untouched
        // ones.
        buffers.Fill(kUntouched);
        if (c.zeroFrameSize)
            buffers.record.frameSize = 0;
        if (c.zeroBitmapSize)
            buffers.record.streamBufferSize = 0;
        // Clears any signal left from the previous case, so only this case's frames count.
        ResetEvent(m_event);
        ASSERT_EQ(Dcam().StartVideoStreamEx(kUsbCamera, &buffers.params), c.started);
        if (!c.started)
            continue;
        EXPECT_TRUE(WaitFrames(2));
        EXPECT_EQ(Dcam().StopVideoStream(kUsbCamera), 1);
        const auto written = [&](const uint8_t* data, size_t size) {
            // A buffer counts as written when fewer than half its bytes still hold the marker. For
            // example, 1000 bytes with 600 markers left count as not written.
            return std::count(data, data + size, kUntouched) < static_cast<long>(size / 2);
        };
        EXPECT_EQ(written(buffers.record.currentFrame, buffers.frameBytes), c.frameArrives) << "raw frame";
        EXPECT_EQ(written(buffers.bitmap.data(), buffers.bitmapBytes), c.bitmapArrives) << "bitmap";
    }
}

TEST_F(StreamTest, FrameReadyMessageReplacesTheEventWhenConfigured)
{
    // With FrameNotify 1 the frame-ready message arrives, and the zero-time wait afterwards shows
    // the event was never set.
    Config(CAMSIM_SECTION, "FrameNotify", 1);
    Register();
    StreamBuffers buffers(Params(kFwCamera).modes[0], m_event);
    ASSERT_EQ(Dcam().StartVideoStreamEx(kFwCamera, &buffers.params), 1);
    EXPECT_TRUE(WaitForMessage(DCAM_MSG_FRAME_READY, 3000));
    EXPECT_EQ(Dcam().StopVideoStream(kFwCamera), 1);
    EXPECT_EQ(WaitForSingleObject(m_event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(StreamTest, NothingIsWrittenAfterStopReturns)
{
    Config(CAMSIM_SECTION, "FrameRate", 500);
    Register();
    StreamBuffers buffers(Params(kUsbCamera).modes[0], m_event);
    ASSERT_EQ(Dcam().StartVideoStreamEx(kUsbCamera, &buffers.params), 1);
    ASSERT_TRUE(WaitFrames(2));
    ASSERT_EQ(Dcam().StopVideoStream(kUsbCamera), 1);
    ResetEvent(m_event);
    uint8_t* current = buffers.record.currentFrame;
    // The fill comes after Stop returned, so any later write by the DLL would change some byte.
    buffers.Fill(0xAB);
    // Fifty frame periods without an announcement, then the buffers must be untouched.
    EXPECT_EQ(WaitForSingleObject(m_event, 100), static_cast<DWORD>(WAIT_TIMEOUT));
    // Stop must also leave currentFrame where the last frame put it.
    EXPECT_EQ(buffers.record.currentFrame, current);
    const auto untouched = [](const std::vector<uint8_t>& buffer, size_t bytes) {
        return std::count(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(bytes), 0xAB) ==
               static_cast<long>(bytes);
    };
    EXPECT_TRUE(untouched(buffers.bitmap, buffers.bitmapBytes));
    EXPECT_TRUE(untouched(buffers.frame0, buffers.frameBytes));
    EXPECT_TRUE(untouched(buffers.frame1, buffers.frameBytes));
    EXPECT_TRUE(buffers.GuardsIntact());
}

TEST_F(StreamTest, StreamingCameraRefusesChangesAndASecondStart)
{
    // StreamFails is set for Camera1 only, so the fw camera refuses to start while the usb camera
    // streams. This shows the refusals are about streaming, not about faults.
    Config("Camera1", "StreamFails", 1);
    Register();
    StreamBuffers buffers(Params(kUsbCamera).modes[0], m_event);
    EXPECT_EQ(Dcam().StopVideoStream(kUsbCamera), 0) << "nothing runs yet";
    EXPECT_EQ(Dcam().StartVideoStreamEx(kUsbCamera, nullptr), 0);
    EXPECT_EQ(Dcam().StartVideoStreamEx(kFwCamera, &buffers.params), 0) << "configured fault";
    ASSERT_EQ(Dcam().StartVideoStreamEx(kUsbCamera, &buffers.params), 1);
    EXPECT_EQ(Dcam().StartVideoStreamEx(kUsbCamera, &buffers.params), 0);
    // While streaming, format, scan area and parameter load/save are refused, but features still
    // change. After Stop the format is accepted again.
    EXPECT_EQ(Dcam().SetFormat(kUsbCamera, CAMSIM_MODE_MONO8), 0);
    EXPECT_EQ(Dcam().SetScanArea(kUsbCamera, 0, 0, 64, 64), 0);
    EXPECT_EQ(Dcam().LoadParams(kUsbCamera, 1), 0);
    EXPECT_EQ(Dcam().SaveParams(kUsbCamera, 1), 0);
    EXPECT_EQ(Dcam().SetCameraFeature(kUsbCamera, DCAM_FEATURE_GAIN, 10), 1) << "features change while streaming";
    EXPECT_EQ(Dcam().StopVideoStream(kUsbCamera), 1);
    EXPECT_EQ(Dcam().SetFormat(kUsbCamera, CAMSIM_MODE_MONO8), 1);
}

TEST_F(StreamTest, ListChangeDuringStreamingDropsTheConfiguredCamera)
{
    // After two frames the list changes and drops camera index 0, the usb camera that is
    // streaming.
    Config(CAMSIM_SECTION, "ListChangeAfterFrames", 2);
    Config(CAMSIM_SECTION, "ListChangeRemoves", 0);
    Register();
    StreamBuffers buffers(Params(kUsbCamera).modes[0], m_event);
    ASSERT_EQ(Dcam().StartVideoStreamEx(kUsbCamera, &buffers.params), 1);
    EXPECT_TRUE(WaitForMessage(DCAM_MSG_LIST_CHANGED, 3000));
    EXPECT_EQ(CameraNames(), std::vector<std::string>{kFwCamera});
    // The dropped name can no longer be initialised, yet its running stream still stops below.
    EXPECT_EQ(Dcam().InitCamera(kUsbCamera), 0);
    EXPECT_EQ(Dcam().StopVideoStream(kUsbCamera), 1) << "the unlisted camera's stream still stops";
}

// The stream thread sends the list change and waits; StopVideoStream must answer it, not hang.
TEST_F(StreamTest, StopAnswersAListChangeTheStreamSendsMeanwhile)
{
    // ListChangeSend makes the stream send the change and wait for an answer. The fixture leaves
    // it unanswered, so frames stop until StopVideoStream answers it.
    Config(CAMSIM_SECTION, "ListChangeAfterFrames", 1);
    Config(CAMSIM_SECTION, "ListChangeSend", 1);
    Register();
    StreamBuffers buffers(Params(kFwCamera).modes[0], m_event);
    ASSERT_EQ(Dcam().StartVideoStreamEx(kFwCamera, &buffers.params), 1);
    ASSERT_TRUE(WaitFrames(1));
    EXPECT_TRUE(WaitForUnansweredSend(5000)) << "the stream sent no list change";
    EXPECT_EQ(WaitForSingleObject(m_event, 100), static_cast<DWORD>(WAIT_TIMEOUT)) << "no frames while it waits";
    EXPECT_EQ(Dcam().StopVideoStream(kFwCamera), 1);
    // After the stop exactly one message was received: the list change, sent rather than posted.
    ASSERT_EQ(ReceivedMessages().size(), 1u);
    EXPECT_EQ(ReceivedMessages()[0].message, DCAM_MSG_LIST_CHANGED);
    EXPECT_TRUE(ReceivedMessages()[0].sent);
}
