#pragma once
// What Win32 controls draw, read back as pixels: the ground of the window checks, which look at what
// a control draws rather than at the font metrics alone (Wine draws many texts a few pixels wider than
// their extent).
#include <windows.h>

#include <string>
#include <vector>

// What a control draws of itself (its client area) on a bitmap like the screen's, as rows of pixels.
class ControlDrawing
{
public:
    // ground: the colour of what the control leaves unpainted; CLR_INVALID leaves it black.
    explicit ControlDrawing(HWND control, COLORREF ground = CLR_INVALID);

    DWORD At(int x, int y) const { return pixels[size_t(y) * width + x] & 0xffffff; }

    // True when some row between top and bottom holds, in the columns from left to right, a pixel that
    // differs from the row's background (its pixel in column background).
    bool InkBetween(int left, int right, int top, int bottom, int background) const;

    int width = 0, height = 0;
    std::vector<DWORD> pixels;
};

// The columns that text covers when drawn with font from column 0, its ink measured on a bitmap like
// the screen's: first is the leftmost column with ink, end one past the rightmost; beside the extent
// that the font's metrics give.
struct TextInk
{
    int first;
    int end;
    int extent;

    // The width that drawing the text takes: its extent, or more where the ink reaches further.
    int Width() const { return end > extent ? end : extent; }
};
TextInk DrawnTextInk(HFONT font, const std::wstring& text);

// A control with its text left-aligned draws it whole: widened by far more than any text overhangs,
// it draws nothing right of its real width. Anything there is text that its real width cut off (or
// wrapped onto an invisible line).
bool DrawsWholeText(HWND control);

// Every group box among parent's children draws its caption whole, with a column of the box's ground
// between the caption and the frame on its right. Failures name the caption.
void ExpectGroupCaptionsShowInFull(HWND parent);
