// The DAC-stepped (locked) captures: one fringe frame per DAC table entry.
#pragma once

#include "camera/device/DcamApi.h"
#include "camsim/SimCamera.h"
#include "camsim/SimConfig.h"

// LockFramesEx result codes (0: frames captured).
enum SimLockResult {
    SIM_LOCK_DONE = 0,
    SIM_LOCK_BAD_REQUEST = 1,
    SIM_LOCK_WRONG_CAMERA = 2,  // LockFramesEx is for "usb" cameras, LockFrames for the others
    SIM_LOCK_TRIGGER_OFF = 3,
    SIM_LOCK_FAILED = 4,        // configured fault
    SIM_LOCK_NOT_INITIALISED = 5,
    SIM_LOCK_TIMEOUT = 6,       // the frames take longer than the request's Timeout
};

// Requests are checked as a real camera library may check them; a wrong one fails the call and
// nothing is written. LockFrames: NumberFrames 1..256 listed buffers of the current mode's size,
// and a Timeout (ms) that covers the exposure. LockFramesEx: count 1..255 matching the frame
// buffer list's one-byte count and the sequence's count, the list's first address equal to its
// frame 0, sequenceMode 1 and serviceEnabled 1, every frame and service buffer listed. Both: every
// reserved field 0 and no buffer listed twice.
//
// Exposure: each frame takes LockDelayMs times (Frame Exposure value + 1) when the camera has
// Frame Exposure (0x810), LockDelayMs otherwise; LockFramesEx also waits out the additional
// frames ahead of every frame. A LockFrames whose Timeout is 0 or shorter than its frames take
// waits the Timeout and fails.

// Cameras other than "usb": NumberFrames top-down frames, frame k taken at DAC table entry k.
SimLockResult SimLockFrames(SimCamera& camera, const SimGlobalConfig& config, const FrameLockRequest* request);

// "usb" cameras: count frames with two service rows ahead, plus a service record per frame.
SimLockResult SimLockFramesEx(SimCamera& camera, const SimGlobalConfig& config, FrameLockRequestEx* request);
