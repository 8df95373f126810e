// Calibration runs on the simulated "usb" camera through the camera window, and the reload of what a
// run saved. The stored table is compared with the simulated phase response.
#include <cmath>
#include <fstream>

#include <gtest/gtest.h>
#include <windows.h>

#include <wx/config.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/stopwatch.h>

#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/InterfaceLanguage.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/core/PhaseShiftsTable.h"
#include "calibrator/dialogs/CalibrationDataProcessorDlgBase.h"
#include "camera/device/DacSeriesTable.h"
#include "camera/window/CamGUIRedirector.h"
#include "camera/window/MainWnd.h"
#include "camsim/CamSim.h"
#include "tests/calibrator/app/AppTestSupport.h"

namespace
{
const wchar_t* const kModel = L"usb-VX1612";
const wchar_t* const kController = L"Default";

struct RunFiles
{
    wxString folder, archive, lastArchive, table, log;
    long runMs = 0;   // from "Capture" until the run had ended
};

// A run of three cycles with archives, log and the exported table; once per test program.
const RunFiles& FullRun()
{
    static RunFiles files;
    if (!files.folder.empty())
        return files;
    files.folder = TestTempDir(wxT("full-run"));
    files.archive = files.folder + wxT("\\calibration_images.dat");
    files.lastArchive = files.folder + wxT("\\calibration_images_last.dat");
    files.table = files.folder + wxT("\\computed_phase_shifts.txt");
    files.log = files.folder + wxT("\\run.log");

    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    ModalScript script;
    const wxString log = files.log;
    script.Inside([log](wxDialog* shown) {
        DelayTimeSetupDlg* setup = AsSetup(shown);
        ASSERT_TRUE(setup != nullptr);
        EXPECT_TRUE(setup->m_settingsPanel->IsEnabled());
        setup->m_additionalFramesSpin->SetValue(25);
        setup->m_delayTimeText->SetValue(wxT("138.91032"));
        setup->m_cyclesSpin->SetValue(3);
        setup->m_saveImagesCheck->SetValue(true);
        ClickCheckBox(setup->m_saveLogCheck, true);
        setup->m_logFileText->SetValue(log);
        ClickButton(setup->FindWindow(wxID_OK));
    });
    ClickButton(dialog->m_executeButton);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_FALSE(dialog->IsEnabled()) << "the dialog waits for the camera window";
    const HWND window = CameraWindow();
    EXPECT_TRUE(window && IsWindowVisible(window));

    const wxString table = files.table;
    script.Inside(SelectCarrier)
        .ChooseFile(files.archive)
        .Inside([](wxDialog* processing) {
            ClickButton(processing->FindWindow(CalibrationDataProcessorDlgBase::ID_SAVE_AS));
            ClickButton(processing->FindWindow(wxID_OK));
        })
        .ChooseFile(files.table);
    const wxStopWatch run;
    if (window)
        SendMessageA(window, WM_COMMAND, CMD_CAPTURE, 0);
    files.runMs = run.Time();
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_TRUE(dialog->RunSettings().captureRequested);
    EXPECT_TRUE(dialog->IsEnabled());
    EXPECT_EQ(_("done"), dialog->m_calibrationStatusText->GetLabel());
    EXPECT_TRUE(dialog->m_showResultsButton->IsEnabled());
    CloseMainDialog(dialog);
    return files;
}

std::vector<CalibrationRow> StoredTable(const wchar_t* model, const wchar_t* controller)
{
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->Reset();
    store->Load(model, controller);
    return store->CalibrationTable;
}

void ExpectTablesNear(const std::vector<CalibrationRow>& expected, const std::vector<CalibrationRow>& actual,
                      double tolerance)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i].DACValue, actual[i].DACValue) << "row " << i;
        EXPECT_NEAR(expected[i].PhaseValue, actual[i].PhaseValue, tolerance) << "row " << i;
    }
}

