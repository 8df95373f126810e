#pragma once
// A dialog that waits for the camera window it opened, and owns: a box the dialog showed meanwhile
// enabled it again on closing and handed it the activation (under Wine the dialog then also stands above
// the camera window, over its "Capture" button). The dialog is shut again and the camera window is the
// operator's once more.
#include <wx/window.h>

void ShutUnderOwnedCameraWindow(wxWindow& dialog);
