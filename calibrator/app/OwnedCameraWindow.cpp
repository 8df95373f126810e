#include "calibrator/app/OwnedCameraWindow.h"

// Last: its renaming macros must not reach the wx headers.
#include <windows.h>

namespace
{
struct OwnedSearch
{
    HWND owner;
    HWND found;
};

// A visible window with a caption that the owner owns: the camera window (tool tips have no caption).
BOOL CALLBACK FindOwnedWindow(HWND window, LPARAM search)
{
    OwnedSearch& s = *reinterpret_cast<OwnedSearch*>(search);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    if (GetWindow(window, GW_OWNER) != s.owner || !IsWindowVisible(window) || (style & WS_CAPTION) != WS_CAPTION)
        return TRUE;
    s.found = window;
    return FALSE;
}
}  // namespace

void ShutUnderOwnedCameraWindow(wxWindow& dialog)
{
    dialog.Enable(false);
    OwnedSearch search{static_cast<HWND>(dialog.GetHWND()), nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &FindOwnedWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return;
    SetWindowPos(search.found, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(search.found);
}
