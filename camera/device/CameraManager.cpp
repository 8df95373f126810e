/*
 * Sets up the camera manager, keeps its camera list and selection, and answers questions about the
 * current mode, all through the guarded DLL calls. Init registers a hidden event window with the
 * DLL, creates the unnamed events and the capture thread, then fills the list. The list refresh
 * and the selection keep m_cameras, the list's name slots, m_currentIndex and m_currentName in
 * step. They take the shared frame lock while changing what the capture thread reads. The size and
 * bit getters go through CurrentMode, so they give 0 when no initialised current camera or valid
 * mode exists. Settings come from the registry at construction and go back in
 * WriteRegistrySettings.
 */
#include "camera/device/CameraManager.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "camera/device/CameraManagerHost.h"
#include "camera/device/DcamLibrary.h"
#include "camera/device/CameraSettingsKey.h"
#include "camera/device/ManagerOperation.h"

// Taken during static initialisation; GetModuleHandleA(nullptr) gives the executable's own module.
HINSTANCE g_hInstance = GetModuleHandleA(nullptr);
const std::string g_eventWindowClassName = "CameraEventProcessorWindow";
const std::string g_eventWindowTitle = "Camera Event Processor Window";

namespace
{
// Longest pause that a capture takes around stopping and restarting the stream: a larger stored
// "Pause" is taken as this, so that no stray value can put the GUI thread to sleep for good.
const DWORD kMaxPauseMs = 10000;

// "Pause" counts only as a DWORD; the bytes of a string or binary value are no number of milliseconds.
// A name slot need not carry its terminator; never read past it.
std::string SlotText(const char* slot, size_t size)
{
    // strnlen stops at size, so a slot filled to its end without a terminator still yields exactly
    // size characters.
    return std::string(slot, strnlen(slot, size));
}
}

// The refresh overwrites initialized, and ORs DCAM_INQUIRY_PRESENT into the Bits word only for
// names starting with usb.
CameraEntry::CameraEntry()
    : initialized(true), bitsInquiry(DcamMakeInquiry(false, false, true, 0, 2))
{
}

// The stream parameters and list record are zeroed so the list count starts at 0; the registry
// read comes last so it can override these defaults.
OCameraManager::OCameraManager()
    : m_dllMissing(false), m_currentIndex(-1), m_interfaceType(0), m_streaming(false), m_effectiveDepth(0),
      m_displayInfo(nullptr), m_eventWindow(nullptr), m_instance(nullptr), m_initialized(false),
      m_stopThread(false), m_pauseMs(0), m_threadId(0), m_flipHorizontal(false), m_flipVertical(false),
      m_drawingStopped(false)
{
    std::memset(&m_streamParams, 0, sizeof m_streamParams);
    std::memset(&m_cameraList, 0, sizeof m_cameraList);
    ReadRegistrySettings();
}

OCameraManager::~OCameraManager()
{
    Shutdown();
}

OFrameLock& OCameraManager::GetFrameLock()
{
    // Never destroyed: the redirector's exit handler still takes it during the shut-down.
    static OFrameLock* lock = new OFrameLock;
    return *lock;
}

void OCameraManager::ReadRegistrySettings()
{
    // A value that cannot be read leaves its setting as it was.
    OCameraSettingsKey key;
    DWORD value = 0;
    if (key.Read("FlipVertical", value))
        m_flipVertical = value != 0;
    if (key.Read("FlipHorizontal", value))
        m_flipHorizontal = value != 0;
    ICameraLanguage* windowLanguage = GetCameraLanguage();
    // The language applies only when the window language object exists; any stored value but 1
    // becomes 0.
    if (key.Read("Language", value) && windowLanguage)
    {
        const int language = value == 1 ? 1 : 0;
        windowLanguage->SetLanguage(language);
        windowLanguage->SetSavedLanguage(language);
    }
    // The min runs on the DWORD before the cast: a stored 60000 becomes 10000, and no value can
    // turn negative.
    if (key.Read("Pause", value))
        m_pauseMs = static_cast<int32_t>(std::min(value, kMaxPauseMs));
}

// Pause is only read, never written back; only the flips and the saved language are stored.
void OCameraManager::WriteRegistrySettings()
{
    OCameraSettingsKey key;
    key.Write("FlipVertical", m_flipVertical ? 1u : 0u);
    key.Write("FlipHorizontal", m_flipHorizontal ? 1u : 0u);
    if (ICameraLanguage* windowLanguage = GetCameraLanguage())
        key.Write("Language", static_cast<DWORD>(windowLanguage->GetSavedLanguage()));
}

