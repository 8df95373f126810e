// Records, constants and entry points of the camera DLL dcamapi.dll.
// Shared by the camera manager (caller) and the simulated DLL in camsim/ (callee):
// both sides see exactly these 32-bit layouts, so every offset is asserted below.
#pragma once

#include <windows.h>
#include <cstddef>
#include <cstdint>

static_assert(sizeof(void*) == 4, "dcamapi.dll records are laid out for 32-bit Windows");

#define DCAMAPI_DLL_NAME "dcamapi.dll"

// ---------------------------------------------------------------------------------------------
// Sizes and limits
// ---------------------------------------------------------------------------------------------
constexpr int CAMERA_LIST_CAPACITY = 99;    // name slots in CameraListInfo
constexpr int CAMERA_NAME_SLOT = 255;       // bytes per name slot, terminator included
constexpr int CAMERA_PARAMS_SIZE = 2016;    // bytes the caller copies from the DLL's block
constexpr int CAMERA_MAX_VIDEO_MODES = 16;  // VideoModeInfo records that fit the block
constexpr int CAMERA_MODEL_NAME_SIZE = 512;
constexpr int CAMERA_ID_SCRATCH_SIZE = 132; // second argument of GetCameraID
constexpr int DAC_TABLE_ENTRIES = 256;
constexpr int DAC_TABLE_BYTES = 512;        // third argument of UpdateDACTable
constexpr int FRAME_LIST_CAPACITY = 1024;   // frame addresses in FrameBufferList / OFrameBuffers
constexpr int USB_SERVICE_ROWS = 2;         // rows of service data ahead of a "usb" image
constexpr int FRAME_EXTRA_ROWS = 4;         // room for service rows in every frame buffer

// ---------------------------------------------------------------------------------------------
// Messages the DLL sends to the window given to RegisterApp
// ---------------------------------------------------------------------------------------------
constexpr UINT DCAM_MSG_LIST_CHANGED = WM_USER + 301;      // 1325: camera list changed
constexpr UINT DCAM_MSG_LIST_CHANGED_ALT = WM_USER + 302;  // 1326: camera list changed (other source)
constexpr UINT DCAM_MSG_FRAME_READY = WM_USER + 303;       // 1327: a stream frame is ready

// ---------------------------------------------------------------------------------------------
// Feature codes (IIDC register offsets) and DLL-specific registers
// ---------------------------------------------------------------------------------------------
enum DcamFeature : int {
    DCAM_FEATURE_BRIGHTNESS = 0x800,
    DCAM_FEATURE_CONTRAST = 0x804,      // its range is the range the DAC table spans
    DCAM_FEATURE_SHARPNESS = 0x808,
    DCAM_FEATURE_WHITE_BALANCE = 0x80C, // auto/manual state; components below carry the values
    DCAM_FEATURE_WHITE_BALANCE_R = 0x80D,
    DCAM_FEATURE_WHITE_BALANCE_G = 0x80E,
    DCAM_FEATURE_WHITE_BALANCE_B = 0x80F,
    DCAM_FEATURE_FRAME_EXPOSURE = 0x810,
    DCAM_FEATURE_SATURATION = 0x814,
    DCAM_FEATURE_GAMMA = 0x818,
    DCAM_FEATURE_SHUTTER = 0x81C,
    DCAM_FEATURE_GAIN = 0x820,
    DCAM_FEATURE_IRIS = 0x824,
    DCAM_FEATURE_FOCUS = 0x828,
    DCAM_FEATURE_TEMPERATURE = 0x82C,
    DCAM_FEATURE_TRIGGER = 0x830,       // only through SetOnOffFeature
    DCAM_FEATURE_ZOOM = 0x880,
    DCAM_FEATURE_PAN = 0x884,
    DCAM_FEATURE_TILT = 0x888,
    DCAM_FEATURE_OPTICAL_FILTER = 0x88C,
    DCAM_FEATURE_BITS = 0x3840,         // pseudo-feature, "usb" cameras only
    DCAM_REGISTER_TRIGGER_DELAY = 0x1E50,  // delay in steps of 0.1261674 ms
    DCAM_REGISTER_EXPOSURE = 0x1E54,       // exposure value of the locked capture
};

