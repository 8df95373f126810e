#include "calibrator/app/OwnedCameraWindow.h"

#include <wx/msgdlg.h>

#include "calibrator/app/OwnedWindows.h"
#include "calibrator/dialogs/MessageBoxOver.h"

// Last: its renaming macros must not reach the wx headers.
#include <windows.h>

namespace
{
// The camera window: it has a caption (tool tips have none).
bool IsCaptioned(HWND window)
{
    return (GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
}

HWND OwnedCameraWindow(wxWindow& dialog)
{
    return FindOwnedWindow(static_cast<HWND>(dialog.GetHWND()), &IsCaptioned);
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
    MessageBoxOver(dialog, text, caption, style);
    if (cameraWasEnabled)
        EnableWindow(camera, TRUE);
    if (camera)
        ShutUnderOwnedCameraWindow(dialog);
}
