// While the run waits for an archive being written or read, the main dialog stays painted under the busy
// cursor, and nothing else the operator sends is taken meanwhile.
#include <gtest/gtest.h>

#include <wx/utils.h>

#include "calibrator/app/DialogOperator.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "tests/calibrator/app/AppTestSupport.h"

TEST(DialogWait, PaintsUnderTheBusyCursorAndLeavesOtherMessagesQueued)
{
    VeskPhaseCalibratorMainDlg* dialog = CreateMainDialog();
    dialog->Update();
    bool painted = false;
    dialog->Bind(wxEVT_PAINT, [&painted](wxPaintEvent& event) {
        painted = true;
        event.Skip();
    });
    const HWND main = static_cast<HWND>(dialog->GetHWND());
    dialog->Refresh();
    PostMessageW(main, WM_CLOSE, 0, 0);

    bool busy = true;
    // Bounded, so that a wait that never paints fails instead of hanging.
    const DWORD until = GetTickCount() + 10000;
    DialogOperator(*dialog, *dialog).WaitFor([&] {
        busy = busy && wxIsBusy();
        return painted || GetTickCount() > until;
    });
    EXPECT_TRUE(painted);
    EXPECT_TRUE(busy);
    EXPECT_FALSE(wxIsBusy());
    MSG message;
    EXPECT_TRUE(PeekMessageW(&message, main, WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "the close was taken during the wait";
    EXPECT_FALSE(dialog->IsCloseRequested());
    CloseMainDialog(dialog);
}
