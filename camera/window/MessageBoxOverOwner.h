#pragma once
// The camera window's message boxes: MessageBoxA opens a box at the screen's centre, far from the window
// whose command it answers on a large screen.
#include <windows.h>

// MessageBoxA, its box centred on owner and kept inside the work area of owner's monitor. The box's
// text is widened to what Wine draws of its longest line: the box made it as wide as the line's extent
// and Wine, drawing a pixel or two more, broke the line before its last letter, which was lost.
int MessageBoxOverOwner(HWND owner, const char* text, const char* caption, UINT type);