// Execute with "Load calibration data from file" on a file, accepting the frequency and processing.
void LoadThroughExecute(VeskPhaseCalibratorMainDlg* dialog, const wxString& path, int filter)
{
    ModalScript script;
    script.Inside([](wxDialog* shown) {
        DelayTimeSetupDlg* setup = AsSetup(shown);
        ASSERT_TRUE(setup != nullptr);
        PressLeftButton(setup->m_loadFromFileCheck);
        ClickButton(setup->FindWindow(wxID_OK));
    });
    script.ChooseFile(path, filter);
    if (filter == 0)
        script.Inside(SelectCarrier);
    script.Inside([](wxDialog* processing) { ClickButton(processing->FindWindow(wxID_OK)); });
    ClickButton(dialog->m_executeButton);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_TRUE(dialog->IsEnabled());
}

// The capturing time that the archive at path holds; -1 when it cannot be read.
int ArchivedCapturingTime(const wxString& path)
{
    OCameraImages images;
    std::wstring model = L"DefaultCamera", controller = L"Default";
    std::vector<unsigned> dacs;
    int additionalFrames = 0, delaySteps = 0, capturingTime = -1;
    bool phaseSignPlus = false;
    const bool read = ReadImagesArchive(path.ToStdWstring(), images, model, controller, dacs, additionalFrames,
                                        delaySteps, phaseSignPlus, capturingTime);
    EXPECT_TRUE(read) << path;
    return read ? capturingTime : -1;
}

void ForgetStoredCalibrations()
{
    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath(wxT("/VeskPhaseCalibrator"));
    config->DeleteGroup(wxT("CalibrationData"));
}
}  // namespace

TEST(CalibrationRun, ThreeCyclesStoreTheSimulatedResponse)
{
    const RunFiles& files = FullRun();

    const std::vector<CalibrationRow> table = StoredTable(kModel, kController);
    const OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    ASSERT_EQ(59u, table.size());
    const CamSimResponse response = CamSimReadResponse(CamSimConfigPath().c_str());
    // The series that the camera library steps the simulated camera's Contrast range (0..4095) through.
    const DacSeriesTable series = MakeDacSeriesTable(DcamMakeInquiry(true, false, true, 0, 4095), true);
    for (size_t i = 0; i < table.size(); ++i)
    {
        const int dac = series.values[i];
        EXPECT_EQ(dac, table[i].DACValue) << "row " << i;
        const double truth =
            CamSimPhaseWavelengths(dac, response) - CamSimPhaseWavelengths(series.values[0], response);
        EXPECT_NEAR(truth, table[i].PhaseValue, 0.01) << "row " << i;
    }
    int lastUsable = static_cast<int>(table.size()) - 1;
    for (size_t k = 1; k < table.size(); ++k)
        if (std::fabs(table[k].PhaseValue) >= 1.0f)
        {
            lastUsable = static_cast<int>(k) - 1;
            break;
        }
    EXPECT_EQ(lastUsable, store->LastVoltageIndex);
    EXPECT_EQ(25, store->AdditionalFramesNumber);
    EXPECT_EQ(1101, store->DelayTime);
    EXPECT_TRUE(store->PhaseSign);
    // The capturing time is the last cycle's, as its archive holds it: a part of the run, in milliseconds.
    const int lastCapturingTime = ArchivedCapturingTime(files.lastArchive);
    ASSERT_GE(lastCapturingTime, 0);
    EXPECT_EQ(lastCapturingTime, store->CapturingTime);
    EXPECT_GT(store->CapturingTime, 0) << "59 frames take time";
    EXPECT_LE(store->CapturingTime, files.runMs);

    // Archives of the first and the last cycle only.
    EXPECT_TRUE(wxFileExists(files.archive));
    EXPECT_TRUE(wxFileExists(files.lastArchive));
    wxArrayString archives;
    wxDir::GetAllFiles(files.folder, &archives, wxT("*.dat"));
    EXPECT_EQ(2u, archives.size());

    const std::string log = ReadFileBytes(files.log);
    EXPECT_EQ(0u, log.find("Calibration started. Number of cycles is 3.\r\nCycle 0\r\n")) << log.substr(0, 200);
    size_t cycle1 = log.find("Cycle 1\r\n"), cycle2 = log.find("Cycle 2\r\n");
    EXPECT_NE(std::string::npos, cycle1);
    EXPECT_NE(std::string::npos, cycle2);
    EXPECT_LT(cycle1, cycle2);
    EXPECT_EQ(3u, CapturesInLog(log));
    for (size_t at = log.find('\n'); at != std::string::npos; at = log.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && log[at - 1] == '\r') << "bare line feed at " << at;
}

