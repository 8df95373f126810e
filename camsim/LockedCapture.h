// The DAC-stepped (locked) captures: one fringe frame per DAC table entry.
#pragma once

#include "camera/DcamApi.h"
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
};

// Cameras other than "usb": NumberFrames top-down frames, frame k taken at DAC table entry k.
SimLockResult SimLockFrames(SimCamera& camera, const SimGlobalConfig& config, const FrameLockRequest* request);

// "usb" cameras: count frames with two service rows ahead, plus a service record per frame.
SimLockResult SimLockFramesEx(SimCamera& camera, const SimGlobalConfig& config, FrameLockRequestEx* request);
