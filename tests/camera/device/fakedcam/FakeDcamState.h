// State of the recording camera DLL (fakedcamapi.dll): the tests set what the DLL answers
// and read what it was handed. Reached through the export FakeDcamGetState.
#pragma once

#include "camera/device/DcamApi.h"

struct FakeDcamState
{
    // Answers
    CameraListInfo list;
    CameraParams params;       // handed out for every camera
    uint32_t features[0x4000]; // GetCameraFeature values by feature code
    int registerResult;
    int lockResult;            // LockFrames: non-zero done
    int lockExResult;          // LockFramesEx: 0 done
    // Service record of each "usb" frame: count and parameters; by default n = 2, j, table[j].
    int16_t serviceMarker;
    int16_t serviceCount[59];
    int32_t serviceParams[59][4];
    bool customService;
    // GetCameraParams sends WM_USER+301 to the registered window once, from inside the call.
    bool sendListChangeInParams;

    // Records
    uint16_t table[DAC_TABLE_ENTRIES];
    int tableBytes;
    int onOffFeature;
    int onOffCalls;
    int lastOnOff;
    uint32_t registers[2];     // 0x1E50, 0x1E54
    FrameLockRequest lock;
    FrameLockRequestEx lockEx;
    FrameSequenceInfo sequence;
    int startStreamCalls;
    int stopStreamCalls;
    int lockCalls;
    int listCalls;
    HWND window;               // given to RegisterApp
};

typedef FakeDcamState*(__cdecl* PFN_FakeDcamGetState)();
