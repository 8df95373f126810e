// The run's own messages in Russian, from the catalog beside the program, with their numbers and names.
#include <fstream>

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/CalibrationInfoFile.h"
#include "calibrator/core/PhaseShiftsTable.h"
#include "calibrator/run/CalibrationFileLoad.h"
#include "calibrator/run/CalibrationRun.h"
#include "calibrator/run/ImageMemory.h"
#include "tests/calibrator/run/FakeCalibration.h"
#include "tests/calibrator/run/RunTestSupport.h"

namespace
{
// Installs Russian translations for one test's lifetime, looking for the VeskPhaseCalibrator
// catalog in the executable's folder; loaded is false when AddCatalog did not find it, and each
// test asserts on it before comparing any text.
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
    // Set(nullptr) replaces the installed translations, so later tests see untranslated text
    // again.
    ~RussianCatalog() { wxTranslations::Set(nullptr); }
    bool loaded = false;
};

// The expectations compare byte strings, so the Russian text is encoded as UTF-8 first.
std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}
}  // namespace

TEST(RussianRunMessages, NameTheUnwritableFileAndTheFramesThatDoNotFit)
{
    RussianCatalog catalog;
    ASSERT_TRUE(catalog.loaded);
    const wxString folder = FreshRunFolder(wxT("russian"));
    RunServices services;
    // 100 MB free, while one 3072 x 3072 frame at 16 bits is 3072 * 3072 * 2 = 18,874,368 bytes,
    // 18 MB.
    services.freeMemory = [] { return uint64_t(100) << 20; };

    FakeCamera tooLarge;
    tooLarge.frameSize = {3072, 3072, 16};
    FakeCapture failed;
    failed.result = CAPTURE_OUT_OF_MEMORY;
    failed.frames = 0;
    tooLarge.captures = {failed};
    FakeOperator op;
    CalibrationSettings settings;
    settings.captureRequested = true;
    settings.controller = L"Default";
    // Only the run folder exists, not its missing subfolder, so the log file cannot be written and
    // the last of the five events names it.
    settings.logFilePath = (folder + wxT("\\missing\\run.log")).ToStdWstring();
    FakeStore store;
    CalibrationRun(op, store, settings, services).RunFromCamera(tooLarge);

    ASSERT_EQ(5u, op.events.size()) << op.Events();
    EXPECT_EQ("msg:" + Utf8(wxString::FromUTF8("Недостаточно памяти для кадров камеры 3072 x 3072 пикселей, 16 бит. "
                                                "Калибровка прервана.")),
              op.events[1]);
    EXPECT_EQ("msg:" + Utf8(wxString::FromUTF8("Не удаётся записать файл \"") + folder +
                            wxT("\\missing\\run.log\".")),
              op.events[4]);
}

TEST(RussianRunMessages, NameWhatOneCaptureCanHold)
{
    RussianCatalog catalog;
    ASSERT_TRUE(catalog.loaded);
    FakeCamera tooLarge;
    tooLarge.frameSize = {4352, 4352, 16};
    FakeCapture failed;
    failed.result = CAPTURE_OUT_OF_MEMORY;
    failed.frames = 0;
    // The message speaks of 59 frames; each 4352 x 4352 frame at 2 bytes is 37,879,808 bytes,
    // about 36.1 MB, and 59 of them about 2131.4 MB, which the message gives as 2132 MB.
    failed.dacValues.assign(59, 17);
    tooLarge.captures = {failed};
    FakeOperator op;
    FakeStore store;
    CalibrationSettings settings;
    settings.captureRequested = true;
    settings.controller = L"Default";
    // Built without RunServices; the limit the message names is the 2048 MB one capture holds.
    CalibrationRun(op, store, settings).RunFromCamera(tooLarge);

    ASSERT_EQ(4u, op.events.size()) << op.Events();
    EXPECT_EQ("msg:" + Utf8(wxString::FromUTF8("Для 59 кадров камеры по 4352 x 4352 пикселей, 16 бит, нужно 2132 МБ: "
                                                "больше, чем 2048 МБ, которые вмещает одна съёмка. Калибровка "
                                                "прервана.")),
              op.events[1]);
}

TEST(RussianRunMessages, NameWhereARecordOfAnotherCameraModelWent)
{
    RussianCatalog catalog;
    ASSERT_TRUE(catalog.loaded);
    const wxString path = FreshRunFolder(wxT("russian-model")) + wxT("\\saved.txt");
    {
        std::ofstream out(static_cast<const char*>(path.mb_str()));
        const std::vector<float> phases{0.0f, 0.1f, 0.2f};
        // The table records model VX9 and controller Bench 2, while the connected camera is
        // usb-VX1612, so loading it must report the model mismatch.
        WritePhaseShiftsTable(out, L"VX9", L"Bench 2", {10, 20, 30}, {phases}, phases, phases, phases, phases);
    }
    FakeOperator op;
    FakeStore store;
    CalibrationSettings settings;
    settings.connectedCameraModel = L"usb-VX1612";
    CalibrationFileLoad(op, store, settings).Load(path.ToStdWstring(), SavedFileKind::PhaseShiftsTable);

    // The whole event sequence is compared, so any extra prompt or message fails the test.
    EXPECT_EQ("confirm listed:Bench 2 back msg:" +
                  Utf8(wxString::FromUTF8("Калибровка сохранена для модели камеры \"VX9\" и контроллера \"Bench 2\". "
                                          "Подключённая камера другой модели (\"usb-VX1612\").")),
              op.Events());
}

TEST(RussianRunMessages, NameAnInfoFileLoadedAsCalibrationData)
{
    RussianCatalog catalog;
    ASSERT_TRUE(catalog.loaded);
    const wxString path = FreshRunFolder(wxT("russian-info")) + wxT("\\info.dat");
    OCalibrationDataStorage record;
    record.CameraModelName = L"VX9";
    record.ControllerName = L"Bench 2";
    record.CalibrationTable = {CalibrationRow{10, 0.0f}, CalibrationRow{20, 0.1f}};
    ASSERT_TRUE(SaveCalibrationInfoFile(path.ToStdWstring(), record));
    FakeOperator op;
    FakeStore store;
    CalibrationSettings settings;
    // A file saved by SaveCalibrationInfoFile is offered as an images archive; the load must
    // refuse it and name the path in its message.
    CalibrationFileLoad(op, store, settings).Load(path.ToStdWstring(), SavedFileKind::ImagesArchive);

    EXPECT_EQ("back0 msg:" + Utf8(wxString::FromUTF8("Файл \"") + path +
                                  wxString::FromUTF8("\" — файл сведений о калибровке, его нельзя загрузить как "
                                                     "калибровочные данные.")),
              op.Events());
}
