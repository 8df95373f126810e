// What a real camera library may refuse: calls before InitCamera, malformed lock requests, and a
// LockFrames whose Timeout does not cover the exposure.
#include "CamSimFixture.h"
#include "CaptureRequests.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

using StrictnessTest = CamSimTest;

namespace {

// Buffers for a stream of the default 640 x 480 modes, sized as the camera manager sizes them.
struct SmallStream {
    // Each row is 640 pixels of 3 bytes in the bitmap and 2 bytes in a frame, over 484 rows, so a
    // frame holds 640 * 484 * 2 = 619,520 bytes.
    std::vector<uint8_t> bitmap = std::vector<uint8_t>(640 * 484 * 3);
    // Copying frame0 gives frame1 its own buffer of the same size and contents.
    std::vector<uint8_t> frame0 = std::vector<uint8_t>(640 * 484 * 2), frame1 = frame0;
    FrameBuffersRecord record{};
    StreamParams params{};

    // The record's pointers and params.currentFrameField point into this object's own members, so
    // a copy of a SmallStream would still point at the original's buffers and record.
    SmallStream()
    {
        record.streamBuffer = bitmap.data();
        // The current frame starts as the first listed frame; cases that move it must keep it at
        // the start of a listed frame to be accepted.
        record.currentFrame = record.frames[0] = frame0.data();
        record.frames[1] = frame1.data();
        record.frameCount = 2;
        record.streamBufferSize = static_cast<uint32_t>(bitmap.size());
        record.frameSize = static_cast<uint32_t>(frame0.size());
        params.streamBuffer = bitmap.data();
        params.currentFrameField = &record.currentFrame;
    }
};

// Every call about one camera that needs it initialised, in an order in which each can succeed on
// a default camera; true for each call that was carried out.
std::map<std::string, bool> CallEverything(const char* camera)
{
    // Comparing as std::string matches the camera by its text; comparing the two pointers would
    // only match the same literal.
    const bool usb = camera == std::string(kUsbCamera);
    std::map<std::string, bool> done;
    CameraParams* block = nullptr;
    // A return of 1 counts only when a parameter block was also handed back.
    done["GetCameraParams"] = Dcam().GetCameraParams(camera, &block) == 1 && block;
    char model[CAMERA_MODEL_NAME_SIZE] = "";
    std::snprintf(model, sizeof(model), "%s", camera);  // the default display name is the list name
    char scratch[CAMERA_ID_SCRATCH_SIZE] = "";
    // The ID is asked for by the model name copied just above, which snprintf truncates to the
    // buffer if needed.
    done["GetCameraID"] = Dcam().GetCameraID(model, scratch) == 1;
    uint32_t value = 0;
    done["GetCameraFeature"] = Dcam().GetCameraFeature(camera, DCAM_FEATURE_BRIGHTNESS, &value) == 1;
    done["SetCameraFeature"] = Dcam().SetCameraFeature(camera, DCAM_FEATURE_BRIGHTNESS, 100) == 1;
    int automatic = 0;
    done["GetAutoFeature"] = Dcam().GetAutoFeature(camera, DCAM_FEATURE_GAIN, &automatic) == 1;
    done["SetAutoFeature"] = Dcam().SetAutoFeature(camera, DCAM_FEATURE_GAIN, 0) == 1;
    done["SetFormat"] = Dcam().SetFormat(camera, CAMSIM_MODE_MONO16) == 1;
    done["SetScanArea"] = Dcam().SetScanArea(camera, 0, 0, 640, 480) == 1;
    done["SaveParams"] = Dcam().SaveParams(camera, 1) == 1;
    done["LoadParams"] = Dcam().LoadParams(camera, 1) == 1;
    done["SetOnOffFeature"] = Dcam().SetOnOffFeature(camera, DCAM_FEATURE_TRIGGER, 1) == 1;
    DacPlan plan = MakeDacPlan(DcamMakeInquiry(true, false, true, 0, 4095), usb);
    // The table is always passed whole; shorter lengths are refused, as a later test shows.
    done["UpdateDACTable"] = Dcam().UpdateDACTable(camera, plan.table, DAC_TABLE_BYTES) == 1;
    if (usb) {
        std::unique_ptr<UsbRequest> r(new UsbRequest(640, 480, 16, true, 0));
        const int result = Dcam().LockFramesEx(camera, &r->request);
        // LockFramesEx reports success as 0, unlike the other calls here, which report it as 1.
        done["LockFramesEx"] = result == 0;
        // Any failure other than 5 is a test failure of its own, beyond the call being recorded as
        // not done.
        if (result != 0) {
            EXPECT_EQ(result, 5) << "not initialised";
        }
    } else {
        OtherRequest r(640, 480, 16, CAMSIM_MODE_MONO16);
        done["LockFrames"] = Dcam().LockFrames(camera, &r.request) == 1;
    }
    // The trigger is turned back off before streaming. This call and StopVideoStream are not
    // recorded, so ExpectAll does not judge them.
    Dcam().SetOnOffFeature(camera, DCAM_FEATURE_TRIGGER, 0);
    SmallStream stream;
    done["StartVideoStreamEx"] = Dcam().StartVideoStreamEx(camera, &stream.params) == 1;
    Dcam().StopVideoStream(camera);
    return done;
}

// Each recorded call must match expected, and a failure names the call.
void ExpectAll(const std::map<std::string, bool>& done, bool expected)
{
    for (const auto& call : done)
        EXPECT_EQ(call.second, expected) << call.first;
}

}  // namespace

