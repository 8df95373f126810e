// The video stream of one simulated camera: a thread that renders frames at the configured rate
// into the buffers StreamParams names and announces each of them.
#pragma once

#include "camera/device/DcamApi.h"
#include "camsim/FringeRenderer.h"
#include "camsim/SimCamera.h"

#include <functional>
#include <vector>

struct StreamSetup {
    StreamParams params{};
    HWND window = nullptr;  // receives WM_USER+303 when frameNotify asks for it
    int frameNotify = 0;    // 0 event, 1 message, 2 both
    int frameRate = 25;
    SimModeGeometry geometry;
    int interfaceType = 0;
    FringeSettings fringe;
    double startPhase = 0.0;  // wavelengths
    double phaseStep = 0.0;   // wavelengths per frame
    uint32_t seed = 1;
    uint32_t cameraIndex = 0;
    int16_t serviceMarker = 0;
    uint32_t dacValue = 0;  // reported in the service rows of "usb" frames
    int listChangeAfterFrames = 0;
    std::function<void()> onListChange;  // called once, from the stream thread
    // Whether the frames obey the frameSize and streamBufferSize words behind the frame list; a
    // real DLL cannot see them and writes whole frames into the buffers it is handed.
    bool checkFrameSize = false;
};

// The frame record that StreamParams points into, checked as a real camera library may: a frame
// count of at least 1 and a current frame that is one of the listed frames. The DLL is handed the
// record from currentFrame to the end of frames only, so the frameSize word behind it is judged
// (frames large enough for the mode's raw samples, "usb" cameras two service rows more) only when
// checkFrameSize asks for it; so are both size words while the stream writes its frames.
bool StreamRecordFits(const StreamParams& params, const SimModeGeometry& geometry, int interfaceType,
                      bool checkFrameSize);

class VideoStream {
public:
    explicit VideoStream(const StreamSetup& setup);
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    bool Start();
    // Ends the thread and waits for it, answering messages sent to the calling thread meanwhile:
    // no buffer is written after Stop returns.
    void Stop();

private:
    static DWORD WINAPI ThreadProc(LPVOID self);
    void Run();
    void WriteFrame(uint32_t number);

    StreamSetup m_setup;
    HANDLE m_stopEvent = nullptr;
    HANDLE m_thread = nullptr;
    std::vector<uint16_t> m_image;
};
