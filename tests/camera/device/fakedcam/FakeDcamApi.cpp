// Recording stand-in for dcamapi.dll: answers from FakeDcamState, keeps what it was handed,
// and fills locked frames with a pattern that shows each pixel's frame, row and column.
#include <algorithm>
#include <cstring>

#include "tests/camera/device/fakedcam/FakeDcamState.h"

namespace
{
// Every export shares this one state. Tests reach it through FakeDcamGetState and set its answers
// before the manager calls in.
FakeDcamState g_state;

const VideoModeInfo& CurrentMode()
{
    // Tests must keep params.currentMode within the mode records, because it indexes modes
    // directly.
    return g_state.params.modes[g_state.params.currentMode];
}

// Sample of frame k at (x, y), top-down: distinct per frame, row and column.
uint16_t PatternSample(uint32_t k, uint32_t x, uint32_t y)
{
    // The sample is truncated to 16 bits: frame 1, row 2 and column 3 give 256 + 32 + 3 = 291.
    return static_cast<uint16_t>(k * 256 + y * 16 + x);
}

// Writes a frame of width x height pixels of bytesPerPixel bytes, rows bottom-up when asked.
void FillFrame(uint8_t* target, uint32_t k, uint32_t width, uint32_t height, uint32_t bytesPerPixel, bool bottomUp)
{
    for (uint32_t y = 0; y < height; ++y)
    {
        // When bottomUp is set, logical row y lands at row height-1-y, so with a height of 4, row
        // 0 is written last in memory.
        uint8_t* row = target + (bottomUp ? height - 1 - y : y) * width * bytesPerPixel;
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint16_t sample = PatternSample(k, x, y);
            for (uint32_t b = 0; b < bytesPerPixel; ++b)
                row[x * bytesPerPixel + b] = bytesPerPixel == 2 ? static_cast<uint8_t>(sample >> (8 * b))
                                                                : static_cast<uint8_t>(sample + b);
        }
    }
}
}

