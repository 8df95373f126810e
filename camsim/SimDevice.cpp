/*
 * Holds the one process-wide SimDevice behind the exports, which take a critical section before
 * touching its state. The configuration is parsed lazily and reparsed whenever the CAMSIM_CONFIG
 * path or the file's text changes, and RegisterApp always reparses; each reparse rebuilds the
 * SimCamera list, dropping presets, values and initialised flags. Callers are expected to go
 * through RegisterApp, GetCameraList and InitCamera before the per-camera calls, since FindReady
 * rejects cameras not initialised. Streams are owned by camera name and are stopped or destroyed
 * outside the lock, and window messages go out outside it, because stream and watcher threads call
 * back into code that takes the same lock.
 */
#include "camsim/SimDevice.h"

#include "camsim/LockedCapture.h"
#include "camsim/SimIni.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

std::string BoundedName(const char* text, size_t limit)
{
    // strnlen stops at limit, so a name with no terminator inside the slot is read no further; a
    // null name becomes the empty string.
    return text ? std::string(text, strnlen(text, limit)) : std::string();
}

// Streams and the watcher run code of this DLL on their own threads: keep it loaded for good.
void PinModule()
{
    HMODULE module = nullptr;
    // The pin flag keeps the module loaded until the process ends, even after FreeLibrary, so
    // thread code never runs after an unload; the address of PinModule identifies this DLL.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(&PinModule), &module);
}

}  // namespace

SimDevice& SimDevice::Instance()
{
    // Never destroyed: at process exit the stream threads are already gone.
    static SimDevice* device = new SimDevice();
    return *device;
}

SimDevice::SimDevice()
{
    // Initialised once and never deleted, in step with the instance that is never destroyed.
    InitializeCriticalSection(&m_lock);
    m_readFaults.Open();
}

void SimDevice::Reload(bool force)
{
    // The variable and the file's text, read once: what a change of either would change.
    const std::string path = SimConfigPath();
    const std::string text = ReadSimIniText(path);
    std::string fingerprint = path + '\n' + text;
    // An unchanged fingerprint keeps camera state (initialised flags, presets, removed marks)
    // across GetCameraList calls; any edit to the file, even a comment, rebuilds everything.
    if (!force && m_loaded && fingerprint == m_fingerprint)
        return;
    m_config = ParseSimConfig(text);
    for (const std::string& line : m_config.unread)
        OutputDebugStringA(("camsim: " + path + ": " + line + "\n").c_str());
    m_fingerprint = std::move(fingerprint);
    // Clearing destroys the old cameras, so pointers from earlier Find calls become invalid; each
    // export looks its camera up afresh under the lock and holds none across calls.
    m_cameras.clear();
    for (size_t i = 0; i < m_config.cameras.size(); ++i)
        m_cameras.push_back(std::make_shared<SimCamera>(m_config.cameras[i], static_cast<int>(i)));
    m_loaded = true;
}

void SimDevice::EnsureLoaded()
{
    // After the first load this never rereads the file, so the callers that use it keep camera
    // state.
    if (!m_loaded)
        Reload(true);
}

SimCamera* SimDevice::Find(const char* name)
{
    EnsureLoaded();
    std::string wanted = BoundedName(name, CAMERA_NAME_SLOT);
    for (const auto& camera : m_cameras)
        if (!camera->removed && camera->Name() == wanted)
            return camera.get();
    return nullptr;
}

SimCamera* SimDevice::FindReady(const char* name)
{
    SimCamera* camera = Find(name);
    // The camera must be listed, not removed, and have had a successful InitCamera since the last
    // rebuild.
    return camera && camera->initialised ? camera : nullptr;
}

bool SimDevice::IsStreaming(const std::string& name) const { return m_streams.count(name) != 0; }

std::unique_ptr<VideoStream> SimDevice::TakeStream(const std::string& name)
{
    auto found = m_streams.find(name);
    if (found == m_streams.end())
        return nullptr;
    std::unique_ptr<VideoStream> stream = std::move(found->second);
    m_streams.erase(found);
    return stream;
}

