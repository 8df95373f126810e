#pragma once
// Texts of Win32 controls fitted to what the platform draws. Wine draws many texts a pixel or two
// wider than their extent says, and a control that makes room for a text by its extent cuts the
// last letter or runs it into whatever lies beside it.
#include <windows.h>
#include <string>

// Right end, in pixels from the text's start, of what drawing text in font covers: its extent,
// widened to the last pixel that the drawing really reaches.
int DrawnTextWidth(HFONT font, const std::string& text);

// The caption of a group box with blanks added until its extent (the gap that the box leaves in its
// frame) holds the drawn text and a pixel more.
std::string FittedGroupCaption(HFONT font, const std::string& caption);
