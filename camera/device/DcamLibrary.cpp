/*
 * Loads the camera DLL by name on first need and keeps its entry points in one table for the whole
 * process. Get returns the table at once while a module handle is stored. Otherwise it loads the
 * library and binds every name through Resolve, and stores table and handle only when all names
 * resolve, so a failed load leaves nothing behind and the next Get tries again. SetLibraryName
 * changes the name for the next load and releases a module loaded under the old one.
 */
#include "camera/device/DcamLibrary.h"

#include <windows.h>

namespace
{
// A function-local static, so the name is initialised on its first use.
std::string& LibraryName()
{
    static std::string name = DCAMAPI_DLL_NAME;
    return name;
}

HMODULE g_dcamModule = nullptr;
DcamEntryPoints g_entryPoints;

template <typename Function>
bool Bind(HMODULE module, const char* name, Function& slot)
{
    // GetProcAddress returns a generic procedure pointer; the cast through void* turns it into the
    // slot's own pointer type.
    slot = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return slot != nullptr;
}

bool Resolve(HMODULE module, DcamEntryPoints& p)
{
    // The && chain stops at the first name that is missing, leaving the later slots of p as they
    // were; Get then discards p.
    return Bind(module, "RegisterApp", p.RegisterApp) && Bind(module, "DeRegisterApp", p.DeRegisterApp) &&
           Bind(module, "GetCameraList", p.GetCameraList) && Bind(module, "InitCamera", p.InitCamera) &&
           Bind(module, "GetCameraID", p.GetCameraID) && Bind(module, "GetCameraParams", p.GetCameraParams) &&
           Bind(module, "GetCameraFeature", p.GetCameraFeature) &&
           Bind(module, "SetCameraFeature", p.SetCameraFeature) &&
           Bind(module, "GetAutoFeature", p.GetAutoFeature) && Bind(module, "SetAutoFeature", p.SetAutoFeature) &&
           Bind(module, "SetOnOffFeature", p.SetOnOffFeature) && Bind(module, "SetFormat", p.SetFormat) &&
           Bind(module, "SetScanArea", p.SetScanArea) && Bind(module, "LoadParams", p.LoadParams) &&
           Bind(module, "SaveParams", p.SaveParams) && Bind(module, "StartVideoStreamEx", p.StartVideoStreamEx) &&
           Bind(module, "StopVideoStream", p.StopVideoStream) && Bind(module, "LockFrames", p.LockFrames) &&
           Bind(module, "LockFramesEx", p.LockFramesEx) && Bind(module, "UpdateDACTable", p.UpdateDACTable);
}
}

const DcamEntryPoints* ODcamLibrary::Get()
{
    if (g_dcamModule)
        return &g_entryPoints;

    HMODULE module = LoadLibraryA(LibraryName().c_str());
    if (!module)
        return nullptr;
    // Bound into a local copy, so g_entryPoints is left untouched when a name is missing.
    DcamEntryPoints points;
    if (!Resolve(module, points))
    {
        FreeLibrary(module);
        return nullptr;
    }
    g_entryPoints = points;
    // The handle is stored last because it is the flag Get tests.
    g_dcamModule = module;
    return &g_entryPoints;
}

void ODcamLibrary::SetLibraryName(const std::string& name)
{
    // The same name keeps the loaded module and its entry points.
    if (name == LibraryName())
        return;
    if (g_dcamModule)
    {
        FreeLibrary(g_dcamModule);
        g_dcamModule = nullptr;
    }
    LibraryName() = name;
}
