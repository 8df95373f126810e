// Once dcamapi.dll is loaded it stays loaded: when an earlier test loaded it, the test runs alone in a
// second process of this program.
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/PhaseShiftsTable.h"
#include "camera/device/DcamLibrary.h"
#include "tests/calibrator/app/AppTestSupport.h"
#include "tests/support/SeamGuard.h"

namespace
{
// Exit code of this program run with only the tests that filter names.
DWORD RunAloneInNewProcess(const char* filter)
{
    // GetModuleFileNameA with a null module fills this with the path of the running test program.
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    // The path is quoted so that spaces survive. The filter limits the child to the named tests,
    // and brief output prints only their failures.
    std::string commandLine = std::string("\"") + program + "\" --gtest_brief=1 --gtest_filter=" + filter;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // Set only around CreateProcessA: with a null environment the child inherits it, and it is
    // removed again before any later child starts.
    SetEnvironmentVariableA(kChildProcessVariable, "1");
    const BOOL started =
        CreateProcessA(program, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableA(kChildProcessVariable, nullptr);
    // Gives -1 when no child starts, which the caller's comparison with 0 reports as a failure.
    if (!started)
        return static_cast<DWORD>(-1);
    // A child that hangs fails the test instead of holding this program: it runs for seconds.
    if (WaitForSingleObject(process.hProcess, 300000) != WAIT_OBJECT_0)
    {
        ADD_FAILURE() << "the child process running " << filter << " did not end within 5 minutes; it is ended";
        // The child is ended with code 1, and the wait after it lets GetExitCodeProcess read that
        // final code.
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    DWORD exitCode = static_cast<DWORD>(-1);
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}
}

TEST(NoCameraLibrary, InformsStaysOfflineAndStillLoadsATable)
{
    if (GetModuleHandleA("dcamapi.dll"))
    {
        // The child process has not loaded the library, so it takes the path below; returning here
        // keeps this process from running it a second time.
        EXPECT_EQ(0u, RunAloneInNewProcess("NoCameraLibrary.*"));
        return;
    }
    // Points the library loader at a name that does not exist, with "dcamapi.dll" given for the
    // guard to set back.
    const SeamGuard missing(ODcamLibrary::SetLibraryName, "vesk-app-tests-missing-dcamapi.dll", "dcamapi.dll");

    const wxString table = TestTempDir(wxT("no-library")) + wxT("\\shifts.txt");
    {
        // The stream is scoped so that it is closed and flushed before the dialog reads the file.
        std::ofstream out(table.ToStdWstring().c_str());
        WritePhaseShiftsTable(out, L"TableCam", L"Ctrl A", {100, 200, 300, 400},
                              {{0.0f, 0.1f, 0.2f, 0.3f}, {0.0f, 0.12f, 0.22f, 0.32f}}, {0, 0.11f, 0.21f, 0.31f},
                              {0, 0, 0, 0}, {0, 0.1f, 0.2f, 0.3f}, {0, 0.12f, 0.22f, 0.32f});
    }

    wxString information;
    ModalScript script;
    script.Message(&information);
    VeskPhaseCalibratorMainDlg* dialog = CreateMainDialog();
    EXPECT_EQ(_("Camera management library dcamapi.dll can't be loaded"), information);
    EXPECT_TRUE(dialog->CameraLibraryFailed());
    EXPECT_EQ(_("offline"), dialog->m_cameraStatusText->GetLabel());
    EXPECT_EQ(0u, dialog->m_cameraChoice->GetCount());
    EXPECT_FALSE(dialog->m_showResultsButton->IsEnabled());

    // The steps answer, in order, the modal dialogs that Execute opens: the setup dialog, a file
    // chooser given the table, and the processing dialog.
    script.Inside([](wxDialog* shown) {
              DelayTimeSetupDlg* setup = dynamic_cast<DelayTimeSetupDlg*>(shown);
              ASSERT_TRUE(setup != nullptr);
              EXPECT_FALSE(setup->m_settingsPanel->IsEnabled());
              EXPECT_TRUE(setup->m_loadFromFileCheck->GetValue());
              ClickButton(setup->FindWindow(wxID_OK));
          })
        .ChooseFile(table, 1)
        .Inside([](wxDialog* processing) { ClickButton(processing->FindWindow(wxID_OK)); });
    ClickButton(dialog->m_executeButton);
    // Zero means every scripted step was used, so no dialog went unanswered.
    EXPECT_EQ(0u, script.Remaining());

    EXPECT_TRUE(dialog->IsEnabled());
    EXPECT_EQ(_("offline"), dialog->m_cameraStatusText->GetLabel());
    // Offline, the status shows the record that the table produced.
    EXPECT_EQ(_("done"), dialog->m_calibrationStatusText->GetLabel());
    EXPECT_TRUE(dialog->m_showResultsButton->IsEnabled());

    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    // Reset first, so the checks see only what Load finds for this camera and controller.
    store->Reset();
    store->Load(L"TableCam", L"Ctrl A");
    ASSERT_EQ(4u, store->CalibrationTable.size());
    const float expected[] = {0.0f, 0.11f, 0.21f, 0.31f};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(static_cast<int>(100 * (i + 1)), store->CalibrationTable[i].DACValue);
        // The stored phases are expected to equal the list passed third to WritePhaseShiftsTable,
        // not either row of the table.
        EXPECT_NEAR(expected[i], store->CalibrationTable[i].PhaseValue, 1e-5);
    }
    // 3 is the index of the last of the four stored entries.
    EXPECT_EQ(3, store->LastVoltageIndex);

    CloseMainDialog(dialog);
}