// ---------------------------------------------------------------------------------------------
// Feature inquiry words (IIDC inquiry register layout)
// ---------------------------------------------------------------------------------------------
constexpr uint32_t DCAM_INQUIRY_PRESENT = 0x80000000u;  // bit 31
constexpr uint32_t DCAM_INQUIRY_AUTO = 0x02000000u;     // bit 25: automatic mode available
constexpr uint32_t DCAM_INQUIRY_MANUAL = 0x01000000u;   // bit 24: manual mode available
constexpr uint32_t DCAM_INQUIRY_MIN_SHIFT = 12;         // bits 12 to 23
constexpr uint32_t DCAM_INQUIRY_MAX_MASK = 0xFFFu;      // bits 0 to 11

inline bool DcamInquiryPresent(uint32_t word) { return (word & DCAM_INQUIRY_PRESENT) != 0; }
inline uint32_t DcamInquiryMin(uint32_t word) { return (word >> DCAM_INQUIRY_MIN_SHIFT) & 0xFFFu; }
inline uint32_t DcamInquiryMax(uint32_t word) { return word & DCAM_INQUIRY_MAX_MASK; }
inline uint32_t DcamMakeInquiry(bool present, bool autoMode, bool manual, uint32_t minimum, uint32_t maximum)
{
    return (present ? DCAM_INQUIRY_PRESENT : 0u) | (autoMode ? DCAM_INQUIRY_AUTO : 0u) |
           (manual ? DCAM_INQUIRY_MANUAL : 0u) | ((minimum & 0xFFFu) << DCAM_INQUIRY_MIN_SHIFT) |
           (maximum & DCAM_INQUIRY_MAX_MASK);
}

// ---------------------------------------------------------------------------------------------
// Camera list: filled by GetCameraList
// ---------------------------------------------------------------------------------------------
struct CameraListInfo {
    uint32_t count;                                        // 0
    char names[CAMERA_LIST_CAPACITY][CAMERA_NAME_SLOT];    // 4: zero-terminated names
    uint8_t fill[3];                                       // 25249
};
static_assert(offsetof(CameraListInfo, count) == 0, "CameraListInfo layout");
static_assert(offsetof(CameraListInfo, names) == 4, "CameraListInfo layout");
static_assert(offsetof(CameraListInfo, fill) == 25249, "CameraListInfo layout");
static_assert(sizeof(CameraListInfo) == 25252, "CameraListInfo size");

// ---------------------------------------------------------------------------------------------
// Video mode record inside CameraParams
// ---------------------------------------------------------------------------------------------
struct VideoModeInfo {
    char name[52];            // 0: shown in the "Video Mode" list
    uint32_t height;          // 52: rows of the image
    uint32_t width;           // 56: pixels per row
    uint32_t depth;           // 60: bits per sample of the raw frames
    uint32_t bitmapBits;      // 64: bits per pixel of the displayed bitmap (24..31: colour)
    uint32_t formatCode;      // 68: selects the significant bits of deep samples
    uint32_t subFrame;        // 72: non-zero when the mode accepts a scan area
    uint16_t maxHeight;       // 76
    uint16_t maxWidth;        // 78
    uint16_t unitVertical;    // 80: step of scan-area height and y offset
    uint16_t unitHorizontal;  // 82: step of scan-area width and x offset
    uint16_t offsetVertical;  // 84: current y offset of the scan area
    uint16_t offsetHorizontal;// 86: current x offset of the scan area
};
static_assert(offsetof(VideoModeInfo, name) == 0, "VideoModeInfo layout");
static_assert(offsetof(VideoModeInfo, height) == 52, "VideoModeInfo layout");
static_assert(offsetof(VideoModeInfo, width) == 56, "VideoModeInfo layout");
static_assert(offsetof(VideoModeInfo, depth) == 60, "VideoModeInfo layout");
static_assert(offsetof(VideoModeInfo, bitmapBits) == 64, "VideoModeInfo layout");
static_assert(offsetof(VideoModeInfo, formatCode) == 68, "VideoModeInfo layout");
static_assert(offsetof(VideoModeInfo, subFrame) == 72, "VideoModeInfo layout");
static_assert(offsetof(VideoModeInfo, maxHeight) == 76, "VideoModeInfo layout");
static_assert(offsetof(VideoModeInfo, maxWidth) == 78, "VideoModeInfo layout");
static_assert(offsetof(VideoModeInfo, unitVertical) == 80, "VideoModeInfo layout");
static_assert(offsetof(VideoModeInfo, unitHorizontal) == 82, "VideoModeInfo layout");
static_assert(offsetof(VideoModeInfo, offsetVertical) == 84, "VideoModeInfo layout");
static_assert(offsetof(VideoModeInfo, offsetHorizontal) == 86, "VideoModeInfo layout");
static_assert(sizeof(VideoModeInfo) == 88, "VideoModeInfo size");

