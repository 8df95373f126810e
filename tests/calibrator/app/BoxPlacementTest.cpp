// The boxes the program tells over its main dialog stand centred on it every time: wxWidgets shows them as
// task dialogs, and Wine places only the first task dialog of a process on its parent.
#include <gtest/gtest.h>

#include <functional>

#include "calibrator/app/DialogOperator.h"
#include "calibrator/app/OwnedCameraWindow.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "tests/calibrator/app/AppTestSupport.h"
#include "tests/support/PressOkInTheBox.h"

TEST(BoxPlacement, EveryBoxOverTheMainDialogStandsCentredOnIt)
{
    VeskPhaseCalibratorMainDlg* dialog = CreateMainDialog();
    const HWND main = static_cast<HWND>(dialog->GetHWND());
    struct Case
    {
        const char* name;
        std::function<void()> show;
    };
    const Case cases[] = {
        {"a message of the run",
         [dialog] {
             DialogOperator(*dialog, *dialog).ShowMessage(wxT("A message of the run."), wxT("Message"),
                                                         wxOK | wxICON_INFORMATION);
         }},
        {"a box of a camera-window command",
         [dialog] {
             ShowBoxOverOwnedCameraWindow(*dialog, wxT("A command's box."), wxT("Unsupported"),
                                          wxOK | wxICON_EXCLAMATION);
         }},
    };
    // Each at two places of the dialog, so that every box but the process's first is among them.
    const wxPoint places[] = {wxPoint(300, 250), wxPoint(900, 700)};
    for (const Case& c : cases)
        for (const wxPoint& place : places)
        {
            SCOPED_TRACE(testing::Message() << c.name << " at " << place.x << "," << place.y);
            dialog->Move(place);
            RECT dialogRect;
            GetWindowRect(main, &dialogRect);
            PressOkInTheBox press(main);
            c.show();
            ASSERT_TRUE(press.Pressed());
            const RECT& box = press.BoxRect();
            EXPECT_NEAR((dialogRect.left + dialogRect.right) / 2, (box.left + box.right) / 2, 2);
            EXPECT_NEAR((dialogRect.top + dialogRect.bottom) / 2, (box.top + box.bottom) / 2, 2);
        }
    CloseMainDialog(dialog);
}
