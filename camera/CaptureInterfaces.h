#pragma once
// What the calibrator's computation and run take from the camera library: the image set that a capture
// fills and the run log that it writes. Nothing of the camera window or of the library's entry points
// comes through here (those are camera/CameraLibrary.h, for the calibrator's dialogs and application).
#include "camera/device/CapturedImageData.h"
#include "camera/device/LogWriter.h"
