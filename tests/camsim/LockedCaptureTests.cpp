// DAC-stepped captures of both camera kinds: frames, service records, faults, and fringes whose
// phase follows the documented response curve.
#include "CamSimFixture.h"
#include "CaptureRequests.h"
#include "FringeMath.h"

#include "calibrator/core/CameraImages.h"
#include "calibrator/core/PhaseExtraction.h"

#include <cstring>

namespace {

// Adds the two steps every capture here needs: preparing a camera and reading its current mode.
class LockedCaptureTest : public CamSimTest {
protected:
    // Trigger on and the DAC table loaded, as the capture prepares the camera.
    DacPlan Prepare(const char* camera)
    {
        CameraParams p = Params(camera);
        // The plan is built from the camera's Contrast inquiry word, with a flag telling whether
        // it is the usb camera. Its table and values are what the frames' DAC values are checked
        // against.
        DacPlan plan = MakeDacPlan(*DcamInquiryWord(p, DCAM_FEATURE_CONTRAST), camera == std::string(kUsbCamera));
        // Trigger first, then the table; LockFailsWithoutTrigger shows that locking fails while
        // the trigger is off.
        EXPECT_EQ(Dcam().SetOnOffFeature(camera, DCAM_FEATURE_TRIGGER, 1), 1);
        EXPECT_EQ(Dcam().UpdateDACTable(camera, plan.table, DAC_TABLE_BYTES), 1);
        return plan;
    }
    VideoModeInfo Mode(const char* camera)
    {
        CameraParams p = Params(camera);
        return p.modes[p.currentMode];
    }
};

// Buffers are sized for the wider of sample depth and bitmap bits; for example depth 16 with
// bitmapBits 8 gives 16.
uint32_t BufferBits(const VideoModeInfo& m) { return m.depth > m.bitmapBits ? m.depth : m.bitmapBits; }

// Largest sample of an image of 1- or 2-byte samples.
uint32_t MaxSample(const uint8_t* image, size_t samples, int bytes)
{
    uint32_t top = 0;
    for (size_t i = 0; i < samples; ++i) {
        // Two-byte samples are little-endian: bytes 0x34 then 0x12 give 0x1234.
        uint32_t v = bytes == 2 ? (image[2 * i] | (image[2 * i + 1] << 8)) : image[i];
        top = v > top ? v : top;
    }
    return top;
}

}  // namespace

TEST_F(LockedCaptureTest, UsbCaptureFillsEveryFrameAndItsServiceRecord)
{
    Register();
    DacPlan plan = Prepare(kUsbCamera);
    const VideoModeInfo mode = Mode(kUsbCamera);
    std::unique_ptr<UsbRequest> r(new UsbRequest(mode.width, mode.height, BufferBits(mode), true));
    // LockFramesEx signals success with 0, while LockFrames below signals it with 1.
    ASSERT_EQ(Dcam().LockFramesEx(kUsbCamera, &r->request), 0);
    EXPECT_EQ(r->request.ulFrameWidth, 640u);
    EXPECT_EQ(r->request.ulFrameHeight, 480u);
    EXPECT_EQ(r->request.ulBitPerPixel, 16u);
    for (int j = 0; j < kDacSteps; ++j) {
        SCOPED_TRACE(j);
        FrameServiceRecord record = r->Record(j);
        EXPECT_EQ(record.marker, -32767);
        EXPECT_EQ(record.paramCount, 2);
        // The record carries the step index and that step's DAC value from the plan.
        EXPECT_EQ(record.params[0], j);
        EXPECT_EQ(record.params[1], plan.values[j]);
        // The record bytes must be the first bytes of the raw frame.
        EXPECT_EQ(std::memcmp(r->frames[j].data(), &record, sizeof(record)), 0) << "service row ahead of the image";
        // 12-bit samples: none can still hold the 0x7E7E fill, the two rows after the image do.
        EXPECT_LE(MaxSample(r->Image(j), 640 * 480, 2), 4095u);
        const std::vector<uint8_t>& f = r->frames[j];
        // The count over the last two rows must equal their whole size, so not one byte there was
        // written.
        EXPECT_EQ(std::count(f.end() - 2 * r->rowBytes, f.end(), 0x7E), static_cast<long>(2 * r->rowBytes));
    }
}

