#pragma once
// The calibration run's camera: the current camera of the camera library.
#include "calibrator/run/CalibrationCamera.h"

class LibraryCamera : public ICalibrationCamera
{
public:
    void Select(int index) override;
    bool Initialise() override;
    bool IsReady() override;
    std::string ModelName() override;
    CameraFrameSize FrameSize() override;
    int Capture(OCameraImages& images, std::vector<unsigned>& dacValues, int delaySteps, int additionalFrames,
                ILogWriter& log) override;
};
