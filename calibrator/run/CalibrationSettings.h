#pragma once
// What a calibration run or a file load works with: set by "Execute" (and by a loaded archive), read by
// the run; the run returns it with the capturing time it took, a load with a loaded archive's settings.
#include <string>

struct CalibrationSettings
{
    // The camera window was closed through "Capture": without it a run captures nothing.
    bool captureRequested = false;
    int cameraIndex = -1;
    int additionalFrames = 20;
    int delaySteps = 0;
    int cycles = 1;
    int capturingTimeMs = 0;
    bool phaseSignPlus = true;
    bool saveImages = false;
    // Empty: no run log file. Wide, so that a path of any letters reaches the file.
    std::wstring logFilePath;
    // The controller chosen in the main dialog; a run stores its calibration under it.
    std::wstring controller;
    // A file load: the model of the camera that is online, empty when none is. A record of another model
    // is stored and its controller listed, but the active controller stays.
    std::wstring connectedCameraModel;
};
