#include "calibrator/app/OwnedCameraWindow.h"

#include <wx/msgdlg.h>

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

HWND OwnedCameraWindow(wxWindow& dialog)
{
    OwnedSearch search{static_cast<HWND>(dialog.GetHWND()), nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &FindOwnedWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
}  // namespace

void ShutUnderOwnedCameraWindow(wxWindow& dialog)
{
    dialog.Enable(false);
    const HWND camera = OwnedCameraWindow(dialog);
    if (!camera)
        return;
    // Activated, it also comes above the dialog (an owned window stands above its owner anyway).
    SetActiveWindow(camera);
}

void ShowBoxOverOwnedCameraWindow(wxWindow& dialog, const wxString& text, const wxString& caption, long style)
{
    const HWND camera = OwnedCameraWindow(dialog);
    const bool cameraWasEnabled = camera && EnableWindow(camera, FALSE) == 0;
    wxMessageBox(text, caption, style, &dialog);
    if (cameraWasEnabled)
        EnableWindow(camera, TRUE);
    if (camera)
        ShutUnderOwnedCameraWindow(dialog);
}