TEST_F(StrictnessTest, CameraCallsWaitForASuccessfulInitCamera)
{
    // The first CallEverything expects every call refused, so neither camera may be initialised
    // before it.
    Register(false);
    for (const char* camera : {kUsbCamera, kFwCamera}) {
        SCOPED_TRACE(camera);
        ExpectAll(CallEverything(camera), false);
        // ASSERT stops the test here, because checking that every call succeeds means nothing once
        // InitCamera has failed.
        ASSERT_EQ(Dcam().InitCamera(camera), 1);
        ExpectAll(CallEverything(camera), true);
    }

    // A changed configuration makes the cameras start afresh at GetCameraList: uninitialised.
    Config("Camera0", "InitFails", 1);
    CameraNames();
    // The camera whose section was set to fail is refused, and it stays uninitialised for every
    // call.
    EXPECT_EQ(Dcam().InitCamera(kUsbCamera), 0);
    {
        SCOPED_TRACE("InitCamera failed");
        ExpectAll(CallEverything(kUsbCamera), false);
    }
    {
        SCOPED_TRACE("started afresh");
        // The other camera, initialised in the loop above, is refused again until its own
        // InitCamera is called once more.
        ExpectAll(CallEverything(kFwCamera), false);
    }
    ASSERT_EQ(Dcam().InitCamera(kFwCamera), 1);
    ExpectAll(CallEverything(kFwCamera), true);
}

