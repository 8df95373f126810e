/*
 * Tests the GUI redirector singleton: model names are cut at the last hyphen, commands are
 * forwarded only once a message processor is set, a destroyed instance is rebuilt and reads the
 * registry again, and opening the window without the camera library fails without throwing.
 * RecordingTarget writes each call into one string, so both the order of calls and the About
 * language can be checked.
 */
#include "tests/camera/window/CameraWindowFixture.h"

#include "camera/device/DcamLibrary.h"
#include "tests/support/SeamGuard.h"

namespace
{
// The redirector on an empty registry key, destroyed after every test.
class RedirectorTest : public CameraWindowTest
{
protected:
    // The accessor goes through GetInstance, so calling it creates the redirector if none exists.
    static OCameraManager& Manager() { return *OCamGUIRedirector::GetInstance()->GetCameraManager(); }
};

class RecordingTarget : public ICameraGUIMessageProcessor
{
public:
    void OnCameraWindowClosed() override { calls += "closed;"; }
    void OnCaptureImage() override { calls += "capture;"; }
    void OnCaptureLastVideoFrame() override { calls += "last;"; }
    bool OnAbout(HWND, int language) override
    {
        calls += "about" + std::to_string(language) + ";";
        return true;
    }
    std::string calls;
};
}

TEST_F(RedirectorTest, CameraModelNameIsTheNameBeforeTheLastHyphen)
{
    const std::pair<const char*, const char*> cases[] = {
        {"usb-VX1612", "usb"}, {"usb-VX1612-0017", "usb-VX1612"}, {"VX1612", "VX1612"}, {"-VX", ""}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CameraLibrary::GetCameraModelName(c.first), c.second) << c.first;
}

TEST_F(RedirectorTest, CommandsReachTheTargetOnlyWhenOneIsSet)
{
    OCamGUIRedirector* redirector = OCamGUIRedirector::GetInstance();
    EXPECT_EQ(redirector->GetMessageProcessor(), nullptr);
    // Without a target nothing happens and About shows nothing.
    redirector->OnCaptureImage();
    // Even with no target, OnAbout reports true.
    EXPECT_TRUE(redirector->OnAbout(nullptr, 1));

    RecordingTarget target;
    redirector->SetMessageProcessor(&target);
    EXPECT_EQ(redirector->GetMessageProcessor(), &target);
    redirector->OnCaptureImage();
    redirector->OnCaptureLastVideoFrame();
    redirector->OnCameraWindowClosed();
    // The target hears the translator's language, not the caller's argument.
    EXPECT_TRUE(redirector->OnAbout(nullptr, 1));
    // The string proves that each call reached the target once, in the order made, and that About
    // got language 0 although 1 was passed.
    EXPECT_EQ(target.calls, "capture;last;closed;about0;");
}

TEST_F(RedirectorTest, DestroyedRedirectorIsBuiltAfreshWithTheRegistry)
{
    OCamGUIRedirector* first = OCamGUIRedirector::GetInstance();
    EXPECT_EQ(OCamGUIRedirector::GetExistingInstance(), first);
    OCamGUIRedirector::DestroyInstance();
    EXPECT_EQ(OCamGUIRedirector::GetExistingInstance(), nullptr);
    // The value is written after destruction and before the next GetInstance, so only a fresh
    // instance built at that point can see it.
    WriteRegistry("FlipHorizontal", 1);
    EXPECT_TRUE(OCamGUIRedirector::GetInstance()->GetCameraManager()->m_flipHorizontal);
}

TEST_F(RedirectorTest, OpenCameraWindowWithoutTheLibraryReturnsFalse)
{
    const SeamGuard missing(ODcamLibrary::SetLibraryName, "camwin_no_such_dcamapi.dll", "dcamapi.dll");
    // The first call meets the missing library, the second the missing-library mode: no exception either time.
    for (int call = 0; call < 2; ++call)
    {
        bool opened = true;
        EXPECT_NO_THROW(opened = CameraLibrary::OpenCameraWindow(nullptr, "")) << call;
        EXPECT_FALSE(opened) << call;
    }
    // The manager remembers that the library was missing, which is the mode the second loop pass
    // runs in.
    EXPECT_TRUE(Manager().m_dllMissing);
    EXPECT_EQ(OCamGUIRedirector::GetInstance()->GetMainWindow()->GetHWND(), nullptr);
    OCamGUIRedirector::DestroyInstance();
}