// Copies the window and message settings under the lock and releases it before posting or sending:
// a sent message blocks until the window answers, and that window's thread may call an export that
// waits on the lock.
void SimDevice::NotifyListChange()
{
    HWND window;
    UINT message;
    bool send;
    {
        Guard guard(m_lock);
        window = m_window;
        message = m_config.global.listChangeMessage;
        send = m_config.global.listChangeSend;
    }
    if (!window)
        return;
    if (send)
        SendMessageA(window, message, 0, 0);
    else
        PostMessageA(window, message, 0, 0);
}

void SimDevice::OnStreamListChange()
{
    {
        Guard guard(m_lock);
        int removes = m_config.global.listChangeRemoves;
        // With ListChangeRemoves=1 and three cameras the second is marked removed and drops out of
        // GetCameraList and Find; -1 or an index past the end removes nothing, but the message
        // still goes out.
        if (removes >= 0 && removes < static_cast<int>(m_cameras.size()))
            m_cameras[static_cast<size_t>(removes)]->removed = true;
    }
    NotifyListChange();
}

int SimDevice::RegisterApp(HWND window)
{
    {
        Guard guard(m_lock);
        // Forcing the reload rebuilds the cameras even when nothing changed, so every registration
        // starts with uninitialised cameras and default presets.
        Reload(true);
        // A refused registration leaves the earlier window and m_deregistered as they were.
        if (m_config.global.registerFails || !window)
            return 0;
        m_window = window;
        m_deregistered = false;
    }
    // Pinned before the watcher thread starts; Start runs outside the lock because its callback,
    // NotifyListChange, takes the lock.
    PinModule();
    m_watcher.Start([this] { NotifyListChange(); });
    return 1;
}

int SimDevice::DeRegisterApp(HWND window)
{
    std::map<std::string, std::unique_ptr<VideoStream>> streams;
    {
        Guard guard(m_lock);
        // Streams are moved out under the lock and destroyed after it is released: a stream's
        // list-change callback takes the same lock and would wait forever on a thread joined by a
        // holder of it.
        streams.swap(m_streams);
        m_window = nullptr;
        // InitCamera now fails for every camera until the next successful RegisterApp; cameras
        // initialised earlier keep their flag.
        m_deregistered = true;
    }
    streams.clear();  // joins every stream thread
    m_watcher.Stop();
    m_readFaults.Clear();
    return 1;
}

int SimDevice::GetCameraList(CameraListInfo* list)
{
    if (!list)
        return 0;
    Guard guard(m_lock);
    // Makes file edits visible on the next list query without resetting cameras while the file
    // stays unchanged.
    Reload(false);
    uint32_t count = 0;
    for (const auto& camera : m_cameras) {
        // Cameras past the capacity are simply not listed, so count never exceeds
        // CAMERA_LIST_CAPACITY.
        if (camera->removed || count >= CAMERA_LIST_CAPACITY)
            continue;
        std::snprintf(list->names[count], CAMERA_NAME_SLOT, "%s", camera->Name().c_str());
        ++count;
    }
    // Unused slots are emptied so names from an earlier, longer list do not linger.
    for (uint32_t i = count; i < CAMERA_LIST_CAPACITY; ++i)
        list->names[i][0] = '\0';
    list->count = count;
    return static_cast<int>(count);
}

int SimDevice::InitCamera(const char* name)
{
    Guard guard(m_lock);
    SimCamera* camera = Find(name);
    if (!camera || m_deregistered)
        return 0;
    // A failing init also clears the flag of a camera that was ready, so InitFails turns its later
    // per-camera calls into failures.
    camera->initialised = !camera->Config().initFails;
    return camera->initialised ? 1 : 0;
}

