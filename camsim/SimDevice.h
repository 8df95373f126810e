// The whole simulated camera system behind the twenty exports: configuration, cameras, streams,
// the registered window. Every export locks it; streams are stopped outside the lock.
#pragma once

#include "camera/device/DcamApi.h"
#include "camsim/ListChangeWatcher.h"
#include "camsim/ReadFaults.h"
#include "camsim/SimCamera.h"
#include "camsim/SimConfig.h"
#include "camsim/VideoStream.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class SimDevice {
public:
    static SimDevice& Instance();

    int RegisterApp(HWND window);
    int DeRegisterApp(HWND window);
    int GetCameraList(CameraListInfo* list);
    int InitCamera(const char* name);
    int GetCameraID(char* modelName, char* scratch);
    int GetCameraParams(const char* name, CameraParams** block);
    int GetCameraFeature(const char* name, int feature, uint32_t* value);
    int SetCameraFeature(const char* name, int feature, uint32_t value);
    int GetAutoFeature(const char* name, int feature, int* automatic);
    int SetAutoFeature(const char* name, int feature, int automatic);
    int SetOnOffFeature(const char* name, int feature, int on);
    int SetFormat(const char* name, int mode);
    int SetScanArea(const char* name, int x, int y, int width, int height);
    int LoadParams(const char* name, int preset);
    int SaveParams(const char* name, int preset);
    int StartVideoStreamEx(const char* name, StreamParams* params);
    int StopVideoStream(const char* name);
    int LockFrames(const char* name, FrameLockRequest* request);
    int LockFramesEx(const char* name, FrameLockRequestEx* request);
    int UpdateDACTable(const char* name, const uint16_t* table, int bytes);

private:
    class Guard {
    public:
        explicit Guard(CRITICAL_SECTION& lock) : m_lock(lock) { EnterCriticalSection(&m_lock); }
        ~Guard() { LeaveCriticalSection(&m_lock); }
    private:
        CRITICAL_SECTION& m_lock;
    };

    SimDevice();
    void Reload(bool force);
    void EnsureLoaded();
    SimCamera* Find(const char* name);
    // A listed camera whose InitCamera succeeded; what needs one refuses every other camera.
    SimCamera* FindReady(const char* name);
    bool IsStreaming(const std::string& name) const;
    // Posts or sends the list-change message (never under the lock: a sent one waits for the answer).
    void NotifyListChange();
    void OnStreamListChange();
    std::unique_ptr<VideoStream> TakeStream(const std::string& name);

    CRITICAL_SECTION m_lock;
    HWND m_window = nullptr;
    bool m_deregistered = false;  // DeRegisterApp came last: no camera may be initialised
    bool m_loaded = false;
    std::string m_fingerprint;
    SimConfig m_config;
    std::vector<std::shared_ptr<SimCamera>> m_cameras;
    std::map<std::string, std::unique_ptr<VideoStream>> m_streams;  // by camera name
    ListChangeWatcher m_watcher;
    ReadFaults m_readFaults;
};