// ---------------------------------------------------------------------------------------------
// Camera parameter block: the DLL owns it, the caller copies CAMERA_PARAMS_SIZE bytes
// ---------------------------------------------------------------------------------------------
constexpr int CAMERA_INQUIRY_BASE_COUNT = 13;  // 0x800 .. 0x830 in steps of 4
constexpr int CAMERA_INQUIRY_EXT_COUNT = 4;    // 0x880 .. 0x88C in steps of 4

struct CameraParams {
    uint32_t modeCount;                                // 0: number of video modes
    uint32_t currentMode;                              // 4: index of the mode in use
    VideoModeInfo modes[CAMERA_MAX_VIDEO_MODES];       // 8
    uint32_t currentPreset;                            // 1416: 0 "Default", n the n-th "Preset"
    uint32_t reserved1420;                             // 1420
    char modelName[CAMERA_MODEL_NAME_SIZE];            // 1424: the camera's display name
    uint32_t presetCount;                              // 1936: low 4 bits
    uint32_t reserved1940[2];                          // 1940
    uint32_t inquiry[CAMERA_INQUIRY_BASE_COUNT];       // 1948: features 0x800 + 4 i (0x830 trigger at 1996)
    uint32_t inquiryExt[CAMERA_INQUIRY_EXT_COUNT];     // 2000: features 0x880 + 4 j
};
static_assert(offsetof(CameraParams, modeCount) == 0, "CameraParams layout");
static_assert(offsetof(CameraParams, currentMode) == 4, "CameraParams layout");
static_assert(offsetof(CameraParams, modes) == 8, "CameraParams layout");
static_assert(offsetof(CameraParams, currentPreset) == 1416, "CameraParams layout");
static_assert(offsetof(CameraParams, modelName) == 1424, "CameraParams layout");
static_assert(offsetof(CameraParams, presetCount) == 1936, "CameraParams layout");
static_assert(offsetof(CameraParams, inquiry) == 1948, "CameraParams layout");
static_assert(offsetof(CameraParams, inquiry) + 4 * (DCAM_FEATURE_TRIGGER - 0x800) / 4 == 1996, "trigger word");
static_assert(offsetof(CameraParams, inquiryExt) == 2000, "CameraParams layout");
static_assert(sizeof(CameraParams) == CAMERA_PARAMS_SIZE, "CameraParams size");

