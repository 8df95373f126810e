/*
 * Adapts the camera library's static calls to the run's camera interface, one call each. Only
 * Capture adds anything, marking the capture on the shared activity for its whole length.
 */
#include "calibrator/app/LibraryCamera.h"

#include "calibrator/core/CameraImages.h"
#include "calibrator/core/CapturePace.h"
#include "camera/CameraLibrary.h"

void LibraryCamera::Select(int index)
{
    CameraLibrary::SelectCamera(index);
}

bool LibraryCamera::Initialise()
{
    return CameraLibrary::Initialise();
}

bool LibraryCamera::IsReady()
{
    return CameraLibrary::IsCameraReady();
}

std::string LibraryCamera::ModelName()
{
    return CameraLibrary::GetCameraModelName(CameraLibrary::GetCurrentCameraName());
}

CameraFrameSize LibraryCamera::FrameSize()
{
    CameraFrameSize size;
    // The library fills width, height and bits per pixel through its reference arguments.
    CameraLibrary::GetFrameSize(size.width, size.height, size.bitsPerPixel);
    return size;
}

int LibraryCamera::Capture(OCameraImages& images, std::vector<unsigned>& dacValues, int delaySteps,
                           int additionalFrames, ILogWriter& log)
{
    // An archive still being written steps back for it.
    const OCaptureActivity::Capture capturing(m_captures);
    // The mark lasts until CaptureImageDAC returns, and the library's result is passed on
    // unchanged.
    return CameraLibrary::CaptureImageDAC(&images, &dacValues, delaySteps, additionalFrames, &log);
}
