#include "calibrator/app/QueuedInput.h"

#include <wx/defs.h>

// Last: its renaming macros must not reach the wx headers.
#include <windows.h>

namespace
{
struct MessageRange
{
    UINT first, last;
};

// Keys and characters, mouse messages over client areas (wheels included) and over frames (a mouse
// message becomes one or the other only as it is read).
const MessageRange kInput[] = {
    {WM_KEYFIRST, WM_KEYLAST},
    {WM_MOUSEMOVE, 0x020E /* WM_MOUSEHWHEEL */},
    {WM_NCMOUSEMOVE, 0x00AD /* WM_NCXBUTTONDBLCLK */},
};
}  // namespace

void DropQueuedInput()
{
    MSG message;
    for (const MessageRange& range : kInput)
        while (PeekMessageW(&message, nullptr, range.first, range.last, PM_REMOVE))
        {
        }
}

int DropInputBeforeDialogs::Enter(wxDialog*)
{
    DropQueuedInput();
    return wxID_NONE;
}
