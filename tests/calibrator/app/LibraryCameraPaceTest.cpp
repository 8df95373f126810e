// The run's camera marks its capture as under way, so that an archive still being written steps back
// for it (calibrator/core/CapturePace.h), and only while it lasts.
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/LibraryCamera.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/CameraImages.h"
#include "calibrator/core/CapturePace.h"
#include "calibrator/run/RunServices.h"
#include "camera/device/LogWriter.h"
#include "camera/window/MainWnd.h"
#include "tests/calibrator/app/AppTestSupport.h"

namespace
{
// A log that notes, at each line the capture writes, whether a capture of captures was under way.
class PaceSeenLog : public ILogWriter
{
public:
    explicit PaceSeenLog(const OCaptureActivity& captures) : m_captures(captures) {}

    ILogWriter& TimeStamp(int) override { return Seen(); }
    ILogWriter& WriteDouble(const double&) override { return Seen(); }
    ILogWriter& WriteInt(const int&) override { return Seen(); }
    ILogWriter& WriteString(const std::string&) override { return Seen(); }
    ILogWriter& WriteHex(const int&) override { return Seen(); }

    int under = 0, outside = 0;

private:
    ILogWriter& Seen()
    {
        ++(m_captures.UnderWay() ? under : outside);
        return *this;
    }

    const OCaptureActivity& m_captures;
};
}  // namespace

TEST(LibraryCameraPace, CaptureIsUnderWayForItsWholeLength)
{
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    OCaptureActivity captures;
    LibraryCamera camera(captures);
    camera.Select(0);
    ASSERT_TRUE(camera.Initialise());
    EXPECT_FALSE(captures.UnderWay());
    OCameraImages images;
    std::vector<unsigned> dacValues;
    PaceSeenLog log(captures);
    EXPECT_EQ(0, camera.Capture(images, dacValues, 0, 0, log));
    EXPECT_GT(log.under, 0);
    EXPECT_EQ(0, log.outside) << "the capture wrote to its log with no capture under way";
    EXPECT_FALSE(captures.UnderWay()) << "still under way after the capture";
    CloseMainDialog(dialog);
}

// The main dialog's runs hand every archive the captures of their camera, so that the writing steps back
// for them.
TEST(LibraryCameraPace, RunsArchivesStepBackForTheCamerasCaptures)
{
    const wxString folder = TestTempDir(wxT("pace-run"));
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    std::mutex seenLock;
    std::vector<bool> beside;
    RunServices services;
    services.writeArchive = [&](const ArchiveJob& job) {
        {
            std::lock_guard<std::mutex> lock(seenLock);
            beside.push_back(job.beside != nullptr);
        }
        return WriteArchiveJob(job);
    };
    dialog->SetRunServices(services);
    const HWND window = OpenCameraThroughExecute(dialog, [](DelayTimeSetupDlg* setup) {
        setup->m_cyclesSpin->SetValue(2);
        setup->m_saveImagesCheck->SetValue(true);
    });
    ASSERT_TRUE(window != nullptr);
    EXPECT_EQ(0u, CaptureSavingTo(window, folder + wxT("\\run.dat")));
    EXPECT_EQ((std::vector<bool>{true, true}), beside);
    CloseMainDialog(dialog);
}
