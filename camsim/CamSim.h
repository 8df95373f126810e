// The simulated camera DLL (bin/dcamapi.dll): what it models, how it is configured, and the
// ground truth that tests compare a calibration against.
//
// CONFIGURATION
// The environment variable CAMSIM_CONFIG names an INI file (use an absolute path: the profile
// functions look for relative names in the Windows folder). Without the variable, or for keys the
// file lacks or leaves blank, the defaults below apply. The DLL reads the file (its first megabyte)
// into memory in one go and finds sections, keys and values there as GetPrivateProfileStringA would
// (names in any case, blanks around them ignored, the first of a name counting, one pair of quotes
// around a value taken off). The file is read
//   - at every RegisterApp: always; every camera's state (modes, features, presets, trigger, DAC
//     table) starts afresh from the configuration;
//   - at every GetCameraList: only when the file content or the variable changed since the last
//     read; then the cameras start afresh as above, otherwise they keep their state;
//   - lazily at the first call of any other function when neither happened yet.
// A numeric setting holds exactly one number, blanks around it aside. Real numbers take a decimal
// point whatever the process's locale ("0.02", "1.5e-2"; never "0,02") and are finite. Integers are
// decimal; Seed, ServiceMarker, ListChangeRemoves, the ...Frame keys, ParamCount and the keys in C
// number syntax also take 0x hex (and a leading 0 octal); beyond 32 bits they stop at the largest,
// then each setting keeps to its range. Anything else (a decimal comma, text after the number,
// "nan", "inf") keeps the setting's default, and the DLL names the section, key and text in its
// debug output (OutputDebugStringA; under Wine WINEDEBUG=warn+debugstr prints it); a list
// (ReadFails, AutoReadFails) leaves out what is not an integer. A running stream keeps the
// settings it started with. Tests in one process write the file with WritePrivateProfileStringA,
// set the variable with SetEnvironmentVariableA and call RegisterApp.
//
// [CamSim]
//   Count=2                 cameras listed (0..99)
//   RegisterFails=0         1: RegisterApp answers 0
//   FrameRate=25            stream frames per second (1..1000)
//   FrameNotify=0           stream announces a frame by 0: the event of StreamParams,
//                           1: WM_USER+303 to the registered window, 2: both
//   ListChangeMessage=301   message (WM_USER+301 or +302) of list-change notifications
//   ListChangeSend=0        0: list changes are posted; 1: sent (SendMessageA) from the DLL's own
//                           thread (the on-demand watcher's or the stream's), which waits for the
//                           answer; StopVideoStream and DeRegisterApp answer sent messages while
//                           they wait for such a thread to end
//   ListChangeAfterFrames=0 N > 0: after the N-th frame of a stream, send the list-change message once
//   ListChangeRemoves=-1    camera index that disappears from the list at that moment (-1: none)
//   Seed=1                  seed of the intensity noise; captures are reproducible for a given
//                           seed and sequence of calls since the last RegisterApp
//   CarrierX=0.05           fringe carrier along x (columns), cycles per pixel
//   CarrierY=0.0125         fringe carrier along y (rows, top-down), cycles per pixel
//   Mean=0.45               mean intensity as a fraction of the full scale
//   Contrast=0.6            fringe modulation relative to the mean
//   Noise=0.01              standard deviation of the intensity noise, fraction of the full scale
//   ResponseWavelengths=1.6 phase response, see CamSimPhaseWavelengths
//   ResponseScale=1500
//   ResponseFullScale=4095
//   PhaseOffset=0.1         wavelengths added to every frame's phase (cancels in relative phases)
//   StreamPhaseStep=0.01    stream frames advance by this many wavelengths each
//   LockDelayMs=0           simulated time per locked frame, times (Frame Exposure value + 1) on
//                           cameras with Frame Exposure (0x810); LockFramesEx also spends it on
//                           the additional frames of its sequence
//   ServiceMarker=-32767    marker of the service records (0x8001 as a signed 16-bit number)
//   CheckFrameSize=0        1: StartVideoStreamEx also refuses a frame record whose frameSize word
//                           is smaller than a frame, and the stream writes no more than the
//                           frameSize and streamBufferSize words allow (nothing where one is 0);
//                           both words lie beyond the frame list that a real DLL is handed, so
//                           only the camera library's own tests turn this on. 0: like a real DLL,
//                           the stream writes whole frames and bitmaps whatever the words say
//
// [Camera<i>] (i from 0)
//   Name                    list name; "usb..." and "net..." select the interface type, the model
//                           is the part before the last '-'. Default: "usb", "fw", "net" in turn
//                           (index mod 3), then "-VX1612-" and 17 + i in four digits:
//                           "usb-VX1612-0017", "fw-VX1612-0018", "net-VX1612-0019", ...
//   DisplayName=<Name>      model name text of the parameter block
//   Width=640 Height=480    full frame (mode maxima), 16..4096 wide and 4..4096 high. A narrower
//                           width reads as 16: one row of every mode must hold the 12-byte service
//                           record of "usb" cameras (a Mono8 row has a byte a pixel, a binned row
//                           half the width at two bytes: 12 pixels at least), and 16 is two of the
//                           scan area's 8-pixel steps. Bitmap rows with padding therefore start at
//                           17 pixels (17, 18, 19, 21, ...).
//   DeclaredWidth=0         size that the full-frame modes declare instead (up to 65535, the limit
//   DeclaredHeight=0        of the mode record), the binned mode half of it; a mode larger than
//                           Width x Height is one the camera cannot deliver: its locks fail
//                           (configured fault) and its streams do not start
//   SignificantBits=12      significant bits of the 16-bit modes: 10, 12, 14 or 16 (the calibrator
//                           reads 16-bit samples unsigned, 0 to 65535, so 16 bits are read in full)
//   CurrentMode=0           0 "Mono16" full frame with scan area, 1 "Mono8" full frame with scan
//                           area, 2 "Mono16" half size binned, 3 "RGB24" full frame
//   Presets=3               stored presets besides "Default" (0..15)
//   DacMin=0 DacMax=4095    range of feature 0x804 (Contrast), the range the DAC table spans
//   Inquiry<hex>=<word>     replaces the inquiry word of a feature, e.g. Inquiry808=0x83000FFF to add
//                           Sharpness, Inquiry830=0 to take the trigger away (C number syntax)
//   Value<hex>=<value>      initial value of a feature or register (may lie outside its range)
//   InitFails=0             1: InitCamera answers 0
//   ParamsFail=0            1: GetCameraParams answers 0 but still hands out its block
//   NoParams=0              1: GetCameraParams answers 0 and never hands out a block
//   LockFails=0             1: LockFrames / LockFramesEx fail
//   StreamFails=0           1: StartVideoStreamEx answers 0
//   ReadFails=              feature codes, comma-separated in C number syntax (-1: every code),
//                           whose GetCameraFeature answers 0 and stores nothing, e.g. 0x81C,0x80D
//   AutoReadFails=          the same for GetAutoFeature (White Balance reads its state as 0x80C)
//   FailedReadValue=        a value (C number syntax) that every failing feature or auto-state read
//                           of this camera (ReadFails, AutoReadFails or on demand) still stores
//                           before it answers 0, as a careless DLL might; unset: it stores nothing
//   BadIndexFrame=-1        j: the service record of frame j names frame j + 1
//   BadDacFrame=-1          j: the service record of frame j names DAC value + 1
//   ParamCountFrame=-1      j: the service record of frame j has ParamCount parameters
//   ParamCount=3
//
// WHAT THE CAMERA DOES
// Strictness: every call about one camera but InitCamera and StopVideoStream answers 0 (LockFramesEx
// 5) until InitCamera succeeded for it; a camera that starts afresh (see CONFIGURATION) needs it
// again. InitCamera answers 0 after DeRegisterApp until the next RegisterApp; UpdateDACTable takes
// exactly 512 bytes. GetCameraID finds only initialised cameras. LockFrames and LockFramesEx check the records
// they are handed and fail on a wrong one without writing anything (see camsim/LockedCapture.h); a
// LockFrames whose Timeout is 0 or shorter than the exposure of its frames waits the Timeout and
// answers 0. StartVideoStreamEx refuses a frame record that does not fit (see camsim/VideoStream.h).
// Features: Brightness 0..255 (auto), Contrast DacMin..DacMax, White Balance 0..1023 (auto; R G B
// under 0x80D..0x80F), Frame Exposure 0..15, Gamma 0..40, Shutter 1..4095 (auto), Gain 0..680
// (auto), Temperature 0..4095 (read only), trigger 0x830 (on/off), Optical Filter 0..3, "Bits"
// 0x3840 0..2 on "usb" cameras; Sharpness, Saturation, Iris, Focus, Zoom, Pan, Tilt are absent.
// Registers 0x1E50 and 0x1E54 are stored. SetCameraFeature refuses values outside the range.
// Mode, scan area and presets cannot change while the camera streams.
//
// Frames show I(x, y) = full * (Mean * (1 + Contrast * cos(2 pi (fx x + fy y) + 2 pi p)) + noise),
// x the column from the left, y the row from the top as the camera window shows the image, full
// the largest sample value of the mode (255 for 8 bits and colour, 2^SignificantBits - 1 for
// 16 bits). p = PhaseOffset + CamSimPhaseWavelengths(dac): the DAC value of the frame for locked
// captures; the Contrast (0x804) value plus StreamPhaseStep per frame for streams. Hence the
// coefficient sum I e^(-2 pi i (x fx + y fy)) of frame i relative to frame 0 has the phase
// CamSimPhaseWavelengths(dac_i) - CamSimPhaseWavelengths(dac_0) wavelengths (mod 1) once the frames
// are brought top-down the way the capture copies them (no camera-window flips).
//
// Buffer layouts: locked "usb" frames: two service rows (the frame's service record at the start,
// the rest 0), then the image, bottom-up when the request's notColour is 1, top-down otherwise;
// the rows after the image are left untouched. Locked frames of other cameras: top-down. Stream:
// the raw frame (depth / 8 bytes per sample, top-down, "usb" cameras with two service rows ahead)
// goes to the frame buffer that is not current (or to the current one when the record has fewer
// than two frames), whose address is then stored into currentFrame; streamBuffer receives the
// bottom-up bitmap (8-bit grey shifted down to 8 bits, or 24-bit BGR) with rows padded to 4 bytes.
// Colour frames carry the same grey value in B, G and R. With CheckFrameSize=1 nothing is written
// beyond the sizes the frame buffer record states. Service records: marker, n = 2, frame index,
// DAC value.
#pragma once

