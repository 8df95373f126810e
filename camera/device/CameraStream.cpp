// Video stream, display header, event window, capture thread and shut-down of the camera manager.
#include "camera/device/CameraManager.h"

#include <cstring>
#include <new>

#include "camera/device/CameraManagerHost.h"
#include "camera/device/CameraTiming.h"
#include "camera/device/DisplayConversion.h"
#include "camera/device/ManagerOperation.h"

HANDLE g_frameReadyEvent = nullptr;
HANDLE g_threadFinishedEvent = nullptr;
HANDLE g_captureThread = nullptr;

void OCameraManager::StartStream()
{
    const OManagerOperation operation;
    {
        // The capture thread reads the buffers that this may replace.
        OFrameLockGuard guard(GetFrameLock());
        const CameraEntry* entry = CurrentEntry();
        if (m_streaming || !entry || !entry->params || entry->params->currentMode >= static_cast<uint32_t>(CAMERA_MAX_VIDEO_MODES))
            return;
        const VideoModeInfo* mode = &entry->params->modes[entry->params->currentMode];
        if (!m_frameBuffers.Allocate(mode->bitmapBits, mode->depth, mode->maxWidth, mode->maxHeight))
            return;
        std::memset(&m_streamParams, 0, sizeof m_streamParams);
        m_streamParams.streamBuffer = m_frameBuffers.streamBuffer;
        m_streamParams.frameReadyEvent = g_frameReadyEvent;
        m_streamParams.currentFrameField = &m_frameBuffers.currentFrame;
        m_effectiveDepth = GetEffectiveDepth();
    }
    if (CallStartVideoStreamEx(CurrentSlot(), &m_streamParams) != 0)
        m_streaming = true;
}

void OCameraManager::StopStream()
{
    if (!m_streaming)
        return;
    CallStopVideoStream(CurrentSlot());
    m_streaming = false;
}

void OCameraManager::CreateBitmapInfo()
{
    const OManagerOperation operation;
    OFrameLockGuard guard(GetFrameLock());
    if (!IsCurrentCameraInitialized())
        return;
    const uint32_t width = GetImageWidth();
    const uint32_t height = GetImageHeight();
    const uint32_t bitmapBits = GetBitmapBitsPerPixel();
    if (m_displayInfo)
    {
        const BITMAPINFOHEADER& header = m_displayInfo->bmiHeader;
        if (static_cast<uint32_t>(header.biWidth) == width && static_cast<uint32_t>(header.biHeight) == height &&
            header.biBitCount == bitmapBits)
            return;
        delete[] reinterpret_cast<uint8_t*>(m_displayInfo);
        m_displayInfo = nullptr;
    }

    const WORD bitCount = bitmapBits == 24 ? 24 : 8;
    const DWORD coloursUsed = bitCount == 8 ? 256 : 0;
    uint8_t* memory = nullptr;
    try
    {
        memory = new uint8_t[sizeof(BITMAPINFOHEADER) + 4 * coloursUsed]();
    }
    catch (const std::bad_alloc&)
    {
        return;   // nothing is drawn without a header
    }
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(memory);
    BITMAPINFOHEADER& header = info->bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = static_cast<LONG>(width);
    header.biHeight = static_cast<LONG>(height);   // positive: rows bottom-up
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>((static_cast<uint64_t>(bitCount) * width * height + 7) / 8);
    header.biClrUsed = coloursUsed;
    RGBQUAD* palette = info->bmiColors;
    for (DWORD i = 0; i < coloursUsed; ++i)
    {
        palette[i].rgbBlue = static_cast<BYTE>(i);
        palette[i].rgbGreen = static_cast<BYTE>(i);
        palette[i].rgbRed = static_cast<BYTE>(i);
        palette[i].rgbReserved = 0;
    }
    m_displayInfo = info;
}