TEST_F(LockedCaptureTest, ServiceRecordFaultsHitOnlyTheirFrame)
{
    const struct {
        const char* key;
        int frame;
    } faults[] = {{"BadIndexFrame", 5}, {"BadDacFrame", 7}, {"ParamCountFrame", 3}};
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.key);
        // Each fault starts from a fresh file, so only one fault is configured at a time.
        DeleteFileA(m_iniPath.c_str());
        Config("Camera0", fault.key, fault.frame);
        Register();
        DacPlan plan = Prepare(kUsbCamera);
        std::unique_ptr<UsbRequest> r(new UsbRequest(640, 480, 16, true, 33));
        ASSERT_EQ(Dcam().LockFramesEx(kUsbCamera, &r->request), 0);
        for (int j = 0; j < kDacSteps; ++j) {
            FrameServiceRecord rec = r->Record(j);
            const bool hit = j == fault.frame;
            // Only the configured frame is altered: its index or DAC value is one too high, or it
            // carries three parameters. Every other frame stays as planned.
            EXPECT_EQ(rec.params[0], j + (hit && fault.key == std::string("BadIndexFrame") ? 1 : 0)) << j;
            EXPECT_EQ(rec.params[1], plan.values[j] + (hit && fault.key == std::string("BadDacFrame") ? 1 : 0)) << j;
            EXPECT_EQ(rec.paramCount, hit && fault.key == std::string("ParamCountFrame") ? 3 : 2) << j;
        }
        if (fault.key == std::string("ParamCountFrame")) {
            int32_t third = 0;
            // Bytes 12 to 15 of that frame's service data must hold the 33 handed to the request.
            std::memcpy(&third, r->services[fault.frame].data() + 12, 4);
            EXPECT_EQ(third, 33) << "additional frames";
        }
    }
}

TEST_F(LockedCaptureTest, LockFailsWithoutTriggerOnFaultAndForTheWrongCameraKind)
{
    // The first half runs with LockFails 0. The second sets 1 for both cameras and re-registers,
    // and the locks that worked then fail.
    Config("Camera0", "LockFails", 0);
    Register();
    std::unique_ptr<UsbRequest> usb(new UsbRequest(640, 480, 16, true));
    OtherRequest other(640, 480, 16, 0);

    // No Prepare yet, so the trigger is off and both kinds of lock fail.
    EXPECT_NE(Dcam().LockFramesEx(kUsbCamera, &usb->request), 0) << "trigger off";
    EXPECT_EQ(Dcam().LockFrames(kFwCamera, &other.request), 0) << "trigger off";
    Prepare(kUsbCamera);
    Prepare(kFwCamera);
    EXPECT_NE(Dcam().LockFramesEx(kFwCamera, &usb->request), 0) << "LockFramesEx is for usb cameras";
    EXPECT_EQ(Dcam().LockFrames(kUsbCamera, &other.request), 0) << "LockFrames is for the others";
    EXPECT_NE(Dcam().LockFramesEx(kUsbCamera, nullptr), 0);
    // A width belonging to another mode is refused; the mode's own 640 is then accepted.
    other.request.FrameWidth = 320;
    EXPECT_EQ(Dcam().LockFrames(kFwCamera, &other.request), 0) << "size of another mode";
    other.request.FrameWidth = 640;
    EXPECT_EQ(Dcam().LockFrames(kFwCamera, &other.request), 1);
    EXPECT_EQ(Dcam().LockFramesEx(kUsbCamera, &usb->request), 0);

    Config("Camera0", "LockFails", 1);
    Config("Camera1", "LockFails", 1);
    Register();
    Prepare(kUsbCamera);
    Prepare(kFwCamera);
    EXPECT_NE(Dcam().LockFramesEx(kUsbCamera, &usb->request), 0);
    EXPECT_EQ(Dcam().LockFrames(kFwCamera, &other.request), 0);
}

TEST_F(LockedCaptureTest, CapturesAreReproducibleForTheSameSeed)
{
    // Each capture rewrites Seed, re-registers and keeps frame 10. The same seed must give
    // identical bytes, and another seed different bytes.
    auto capture = [&](int seed) {
        Config(CAMSIM_SECTION, "Seed", seed);
        Register();
        Prepare(kFwCamera);
        OtherRequest r(640, 480, 16, 0);
        EXPECT_EQ(Dcam().LockFrames(kFwCamera, &r.request), 1);
        return r.frames[10];
    };
    std::vector<uint8_t> first = capture(7);
    EXPECT_EQ(capture(7), first);
    EXPECT_NE(capture(8), first);
}