TEST(CalibrationRun, LastArchiveAndExportedTableReproduceTheTable)
{
    const RunFiles& files = FullRun();
    const std::vector<CalibrationRow> runTable = StoredTable(kModel, kController);
    ASSERT_EQ(59u, runTable.size());

    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    ForgetStoredCalibrations();
    LoadThroughExecute(dialog, files.lastArchive, 0);
    // One cycle against the mean of three: equal within the simulated noise.
    ExpectTablesNear(runTable, StoredTable(kModel, kController), 0.01);
    EXPECT_EQ(25, OCalibrationDataStorage::GetInstance()->AdditionalFramesNumber);
    EXPECT_EQ(1101, OCalibrationDataStorage::GetInstance()->DelayTime);

    ForgetStoredCalibrations();
    LoadThroughExecute(dialog, files.table, 1);
    // The same series again: only the six digits of the text remain.
    ExpectTablesNear(runTable, StoredTable(kModel, kController), 2e-5);
    // A table holds no settings: it is stored with the dialog's, which the archive loaded before set (a new
    // dialog starts with 20 additional frames, no delay and no capturing time).
    const int capturingTime = ArchivedCapturingTime(files.lastArchive);
    ASSERT_GT(capturingTime, 0);
    const OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    EXPECT_EQ(25, store->AdditionalFramesNumber);
    EXPECT_EQ(1101, store->DelayTime);
    EXPECT_EQ(capturingTime, store->CapturingTime);
    CloseMainDialog(dialog);
}

// A saved archive cut short is refused before the frequency selector, and the stored calibration stays.
TEST(CalibrationRun, CutArchiveIsRefusedAndKeepsTheStoredCalibration)
{
    const RunFiles& files = FullRun();
    const std::vector<CalibrationRow> before = StoredTable(kModel, kController);
    ASSERT_FALSE(before.empty());
    const std::string archive = ReadFileBytes(files.lastArchive);
    ASSERT_GT(archive.size(), 2000u);
    const wxString cutPath = files.folder + wxT("\\cut.dat");
    {
        wxFile cut(cutPath, wxFile::write);
        ASSERT_TRUE(cut.IsOpened());
        ASSERT_TRUE(cut.Write(archive.data(), archive.size() / 2));
    }

    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    ModalScript script;
    script.Inside([](wxDialog* shown) {
        DelayTimeSetupDlg* setup = AsSetup(shown);
        ASSERT_TRUE(setup != nullptr);
        PressLeftButton(setup->m_loadFromFileCheck);
        ClickButton(setup->FindWindow(wxID_OK));
    });
    wxString text, caption;
    script.ChooseFile(cutPath, 0).Message(&text, &caption);
    ClickButton(dialog->m_executeButton);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_EQ(_("File is broken."), text);
    EXPECT_EQ(_("Error"), caption);
    EXPECT_TRUE(dialog->IsEnabled());
    ExpectTablesNear(before, StoredTable(kModel, kController), 0.0);
    CloseMainDialog(dialog);
    wxRemoveFile(cutPath);
}

