// Every call into dcamapi.dll. The library is bound on the first call; when it cannot be
// loaded (or lacks an entry point) the manager throws once and answers 0 from then on.
// Each call is a manager operation: a camera-list change that the DLL sends during it waits.
#include "camera/device/CameraManager.h"

#include <stdexcept>

#include "camera/device/DcamLibrary.h"
#include "camera/device/ManagerOperation.h"

// Returns the bound entry table, or null once loading has failed. The first failure sets
// m_dllMissing and throws; while the flag stays set, later calls return null at once without
// trying the library again, and each Call method turns that null into 0 or no action.
const DcamEntryPoints* OCameraManager::EntryPoints()
{
    if (m_dllMissing)
        return nullptr;
    // Get answers null both for a DLL that cannot be loaded and for one that lacks an entry point;
    // the two cases are handled alike here.
    const DcamEntryPoints* points = ODcamLibrary::Get();
    if (!points)
    {
        m_dllMissing = true;
        throw std::runtime_error("Can't load library dcamapi.dll");
    }
    return points;
}

int OCameraManager::CallRegisterApp(HWND window)
{
    // The operation is built before EntryPoints, so it spans the load too, and a throw from
    // EntryPoints leaves through its destructor; every Call method below follows this order.
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    return dll ? dll->RegisterApp(window) : 0;
}

int OCameraManager::CallDeRegisterApp(HWND window)
{
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    return dll ? dll->DeRegisterApp(window) : 0;
}

int OCameraManager::CallInitCamera(const char* name)
{
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    return dll ? dll->InitCamera(name) : 0;
}

int OCameraManager::CallGetCameraParams(const char* name, CameraParams** block)
{
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    // With the library missing *block is not written, so it keeps whatever the caller put there.
    return dll ? dll->GetCameraParams(name, block) : 0;
}

void OCameraManager::CallGetCameraList(CameraListInfo* list)
{
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    // Nothing is returned, so a missing library shows only as a list left exactly as the caller
    // passed it in.
    if (dll)
        dll->GetCameraList(list);
}

int OCameraManager::CallSetFormat(const char* name, int mode)
{
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    // The mode goes to the library as given, with no check here against the camera's mode count.
    return dll ? dll->SetFormat(name, mode) : 0;
}

int OCameraManager::CallStartVideoStreamEx(const char* name, StreamParams* params)
{
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    return dll ? dll->StartVideoStreamEx(name, params) : 0;
}

int OCameraManager::CallStopVideoStream(const char* name)
{
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    return dll ? dll->StopVideoStream(name) : 0;
}

int OCameraManager::CallLockFrames(const char* name, FrameLockRequest* request)
{
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    return dll ? dll->LockFrames(name, request) : 0;
}

int OCameraManager::CallLockFramesEx(const char* name, FrameLockRequestEx* request)
{
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    return dll ? dll->LockFramesEx(name, request) : 0;
}

int OCameraManager::CallSetCameraFeature(const char* name, int feature, uint32_t value)
{
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    return dll ? dll->SetCameraFeature(name, feature, value) : 0;
}

int OCameraManager::CallGetCameraFeature(const char* name, int feature, uint32_t* value)
{
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    // With the library missing *value is not written, so callers should initialise it, as
    // ReadLockedExposure does with 0.
    return dll ? dll->GetCameraFeature(name, feature, value) : 0;
}

int OCameraManager::CallSaveParams(const char* name, int preset)
{
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    return dll ? dll->SaveParams(name, preset) : 0;
}

int OCameraManager::CallLoadParams(const char* name, int preset)
{
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    return dll ? dll->LoadParams(name, preset) : 0;
}

// The second argument is ignored: a call such as CallSetOnOffFeature(name, 5, 1) still sends
// DCAM_FEATURE_TRIGGER with on = 1.
int OCameraManager::CallSetOnOffFeature(const char* name, int, int on)
{
    const OManagerOperation operation;
    // The only on/off feature the library switches is the trigger.
    const DcamEntryPoints* dll = EntryPoints();
    return dll ? dll->SetOnOffFeature(name, DCAM_FEATURE_TRIGGER, on) : 0;
}

int OCameraManager::CallGetAutoFeature(const char* name, int feature, int* automatic)
{
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    return dll ? dll->GetAutoFeature(name, feature, automatic) : 0;
}

int OCameraManager::CallSetAutoFeature(const char* name, int feature, int automatic)
{
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    return dll ? dll->SetAutoFeature(name, feature, automatic) : 0;
}

// The length argument is ignored and DAC_TABLE_BYTES is always sent, so table must hold that many
// bytes whatever length the caller gives.
int OCameraManager::CallUpdateDACTable(const char* name, const uint16_t* table, int)
{
    const OManagerOperation operation;
    // The table always has its full 256 entries.
    const DcamEntryPoints* dll = EntryPoints();
    return dll ? dll->UpdateDACTable(name, table, DAC_TABLE_BYTES) : 0;
}

int OCameraManager::CallSetScanArea(const char* name, int x, int y, int width, int height)
{
    const OManagerOperation operation;
    const DcamEntryPoints* dll = EntryPoints();
    // The rectangle is passed on unchecked; no bounds are tested against the current mode here.
    return dll ? dll->SetScanArea(name, x, y, width, height) : 0;
}