#include <windows.h>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#define CAMSIM_CONFIG_VARIABLE "CAMSIM_CONFIG"
#define CAMSIM_SECTION "CamSim"

constexpr int CAMSIM_DEFAULT_COUNT = 2;
constexpr int CAMSIM_DEFAULT_WIDTH = 640;
constexpr int CAMSIM_DEFAULT_HEIGHT = 480;
constexpr int CAMSIM_DEFAULT_FRAME_RATE = 25;
constexpr double CAMSIM_DEFAULT_CARRIER_X = 0.05;
constexpr double CAMSIM_DEFAULT_CARRIER_Y = 0.0125;
constexpr int CAMSIM_DEFAULT_SERVICE_MARKER = -32767;  // 0x8001
constexpr int CAMSIM_MODE_MONO16 = 0;
constexpr int CAMSIM_MODE_MONO8 = 1;
constexpr int CAMSIM_MODE_MONO16_BINNED = 2;
constexpr int CAMSIM_MODE_RGB24 = 3;
constexpr int CAMSIM_MODE_COUNT = 4;

// Phase response of the simulated phase shifter, in wavelengths, against the DAC value:
//   phi(dac) = wavelengths * (1 - exp(-dac / scale)) / (1 - exp(-fullScale / scale))
// a smooth saturating curve from 0 at dac 0 to `wavelengths` at dac = fullScale.
struct CamSimResponse {
    double wavelengths = 1.6;
    double scale = 1500.0;
    double fullScale = 4095.0;
};