LRESULT CALLBACK OCameraManager::EventWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ICameraManagerHost* host = GetCameraManagerHost();
    if (message != WM_CREATE && host)
    {
        OCameraManager* manager = host->GetCameraManager();
        if (window == manager->m_eventWindow)
        {
            if (message == DCAM_MSG_LIST_CHANGED || message == DCAM_MSG_LIST_CHANGED_ALT)
            {
                if (!OManagerOperation::Defer(window, message))
                    manager->RefreshCameraList();
            }
            else if (message == DCAM_MSG_FRAME_READY)
                SetEvent(g_frameReadyEvent);
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

DisplayGeometry OCameraManager::CurrentDisplayGeometry() const
{
    DisplayGeometry geometry;
    geometry.width = GetImageWidth();
    geometry.height = GetImageHeight();
    geometry.firstRow = m_interfaceType == 1 ? USB_SERVICE_ROWS : 0;
    geometry.shift = m_effectiveDepth > 8 ? m_effectiveDepth - 8 : 0;
    return geometry;
}

void OCameraManager::ConvertCurrentFrame()
{
    const DisplayGeometry geometry = CurrentDisplayGeometry();
    // A mode that does not fit the buffers is not converted.
    if (!DisplayFits(m_frameBuffers, geometry))
        return;
    const int16_t* frame = reinterpret_cast<const int16_t*>(m_frameBuffers.currentFrame);
    ConvertForDisplay(frame + static_cast<size_t>(geometry.firstRow) * geometry.width, geometry.width,
                      geometry.height, geometry.shift, m_frameBuffers.displayCopy);
}

bool OCameraManager::CopyDisplayFrame(ODisplayFrame& frame) const
{
    const uint8_t* pixels = m_frameBuffers.displayCopy ? m_frameBuffers.displayCopy : m_frameBuffers.streamBuffer;
    return frame.Take(m_displayInfo, pixels, m_frameBuffers.streamBufferSize);
}

DWORD WINAPI OCameraManager::CaptureThreadProc(LPVOID parameter)
{
    OCameraManager* manager = static_cast<OCameraManager*>(parameter);
    for (;;)
    {
        if (WaitForSingleObject(g_frameReadyEvent, INFINITE) != WAIT_OBJECT_0)
            break;
        // Frames announced while this one is handled fold into one more pass.
        ResetEvent(g_frameReadyEvent);
        if (manager->m_stopThread)
            break;

        // A GUI thread that waits for the lock goes first: this frame is dropped like one that
        // comes during a pass, and the next one is drawn.
        OFrameLock& lock = GetFrameLock();
        if (!lock.EnterUnlessAwaited())
            continue;
        // A 16-bit frame is converted from the thread's own copy of its samples: the lock is held for the
        // copy, and again while the image is handed over and the picture copies it, not while it is made.
        bool show = manager->m_streaming;
        if (show && manager->m_conversion.CopySamples(manager->m_frameBuffers, manager->CurrentDisplayGeometry()))
        {
            lock.Leave();
            if (!manager->m_conversion.Convert() || !lock.EnterUnlessAwaited())
                continue;
            // An image made for a mode that changed meanwhile is dropped.
            show = manager->m_streaming &&
                   manager->m_conversion.Publish(manager->m_frameBuffers, manager->CurrentDisplayGeometry());
        }
        ITakenPicture* picture = show ? manager->TakePicture() : nullptr;
        lock.Leave();
        // Drawn from the picture's own copy: a GUI thread that wants the lock waits for the copy only.
        if (picture)
            picture->DrawTaken();
    }
    SetEvent(g_threadFinishedEvent);
    return 0;
}

void OCameraManager::StopDrawing()
{
    const OManagerOperation operation;
    OFrameLockGuard guard(GetFrameLock());
    m_drawingStopped = true;
}

void OCameraManager::Shutdown()
{
    StopDrawing();
    if (m_initialized)
    {
        StopStream();
        try
        {
            CallDeRegisterApp(m_eventWindow);
        }
        catch (...)
        {
        }
        OCameraTiming::Sleep(1000);

        m_stopThread = true;
        SetEvent(g_frameReadyEvent);
        if (WaitForSingleObject(g_threadFinishedEvent, 10000) != WAIT_OBJECT_0)
            TerminateThread(g_captureThread, 0);

        CloseHandle(g_captureThread);
        CloseHandle(g_frameReadyEvent);
        CloseHandle(g_threadFinishedEvent);
        g_captureThread = nullptr;
        g_frameReadyEvent = nullptr;
        g_threadFinishedEvent = nullptr;

        SendMessageA(m_eventWindow, WM_CLOSE, 0, 0);
        UnregisterClassA(g_eventWindowClassName.c_str(), m_instance);
        m_eventWindow = nullptr;
    }

    WriteRegistrySettings();

    // The capture thread is gone: nothing reads these any more.
    delete[] reinterpret_cast<uint8_t*>(m_displayInfo);
    m_displayInfo = nullptr;
    m_frameBuffers.Free();
    m_cameras.clear();
    m_currentName.clear();
}
