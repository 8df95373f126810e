#pragma once
// Scroll-bar command arithmetic shared by the camera windows' scrolled children.
#include <windows.h>

// New position for the scroll command `code` on the bar described by `si` (SIF_ALL); false when
// the command does not move the bar. `lastPos` is the furthest position the window scrolls to.
bool ScrollStep(const SCROLLINFO& si, WORD code, int lastPos, int* position);
