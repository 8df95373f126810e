#pragma once
// The calibration run's camera: the current camera of the camera library.
#include "calibrator/core/CapturePace.h"
#include "calibrator/run/CalibrationCamera.h"

class LibraryCamera : public ICalibrationCamera
{
public:
    // Its captures are marked on captures, for the work that steps back for them.
    explicit LibraryCamera(OCaptureActivity& captures) : m_captures(captures) {}

    void Select(int index) override;
    bool Initialise() override;
    bool IsReady() override;
    std::string ModelName() override;
    CameraFrameSize FrameSize() override;
    int Capture(OCameraImages& images, std::vector<unsigned>& dacValues, int delaySteps, int additionalFrames,
                ILogWriter& log) override;

private:
    OCaptureActivity& m_captures;
};