int SimDevice::GetCameraID(char* modelName, char* scratch)
{
    if (!modelName)
        return 0;
    Guard guard(m_lock);
    EnsureLoaded();
    // The model is matched against displayName; the first listed, initialised camera with that
    // display name wins, and its list name goes into scratch, cut to CAMERA_ID_SCRATCH_SIZE.
    std::string model = BoundedName(modelName, CAMERA_MODEL_NAME_SIZE);
    for (const auto& camera : m_cameras) {
        if (camera->removed || !camera->initialised || camera->Config().displayName != model)
            continue;
        if (scratch)
            std::snprintf(scratch, CAMERA_ID_SCRATCH_SIZE, "%s", camera->Name().c_str());
        return 1;
    }
    return 0;
}

int SimDevice::GetCameraParams(const char* name, CameraParams** block)
{
    if (!block)
        return 0;
    Guard guard(m_lock);
    SimCamera* camera = FindReady(name);
    // NoParams fails without touching *block; ParamsFail still hands out the filled block but
    // reports 0.
    if (!camera || camera->Config().noParams)
        return 0;
    *block = camera->BuildParams();
    return camera->Config().paramsFail ? 0 : 1;
}

int SimDevice::GetCameraFeature(const char* name, int feature, uint32_t* value)
{
    Guard guard(m_lock);
    SimCamera* camera = FindReady(name);
    if (!camera)
        return 0;
    // When the configured read fault strikes the call fails, yet with FailedReadValue set the
    // output still receives that word, so a caller that reads it despite the 0 sees a known value.
    if (m_readFaults.Strikes(camera->Config(), feature, CAMSIM_READ_VALUE)) {
        if (camera->Config().failedReadStores)
            *value = camera->Config().failedReadValue;
        return 0;
    }
    return camera->GetFeature(feature, value) ? 1 : 0;
}

int SimDevice::SetCameraFeature(const char* name, int feature, uint32_t value)
{
    Guard guard(m_lock);
    SimCamera* camera = FindReady(name);
    return camera && camera->SetFeature(feature, value) ? 1 : 0;
}

int SimDevice::GetAutoFeature(const char* name, int feature, int* automatic)
{
    Guard guard(m_lock);
    SimCamera* camera = FindReady(name);
    if (!camera)
        return 0;
    if (m_readFaults.Strikes(camera->Config(), feature, CAMSIM_READ_AUTO)) {
        if (camera->Config().failedReadStores)
            *automatic = static_cast<int>(camera->Config().failedReadValue);
        return 0;
    }
    return camera->GetAuto(feature, automatic) ? 1 : 0;
}

int SimDevice::SetAutoFeature(const char* name, int feature, int automatic)
{
    Guard guard(m_lock);
    SimCamera* camera = FindReady(name);
    return camera && camera->SetAuto(feature, automatic != 0) ? 1 : 0;
}

int SimDevice::SetOnOffFeature(const char* name, int feature, int on)
{
    Guard guard(m_lock);
    SimCamera* camera = FindReady(name);
    return camera && camera->SetOnOff(feature, on != 0) ? 1 : 0;
}

int SimDevice::SetFormat(const char* name, int mode)
{
    Guard guard(m_lock);
    SimCamera* camera = FindReady(name);
    // Format, scan area and preset changes are refused while the camera streams, because the
    // running stream was set up with the geometry of the moment.
    return camera && !IsStreaming(camera->Name()) && camera->SetFormat(mode) ? 1 : 0;
}

int SimDevice::SetScanArea(const char* name, int x, int y, int width, int height)
{
    Guard guard(m_lock);
    SimCamera* camera = FindReady(name);
    return camera && !IsStreaming(camera->Name()) && camera->SetScanArea(x, y, width, height) ? 1 : 0;
}

int SimDevice::LoadParams(const char* name, int preset)
{
    Guard guard(m_lock);
    SimCamera* camera = FindReady(name);
    return camera && !IsStreaming(camera->Name()) && camera->LoadPreset(preset) ? 1 : 0;
}

int SimDevice::SaveParams(const char* name, int preset)
{
    Guard guard(m_lock);
    SimCamera* camera = FindReady(name);
    return camera && !IsStreaming(camera->Name()) && camera->SavePreset(preset) ? 1 : 0;
}