// The frames reach the image set as the capture copies them (no camera-window flips): "usb" grey
// frames turned upside down, the others as they are; then the calibrator's own phase extraction.
TEST_F(LockedCaptureTest, PhaseAtTheCarrierFollowsTheResponseCurve)
{
    // The 8-bit modes and the off-bin carrier get a looser tolerance. A DacMax of 2000 skips the
    // check that the sweep passes one wavelength.
    const struct Case {
        const char* camera;
        int mode;
        const char* carrierX;
        const char* carrierY;
        int dacMax;
        double tolerance;
    } cases[] = {
        {kUsbCamera, CAMSIM_MODE_MONO16, nullptr, nullptr, 4095, 0.002},
        {kFwCamera, CAMSIM_MODE_MONO16, nullptr, nullptr, 4095, 0.002},
        {kUsbCamera, CAMSIM_MODE_MONO8, "0.0437", "-0.021", 4095, 0.01},  // off-bin carrier
        {kFwCamera, CAMSIM_MODE_MONO16_BINNED, "0.1", "0.05", 2000, 0.002},
        {kFwCamera, CAMSIM_MODE_MONO8, "-0.0711", "0.033", 4095, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.camera << " mode " << c.mode << " carrier " << (c.carrierX ? c.carrierX : "default"));
        // A fresh file per case keeps CurrentMode, DacMax and the carrier settings of an earlier
        // case from leaking into the next.
        DeleteFileA(m_iniPath.c_str());
        const bool usb = c.camera == std::string(kUsbCamera);
        const char* section = usb ? "Camera0" : "Camera1";
        Config(section, "CurrentMode", c.mode);
        Config(section, "DacMax", c.dacMax);
        if (c.carrierX) {
            Config(CAMSIM_SECTION, "CarrierX", c.carrierX);
            Config(CAMSIM_SECTION, "CarrierY", c.carrierY);
        }
        Register();
        DacPlan plan = Prepare(c.camera);
        const VideoModeInfo mode = Mode(c.camera);
        const uint32_t w = mode.width, h = mode.height, bytes = BufferBits(mode) / 8;
        std::vector<const uint8_t*> sources;
        std::unique_ptr<UsbRequest> usbRequest;
        std::unique_ptr<OtherRequest> otherRequest;
        if (usb) {
            usbRequest.reset(new UsbRequest(w, h, BufferBits(mode), true));
            ASSERT_EQ(Dcam().LockFramesEx(c.camera, &usbRequest->request), 0);
            for (int i = 0; i < kDacSteps; ++i)
                sources.push_back(usbRequest->Image(i));
        } else {
            otherRequest.reset(new OtherRequest(w, h, BufferBits(mode), static_cast<uint32_t>(c.mode)));
            ASSERT_EQ(Dcam().LockFrames(c.camera, &otherRequest->request), 1);
            for (int i = 0; i < kDacSteps; ++i)
                sources.push_back(otherRequest->Image(i));
        }

        OCameraImages images;
        ASSERT_TRUE(images.Init(false, static_cast<int>(bytes), 12, static_cast<int>(w), static_cast<int>(h), kDacSteps));
        const size_t row = w * bytes;
        for (int i = 0; i < kDacSteps; ++i)
            for (uint32_t y = 0; y < h; ++y)
                std::memcpy(images.GetImage(i) + y * row, sources[i] + (usb ? h - 1 - y : y) * row, row);

        CarrierFrequency carrier;
        // The extraction uses the same carrier text the DLL was given, or the DLL's defaults when
        // none was written.
        carrier.fx = c.carrierX ? std::stof(c.carrierX) : static_cast<float>(CAMSIM_DEFAULT_CARRIER_X);
        carrier.fy = c.carrierY ? std::stof(c.carrierY) : static_cast<float>(CAMSIM_DEFAULT_CARRIER_Y);
        std::vector<float> series;
        ASSERT_TRUE(ComputePhaseSeries(images, carrier, series));
        ASSERT_EQ(series.size(), static_cast<size_t>(kDacSteps));
        const CamSimResponse response = CamSimReadResponse(m_iniPath.c_str());
        // The expected phases are measured from the first step and wrapped into [-0.5, 0.5), so
        // they compare with the series modulo one wavelength.
        const double start = CamSimPhaseWavelengths(plan.values[0], response);
        for (int i = 0; i < kDacSteps; ++i) {
            double expected = WrapWavelengths(CamSimPhaseWavelengths(plan.values[i], response) - start);
            EXPECT_LT(PhaseDistance(series[i], expected), c.tolerance) << "frame " << i << " DAC " << plan.values[i];
        }
        // With the full DAC range the response must carry the phase past one wavelength, so the
        // comparison above covers a wrap.
        if (c.dacMax == 4095) {
            EXPECT_GT(CamSimPhaseWavelengths(plan.values.back(), response) - start, 1.0) << "more than one wavelength";
        }
    }
}
