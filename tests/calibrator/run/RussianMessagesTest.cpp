// The run's own messages in Russian, from the catalog beside the program, with their numbers and names.
#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

#include "calibrator/run/CalibrationRun.h"
#include "calibrator/run/ImageMemory.h"
#include "tests/calibrator/run/FakeCalibration.h"
#include "tests/calibrator/run/RunTestSupport.h"
#include "tests/support/SeamGuard.h"

namespace
{
class RussianCatalog
{
public:
    RussianCatalog()
    {
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(
            wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
        wxTranslations* translations = new wxTranslations;
        translations->SetLanguage(wxLANGUAGE_RUSSIAN);
        loaded = translations->AddCatalog(wxT("VeskPhaseCalibrator"));
        wxTranslations::Set(translations);
    }
    ~RussianCatalog() { wxTranslations::Set(nullptr); }
    bool loaded = false;
};

std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}
}  // namespace

TEST(RussianRunMessages, NameTheUnwritableFileAndTheFramesThatDoNotFit)
{
    RussianCatalog catalog;
    ASSERT_TRUE(catalog.loaded);
    ForgetStore();
    const wxString folder = FreshRunFolder(wxT("russian"));
    const SeamGuard memory(SetFreeMemoryProbeForTests, [] { return uint64_t(100) << 20; }, FreeMemoryProbe());

    FakeCamera tooLarge;
    tooLarge.frameSize = {3072, 3072, 16};
    FakeCapture failed;
    failed.result = 1;
    failed.frames = 0;
    tooLarge.captures = {failed};
    FakeOperator op;
    CalibrationSettings settings;
    settings.captureRequested = true;
    settings.controller = L"Default";
    settings.logFilePath = (folder + wxT("\\missing\\run.log")).ToStdString();
    CalibrationRun(op, settings).RunFromCamera(tooLarge);

    ASSERT_EQ(5u, op.events.size()) << op.Events();
    EXPECT_EQ("msg:" + Utf8(wxString::FromUTF8("Недостаточно памяти для кадров камеры 3072 x 3072 пикселей, 16 бит. "
                                                "Калибровка прервана.")),
              op.events[1]);
    EXPECT_EQ("msg:" + Utf8(wxString::FromUTF8("Не удаётся записать файл \"") + folder +
                            wxT("\\missing\\run.log\".")),
              op.events[4]);
}