TEST_F(StrictnessTest, LockFramesExRefusesAWrongBufferListOrSequence)
{
    Register();
    // The trigger must be on for the lock, as in CallEverything.
    ASSERT_EQ(Dcam().SetOnOffFeature(kUsbCamera, DCAM_FEATURE_TRIGGER, 1), 1);
    const struct {
        const char* what;
        std::function<void(UsbRequest&)> spoil;
    } cases[] = {
        {"as the camera manager builds it", [](UsbRequest&) {}},
        {"list count differs", [](UsbRequest& r) { r.list.count = kDacSteps - 1; }},
        {"list count left 0", [](UsbRequest& r) { r.list.count = 0; }},
        {"sequence count differs", [](UsbRequest& r) { r.sequence.count = kDacSteps + 1; }},
        {"request count differs", [](UsbRequest& r) { r.request.count = kDacSteps - 1; }},
        {"all counts 0", [](UsbRequest& r) { r.request.count = r.sequence.count = r.list.count = 0; }},
        {"first address missing", [](UsbRequest& r) { r.list.firstFrame = nullptr; }},
        {"first address of another frame", [](UsbRequest& r) { r.list.firstFrame = r.frames[1].data(); }},
        {"sequence mode 0", [](UsbRequest& r) { r.sequence.sequenceMode = 0; }},
        {"service records off", [](UsbRequest& r) { r.sequence.serviceEnabled = 0; }},
        {"no service buffer list", [](UsbRequest& r) { r.sequence.serviceBuffers = nullptr; }},
        {"last frame not listed", [](UsbRequest& r) { r.list.frames[kDacSteps - 1] = nullptr; }},
        // Records are zeroed before their fields are set; a caller that stopped doing so is refused.
        {"sequence offset 16 set", [](UsbRequest& r) { r.sequence.reserved16 = 1; }},
        {"sequence tail set", [](UsbRequest& r) { r.sequence.reserved[15] = 1; }},
        {"request tail set", [](UsbRequest& r) { r.request.reserved[0] = 1; }},
        {"list reserved bytes set", [](UsbRequest& r) { r.list.reserved[18] = 1; }},
        // One buffer for two frames would have the second overwrite the first.
        {"frame buffer listed twice", [](UsbRequest& r) { r.list.frames[30] = r.list.frames[29]; }},
        {"service buffer listed twice", [](UsbRequest& r) { r.serviceList[58] = r.serviceList[0]; }},
        {"service buffer is a frame buffer", [](UsbRequest& r) { r.serviceList[3] = r.list.frames[3]; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<UsbRequest> r(new UsbRequest(640, 480, 16, true, 0));
        c.spoil(*r);
        // This compares string pointers: only the first entry's own literal matches, so only the
        // unspoiled case is expected to succeed.
        const bool good = c.what == cases[0].what;
        // Success is 0 and refusal 1 for LockFramesEx.
        EXPECT_EQ(Dcam().LockFramesEx(kUsbCamera, &r->request), good ? 0 : 1);
        if (good)
            continue;
        // A refused request keeps its frame width at 0, which shows that nothing was written back
        // into it.
        EXPECT_EQ(r->request.ulFrameWidth, 0u) << "nothing written";
        for (int j = 0; j < kDacSteps; ++j) {
            // Every frame byte must still hold 0x7E, and each service buffer must still count
            // rowBytes zero bytes, as before the call.
            EXPECT_EQ(std::count(r->frames[j].begin(), r->frames[j].end(), 0x7E), static_cast<long>(r->frames[j].size()));
            EXPECT_EQ(std::count(r->services[j].begin(), r->services[j].end(), 0), static_cast<long>(r->rowBytes));
        }
    }
}

TEST_F(StrictnessTest, LockFramesRefusesAReservedFieldOrABufferListedTwice)
{
    Config("Camera1", "Width", 64);
    Config("Camera1", "Height", 48);
    Register();
    // The camera renders 64 x 48 here, which keeps the 16-bit frames small.
    ASSERT_EQ(Dcam().SetOnOffFeature(kFwCamera, DCAM_FEATURE_TRIGGER, 1), 1);
    const struct {
        const char* what;
        std::function<void(OtherRequest&)> spoil;
    } cases[] = {
        {"as the camera manager builds it", [](OtherRequest&) {}},
        {"reserved set", [](OtherRequest& r) { r.request.reserved = 1; }},
        {"leading buffer reused for frame 1", [](OtherRequest& r) { r.pointers[1] = r.pointers[0]; }},
        {"last buffer listed twice", [](OtherRequest& r) { r.pointers[kDacSteps] = r.pointers[7]; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OtherRequest r(64, 48, 16, CAMSIM_MODE_MONO16);
        c.spoil(r);
        const bool good = c.what == cases[0].what;
        // LockFrames reports success as 1 and refusal as 0, the opposite of LockFramesEx.
        EXPECT_EQ(Dcam().LockFrames(kFwCamera, &r.request), good ? 1 : 0);
        if (!good) {
            // Frame 1 must still hold 3 in every byte.
            EXPECT_EQ(std::count(r.frames[1].begin(), r.frames[1].end(), 3), static_cast<long>(r.frames[1].size()))
                << "nothing written";
        }
    }
}

TEST_F(StrictnessTest, PartialDacTablesAndInitCameraAfterDeRegisterAppAreRefused)
{
    Register();
    // The plan is built with true, so it is the USB plan that the table cases pass to kUsbCamera.
    const DacPlan plan = MakeDacPlan(DcamMakeInquiry(true, false, true, 0, 4095), true);
    const struct {
        const char* what;
        std::function<int()> call;
        int answer;
    } cases[] = {
        {"whole table", [&] { return Dcam().UpdateDACTable(kUsbCamera, plan.table, DAC_TABLE_BYTES); }, 1},
        {"table one byte short", [&] { return Dcam().UpdateDACTable(kUsbCamera, plan.table, DAC_TABLE_BYTES - 1); }, 0},
        {"table of one entry", [&] { return Dcam().UpdateDACTable(kUsbCamera, plan.table, 2); }, 0},
        {"InitCamera while registered", [] { return Dcam().InitCamera(kFwCamera); }, 1},
        {"InitCamera after DeRegisterApp",
         [this] {
             // m_window is the window that the fixture registered with.
             Dcam().DeRegisterApp(m_window);
             return Dcam().InitCamera(kFwCamera);
         },
         0},
        {"InitCamera after the next RegisterApp",
         [this] {
             // After this new RegisterApp, InitCamera succeeds again.
             Register(false);
             return Dcam().InitCamera(kFwCamera);
         },
         1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.answer) << c.what;
}

TEST_F(StrictnessTest, LockFramesFailsWhenItsTimeoutDoesNotCoverTheExposure)
{
    // 60 frames of 1 ms, times (Frame Exposure + 1).
    const struct {
        int frameExposure;
        uint32_t timeout;
        int answer;
    } cases[] = {
        {0, 60 * 10000, 1}, {0, 60, 1}, {0, 59, 0}, {0, 0, 0}, {3, 239, 0}, {3, 240, 1}, {3, 60 * 10000 * 4, 1},
    };
    Config(CAMSIM_SECTION, "LockDelayMs", 1);
    Config("Camera1", "Width", 64);
    Config("Camera1", "Height", 48);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "exposure " << c.frameExposure << " timeout " << c.timeout);
        Config("Camera1", "Value810", c.frameExposure);
        Register();
        ASSERT_EQ(Dcam().SetOnOffFeature(kFwCamera, DCAM_FEATURE_TRIGGER, 1), 1);
        OtherRequest r(64, 48, 16, CAMSIM_MODE_MONO16);
        // Timeout is the only field changed from the request as built.
        r.request.Timeout = c.timeout;
        EXPECT_EQ(Dcam().LockFrames(kFwCamera, &r.request), c.answer);
        if (!c.answer) {
            // A refused lock leaves frame 5 all 3s.
            EXPECT_EQ(std::count(r.frames[5].begin(), r.frames[5].end(), 3), static_cast<long>(r.frames[5].size()))
                << "nothing written";
        }
    }
}

// The DLL is handed the frame list from currentFrame on; the frameSize word behind it is judged only
// when the library's own tests ask for it (CheckFrameSize=1).
TEST_F(StrictnessTest, StreamStartRefusesAFrameRecordThatDoesNotFit)
{
    // This is 616,960 bytes, below the 619,520 of a default SmallStream frame, so the default
    // frame fits.
    const uint32_t usbFrameBytes = (480 + 2) * 640 * 2;  // two service rows ahead of the image
    const struct {
        const char* what;
        std::function<void(SmallStream&)> spoil;
        // The two answers differ only for the frameSize cases. Those start either way when the
        // size is not checked and are refused when it is.
        int answer, answerCheckingFrameSize;
    } cases[] = {
        {"as the camera manager builds it", [](SmallStream&) {}, 1, 1},
        {"current frame is the second one", [](SmallStream& s) { s.record.currentFrame = s.frame1.data(); }, 1, 1},
        {"frames just large enough", [&](SmallStream& s) { s.record.frameSize = usbFrameBytes; }, 1, 1},
        {"no frame counted", [](SmallStream& s) { s.record.frameCount = 0; }, 0, 0},
        {"no current frame", [](SmallStream& s) { s.record.currentFrame = nullptr; }, 0, 0},
        {"current frame not listed", [](SmallStream& s) { s.record.currentFrame = s.frame0.data() + 2; }, 0, 0},
        {"current frame beyond the count",
         [](SmallStream& s) {
             s.record.frameCount = 1;
             s.record.currentFrame = s.frame1.data();
         },
         0, 0},
        {"frames too small", [&](SmallStream& s) { s.record.frameSize = usbFrameBytes - 1; }, 1, 0},
        {"frame size word not filled", [](SmallStream& s) { s.record.frameSize = 0; }, 1, 0},
        {"no record", [](SmallStream& s) { s.params.currentFrameField = nullptr; }, 0, 0},
    };
    for (const bool checkFrameSize : {false, true}) {
        // Register follows the Config so that each pass starts with the chosen setting.
        Config(CAMSIM_SECTION, "CheckFrameSize", checkFrameSize ? 1 : 0);
        Register();
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (checkFrameSize ? ", frameSize checked" : ""));
            SmallStream stream;
            c.spoil(stream);
            const int answer = checkFrameSize ? c.answerCheckingFrameSize : c.answer;
            EXPECT_EQ(Dcam().StartVideoStreamEx(kUsbCamera, &stream.params), answer);
            // StopVideoStream returns the same answer as the start: 1 only when a stream is
            // running.
            EXPECT_EQ(Dcam().StopVideoStream(kUsbCamera), answer) << "a stream ran only when it started";
        }
    }
}

// A declared mode larger than the frames the camera renders is one it never delivers: its locks fail
// and its streams do not start, while the binned mode within the rendered size still works.
TEST_F(StrictnessTest, DeclaredModeLargerThanTheRenderedFramesIsNeverDelivered)
{
    // Both cameras render 64 x 48 but declare 128 x 96.
    for (const char* section : {"Camera0", "Camera1"}) {
        Config(section, "Width", 64);
        Config(section, "Height", 48);
        Config(section, "DeclaredWidth", 128);
        Config(section, "DeclaredHeight", 96);
    }
    Register();
    // The parameters report the declared width, not the rendered width.
    EXPECT_EQ(Params(kUsbCamera).modes[CAMSIM_MODE_MONO16].width, 128u);
    for (const bool binned : {false, true}) {
        SCOPED_TRACE(binned ? "binned mode, 64 x 48" : "declared mode, 128 x 96");
        const uint32_t mode = binned ? CAMSIM_MODE_MONO16_BINNED : CAMSIM_MODE_MONO16;
        const uint32_t width = binned ? 64 : 128, height = binned ? 48 : 96;
        for (const char* camera : {kUsbCamera, kFwCamera}) {
            ASSERT_EQ(Dcam().SetFormat(camera, static_cast<int>(mode)), 1);
            ASSERT_EQ(Dcam().SetOnOffFeature(camera, DCAM_FEATURE_TRIGGER, 1), 1);
        }
        std::unique_ptr<UsbRequest> usb(new UsbRequest(width, height, 16, true, 0));
        // The declared mode is refused with 4, while the binned mode locks with 0.
        EXPECT_EQ(Dcam().LockFramesEx(kUsbCamera, &usb->request), binned ? 0 : 4);
        OtherRequest other(width, height, 16, mode);
        EXPECT_EQ(Dcam().LockFrames(kFwCamera, &other.request), binned ? 1 : 0);
        // Frame 5 still being all 3s must agree with the lock having been refused, that is, not
        // binned.
        EXPECT_EQ(std::count(other.frames[5].begin(), other.frames[5].end(), 3) == static_cast<long>(other.frames[5].size()),
                  !binned)
            << "nothing written when refused";
        Dcam().SetOnOffFeature(kFwCamera, DCAM_FEATURE_TRIGGER, 0);
        SmallStream stream;
        // A SmallStream's 640 x 484 frames cover both modes, so only the mode decides the answer
        // here.
        EXPECT_EQ(Dcam().StartVideoStreamEx(kFwCamera, &stream.params), binned ? 1 : 0);
        Dcam().StopVideoStream(kFwCamera);
    }
}
