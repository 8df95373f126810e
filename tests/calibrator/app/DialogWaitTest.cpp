// While the run waits for an archive being written or read, the main dialog stays painted under the busy
// cursor; the keys and clicks of the wait are dropped, and the close that end task posts is left for the run.
#include <gtest/gtest.h>

#include <wx/utils.h>

#include "calibrator/app/DialogOperator.h"
#include "calibrator/app/QueuedInput.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "tests/calibrator/app/AppTestSupport.h"
#include "tests/calibrator/app/RealInput.h"

TEST(DialogWait, PaintsUnderTheBusyCursorDropsInputAndLeavesTheCloseQueued)
{
    VeskPhaseCalibratorMainDlg* dialog = CreateMainDialog();
    MoveToCorner(dialog);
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
    bool inputSent = false;
    // Bounded, so that a wait that never paints fails instead of hanging.
    const DWORD until = GetTickCount() + 10000;
    DialogOperator(*dialog, *dialog).WaitFor([&] {
        busy = busy && wxIsBusy();
        if (!inputSent)
        {
            inputSent = true;
            SendKeys({VK_ESCAPE, VK_RETURN});
            SendClick(dialog->m_executeButton);
            EXPECT_TRUE(IsInputQueued()) << "the input went to another program";
        }
        return painted || GetTickCount() > until;
    });
    EXPECT_TRUE(painted);
    EXPECT_FALSE(IsInputQueued()) << "keys or clicks of the wait are left for the next dialog";
    DropQueuedInput();
    EXPECT_TRUE(busy);
    EXPECT_FALSE(wxIsBusy());
    MSG message;
    EXPECT_TRUE(PeekMessageW(&message, main, WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "the close was taken during the wait";
    EXPECT_FALSE(dialog->IsCloseRequested());
    CloseMainDialog(dialog);
}

// Keys given as the work ends, after the wait's last look at the queue, go too: the wait's input is
// never left for what the run shows next.
TEST(DialogWait, DropsTheInputGivenAsTheWorkEnds)
{
    VeskPhaseCalibratorMainDlg* dialog = CreateMainDialog();
    MoveToCorner(dialog);
    int looks = 0;
    DialogOperator(*dialog, *dialog).WaitFor([&] {
        if (looks++ == 0)
            return false;
        SendKeys({VK_ESCAPE, VK_RETURN});
        EXPECT_TRUE(IsInputQueued()) << "the input went to another program";
        return true;
    });
    EXPECT_EQ(2, looks);
    EXPECT_FALSE(IsInputQueued()) << "keys given as the work ended are left for the next dialog";
    DropQueuedInput();
    CloseMainDialog(dialog);
}