// A second call after success returns true without making new windows or threads.
bool OCameraManager::Init(HINSTANCE instance)
{
    if (!instance)
        return false;
    if (m_initialized)
        return true;
    m_instance = instance;

    WNDCLASSEXA windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = EventWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));   // IDC_ARROW
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BACKGROUND);
    windowClass.lpszClassName = g_eventWindowClassName.c_str();
    // ERROR_CLASS_ALREADY_EXISTS counts as success, so an Init retried after a failed DLL
    // registration reuses the class.
    if (!RegisterClassExA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;

    // The window is disabled, never shown and has no parent; it exists to be handed to
    // CallRegisterApp with EventWindowProc as its procedure.
    m_eventWindow = CreateWindowExA(0, g_eventWindowClassName.c_str(), g_eventWindowTitle.c_str(), WS_DISABLED,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                    instance, nullptr);
    if (!m_eventWindow)
        return false;

    // A window that the DLL did not accept is of no use: the next Init makes a new one.
    int registered = 0;
    try
    {
        registered = CallRegisterApp(m_eventWindow);
    }
    catch (...)
    {
        // On a throw the window is destroyed before the exception goes on, so m_initialized stays
        // false and a later Init starts clean.
        DestroyWindow(m_eventWindow);
        m_eventWindow = nullptr;
        throw;
    }
    if (!registered)
    {
        DestroyWindow(m_eventWindow);
        m_eventWindow = nullptr;
        return false;
    }
    m_initialized = true;

    // Without names: named events are one object for every program of the session that uses the
    // library, so another program's frames would wake this thread and its finished thread would leave
    // "finished" set for this shut-down, which would then not wait for this thread. The DLL gets the
    // handle with the stream's parameters.
    g_frameReadyEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_threadFinishedEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Cleared before the thread starts so it does not see a stop request left from an earlier
    // shut-down.
    m_stopThread = false;
    g_captureThread = CreateThread(nullptr, 0, CaptureThreadProc, this, 0, &m_threadId);

    // The first list refresh runs only once the events and the thread exist.
    RefreshCameraList();
    return true;
}

const char* OCameraManager::CurrentSlot() const
{
    // The bound is m_cameras, not the list's count: the refresh sizes m_cameras to the clamped
    // count, so an index within it always has a name slot.
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int32_t>(m_cameras.size()))
        return "";
    return m_cameraList.names[m_currentIndex];
}

CameraEntry* OCameraManager::CurrentEntry()
{
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int32_t>(m_cameras.size()))
        return nullptr;
    return &m_cameras[m_currentIndex];
}

// Rebuilds every entry from the DLL's list under the frame lock, keeping the current camera by
// name. A camera still listed stays current at its new index; otherwise the last listed one
// becomes current, and a stream on the old one is stopped by its stored name.
void OCameraManager::RefreshCameraList()
{
    const OManagerOperation operation;
    OFrameLockGuard guard(GetFrameLock());

    // The index is dropped before the list is read so no stale index outlives the old entries.
    m_cameras.clear();
    m_currentIndex = -1;

    CallGetCameraList(&m_cameraList);

    // The record has room for 99 names; a larger count is taken as 99.
    const int count = static_cast<int>(std::min<uint32_t>(m_cameraList.count, CAMERA_LIST_CAPACITY));
    // With no cameras, the previous camera's stream stops by name, the name is cleared and the
    // windows refresh with nothing current.
    if (count == 0)
    {
        if (m_streaming)
        {
            CallStopVideoStream(m_currentName.c_str());
            m_streaming = false;
        }
        m_currentName.clear();
        RefreshMenuState();
        RefreshCameraCombo();
        RecreateFeatureWindow();
        InvalidatePicture();
        RefreshScrollBars();
        return;
    }

    m_cameras.resize(count);
    for (int i = 0; i < count; ++i)
    {
        const char* slot = m_cameraList.names[i];
        const std::string name = SlotText(slot, CAMERA_NAME_SLOT);
        if (name == m_currentName)
            m_currentIndex = i;
        CameraEntry& entry = m_cameras[i];
        // Cameras are initialised in list order. A block is fetched only after InitCamera
        // succeeds, and initialized then reflects GetCameraParams answering 1. The block is still
        // copied whenever the DLL handed one back.
        entry.initialized = CallInitCamera(slot) != 0;
        if (entry.initialized)
        {
            CameraParams* block = nullptr;
            entry.initialized = CallGetCameraParams(slot, &block) == 1;
            CopyCameraParams(entry, block);
        }
        // Names starting with usb in any case get the Bits pseudo-feature marked present.
        if (GetInterfaceType(name) == 1)
            entry.bitsInquiry |= DCAM_INQUIRY_PRESENT;
    }

    // The previous name was not found: with three cameras listed, index 2 becomes current and
    // every window refreshes.
    if (m_currentIndex == -1)
    {
        if (m_streaming)
        {
            CallStopVideoStream(m_currentName.c_str());
            m_streaming = false;
        }
        m_currentIndex = count - 1;
        m_currentName = SlotText(m_cameraList.names[m_currentIndex], CAMERA_NAME_SLOT);
        m_interfaceType = GetInterfaceType(m_currentName);
        RefreshMenuState();
        RefreshCameraCombo();
        RecreateFeatureWindow();
        InvalidatePicture();
        RefreshScrollBars();
    }
    else
    {
        // The same camera is still current, so only the menu and the combo refresh; the feature
        // window and picture stay.
        RefreshMenuState();
        RefreshCameraCombo();
    }

    // The last InitCamera of a refresh is always the current camera's.
    if (m_currentIndex + 1 != count)
        m_cameras[m_currentIndex].initialized = CallInitCamera(CurrentSlot()) != 0;

    // The display header is rebuilt for the current mode on every non-empty refresh, still under
    // the frame lock.
    CreateBitmapInfo();
}