int SimDevice::StartVideoStreamEx(const char* name, StreamParams* params)
{
    Guard guard(m_lock);
    SimCamera* camera = FindReady(name);
    // A camera whose current mode declares more than it renders never starts, and StreamRecordFits
    // must accept the caller's record for this geometry and interface.
    if (!camera || !params || camera->Config().streamFails || !camera->DeliversCurrentMode() ||
        IsStreaming(camera->Name()) ||
        !StreamRecordFits(*params, camera->Geometry(), camera->InterfaceType(), m_config.global.checkFrameSize))
        return 0;
    const SimGlobalConfig& g = m_config.global;
    StreamSetup setup;
    // The setup holds copies, including *params, so later changes to camera state or to the
    // caller's record do not reach a running stream.
    setup.params = *params;
    setup.window = m_window;
    setup.frameNotify = g.frameNotify;
    setup.frameRate = g.frameRate;
    setup.geometry = camera->Geometry();
    setup.interfaceType = camera->InterfaceType();
    setup.fringe = FringeOf(g);
    uint32_t dac = 0;
    // The contrast feature's current value serves as the DAC value, and its phase through the
    // response curve is added to the global offset to give the first frame's phase.
    camera->GetFeature(DCAM_FEATURE_CONTRAST, &dac);
    setup.dacValue = dac;
    setup.startPhase = g.phaseOffset + CamSimPhaseWavelengths(dac, g.response);
    setup.phaseStep = g.streamPhaseStep;
    setup.seed = g.seed;
    setup.cameraIndex = static_cast<uint32_t>(camera->Index());
    setup.serviceMarker = static_cast<int16_t>(g.serviceMarker);
    setup.listChangeAfterFrames = g.listChangeAfterFrames;
    setup.onListChange = [this] { OnStreamListChange(); };
    setup.checkFrameSize = g.checkFrameSize;

    std::unique_ptr<VideoStream> stream(new VideoStream(setup));
    PinModule();
    // If Start fails the unique_ptr destroys the stream and nothing is recorded as streaming.
    if (!stream->Start())
        return 0;
    m_streams[camera->Name()] = std::move(stream);
    return 1;
}

int SimDevice::StopVideoStream(const char* name)
{
    std::unique_ptr<VideoStream> stream;
    {
        Guard guard(m_lock);
        // Looks up by bounded name rather than through Find, so a stream can still be stopped
        // after its camera was removed or the configuration reloaded.
        stream = TakeStream(BoundedName(name, CAMERA_NAME_SLOT));
    }
    if (!stream)
        return 0;
    // Stopped outside the lock for the same reason as in DeRegisterApp.
    stream->Stop();
    return 1;
}

int SimDevice::LockFrames(const char* name, FrameLockRequest* request)
{
    Guard guard(m_lock);
    SimCamera* camera = FindReady(name);
    if (!camera || IsStreaming(camera->Name()))
        return 0;
    // Only SIM_LOCK_DONE counts as success; every other status collapses to 0, whereas
    // LockFramesEx passes them through.
    return SimLockFrames(*camera, m_config.global, request) == SIM_LOCK_DONE ? 1 : 0;
}

int SimDevice::LockFramesEx(const char* name, FrameLockRequestEx* request)
{
    Guard guard(m_lock);
    SimCamera* camera = FindReady(name);
    // A listed but uninitialised camera yields SIM_LOCK_NOT_INITIALISED; an unknown or removed
    // name yields SIM_LOCK_BAD_REQUEST, as does a streaming camera below.
    if (!camera)
        return Find(name) ? SIM_LOCK_NOT_INITIALISED : SIM_LOCK_BAD_REQUEST;
    if (IsStreaming(camera->Name()))
        return SIM_LOCK_BAD_REQUEST;
    return SimLockFramesEx(*camera, m_config.global, request);
}

int SimDevice::UpdateDACTable(const char* name, const uint16_t* table, int bytes)
{
    Guard guard(m_lock);
    SimCamera* camera = FindReady(name);
    return camera && camera->UpdateDacTable(table, bytes) ? 1 : 0;
}
