#pragma once

#include <string>

#include "camera/device/DcamApi.h"

// The twenty entry points of the camera DLL, all resolved or none.
struct DcamEntryPoints
{
    PFN_RegisterApp RegisterApp;
    PFN_DeRegisterApp DeRegisterApp;
    PFN_GetCameraList GetCameraList;
    PFN_InitCamera InitCamera;
    PFN_GetCameraID GetCameraID;
    PFN_GetCameraParams GetCameraParams;
    PFN_GetCameraFeature GetCameraFeature;
    PFN_SetCameraFeature SetCameraFeature;
    PFN_GetAutoFeature GetAutoFeature;
    PFN_SetAutoFeature SetAutoFeature;
    PFN_SetOnOffFeature SetOnOffFeature;
    PFN_SetFormat SetFormat;
    PFN_SetScanArea SetScanArea;
    PFN_LoadParams LoadParams;
    PFN_SaveParams SaveParams;
    PFN_StartVideoStreamEx StartVideoStreamEx;
    PFN_StopVideoStream StopVideoStream;
    PFN_LockFrames LockFrames;
    PFN_LockFramesEx LockFramesEx;
    PFN_UpdateDACTable UpdateDACTable;
};

// Loads the camera DLL on first use and keeps it loaded for the rest of the process.
class ODcamLibrary
{
public:
    // The entry points, loading the library when needed; null when the library cannot be
    // loaded or lacks an entry point. A failed load is tried again at the next call.
    static const DcamEntryPoints* Get();

    // Where the library is looked for; "dcamapi.dll" by default. For tests only: a library
    // loaded under the previous name is released, so no camera manager may be initialised.
    static void SetLibraryName(const std::string& name);
};