void OCameraManager::GetCameraNames(std::vector<std::string>* names, int* currentIndex)
{
    const OManagerOperation operation;
    // A count of 99 or more gives no names and index -1.
    if (m_cameraList.count >= static_cast<uint32_t>(CAMERA_LIST_CAPACITY))
    {
        *currentIndex = -1;
        return;
    }
    for (size_t i = 0; i < m_cameras.size(); ++i)
    {
        CameraEntry& entry = m_cameras[i];
        if (entry.initialized && entry.params)
        {
            char scratch[CAMERA_ID_SCRATCH_SIZE];
            // Not guarded: an entry with a block means the library is loaded.
            const DcamEntryPoints* dll = m_dllMissing ? nullptr : ODcamLibrary::Get();
            if (dll)
                dll->GetCameraID(entry.params->modelName, scratch);
            // The model name is read only up to its slot size, since a block's name need not be
            // terminated.
            names->push_back(SlotText(entry.params->modelName, CAMERA_MODEL_NAME_SIZE));
        }
        else
        {
            // One name per entry keeps the positions matching the indices SelectCamera takes.
            names->push_back("Unknown device");
        }
    }
    *currentIndex = m_cameras.empty() ? -1 : m_currentIndex;
}

void OCameraManager::SelectCamera(const int& index)
{
    const OManagerOperation operation;
    bool wasStreaming = false;
    {
        // The capture thread reads the current camera and its mode: they change under the lock.
        OFrameLockGuard guard(GetFrameLock());
        // Re-selecting the current index does nothing.
        if (index == m_currentIndex)
            return;
        if (index < 0 || index >= static_cast<int>(m_cameras.size()))
        {
            // An out-of-range index changes nothing but refreshes the menu and combo.
            RefreshMenuState();
            RefreshCameraCombo();
            return;
        }
        // Read before StopStream so the stream can be restarted on the new camera afterwards.
        wasStreaming = m_streaming;
        StopStream();
        m_currentIndex = index;
        m_currentName = SlotText(m_cameraList.names[index], CAMERA_NAME_SLOT);
        m_interfaceType = GetInterfaceType(m_currentName);
        // The new camera is initialised again on every selection; initialized reflects this call
        // alone.
        m_cameras[index].initialized = CallInitCamera(CurrentSlot()) != 0;
        CreateBitmapInfo();
    }
    // The window refreshes and the restart run after the frame lock is released.
    RefreshMenuState();
    RecreateFeatureWindow();
    InvalidatePicture();
    RefreshScrollBars();
    if (wasStreaming)
        StartStream();
}

// Only the first three characters count, case-insensitively: "USB-Cam" gives 1, "Net1" gives 2,
// "us" gives 0.
int OCameraManager::GetInterfaceType(const std::string& name)
{
    if (name.size() < 3)
        return 0;
    std::string prefix = name.substr(0, 3);
    // The unsigned char cast keeps tolower defined for bytes above 127.
    for (char& c : prefix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (prefix == "usb")
        return 1;
    if (prefix == "net")
        return 2;
    return 0;
}

// An entry counts only when InitCamera succeeded and it holds a parameter block.
bool OCameraManager::IsCurrentCameraInitialized() const
{
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int32_t>(m_cameras.size()))
        return false;
    const CameraEntry& entry = m_cameras[m_currentIndex];
    return entry.initialized && entry.params;
}

