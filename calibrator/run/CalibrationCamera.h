#pragma once
// The camera as a calibration run uses it: chosen, set up, asked for its model and captured from.
#include <string>
#include <vector>

#include "camera/CaptureInterfaces.h"

class ILogWriter;
class OCameraImages;

// The current camera's frames as its video mode gives them; all 0 without a current camera.
struct CameraFrameSize
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

class ICalibrationCamera
{
public:
    virtual ~ICalibrationCamera() = default;
    virtual void Select(int index) = 0;
    // The camera library is set up; a capture without it fails.
    virtual bool Initialise() = 0;
    // Set up, and the current camera can be captured from.
    virtual bool IsReady() = 0;
    // The current camera's model (its name up to the last '-'); empty without a current camera.
    virtual std::string ModelName() = 0;
    virtual CameraFrameSize FrameSize() = 0;
    // One DAC-stepped series into an empty set: 0 done, CAPTURE_OUT_OF_MEMORY when it ran out of memory
    // for the frames, any other result a capture that failed otherwise (which may still have filled part
    // of the set and the DAC list).
    virtual int Capture(OCameraImages& images, std::vector<unsigned>& dacValues, int delaySteps,
                        int additionalFrames, ILogWriter& log) = 0;
};