// Records are kept per camera model. A file made for another model than the connected camera's is stored
// under its model and its controller listed, but the controller chosen stays, with the connected camera's
// status; one message says where the calibration went, instead of a "not done" without a word.
TEST(CalibrationRun, FileOfAnotherCameraModelKeepsTheChoiceAndSaysWhereItWent)
{
    const RunFiles& files = FullRun();
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->Load(kModel, kController);
    const OCalibrationDataStorage runRecord = *store;
    ASSERT_FALSE(runRecord.CalibrationTable.empty());
    std::wstring tableModel = L"DefaultCamera", unused = L"Default";
    std::vector<unsigned> tableDacs;
    std::vector<std::vector<float>> series;
    ASSERT_TRUE(ReadPhaseShiftsTable(files.table.ToStdWstring(), tableModel, unused, tableDacs, series));
    ASSERT_FALSE(series.empty());
    const wxString path = files.folder + wxT("\\other-model.txt");
    {
        std::ofstream out(path.ToStdString().c_str());
        const std::vector<float>& s = series[0];
        WritePhaseShiftsTable(out, L"usb-VX9999", L"Stage 9", tableDacs, series, s, s, s, s);
    }
    // The connected camera's record under the controller chosen.
    ForgetStoredCalibrations();
    store->ControllersList = {L"Bench", L"Other"};
    store->SaveControllersList();
    OCalibrationDataStorage bench = runRecord;
    bench.ControllerName = L"Bench";
    bench.Save();

    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    ASSERT_EQ(wxT("Bench"), dialog->m_controllerChoice->GetStringSelection());
    ASSERT_EQ(_("done"), dialog->m_calibrationStatusText->GetLabel());
    ModalScript script;
    script.Inside([](wxDialog* shown) {
        DelayTimeSetupDlg* setup = AsSetup(shown);
        ASSERT_TRUE(setup != nullptr);
        PressLeftButton(setup->m_loadFromFileCheck);
        ClickButton(setup->FindWindow(wxID_OK));
    });
    wxString text;
    script.ChooseFile(path, 1)
        .Inside([](wxDialog* processing) { ClickButton(processing->FindWindow(wxID_OK)); })
        .Message(&text);
    ClickButton(dialog->m_executeButton);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_EQ(wxString::Format(_("The calibration is stored for the camera model \"%s\" and the controller \"%s\". "
                                 "The connected camera is another model (\"%s\")."),
                               wxT("usb-VX9999"), wxT("Stage 9"), wxString(kModel)),
              text);
    EXPECT_TRUE(dialog->IsEnabled());
    EXPECT_EQ(wxT("Bench"), dialog->m_controllerChoice->GetStringSelection());
    EXPECT_EQ(3u, dialog->m_controllerChoice->GetCount());
    EXPECT_EQ(wxT("Stage 9"), dialog->m_controllerChoice->GetString(2));
    EXPECT_EQ(_("done"), dialog->m_calibrationStatusText->GetLabel());
    CloseMainDialog(dialog);

    OCalibrationDataStorage saved;
    saved.LoadControllersList();
    EXPECT_EQ(std::vector<std::wstring>({L"Bench", L"Other", L"Stage 9"}), saved.ControllersList);
    EXPECT_EQ(runRecord.CalibrationTable.size(), StoredTable(L"usb-VX9999", L"Stage 9").size());
    EXPECT_EQ(runRecord.CalibrationTable.size(), StoredTable(kModel, L"Bench").size());
    wxRemoveFile(path);

    // The run's record and list as the other tests expect them.
    ForgetStoredCalibrations();
    *store = runRecord;
    store->ControllersList = {kController};
    store->SaveControllersList();
    store->Save();
}

TEST(CalibrationRun, ShowCameraLendsTheCommandsToTheSetupDialog)
{
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    OCamGUIRedirector* redirector = OCamGUIRedirector::GetInstance();
    wxString unsupported;
    ModalScript script;
    script.Inside([&](wxDialog* shown) {
        DelayTimeSetupDlg* setup = AsSetup(shown);
        ASSERT_TRUE(setup != nullptr);
        ClickButton(setup->m_showCameraButton);
        EXPECT_EQ(static_cast<ICameraGUIMessageProcessor*>(setup), redirector->GetMessageProcessor());
        EXPECT_FALSE(setup->IsEnabled());
        const HWND window = CameraWindow();
        ASSERT_TRUE(window && IsWindowVisible(window));
        SendMessageA(window, WM_COMMAND, CMD_CAPTURE_LAST_FRAME, 0);
        // "Capture" here only hides the window and gives the commands back.
        SendMessageA(window, WM_COMMAND, CMD_CAPTURE, 0);
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_EQ(static_cast<ICameraGUIMessageProcessor*>(dialog), redirector->GetMessageProcessor());
        EXPECT_TRUE(setup->IsEnabled());
        ClickButton(setup->FindWindow(wxID_CANCEL));
    });
    script.Message(&unsupported);
    ClickButton(dialog->m_executeButton);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_EQ(_("This option is unsupported by VeskPhaseCalibrator"), unsupported);
    EXPECT_FALSE(dialog->RunSettings().captureRequested);
    EXPECT_TRUE(dialog->IsEnabled());
    CloseMainDialog(dialog);
}