extern "C" {
__declspec(dllexport) FakeDcamState* __cdecl FakeDcamGetState()
{
    return &g_state;
}

int __cdecl RegisterApp(HWND window)
{
    // The window is kept so that GetCameraParams can later send it the list-change message.
    g_state.window = window;
    return g_state.registerResult;
}
int __cdecl DeRegisterApp(HWND) { return 1; }
int __cdecl GetCameraList(CameraListInfo* list)
{
    ++g_state.listCalls;
    // The whole list record is copied, and listCalls counts how often the manager asked.
    std::memcpy(list, &g_state.list, sizeof *list);
    return 1;
}
int __cdecl InitCamera(const char*) { return 1; }
int __cdecl GetCameraID(char*, char*) { return 1; }
int __cdecl GetCameraParams(const char*, CameraParams** block)
{
    // The flag is cleared before sending, so the message goes out once. SendMessageA delivers it
    // before GetCameraParams returns, so the manager handles a list change in the middle of
    // fetching parameters.
    if (g_state.sendListChangeInParams)
    {
        g_state.sendListChangeInParams = false;
        SendMessageA(g_state.window, DCAM_MSG_LIST_CHANGED, 0, 0);
    }
    *block = &g_state.params;
    return 1;
}
int __cdecl GetCameraFeature(const char*, int feature, uint32_t* value)
{
    *value = g_state.features[feature & 0x3FFF];
    return 1;
}
int __cdecl SetCameraFeature(const char*, int feature, uint32_t value)
{
    // Only the two register codes are recorded, in registers[0] and registers[1]; any other
    // feature is accepted and not recorded.
    if (feature == DCAM_REGISTER_TRIGGER_DELAY)
        g_state.registers[0] = value;
    else if (feature == DCAM_REGISTER_EXPOSURE)
        g_state.registers[1] = value;
    return 1;
}
int __cdecl GetAutoFeature(const char*, int, int*) { return 1; }
int __cdecl SetAutoFeature(const char*, int, int) { return 1; }
int __cdecl SetOnOffFeature(const char*, int feature, int on)
{
    g_state.onOffFeature = feature;
    g_state.lastOnOff = on;
    ++g_state.onOffCalls;
    return 1;
}
int __cdecl SetFormat(const char*, int) { return 1; }
int __cdecl SetScanArea(const char*, int, int, int, int) { return 1; }
int __cdecl LoadParams(const char*, int) { return 1; }
int __cdecl SaveParams(const char*, int) { return 1; }
int __cdecl StartVideoStreamEx(const char*, StreamParams*)
{
    ++g_state.startStreamCalls;
    return 1;
}
int __cdecl StopVideoStream(const char*)
{
    ++g_state.stopStreamCalls;
    return 1;
}
int __cdecl LockFrames(const char*, FrameLockRequest* request)
{
    ++g_state.lockCalls;
    g_state.lock = *request;
    // A lockResult of 0 fails before any frame is filled, though the request has already been
    // recorded.
    if (!g_state.lockResult)
        return 0;
    // Each pixel takes the larger of depth and bitmapBits, divided by 8, in bytes: depth 16 with
    // bitmapBits 8 gives 2.
    const uint32_t bytes = std::max<uint32_t>(CurrentMode().depth, CurrentMode().bitmapBits) / 8;
    for (uint32_t k = 0; k < request->NumberFrames; ++k)
        FillFrame(request->buffers[k], k, request->FrameWidth, request->FrameHeight, bytes, false);
    return g_state.lockResult;
}
int __cdecl LockFramesEx(const char*, FrameLockRequestEx* request)
{
    ++g_state.lockCalls;
    g_state.lockEx = *request;
    // The sequence record the request points at is copied, so tests can read it after the call.
    g_state.sequence = *request->sequence;
    // A non-zero lockExResult returns before the size fields and the frames are written.
    if (g_state.lockExResult != 0)
        return g_state.lockExResult;
    const VideoModeInfo& mode = CurrentMode();
    // The reported size is the mode size clamped to its maxima, and ulFilterNumber is always 7.
    const uint32_t width = std::min<uint32_t>(mode.width, mode.maxWidth);
    const uint32_t height = std::min<uint32_t>(mode.height, mode.maxHeight);
    const uint32_t bytes = std::max<uint32_t>(mode.depth, mode.bitmapBits) / 8;
    request->ulFrameWidth = width;
    request->ulFrameHeight = height;
    request->ulBitPerPixel = bytes * 8;
    request->ulFilterNumber = 7;
    for (uint32_t k = 0; k < request->count; ++k)
    {
        uint8_t* service = request->sequence->serviceBuffers[k];
        // By default each frame's service record holds a count of 2, followed by the frame index
        // and table[k]. customService takes each frame's count and parameters from the state
        // instead.
        int16_t count = 2;
        int32_t params[4] = {static_cast<int32_t>(k), g_state.table[k], 0, 0};
        if (g_state.customService)
        {
            count = g_state.serviceCount[k];
            std::memcpy(params, g_state.serviceParams[k], sizeof params);
        }
        // The record header is the 2-byte marker followed by the 2-byte count.
        std::memcpy(service, &g_state.serviceMarker, 2);
        std::memcpy(service + 2, &count, 2);
        const uint32_t rowBytes = width * bytes;
        // Parameters are written only as far as they fit in the first row after the 4-byte header,
        // and a negative count writes none. For example, an 8-byte row fits one parameter, since
        // (8 - 4) / 4 = 1.
        const uint32_t fit = rowBytes >= 4 ? (rowBytes - 4) / 4 : 0;
        for (uint32_t p = 0; p < 4 && p < fit && p < static_cast<uint32_t>(count < 0 ? 0 : count); ++p)
            std::memcpy(service + 4 + 4 * p, &params[p], 4);
        // The pixels start after USB_SERVICE_ROWS rows of service data, and the rows are written
        // bottom-up when notColour is non-zero.
        FillFrame(request->frames->frames[k] + USB_SERVICE_ROWS * rowBytes, k, width, height, bytes,
                  request->notColour != 0);
    }
    // For LockFramesEx, 0 means done, unlike LockFrames, where non-zero means done.
    return 0;
}
int __cdecl UpdateDACTable(const char*, const uint16_t* table, int bytes)
{
    // The full DAC_TABLE_ENTRIES table is kept, and the byte count passed in is recorded
    // separately in tableBytes.
    std::memcpy(g_state.table, table, sizeof g_state.table);
    g_state.tableBytes = bytes;
    return 1;
}
}
