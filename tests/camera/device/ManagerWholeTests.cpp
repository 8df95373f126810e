// The camera manager is whole in the device layer: this program links camera_device and nothing of
// the window layer, and it takes the address of every public member of OCameraManager, so a member
// that only another layer defines leaves it unlinked. ManagerMembersNamed.cmake checks that every
// member declared in CameraManager.h is named here.
#include "tests/camera/device/CameraTestSupport.h"

#include <tuple>

TEST(ManagerWholeTest, EveryMemberIsDefinedInTheDeviceLayer)
{
    const auto members = std::make_tuple(
        &OCameraManager::Init, &OCameraManager::RefreshCameraList, &OCameraManager::GetCameraNames,
        &OCameraManager::SelectCamera, &OCameraManager::GetInterfaceType, &OCameraManager::IsCurrentCameraInitialized,
        &OCameraManager::IsCurrentCameraCompatible, &OCameraManager::GetCurrentCameraName,
        &OCameraManager::CopyCameraParams, &OCameraManager::GetImageWidth, &OCameraManager::GetImageHeight,
        &OCameraManager::GetBitmapBitsPerPixel, &OCameraManager::GetBufferBitsPerPixel, &OCameraManager::IsColourMode,
        &OCameraManager::GetEffectiveDepth, &OCameraManager::FindFeatureInquiry, &OCameraManager::StartStream,
        &OCameraManager::StopStream, &OCameraManager::CreateBitmapInfo, &OCameraManager::EventWindowProc,
        &OCameraManager::CaptureThreadProc, &OCameraManager::StopDrawing, &OCameraManager::ConvertCurrentFrame,
        &OCameraManager::CopyDisplayFrame,
        &OCameraManager::GetFrameLock, &OCameraManager::CaptureImageDAC, &OCameraManager::CopyFrame16,
        &OCameraManager::CopyFrame, &OCameraManager::CallRegisterApp, &OCameraManager::CallDeRegisterApp,
        &OCameraManager::CallInitCamera, &OCameraManager::CallGetCameraParams, &OCameraManager::CallGetCameraList,
        &OCameraManager::CallSetFormat, &OCameraManager::CallStartVideoStreamEx, &OCameraManager::CallStopVideoStream,
        &OCameraManager::CallLockFrames, &OCameraManager::CallLockFramesEx, &OCameraManager::CallSetCameraFeature,
        &OCameraManager::CallGetCameraFeature, &OCameraManager::CallSaveParams, &OCameraManager::CallLoadParams,
        &OCameraManager::CallSetOnOffFeature, &OCameraManager::CallGetAutoFeature, &OCameraManager::CallSetAutoFeature,
        &OCameraManager::CallUpdateDACTable, &OCameraManager::CallSetScanArea);
    // The addresses go to memory the compiler cannot see through, so each one stays a reference
    // that the linker must resolve.
    asm volatile("" : : "r"(&members) : "memory");
    // Construction and destruction, which call no camera library.
    OCameraManager manager;
    EXPECT_FALSE(manager.IsCurrentCameraInitialized());
}
