// A Russian run as the README sets it up: Wine started under LC_ALL=ru_RU.UTF-8 (the Cyrillic code page for the
// camera window's texts) writes its archives and its log under Cyrillic names. Where that locale is not
// installed, Wine can create no such file. Runs only in the ctest entry calibrator_app_tests_russian_locale,
// which starts the program in that environment.
#include <gtest/gtest.h>
#include <windows.h>

#include <wx/filefn.h>

#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/dialogs/CalibrationDataProcessorDlgBase.h"
#include "camera/window/MainWnd.h"
#include "tests/calibrator/app/AppTestSupport.h"

namespace
{
bool StartedUnderRussianLocale()
{
    char value[64] = "";
    return GetEnvironmentVariableA("LC_ALL", value, sizeof(value)) > 0 && std::string(value) == "ru_RU.UTF-8";
}

void ExpectWholeArchive(const wxString& path)
{
    SCOPED_TRACE(path.ToUTF8().data());
    ASSERT_TRUE(wxFileExists(path));
    OCameraImages images;
    std::wstring model, controller;
    std::vector<unsigned> dacs;
    int frames = 0, delay = 0, capturing = 0;
    bool sign = true;
    EXPECT_TRUE(ReadImagesArchive(path.ToStdWstring(), images, model, controller, dacs, frames, delay, sign,
                                  capturing));
    EXPECT_FALSE(dacs.empty());
}
}  // namespace

TEST(RussianLocale, RunWritesItsArchivesAndLogUnderCyrillicNames)
{
    if (!StartedUnderRussianLocale())
        GTEST_SKIP() << "runs under LC_ALL=ru_RU.UTF-8 only (ctest entry calibrator_app_tests_russian_locale)";
    EXPECT_EQ(1251u, GetACP()) << "Wine did not take the Cyrillic code page from LC_ALL";

    const wxString folder = TestTempDir(wxString::FromUTF8("прогоны"));
    const wxString archive = folder + wxString::FromUTF8("\\калибровка.dat");
    const wxString log = folder + wxString::FromUTF8("\\журнал.log");
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    const HWND window = OpenCameraThroughExecute(dialog, [log](DelayTimeSetupDlg* setup) {
        setup->m_cyclesSpin->SetValue(2);
        setup->m_saveImagesCheck->SetValue(true);
        ClickCheckBox(setup->m_saveLogCheck, true);
        setup->m_logFileText->SetValue(log);
    });
    ASSERT_TRUE(window != nullptr);
    // No message is scripted: a file that cannot be written fails the test with its box.
    EXPECT_EQ(0u, CaptureSavingTo(window, archive));
    CloseMainDialog(dialog);

    ExpectWholeArchive(archive);
    ExpectWholeArchive(folder + wxString::FromUTF8("\\калибровка_last.dat"));
    EXPECT_EQ(2u, CapturesInLog(ReadFileBytes(log)));
}
