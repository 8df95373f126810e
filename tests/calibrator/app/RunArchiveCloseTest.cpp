// A close of the program during a run that saves its images: the run stops after its step and every
// archive it leaves is whole, whether or not one was being written at the close.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dir.h>

#include <windows.h>

#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/run/RunServices.h"
#include "camera/window/CamGUIRedirector.h"
#include "camera/window/MainWnd.h"
#include "tests/calibrator/app/AppTestSupport.h"

TEST(RunArchiveClose, CloseDuringASavingRunLeavesWholeArchivesOnly)
{
    const wxString folder = TestTempDir(wxT("close-saving-run"));
    VeskPhaseCalibratorMainDlg* dialog = MainDialogWithCamera();
    const HWND window = OpenCameraThroughExecute(dialog, [](DelayTimeSetupDlg* setup) {
        setup->m_cyclesSpin->SetValue(5);
        setup->m_saveImagesCheck->SetValue(true);
    });
    ASSERT_TRUE(window != nullptr);
    const HWND main = static_cast<HWND>(dialog->GetHWND());

    // The close arrives as the first archive begins to be written, while the next cycle captures.
    RunServices closeWhileWriting;
    closeWhileWriting.writeArchive = [main](const ArchiveJob& job) {
        PostMessageW(main, WM_CLOSE, 0, 0);
        return WriteArchiveJob(job);
    };
    dialog->SetRunServices(closeWhileWriting);
    ModalScript script;
    script.Inside([](wxDialog* selector) { SelectCarrier(selector); }).ChooseFile(folder + wxT("\\run.dat"));
    SendMessageA(window, WM_COMMAND, CMD_CAPTURE, 0);
    EXPECT_TRUE(dialog->IsCloseRequested());

    wxArrayString archives;
    wxDir::GetAllFiles(folder, &archives, wxT("*.dat"));
    EXPECT_LE(archives.size(), 1u) << "the last cycle was not reached";
    for (const wxString& path : archives)
    {
        OCameraImages images;
        std::wstring model, controller;
        std::vector<unsigned> dacValues;
        int additionalFrames = 0, delaySteps = 0, capturingTimeMs = 0;
        bool sign = true;
        EXPECT_TRUE(ReadImagesArchive(path.ToStdWstring(), images, model, controller, dacValues, additionalFrames,
                                      delaySteps, sign, capturingTimeMs))
            << path;
        EXPECT_EQ(59, images.GetCount()) << path;
    }

    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(OCamGUIRedirector::GetExistingInstance() == nullptr);
    EXPECT_FALSE(dialog->IsShown());
    delete dialog;
}
