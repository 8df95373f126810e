// The twenty C exports of the simulated dcamapi.dll (names undecorated through dcamapi.def).
#include "camera/device/DcamApi.h"
#include "camsim/SimDevice.h"

extern "C" {

// Each export hands its arguments unchanged to the object that SimDevice::Instance() returns and
// passes back its int answer, so all camera state lives in that one object and these C functions
// keep none. extern "C" with __cdecl keeps the names unmangled and the calling convention fixed,
// as a caller loading the DLL by name expects.
int __cdecl RegisterApp(HWND window) { return SimDevice::Instance().RegisterApp(window); }
int __cdecl DeRegisterApp(HWND window) { return SimDevice::Instance().DeRegisterApp(window); }
int __cdecl GetCameraList(CameraListInfo* list) { return SimDevice::Instance().GetCameraList(list); }
int __cdecl InitCamera(const char* name) { return SimDevice::Instance().InitCamera(name); }
int __cdecl GetCameraID(char* modelName, char* scratch) { return SimDevice::Instance().GetCameraID(modelName, scratch); }
// block is a pointer to the caller's pointer: the device can hand out a parameter block by writing
// its address through it.
int __cdecl GetCameraParams(const char* name, CameraParams** block)
{
    return SimDevice::Instance().GetCameraParams(name, block);
}
int __cdecl GetCameraFeature(const char* name, int feature, uint32_t* value)
{
    return SimDevice::Instance().GetCameraFeature(name, feature, value);
}
int __cdecl SetCameraFeature(const char* name, int feature, uint32_t value)
{
    return SimDevice::Instance().SetCameraFeature(name, feature, value);
}
int __cdecl GetAutoFeature(const char* name, int feature, int* automatic)
{
    return SimDevice::Instance().GetAutoFeature(name, feature, automatic);
}
int __cdecl SetAutoFeature(const char* name, int feature, int automatic)
{
    return SimDevice::Instance().SetAutoFeature(name, feature, automatic);
}
int __cdecl SetOnOffFeature(const char* name, int feature, int on)
{
    return SimDevice::Instance().SetOnOffFeature(name, feature, on);
}
int __cdecl SetFormat(const char* name, int mode) { return SimDevice::Instance().SetFormat(name, mode); }
int __cdecl SetScanArea(const char* name, int x, int y, int width, int height)
{
    return SimDevice::Instance().SetScanArea(name, x, y, width, height);
}
int __cdecl LoadParams(const char* name, int preset) { return SimDevice::Instance().LoadParams(name, preset); }
int __cdecl SaveParams(const char* name, int preset) { return SimDevice::Instance().SaveParams(name, preset); }
// params is not const, so the device may write into the caller's stream record.
int __cdecl StartVideoStreamEx(const char* name, StreamParams* params)
{
    return SimDevice::Instance().StartVideoStreamEx(name, params);
}
int __cdecl StopVideoStream(const char* name) { return SimDevice::Instance().StopVideoStream(name); }
// The request record is passed by pointer and may be read or written by the device.
int __cdecl LockFrames(const char* name, FrameLockRequest* request)
{
    return SimDevice::Instance().LockFrames(name, request);
}
int __cdecl LockFramesEx(const char* name, FrameLockRequestEx* request)
{
    return SimDevice::Instance().LockFramesEx(name, request);
}
// The table's length arrives as a byte count, not as a number of 16-bit entries.
int __cdecl UpdateDACTable(const char* name, const uint16_t* table, int bytes)
{
    return SimDevice::Instance().UpdateDACTable(name, table, bytes);
}

}  // extern "C"