TEST(CalibrationRun, CameraShownFromTheSetupDialogOutlivesIt)
{
    // The window first opened for the setup dialog must not go with it when the camera road reuses it.
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    ModalScript script;
    script.Inside([](wxDialog* shown) {
        DelayTimeSetupDlg* setup = AsSetup(shown);
        ASSERT_TRUE(setup != nullptr);
        ClickButton(setup->m_showCameraButton);
        const HWND window = CameraWindow();
        ASSERT_TRUE(window != nullptr);
        SendMessageA(window, WM_COMMAND, CMD_CAPTURE, 0);
        ClickButton(setup->FindWindow(wxID_OK));
    });
    ClickButton(dialog->m_executeButton);
    EXPECT_EQ(0u, script.Remaining());
    const HWND window = CameraWindow();
    ASSERT_TRUE(window && IsWindowVisible(window));
    EXPECT_EQ(static_cast<HWND>(dialog->GetHWND()), GetWindow(window, GW_OWNER));
    EXPECT_FALSE(dialog->IsEnabled());
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(dialog->IsEnabled());
    CloseMainDialog(dialog);
}

TEST(CalibrationRun, CameraWindowClosedWithoutCaptureShowsAndStoresNothing)
{
    FullRun();
    const std::vector<CalibrationRow> before = StoredTable(kModel, kController);
    const wxString log = TestTempDir(wxT("closed-run")) + wxT("\\run.log");

    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    const HWND window = OpenCameraThroughExecute(dialog, [log](DelayTimeSetupDlg* setup) {
        setup->m_saveImagesCheck->SetValue(true);
        ClickCheckBox(setup->m_saveLogCheck, true);
        setup->m_logFileText->SetValue(log);
    });
    ASSERT_TRUE(window != nullptr);
    // No answer is scripted: any dialog of the run fails the test.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(dialog->IsEnabled());
    EXPECT_EQ(std::string("Calibration started. Number of cycles is 1.\r\n"), ReadFileBytes(log));
    ExpectTablesNear(before, StoredTable(kModel, kController), 0.0);
    CloseMainDialog(dialog);
}

// The log path goes from the setup dialog's text to the file as it was typed: letters outside the ANSI
// code page (here Cyrillic, in folder and name) are kept, not lost to an empty path and no log.
TEST(CalibrationRun, CyrillicLogPathIsWritten)
{
    const wxString log = TestTempDir(wxString::FromUTF8("журналы")) + wxString::FromUTF8("\\журнал.log");
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    const HWND window = OpenCameraThroughExecute(dialog, [log](DelayTimeSetupDlg* setup) {
        ClickCheckBox(setup->m_saveLogCheck, true);
        setup->m_logFileText->SetValue(log);
    });
    ASSERT_TRUE(window != nullptr);
    // No answer is scripted: a message about the log fails the test.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(dialog->IsEnabled());
    EXPECT_EQ(std::string("Calibration started. Number of cycles is 1.\r\n"), ReadFileBytes(log));
    CloseMainDialog(dialog);
}

TEST(CalibrationRun, FailedCaptureWarnsAndStoresNothing)
{
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera(1);
    ModalScript script;
    script.Inside([](wxDialog* shown) {
        DelayTimeSetupDlg* setup = AsSetup(shown);
        ASSERT_TRUE(setup != nullptr);
        setup->m_cyclesSpin->SetValue(2);
        ClickButton(setup->FindWindow(wxID_OK));
    });
    ClickButton(dialog->m_executeButton);
    const HWND window = CameraWindow();
    ASSERT_TRUE(window != nullptr);

    // The locked capture fails: no frame, so no frequency selector; the missing images are reported,
    // then the capture's warning ends the run.
    wxString noImages, text, caption;
    script.Message(&noImages).Message(&text, &caption);
    SendMessageA(window, WM_COMMAND, CMD_CAPTURE, 0);
    EXPECT_EQ(0u, script.Remaining());
    EXPECT_EQ(_("No images available."), noImages);
    EXPECT_EQ(_("Issue happens during images capturing. Image shifts can be wrong."), text);
    EXPECT_EQ(_("Error"), caption);
    EXPECT_TRUE(dialog->IsEnabled());
    EXPECT_EQ(_("not done"), dialog->m_calibrationStatusText->GetLabel());
    EXPECT_TRUE(StoredTable(L"fw-VX1612", kController).empty());
    CloseMainDialog(dialog);
}

