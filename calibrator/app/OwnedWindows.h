#pragma once
// The top-level windows of this thread that a window owns: its boxes, dialogs and the camera window.
#include <windows.h>

// The first visible window of this thread, from the top, that owner owns and that accepts takes; null
// when there is none.
HWND FindOwnedWindow(HWND owner, bool (*accepts)(HWND window));
