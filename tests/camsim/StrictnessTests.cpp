// What a real camera library may refuse: calls before InitCamera.
#include "CamSimFixture.h"
#include "CaptureRequests.h"

#include <algorithm>
#include <cstdio>
#include <map>

using StrictnessTest = CamSimTest;

namespace {

// Buffers for a stream of the default 640 x 480 modes, sized as the camera manager sizes them.
struct SmallStream {
    std::vector<uint8_t> bitmap = std::vector<uint8_t>(640 * 484 * 3);
    std::vector<uint8_t> frame0 = std::vector<uint8_t>(640 * 484 * 2), frame1 = frame0;
    FrameBuffersRecord record{};
    StreamParams params{};

    SmallStream()
    {
        record.streamBuffer = bitmap.data();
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
    const bool usb = camera == std::string(kUsbCamera);
    std::map<std::string, bool> done;
    CameraParams* block = nullptr;
    done["GetCameraParams"] = Dcam().GetCameraParams(camera, &block) == 1 && block;
    char model[CAMERA_MODEL_NAME_SIZE] = "";
    std::snprintf(model, sizeof(model), "%s", camera);  // the default display name is the list name
    char scratch[CAMERA_ID_SCRATCH_SIZE] = "";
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
    done["UpdateDACTable"] = Dcam().UpdateDACTable(camera, plan.table, DAC_TABLE_BYTES) == 1;
    if (usb) {
        std::unique_ptr<UsbRequest> r(new UsbRequest(640, 480, 16, true, 0));
        const int result = Dcam().LockFramesEx(camera, &r->request);
        done["LockFramesEx"] = result == 0;
        if (result != 0) {
            EXPECT_EQ(result, 5) << "not initialised";
        }
    } else {
        OtherRequest r(640, 480, 16, CAMSIM_MODE_MONO16);
        done["LockFrames"] = Dcam().LockFrames(camera, &r.request) == 1;
    }
    Dcam().SetOnOffFeature(camera, DCAM_FEATURE_TRIGGER, 0);
    SmallStream stream;
    done["StartVideoStreamEx"] = Dcam().StartVideoStreamEx(camera, &stream.params) == 1;
    Dcam().StopVideoStream(camera);
    return done;
}

void ExpectAll(const std::map<std::string, bool>& done, bool expected)
{
    for (const auto& call : done)
        EXPECT_EQ(call.second, expected) << call.first;
}

}  // namespace

TEST_F(StrictnessTest, CameraCallsWaitForASuccessfulInitCamera)
{
    Register(false);
    for (const char* camera : {kUsbCamera, kFwCamera}) {
        SCOPED_TRACE(camera);
        ExpectAll(CallEverything(camera), false);
        ASSERT_EQ(Dcam().InitCamera(camera), 1);
        ExpectAll(CallEverything(camera), true);
    }

    // A changed configuration makes the cameras start afresh at GetCameraList: uninitialised.
    Config("Camera0", "InitFails", 1);
    CameraNames();
    EXPECT_EQ(Dcam().InitCamera(kUsbCamera), 0);
    {
        SCOPED_TRACE("InitCamera failed");
        ExpectAll(CallEverything(kUsbCamera), false);
    }
    {
        SCOPED_TRACE("started afresh");
        ExpectAll(CallEverything(kFwCamera), false);
    }
    ASSERT_EQ(Dcam().InitCamera(kFwCamera), 1);
    ExpectAll(CallEverything(kFwCamera), true);
}