inline double CamSimPhaseWavelengths(double dac, const CamSimResponse& response)
{
    return response.wavelengths * (1.0 - std::exp(-dac / response.scale)) /
           (1.0 - std::exp(-response.fullScale / response.scale));
}

// Exactly one finite number with a decimal point, whatever the process's C locale says: the
// calibrator's Russian interface switches it to decimal commas, which std::strtod would follow and
// stop at the point. Blanks around it and a leading '+' are allowed; false for anything else
// ("0,02", "1,5e-2", "0.02abc", "nan", "inf", a number beyond the range of a double).
inline bool CamSimParseDouble(const char* text, double* value)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    if (*text == '+' && text[1] != '-')
        ++text;
    const char* end = text + std::strlen(text);
    while (end > text && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    double parsed = 0.0;
    const std::from_chars_result read = std::from_chars(text, end, parsed);
    if (read.ec != std::errc() || read.ptr != end || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

// The response whose three numbers read(key, fallback) gives: what the setting holds, or fallback.
template <typename Read>
CamSimResponse CamSimResponseOf(Read read)
{
    CamSimResponse r;
    r.wavelengths = read("ResponseWavelengths", r.wavelengths);
    r.scale = read("ResponseScale", r.scale);
    r.fullScale = read("ResponseFullScale", r.fullScale);
    if (r.scale <= 0.0 || r.fullScale <= 0.0)
        r = CamSimResponse();
    return r;
}

// The response that a DLL reading this INI file (null: no file) simulates.
inline CamSimResponse CamSimReadResponse(const char* iniPath)
{
    return CamSimResponseOf([iniPath](const char* key, double fallback) {
        if (!iniPath || !*iniPath)
            return fallback;
        char text[256] = "";
        GetPrivateProfileStringA(CAMSIM_SECTION, key, "", text, sizeof(text), iniPath);
        double value = 0.0;
        return CamSimParseDouble(text, &value) ? value : fallback;
    });
}

// On-demand list change: the DLL waits, between RegisterApp and DeRegisterApp, on an auto-reset
// event of this name (one per process) and sends the list-change message when it is set. The next
// GetCameraList then rereads a changed configuration.
inline void CamSimListChangeEventName(DWORD processId, char* name, size_t size)
{
    std::snprintf(name, size, "CamSimListChange-%lu", static_cast<unsigned long>(processId));
}

inline bool CamSimRequestListChange()
{
    char name[64];
    CamSimListChangeEventName(GetCurrentProcessId(), name, sizeof(name));
    HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
    if (!event)
        return false;
    BOOL done = SetEvent(event);
    CloseHandle(event);
    return done != FALSE;
}

// On-demand read faults, for one moment of a test: the next `count` reads of feature code `feature`
// (-1: any code) fail, answering 0 and storing nothing; `kinds` selects value reads
// (GetCameraFeature), auto-state reads (GetAutoFeature) or both. count -1 makes every such read
// fail until the next call; count 0 clears. The faults live in a per-process shared record that
// the DLL creates when it is first called and clears at DeRegisterApp; they strike every camera,
// and a read of a camera that is unknown or not initialised fails without using one up. Returns
// false before the DLL was first called.
enum CamSimReadKind { CAMSIM_READ_VALUE = 1, CAMSIM_READ_AUTO = 2, CAMSIM_READ_BOTH = 3 };

struct CamSimReadFaultRecord {
    volatile LONG feature;
    volatile LONG kinds;
    volatile LONG remaining;  // > 0: reads left to fail; -1: every read; 0: none
    volatile LONG failed;     // reads failed on demand since the DLL was loaded
};

inline void CamSimReadFaultName(DWORD processId, char* name, size_t size)
{
    std::snprintf(name, size, "CamSimReadFaults-%lu", static_cast<unsigned long>(processId));
}

// Calls f with the shared record; false when the DLL has not created it yet.
template <typename F>
bool CamSimWithReadFaults(F f)
{
    char name[64];
    CamSimReadFaultName(GetCurrentProcessId(), name, sizeof(name));
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
    if (!mapping)
        return false;
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CamSimReadFaultRecord));
    if (view)
        f(*static_cast<CamSimReadFaultRecord*>(view));
    if (view)
        UnmapViewOfFile(view);
    CloseHandle(mapping);
    return view != nullptr;
}

inline bool CamSimFailFeatureReads(int feature, int count, int kinds = CAMSIM_READ_VALUE)
{
    return CamSimWithReadFaults([&](CamSimReadFaultRecord& r) {
        InterlockedExchange(&r.remaining, 0);
        InterlockedExchange(&r.feature, feature);
        InterlockedExchange(&r.kinds, kinds);
        InterlockedExchange(&r.remaining, count);
    });
}

// Reads failed on demand so far (-1 before the DLL was first called).
inline long CamSimFailedReadCount()
{
    long failed = -1;
    CamSimWithReadFaults([&](CamSimReadFaultRecord& r) { failed = InterlockedCompareExchange(&r.failed, 0, 0); });
    return failed;
}
