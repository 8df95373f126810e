#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>

#include "camera/device/CameraEntry.h"
#include "camera/device/DcamApi.h"
#include "camera/device/DisplayConversion.h"
#include "camera/device/FrameBuffers.h"
#include "camera/device/FrameLock.h"

struct DcamEntryPoints;
class ICapturedImageData;
class ILogWriter;
class ITakenPicture;

// Module handle of the executable, taken at start-up; every user passes it to Init.
extern HINSTANCE g_hInstance;
extern const std::string g_eventWindowClassName;
extern const std::string g_eventWindowTitle;
// Made by OCameraManager::Init, closed by its shut-down.
extern HANDLE g_frameReadyEvent;
extern HANDLE g_threadFinishedEvent;
extern HANDLE g_captureThread;

// The camera library's model of the cameras that dcamapi.dll offers: the camera list,
// the current camera, the video stream with its display thread and the DAC-stepped
// capture. One instance lives inside the redirector; everything but the capture
// thread runs on the GUI thread.
class OCameraManager
{
public:
    OCameraManager();
    ~OCameraManager();
    OCameraManager(const OCameraManager&) = delete;
    OCameraManager& operator=(const OCameraManager&) = delete;

    // Setup, cameras and selection
    bool Init(HINSTANCE instance);
    void RefreshCameraList();
    void GetCameraNames(std::vector<std::string>* names, int* currentIndex);
    void SelectCamera(const int& index);
    static int GetInterfaceType(const std::string& name);
    bool IsCurrentCameraInitialized() const;
    bool IsCurrentCameraCompatible() const;
    std::string GetCurrentCameraName() const { return m_currentName; }
    // Takes the frame lock itself: the capture thread reads the block.
    static void CopyCameraParams(CameraEntry& entry, const void* block);

    // Video mode of the current camera; 0 without an initialised current camera.
    uint32_t GetImageWidth() const;
    uint32_t GetImageHeight() const;
    uint32_t GetBitmapBitsPerPixel() const;
    uint32_t GetBufferBitsPerPixel() const;
    bool IsColourMode() const;
    int GetEffectiveDepth() const;

    uint32_t* FindFeatureInquiry(const int& featureId);

    // Video stream and display
    void StartStream();
    void StopStream();
    void CreateBitmapInfo();
    static LRESULT CALLBACK EventWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static DWORD WINAPI CaptureThreadProc(LPVOID manager);
    // Ends the capture thread's drawing for good; called before the windows go.
    void StopDrawing();
    // Turns the current 16-bit frame into the 8-bit, bottom-up display copy in place; the caller holds
    // the frame lock. The capture thread converts its own copy of the frame instead, without the lock.
    void ConvertCurrentFrame();
    // Copies the display header and the image it describes (the display copy, else the stream
    // buffer) into the picture's own frame; the caller holds the frame lock. False when there is
    // nothing to draw, the buffers are smaller than the header says, or memory ran out.
    bool CopyDisplayFrame(ODisplayFrame& frame) const;
    // Held by the capture thread while it copies a frame's samples and hands over their image, and by
    // the GUI thread whenever it replaces what the thread reads.
    static OFrameLock& GetFrameLock();

    // DAC-stepped capture: 0 done, 1 no camera or the locked call failed, 2 a service record did not
    // match, 3 the image set refused the description (or threw), CAPTURE_OUT_OF_MEMORY no memory for its
    // frames or anything else it needs. The trigger is off again whenever it was switched on.
    int CaptureImageDAC(ICapturedImageData* images, const void* ignored, std::vector<uint32_t>* dacValues, int delay,
                        int additionalFrames, ILogWriter* log);
    void CopyFrame16(const void* source, uint8_t* destination, uint32_t width, uint32_t height, bool invertVertical);
    void CopyFrame(const void* source, uint8_t* destination, uint32_t width, uint32_t height, bool colour,
                   bool invertVertical);

    // Guarded calls into dcamapi.dll: the DLL's result, or 0 once the DLL is missing.
    // The first call that cannot load the library throws std::runtime_error.
    int CallRegisterApp(HWND window);
    int CallDeRegisterApp(HWND window);
    int CallInitCamera(const char* name);
    int CallGetCameraParams(const char* name, CameraParams** block);
    void CallGetCameraList(CameraListInfo* list);
    int CallSetFormat(const char* name, int mode);
    int CallStartVideoStreamEx(const char* name, StreamParams* params);
    int CallStopVideoStream(const char* name);
    int CallLockFrames(const char* name, FrameLockRequest* request);
    int CallLockFramesEx(const char* name, FrameLockRequestEx* request);
    int CallSetCameraFeature(const char* name, int feature, uint32_t value);
    int CallGetCameraFeature(const char* name, int feature, uint32_t* value);
    int CallSaveParams(const char* name, int preset);
    int CallLoadParams(const char* name, int preset);
    int CallSetOnOffFeature(const char* name, int feature, int on);
    int CallGetAutoFeature(const char* name, int feature, int* automatic);
    int CallSetAutoFeature(const char* name, int feature, int automatic);
    int CallUpdateDACTable(const char* name, const uint16_t* table, int bytes);
    int CallSetScanArea(const char* name, int x, int y, int width, int height);

    // The fields are open to the camera windows, which read and switch them on the GUI thread.
    bool m_dllMissing;
    std::string m_currentName;
    int32_t m_currentIndex;
    int32_t m_interfaceType;   // 1 "usb", 2 "net", 0 other
    std::vector<CameraEntry> m_cameras;
    StreamParams m_streamParams;
    CameraListInfo m_cameraList;
    bool m_streaming;
    int32_t m_effectiveDepth;
    OFrameBuffers m_frameBuffers;
    BITMAPINFO* m_displayInfo;
    HWND m_eventWindow;
    HINSTANCE m_instance;
    bool m_initialized;
    volatile bool m_stopThread;
    int32_t m_pauseMs;
    DWORD m_threadId;
    bool m_flipHorizontal;
    bool m_flipVertical;

private:
    // The capture's steps; triggerOn tells CaptureImageDAC whether the trigger must go off again after
    // a memory failure left them.
    int CaptureSeries(ICapturedImageData* images, std::vector<uint32_t>* dacValues, int delay, int additionalFrames,
                      ILogWriter* log, bool& triggerOn);
    // Current camera's name slot for the DLL calls, or "" when none is current.
    const char* CurrentSlot() const;
    const VideoModeInfo* CurrentMode() const;
    CameraEntry* CurrentEntry();
    void ReadRegistrySettings();
    void WriteRegistrySettings();
    // Throws after the failed load, outside any handler.
    const DcamEntryPoints* EntryPoints();
    void Shutdown();

    // Refreshing the camera windows through the registered host (CameraManagerHost.h); nothing
    // happens without one or while the camera main window does not exist.
    void RefreshMenuState();
    void RefreshCameraCombo();
    void RecreateFeatureWindow();
    void InvalidatePicture();
    void RefreshScrollBars();
    ITakenPicture* TakePicture();
    // The display image's place in the current frame, by the current mode.
    DisplayGeometry CurrentDisplayGeometry() const;

    bool m_drawingStopped;
    // The capture thread's own; freed with the manager, after the thread has ended.
    OFrameConversion m_conversion;
};
