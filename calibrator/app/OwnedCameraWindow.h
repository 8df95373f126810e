#pragma once
// A dialog that waits for the camera window it opened, and owns: a box the dialog showed meanwhile
// enabled it again on closing and handed it the activation (under Wine the dialog then also stands above
// the camera window, over its "Capture" button). The dialog is shut again and the camera window is the
// operator's once more.
#include <wx/string.h>
#include <wx/window.h>

void ShutUnderOwnedCameraWindow(wxWindow& dialog);

// A message box of a dialog that owns the open camera window. The camera window takes no command while
// the box is open: its menu, buttons and close box would act inside the box's loop ("Capture" there would
// run a whole calibration under the box). Afterwards the dialog is shut under the camera window again.
void ShowBoxOverOwnedCameraWindow(wxWindow& dialog, const wxString& text, const wxString& caption, long style);