// Compatible means the trigger's inquiry word has its presence bit. Inquiry words sit at 4-byte
// steps from feature 0x800, so feature 0x830 would read word 12.
bool OCameraManager::IsCurrentCameraCompatible() const
{
    if (!IsCurrentCameraInitialized())
        return false;
    const CameraParams& params = *m_cameras[m_currentIndex].params;
    return DcamInquiryPresent(params.inquiry[(DCAM_FEATURE_TRIGGER - 0x800) / 4]);
}

// A null block leaves the entry's existing block untouched. Otherwise exactly CAMERA_PARAMS_SIZE
// bytes are copied into the entry's own block, which is allocated on first use.
void OCameraManager::CopyCameraParams(CameraEntry& entry, const void* block)
{
    if (!block)
        return;
    const OManagerOperation operation;
    OFrameLockGuard guard(GetFrameLock());
    if (!entry.params)
        entry.params.reset(new CameraParams);
    std::memcpy(entry.params.get(), block, CAMERA_PARAMS_SIZE);
}

const VideoModeInfo* OCameraManager::CurrentMode() const
{
    if (!IsCurrentCameraInitialized())
        return nullptr;
    const CameraParams& params = *m_cameras[m_currentIndex].params;
    // A mode index beyond the block's 16 records would read outside it.
    if (params.currentMode >= static_cast<uint32_t>(CAMERA_MAX_VIDEO_MODES))
        return nullptr;
    return &params.modes[params.currentMode];
}

// Capped by the mode's maximum: width 4000 with maxWidth 3072 gives 3072.
uint32_t OCameraManager::GetImageWidth() const
{
    const VideoModeInfo* mode = CurrentMode();
    return mode ? std::min<uint32_t>(mode->width, mode->maxWidth) : 0;
}

uint32_t OCameraManager::GetImageHeight() const
{
    const VideoModeInfo* mode = CurrentMode();
    return mode ? std::min<uint32_t>(mode->height, mode->maxHeight) : 0;
}

uint32_t OCameraManager::GetBitmapBitsPerPixel() const
{
    const VideoModeInfo* mode = CurrentMode();
    return mode ? mode->bitmapBits : 0;
}

// The larger of sample depth and bitmap bits: a 12-bit mode shown as an 8-bit bitmap gives 12.
uint32_t OCameraManager::GetBufferBitsPerPixel() const
{
    const VideoModeInfo* mode = CurrentMode();
    return mode ? std::max(mode->depth, mode->bitmapBits) : 0;
}

// Bitmap depths 24 to 31 count as colour.
bool OCameraManager::IsColourMode() const
{
    const uint32_t bits = GetBitmapBitsPerPixel();
    return bits >= 24 && bits <= 31;
}

// Colour modes report 24 and depths outside 9 to 23 pass through unchanged. For those within the
// range, cameras of type 2 (or any type but 0 and 1) keep their depth. For usb and type 0 cameras
// the format code decides: depth 12 with format 12 gives 16 on usb and 10 on type 0.
int OCameraManager::GetEffectiveDepth() const
{
    const VideoModeInfo* mode = CurrentMode();
    const int bitmapBits = mode ? static_cast<int>(mode->bitmapBits) : 0;
    const int depth = mode ? static_cast<int>(mode->depth) : 0;
    const uint32_t format = mode ? mode->formatCode : 0;
    if (bitmapBits >= 24 && bitmapBits <= 31)
        return 24;
    if (depth < 9 || depth > 23)
        return depth;

    const bool usb = m_interfaceType == 1;
    if (m_interfaceType != 0 && !usb)
        return depth;
    switch (format)
    {
    case 1:
    case 2:
        return usb ? 8 : depth;
    case 7:
    case 11:
        return usb ? depth : 8;
    case 12:
        return usb ? 16 : 10;
    case 100:
        return 10;
    case 110:
        return 12;
    case 120:
        return 14;
    case 140:
        return 16;
    default:
        return depth;
    }
}

// Bits is answered from the entry's own word, which a caller may change through the pointer.
// Trigger always gives null, and every other feature comes from the block through DcamInquiryWord.
uint32_t* OCameraManager::FindFeatureInquiry(const int& featureId)
{
    if (!IsCurrentCameraInitialized())
        return nullptr;
    CameraEntry& entry = m_cameras[m_currentIndex];
    if (featureId == DCAM_FEATURE_BITS)
        return &entry.bitsInquiry;
    if (featureId == DCAM_FEATURE_TRIGGER)
        return nullptr;
    return DcamInquiryWord(*entry.params, featureId);
}
