// The run's camera marks its capture as under way, so that an archive still being written steps back
// for it (calibrator/core/CapturePace.h), and only while it lasts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calibrator/app/LibraryCamera.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/CameraImages.h"
#include "calibrator/core/CapturePace.h"
#include "camera/device/LogWriter.h"
#include "tests/calibrator/app/AppTestSupport.h"

namespace
{
// A log that notes, at each line the capture writes, whether a capture was under way.
class PaceSeenLog : public ILogWriter
{
public:
    ILogWriter& TimeStamp(int) override { return Seen(); }
    ILogWriter& WriteDouble(const double&) override { return Seen(); }
    ILogWriter& WriteInt(const int&) override { return Seen(); }
    ILogWriter& WriteString(const std::string&) override { return Seen(); }
    ILogWriter& WriteHex(const int&) override { return Seen(); }

    int under = 0, outside = 0;

private:
    ILogWriter& Seen()
    {
        ++(CaptureUnderWay() ? under : outside);
        return *this;
    }
};
}  // namespace

TEST(LibraryCameraPace, CaptureIsUnderWayForItsWholeLength)
{
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    LibraryCamera camera;
    camera.Select(0);
    ASSERT_TRUE(camera.Initialise());
    EXPECT_FALSE(CaptureUnderWay());
    OCameraImages images;
    std::vector<unsigned> dacValues;
    PaceSeenLog log;
    EXPECT_EQ(0, camera.Capture(images, dacValues, 0, 0, log));
    EXPECT_GT(log.under, 0);
    EXPECT_EQ(0, log.outside) << "the capture wrote to its log with no capture under way";
    EXPECT_FALSE(CaptureUnderWay()) << "still under way after the capture";
    CloseMainDialog(dialog);
}
