// Shared fixture of the camera device tests: a manager owned by a windowless host, against the
// simulated camera (dcamapi.dll), the recording fake (fakedcamapi.dll) or no library at all.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "camera/device/CameraManager.h"
#include "camera/device/CameraManagerHost.h"
#include "camera/device/CapturedImageData.h"
#include "tests/camera/device/fakedcam/FakeDcamState.h"

// An image set that records what the capture asked of it.
class TestImageSet : public ICapturedImageData
{
public:
    bool Init(bool colour, int bytesPerSample, int bitsPerSample, int width, int height, int count) override;
    bool InitDeferred(bool colour, int bytesPerSample, int bitsPerSample, int width, int height, int count) override;
    bool MakeImage(int index) override;
    const unsigned char* GetImage(int index) const override;
    unsigned char* GetImage(int index) override;
    int GetCount() const override { return static_cast<int>(images.size()); }
    bool IsColour() const override { return colour; }
    int GetBytesPerPixel() const override { return bytesPerSample; }
    int GetBitsPerPixel() const override { return bitsPerSample; }
    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    int GetTag() const override { return 0; }
    void SetTag(int) override {}

    bool refuse = false;
    bool throwOnInit = false;   // Init throws std::bad_alloc, as an image set too large for the process does
    int initCalls = 0;
    // With deferBlocks, InitDeferred makes no block and MakeImage makes each, noting the bytes that
    // capture buffers held at that moment; failMakeImage (an index) runs out of memory there.
    bool deferBlocks = false;
    int failMakeImage = -1;
    std::vector<size_t> captureBytesAtMake;
    bool colour = false;
    int bytesPerSample = 0, bitsPerSample = 0, width = 0, height = 0;
    std::vector<std::vector<unsigned char>> images;
};

// Stands in for the redirector: owns the manager, has no windows and notes the manager's calls
// into them ("menu;combo;feature;picture;scroll;"; drawing is counted apart).
class TestCameraHost final : public ICameraManagerHost, public ITakenPicture
{
public:
    OCameraManager* GetCameraManager() override { return &manager; }
    void RefreshMenuState() override { calls += "menu;"; }
    void RefreshCameraCombo() override { calls += "combo;"; }
    void RecreateFeatureWindow() override { calls += "feature;"; }
    void InvalidatePicture() override { calls += "picture;"; }
    void RefreshScrollBars() override { calls += "scroll;"; }
    ITakenPicture* TakePicture() override
    {
        if (takeHook)
            takeHook();
        return this;
    }
    void DrawTaken() override
    {
        ++draws;
        if (drawHook)
            drawHook();
    }

    std::string calls;
    std::atomic<int> draws{0};
    // Run in each drawing pass on the capture thread: the take with the frame lock held, the drawing
    // after it. Set them only while that lock is held or no stream runs.
    std::function<void()> takeHook;
    std::function<void()> drawHook;
    OCameraManager manager;
};

// Stands in for the translator's language.
class TestCameraLanguage final : public ICameraLanguage
{
public:
    int GetLanguage() const { return language; }
    void SetLanguage(int value) override { language = value; }
    void SetSavedLanguage(int value) override { savedLanguage = value; }
    int GetSavedLanguage() const override { return savedLanguage; }

    int language = 0;
    int savedLanguage = 0;
};

// Simulated camera configuration: [section] key=value lines, written to a fresh INI file.
typedef std::vector<std::pair<std::string, std::string>> SimSettings;   // "Section.Key" -> value

class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The host's manager, built with its host on first use.
    static OCameraManager& Manager();
    static TestCameraHost& Host();
    // Destroys the host and its manager (the manager's shut-down); the next Manager() builds anew.
    static void DestroyManager();
    static TestCameraLanguage& Language();
    // Points the library at the simulated camera with these settings ("CamSim.Count" = "3", ...).
    void UseSimulator(const SimSettings& settings);
    // Points the library at the recording fake: one camera of this name, an 8 x 3 Mono16 mode.
    FakeDcamState& UseFake(const std::string& cameraName);
    // Reapplies changed settings to a simulator that is already in use (for list refreshes).
    void ChangeSimulator(const SimSettings& settings);

    static std::string SimIniPath();
};

// Dispatches the GUI thread's messages until the condition holds or five seconds pass.
template <typename Condition>
bool PumpUntil(Condition condition)
{
    const DWORD start = GetTickCount();
    while (!condition())
    {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= 5000)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000 - elapsed, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }
    return true;
}

// Deletes the camera library's registry key.
void ClearCameraRegistry();
bool ReadCameraRegistry(const char* name, DWORD& value);
void WriteCameraRegistry(const char* name, DWORD value);

// The log with every time stamp replaced by "[T]".
std::string MaskTimeStamps(const std::string& log);