// A file carries the controller it was calibrated with, a name this machine's list may lack (the file
// came from another machine, or the controller was renamed since). Its calibration must not be stored
// out of the operator's reach: the name joins the list, saved, and becomes the active controller.
TEST(CalibrationRun, FileOfAnUnlistedControllerAddsItAndMakesItActive)
{
    const RunFiles& files = FullRun();
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->Load(kModel, kController);
    const OCalibrationDataStorage runRecord = *store;
    ASSERT_FALSE(runRecord.CalibrationTable.empty());

    // The run's own data, written again under other controller names.
    OCameraImages images;
    std::wstring model = L"DefaultCamera", unused = L"Default";
    std::vector<unsigned> dacs;
    int frames = 0, delay = 0, capturing = 0;
    bool sign = true;
    ASSERT_TRUE(ReadImagesArchive(files.lastArchive.ToStdWstring(), images, model, unused, dacs, frames, delay, sign,
                                  capturing));
    std::wstring tableModel = L"DefaultCamera";
    std::vector<unsigned> tableDacs;
    std::vector<std::vector<float>> series;
    ASSERT_TRUE(ReadPhaseShiftsTable(files.table.ToStdWstring(), tableModel, unused, tableDacs, series));
    ASSERT_FALSE(series.empty());

    const struct
    {
        const char* name;
        bool russian;
        int filter;   // 0 archive, 1 table
        const wchar_t* controller;
        // Listed after "Bench" before the load; null for none.
        const wchar_t* listed;
    } cases[] = {
        {"table, English", false, 1, L"Stage 2", nullptr},
        {"archive, English", false, 0, L"Stage \"B\"", nullptr},
        {"table, Russian", true, 1, L"\u041E\u0441\u043D\u043E\u0432\u043D\u043E\u0439 \u0441\u0442\u0435\u043D\u0434", nullptr},
        {"archive, Russian", true, 0, L"\u0421\u0442\u0435\u043D\u0434 \u21162", nullptr},
        // Names differing only in case are two controllers: the file's own name joins and is chosen.
        {"table, case variant listed", false, 1, L"LASER", L"Laser"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ForgetStoredCalibrations();
        std::vector<std::wstring> before{L"Bench"};
        if (c.listed)
            before.push_back(c.listed);
        store->ControllersList = before;
        store->SaveControllersList();
        const wxString path = files.folder + (c.filter == 0 ? wxT("\\other-machine.dat") : wxT("\\other-machine.txt"));
        if (c.filter == 0)
            ASSERT_TRUE(WriteImagesArchive(path.ToStdWstring(), images, model, c.controller, dacs, frames, delay, sign,
                                           capturing));
        else
        {
            std::ofstream out(path.ToStdString().c_str());
            const std::vector<float>& s = series[0];
            WritePhaseShiftsTable(out, tableModel, c.controller, tableDacs, series, s, s, s, s);
        }

        wxLocale locale;
        if (c.russian)
        {
            wxConfigBase::Get()->Write(wxT("/VeskPhaseCalibrator/Language/interface"), wxT("rus"));
            InitInterfaceLanguage(locale, wxConfigBase::Get());
        }
        VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
        EXPECT_EQ(wxT("Bench"), dialog->m_controllerChoice->GetStringSelection());
        LoadThroughExecute(dialog, path, c.filter);
        EXPECT_EQ(wxString(c.controller), dialog->m_controllerChoice->GetStringSelection());
        EXPECT_EQ(_("done"), dialog->m_calibrationStatusText->GetLabel());
        EXPECT_TRUE(dialog->m_showResultsButton->IsEnabled());
        CloseMainDialog(dialog);
        wxConfigBase::Get()->DeleteEntry(wxT("/VeskPhaseCalibrator/Language/interface"), false);

        OCalibrationDataStorage saved;
        saved.LoadControllersList();
        before.push_back(c.controller);
        EXPECT_EQ(before, saved.ControllersList);
        EXPECT_EQ(runRecord.CalibrationTable.size(), StoredTable(kModel, c.controller).size());
        wxRemoveFile(path);
    }

    // The run's record and list as the other tests expect them.
    ForgetStoredCalibrations();
    *store = runRecord;
    store->ControllersList = {kController};
    store->SaveControllersList();
    store->Save();
}
