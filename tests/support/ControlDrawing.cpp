/*
 * The helpers read back as pixels what Win32 controls actually draw, so tests can judge ink rather
 * than font metrics. ControlDrawing has a control paint its client area through WM_PRINTCLIENT
 * into an off-screen bitmap compatible with the screen, then copies it out as top-down 32-bit
 * pixels. DrawnTextInk measures text drawn alone the same way. DrawsWholeText briefly widens a
 * control and looks for ink beyond its real width. ExpectGroupCaptionsShowInFull finds each group
 * box's frame line and the gap in it, then compares the caption's ink there with the same text
 * drawn alone.
 */
#include "tests/support/ControlDrawing.h"

#include <algorithm>

#include <gtest/gtest.h>

ControlDrawing::ControlDrawing(HWND control, COLORREF ground)
{
    RECT client;
    GetClientRect(control, &client);
    width = client.right;
    height = client.bottom;
    // An empty client area returns with pixels left empty.
    if (width <= 0 || height <= 0)
        return;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    // The bitmap must be selected into the memory DC so that the control's painting lands in it.
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (ground != CLR_INVALID)
    {
        HBRUSH brush = CreateSolidBrush(ground);
        FillRect(memory, &client, brush);
        DeleteObject(brush);
    }
    // PRF_ERASEBKGND lets the control paint its own background over the ground fill.
    SendMessageW(control, WM_PRINTCLIENT, WPARAM(memory), PRF_CLIENT | PRF_ERASEBKGND);
    // The bitmap is deselected first, because GetDIBits requires a bitmap that is not selected
    // into a DC.
    SelectObject(memory, old);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height asks for top-down rows, so pixels[y * width + x] is row y counted from the
    // top.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits each pixel fits one DWORD, and At masks off the unused high byte.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    pixels.resize(size_t(width) * height);
    GetDIBits(memory, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

bool ControlDrawing::InkBetween(int left, int right, int top, int bottom, int background) const
{
    // The ranges are clipped to the drawing, and each pixel is compared with the same row's pixel
    // in column background.
    for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, width); ++x)
            if (At(x, y) != At(background, y))
                return true;
    return false;
}

TextInk DrawnTextInk(HFONT font, const std::wstring& text)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ oldFont = SelectObject(memory, font);
    SIZE extent = {};
    GetTextExtentPoint32W(memory, text.c_str(), int(text.size()), &extent);
    // The bitmap is made twice the extent plus 40 wide and 4 taller, so ink overhanging the extent
    // is still caught. An extent of 100 x 16 gives 240 x 20.
    const int width = 2 * extent.cx + 40, height = extent.cy + 4;
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    RECT all = {0, 0, width, height};
    FillRect(memory, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetBkMode(memory, TRANSPARENT);
    TextOutW(memory, 0, 0, text.c_str(), int(text.size()));
    // first starts past every column and end at 0, so text without ink leaves first = width and
    // end = 0.
    TextInk ink = {width, 0, extent.cx};
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if ((GetPixel(memory, x, y) & 0xffffff) != 0xffffff)
            {
                ink.first = std::min(ink.first, x);
                ink.end = std::max(ink.end, x + 1);
            }
    SelectObject(memory, oldBitmap);
    SelectObject(memory, oldFont);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return ink;
}

bool DrawsWholeText(HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // Widening by 8 * height + 40 adds 200 pixels to a control 20 high.
    const int extra = 8 * height + 40;
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(control, nullptr, 0, 0, width + extra, height, flags);
    const ControlDrawing wide(control);
    SetWindowPos(control, nullptr, 0, 0, width, height, flags);
    // The client area grows by the same amount as the window, so this is the real client width.
    const int clientWidth = wide.width - extra;
    // Each row's last column serves as the background and is itself excluded from the range.
    return !wide.InkBetween(clientWidth, wide.width - 1, 0, wide.height, wide.width - 1);
}

namespace
{
std::wstring TextOf(HWND window)
{
    // One extra character makes room for the terminator, and the resize drops it by keeping only
    // the copied count.
    std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, &text[0], int(text.size()))));
    return text;
}

std::string Narrow(const std::wstring& text)
{
    // The first call only measures the UTF-8 length. The explicit input length means no terminator
    // is converted.
    std::string utf8(size_t(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr,
                                                nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), &utf8[0], int(utf8.size()), nullptr, nullptr);
    return utf8;
}

// The caption's ink in the box's drawing against the same text drawn alone: the frame's top line runs
// through the caption's rows, broken by a gap that the caption stands in.
void ExpectCaptionShowsInFull(HWND box)
{
    std::wstring caption = TextOf(box);
    // Trailing spaces are trimmed. An all-space caption gives npos + 1 = 0, which erases
    // everything, and the function returns.
    caption.erase(caption.find_last_not_of(L' ') + 1);
    if (caption.empty())
        return;
    // WM_GETFONT returns null for a control using the system font, hence the fallback.
    const HFONT font = HFONT(SendMessageW(box, WM_GETFONT, 0, 0));
    const TextInk alone = DrawnTextInk(font ? font : HFONT(GetStockObject(SYSTEM_FONT)), caption);
    // The box paints its frame and the caption's ground, and leaves the rest to its parent's.
    const ControlDrawing drawing(box, GetSysColor(COLOR_BTNFACE));
    ASSERT_GT(drawing.width, 20);
    // The frame's top line is the first row that differs from the ground at the right.
    const DWORD ground = drawing.At(drawing.width / 2, drawing.height / 2);
    const int right = drawing.width - 6;
    int line = 0;
    // The search covers at most the top half, where the frame line must lie.
    while (line < drawing.height / 2 && drawing.At(right, line) == ground)
        ++line;
    ASSERT_LT(line, drawing.height / 2) << "no frame in the box of \"" << Narrow(caption) << "\"";
    const DWORD lineColour = drawing.At(right, line);
    // The gap is where the frame line's colour stops, scanning inward from column 2 and from the
    // right.
    int gapStart = 2, gapEnd = right;
    while (gapStart < right && drawing.At(gapStart, line) == lineColour)
        ++gapStart;
    while (gapEnd > gapStart && drawing.At(gapEnd - 1, line) == lineColour)
        --gapEnd;
    // The caption's rows: as high as the text, the frame line in their middle.
    const int rows = 2 * line + 4;
    // first and end start inverted, so a gap without ink gives a negative width that fails the
    // first check.
    int first = gapEnd, end = gapStart;
    for (int y = 0; y < std::min(rows, drawing.height); ++y)
        for (int x = gapStart; x < gapEnd; ++x)
            if (drawing.At(x, y) != ground)
            {
                first = std::min(first, x);
                end = std::max(end, x + 1);
            }
    EXPECT_GE(end - first, alone.end - alone.first) << "the caption \"" << Narrow(caption) << "\" is cut";
    EXPECT_LT(end, gapEnd) << "the caption \"" << Narrow(caption) << "\" touches the frame";
}
}  // namespace

void ExpectGroupCaptionsShowInFull(HWND parent)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    {
        char className[16] = "";
        GetClassNameA(child, className, sizeof className);
        // BS_TYPEMASK isolates the button type. A class name longer than the 16-character buffer
        // is truncated and cannot equal BUTTON.
        if (lstrcmpiA(className, "BUTTON") == 0 && (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX)
            ExpectCaptionShowsInFull(child);
    }
}