// Inquiry word of a feature inside a parameter block (the trigger 0x830 included), or null.
inline uint32_t* DcamInquiryWord(CameraParams& params, int feature)
{
    if (feature >= 0x800 && feature <= 0x830 && (feature & 3) == 0)
        return &params.inquiry[(feature - 0x800) / 4];
    if (feature >= 0x880 && feature <= 0x88C && (feature & 3) == 0)
        return &params.inquiryExt[(feature - 0x880) / 4];
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Video stream
// ---------------------------------------------------------------------------------------------
// Handed to StartVideoStreamEx. The DLL writes each frame as a bottom-up bitmap into streamBuffer
// and as raw samples (top-down, "usb" cameras with two service rows ahead) into the frame that
// *currentFrameField names, then sets frameReadyEvent (or sends DCAM_MSG_FRAME_READY).
struct StreamParams {
    void* streamBuffer;        // 0
    HANDLE frameReadyEvent;    // 4
    uint8_t** currentFrameField; // 8: address of FrameBuffersRecord::currentFrame
    uint32_t reserved[5];      // 12..28: 0
};
static_assert(offsetof(StreamParams, streamBuffer) == 0, "StreamParams layout");
static_assert(offsetof(StreamParams, frameReadyEvent) == 4, "StreamParams layout");
static_assert(offsetof(StreamParams, currentFrameField) == 8, "StreamParams layout");
static_assert(offsetof(StreamParams, reserved) == 12, "StreamParams layout");
static_assert(sizeof(StreamParams) == 32, "StreamParams size");

// Frame buffer list of the locked capture: a first frame address, a one-byte count, 1024 addresses.
struct FrameBufferList {
    uint8_t* firstFrame;                  // 0
    uint8_t count;                        // 4
    uint8_t reserved[19];                 // 5..23: 0
    uint8_t* frames[FRAME_LIST_CAPACITY]; // 24
};
static_assert(offsetof(FrameBufferList, firstFrame) == 0, "FrameBufferList layout");
static_assert(offsetof(FrameBufferList, count) == 4, "FrameBufferList layout");
static_assert(offsetof(FrameBufferList, frames) == 24, "FrameBufferList layout");
static_assert(sizeof(FrameBufferList) == 4120, "FrameBufferList size");

// Data layout of the camera manager's OFrameBuffers (which derives from this record and adds only
// member functions). The DLL receives the address of currentFrame; from there to the end of frames
// the record has the FrameBufferList layout, so the DLL may read frameCount and frames and may move
// currentFrame between the frames while a stream runs.
struct FrameBuffersRecord {
    uint8_t* streamBuffer;                // 0: bitmap rows, bottom-up
    uint8_t* displayCopy;                 // 4: 8-bit display image made from 16-bit frames
    uint8_t* currentFrame;                // 8: frame of raw samples the display thread converts
    uint8_t frameCount;                   // 12
    uint8_t unused[19];                   // 13..31
    uint8_t* frames[FRAME_LIST_CAPACITY]; // 32
    uint32_t streamBufferSize;            // 4128
    uint32_t frameSize;                   // 4132
};
static_assert(offsetof(FrameBuffersRecord, streamBuffer) == 0, "FrameBuffersRecord layout");
static_assert(offsetof(FrameBuffersRecord, displayCopy) == 4, "FrameBuffersRecord layout");
static_assert(offsetof(FrameBuffersRecord, currentFrame) == 8, "FrameBuffersRecord layout");
static_assert(offsetof(FrameBuffersRecord, frameCount) == 12, "FrameBuffersRecord layout");
static_assert(offsetof(FrameBuffersRecord, frames) == 32, "FrameBuffersRecord layout");
static_assert(offsetof(FrameBuffersRecord, streamBufferSize) == 4128, "FrameBuffersRecord layout");
static_assert(offsetof(FrameBuffersRecord, frameSize) == 4132, "FrameBuffersRecord layout");
static_assert(offsetof(FrameBuffersRecord, frameCount) - offsetof(FrameBuffersRecord, currentFrame) ==
                  offsetof(FrameBufferList, count), "currentFrame onwards is a FrameBufferList");
static_assert(offsetof(FrameBuffersRecord, frames) - offsetof(FrameBuffersRecord, currentFrame) ==
                  offsetof(FrameBufferList, frames), "currentFrame onwards is a FrameBufferList");

// ---------------------------------------------------------------------------------------------
// DAC-stepped (locked) capture
// ---------------------------------------------------------------------------------------------
typedef uint16_t DacTable[DAC_TABLE_ENTRIES];  // entry k: DAC value of frame k of the locked sequence

// LockFrames (cameras other than "usb"): NumberFrames top-down frames of FrameWidth x FrameHeight.
struct FrameLockRequest {
    uint32_t FrameWidth;    // 0
    uint32_t FrameHeight;   // 4
    uint32_t mode;          // 8: index of the current video mode
    uint32_t NumberFrames;  // 12
    uint32_t Timeout;       // 16: ms
    uint32_t reserved;      // 20
    uint8_t** buffers;      // 24: NumberFrames frame addresses
};
static_assert(offsetof(FrameLockRequest, FrameWidth) == 0, "FrameLockRequest layout");
static_assert(offsetof(FrameLockRequest, FrameHeight) == 4, "FrameLockRequest layout");
static_assert(offsetof(FrameLockRequest, mode) == 8, "FrameLockRequest layout");
static_assert(offsetof(FrameLockRequest, NumberFrames) == 12, "FrameLockRequest layout");
static_assert(offsetof(FrameLockRequest, Timeout) == 16, "FrameLockRequest layout");
static_assert(offsetof(FrameLockRequest, reserved) == 20, "FrameLockRequest layout");
static_assert(offsetof(FrameLockRequest, buffers) == 24, "FrameLockRequest layout");
static_assert(sizeof(FrameLockRequest) == 28, "FrameLockRequest size");

// Sequence description of LockFramesEx.
struct FrameSequenceInfo {
    uint32_t sequenceMode;      // 0: 1
    uint32_t count;             // 4: number of frames (DAC values)
    uint32_t additionalFrames;  // 8: settling frames the camera skips before each frame
    uint32_t serviceEnabled;    // 12: 1
    uint32_t reserved16;        // 16: 0
    uint8_t** serviceBuffers;   // 20: count addresses of one-row service buffers
    uint32_t reserved[16];      // 24..87: 0
};
static_assert(offsetof(FrameSequenceInfo, sequenceMode) == 0, "FrameSequenceInfo layout");
static_assert(offsetof(FrameSequenceInfo, count) == 4, "FrameSequenceInfo layout");
static_assert(offsetof(FrameSequenceInfo, additionalFrames) == 8, "FrameSequenceInfo layout");
static_assert(offsetof(FrameSequenceInfo, serviceEnabled) == 12, "FrameSequenceInfo layout");
static_assert(offsetof(FrameSequenceInfo, reserved16) == 16, "FrameSequenceInfo layout");
static_assert(offsetof(FrameSequenceInfo, serviceBuffers) == 20, "FrameSequenceInfo layout");
static_assert(sizeof(FrameSequenceInfo) == 88, "FrameSequenceInfo size");

// LockFramesEx ("usb" cameras). The ul* fields are written by the DLL.
struct FrameLockRequestEx {
    uint32_t count;             // 0: number of frames (DAC values)
    uint32_t notColour;         // 4: 1 for grey modes: grey frames come bottom-up
    uint32_t ulFrameWidth;      // 8
    uint32_t ulFrameHeight;     // 12
    uint32_t ulBitPerPixel;     // 16
    uint32_t ulFilterNumber;    // 20
    FrameBufferList* frames;    // 24
    FrameSequenceInfo* sequence;// 28
    uint32_t reserved[15];      // 32..91: 0
};
static_assert(offsetof(FrameLockRequestEx, count) == 0, "FrameLockRequestEx layout");
static_assert(offsetof(FrameLockRequestEx, notColour) == 4, "FrameLockRequestEx layout");
static_assert(offsetof(FrameLockRequestEx, ulFrameWidth) == 8, "FrameLockRequestEx layout");
static_assert(offsetof(FrameLockRequestEx, ulFrameHeight) == 12, "FrameLockRequestEx layout");
static_assert(offsetof(FrameLockRequestEx, ulBitPerPixel) == 16, "FrameLockRequestEx layout");
static_assert(offsetof(FrameLockRequestEx, ulFilterNumber) == 20, "FrameLockRequestEx layout");
static_assert(offsetof(FrameLockRequestEx, frames) == 24, "FrameLockRequestEx layout");
static_assert(offsetof(FrameLockRequestEx, sequence) == 28, "FrameLockRequestEx layout");
static_assert(sizeof(FrameLockRequestEx) == 92, "FrameLockRequestEx size");

// Start of each "usb" service buffer. paramCount parameters follow the 4-byte header; a record
// with paramCount 2 describes its frame: params[0] frame index, params[1] DAC value. Readers must
// bound paramCount by the service row: at most (row bytes - 4) / 4 parameters fit.
struct FrameServiceRecord {
    int16_t marker;      // 0
    int16_t paramCount;  // 2
    int32_t params[2];   // 4 + 4 k
};
static_assert(offsetof(FrameServiceRecord, marker) == 0, "FrameServiceRecord layout");
static_assert(offsetof(FrameServiceRecord, paramCount) == 2, "FrameServiceRecord layout");
static_assert(offsetof(FrameServiceRecord, params) == 4, "FrameServiceRecord layout");
constexpr int FRAME_SERVICE_HEADER_SIZE = 4;

// ---------------------------------------------------------------------------------------------
// The twenty entry points: plain C exports, __cdecl, 32-bit int results
// ---------------------------------------------------------------------------------------------
extern "C" {
typedef int(__cdecl* PFN_RegisterApp)(HWND window);
typedef int(__cdecl* PFN_DeRegisterApp)(HWND window);
typedef int(__cdecl* PFN_GetCameraList)(CameraListInfo* list);
typedef int(__cdecl* PFN_InitCamera)(const char* name);
typedef int(__cdecl* PFN_GetCameraID)(char* modelName, char* scratch);
typedef int(__cdecl* PFN_GetCameraParams)(const char* name, CameraParams** block);
typedef int(__cdecl* PFN_GetCameraFeature)(const char* name, int feature, uint32_t* value);
typedef int(__cdecl* PFN_SetCameraFeature)(const char* name, int feature, uint32_t value);
typedef int(__cdecl* PFN_GetAutoFeature)(const char* name, int feature, int* automatic);
typedef int(__cdecl* PFN_SetAutoFeature)(const char* name, int feature, int automatic);
typedef int(__cdecl* PFN_SetOnOffFeature)(const char* name, int feature, int on);
typedef int(__cdecl* PFN_SetFormat)(const char* name, int mode);
typedef int(__cdecl* PFN_SetScanArea)(const char* name, int x, int y, int width, int height);
typedef int(__cdecl* PFN_LoadParams)(const char* name, int preset);
typedef int(__cdecl* PFN_SaveParams)(const char* name, int preset);
typedef int(__cdecl* PFN_StartVideoStreamEx)(const char* name, StreamParams* params);
typedef int(__cdecl* PFN_StopVideoStream)(const char* name);
typedef int(__cdecl* PFN_LockFrames)(const char* name, FrameLockRequest* request);   // non-zero: done
typedef int(__cdecl* PFN_LockFramesEx)(const char* name, FrameLockRequestEx* request); // 0: done
typedef int(__cdecl* PFN_UpdateDACTable)(const char* name, const uint16_t* table, int bytes);

// Prototypes for direct (or delay-load) import and for the DLL's own definitions.
int __cdecl RegisterApp(HWND window);
int __cdecl DeRegisterApp(HWND window);
int __cdecl GetCameraList(CameraListInfo* list);
int __cdecl InitCamera(const char* name);
int __cdecl GetCameraID(char* modelName, char* scratch);
int __cdecl GetCameraParams(const char* name, CameraParams** block);
int __cdecl GetCameraFeature(const char* name, int feature, uint32_t* value);
int __cdecl SetCameraFeature(const char* name, int feature, uint32_t value);
int __cdecl GetAutoFeature(const char* name, int feature, int* automatic);
int __cdecl SetAutoFeature(const char* name, int feature, int automatic);
int __cdecl SetOnOffFeature(const char* name, int feature, int on);
int __cdecl SetFormat(const char* name, int mode);
int __cdecl SetScanArea(const char* name, int x, int y, int width, int height);
int __cdecl LoadParams(const char* name, int preset);
int __cdecl SaveParams(const char* name, int preset);
int __cdecl StartVideoStreamEx(const char* name, StreamParams* params);
int __cdecl StopVideoStream(const char* name);
int __cdecl LockFrames(const char* name, FrameLockRequest* request);
int __cdecl LockFramesEx(const char* name, FrameLockRequestEx* request);
int __cdecl UpdateDACTable(const char* name, const uint16_t* table, int bytes);
}

// Export names, for GetProcAddress.
constexpr const char* DCAMAPI_FUNCTION_NAMES[20] = {
    "RegisterApp",     "DeRegisterApp",    "GetCameraList",    "InitCamera",         "GetCameraID",
    "GetCameraParams", "GetCameraFeature", "SetCameraFeature", "GetAutoFeature",     "SetAutoFeature",
    "SetOnOffFeature", "SetFormat",        "SetScanArea",      "LoadParams",         "SaveParams",
    "StartVideoStreamEx", "StopVideoStream", "LockFrames",     "LockFramesEx",       "UpdateDACTable",
};
