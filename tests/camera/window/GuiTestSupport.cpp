/*
 * Support code for the camera window GUI tests. Free functions pump this thread's queue, read
 * window text, child positions, child lists, client pixels and scroll bar state, and send scroll
 * and command notifications as a control would. OGroupHost passes each control notification to its
 * groups in order and records which one answered. OMessageBoxCatcher hooks this thread's window
 * activations through g_catcher, records each dialog-class window it sees, and posts OK to close
 * it. CountGuiObjects counts GDI and USER objects, falling back to probing every handle value when
 * GetGuiResources reports 0.
 */
#include "tests/camera/window/GuiTestSupport.h"

#include "tests/support/ControlDrawing.h"

#include "camera/window/APIWindow.h"

#include <algorithm>

namespace {
// The static Hook can only reach the catcher's lists through this pointer, so only one catcher
// works at a time; a second one replaces the first here.
OMessageBoxCatcher* g_catcher = nullptr;
}

void PumpMessages()
{
    MSG msg;
    // PeekMessage with PM_REMOVE returns at once when nothing waits, so the loop ends as soon as
    // the queue is empty instead of blocking.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::string TextOf(HWND window)
{
    // Texts of 512 characters or more come back cut to 511.
    char text[512] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

RECT ChildRect(HWND child)
{
    RECT rc;
    GetWindowRect(child, &rc);
    // A count of 2 treats the RECT as its top-left and bottom-right POINTs and maps both from
    // screen to parent-client coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

std::vector<HWND> Children(HWND parent, const char* className)
{
    std::vector<HWND> result;
    // GW_CHILD gives the topmost direct child and GW_HWNDNEXT walks down the z order;
    // grandchildren are not visited.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    {
        char name[64] = "";
        GetClassNameA(child, name, sizeof(name));
        // The match ignores case, so "STATIC" finds "Static"; a null class name takes every child.
        if (!className || lstrcmpiA(name, className) == 0)
            result.push_back(child);
    }
    return result;
}

void SendScroll(HWND parent, HWND bar, WORD code, WORD thumb)
{
    SendMessageA(parent, WM_HSCROLL, MAKEWPARAM(code, thumb), reinterpret_cast<LPARAM>(bar));
}

void SendCommand(HWND parent, HWND control, WORD notification)
{
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), notification), reinterpret_cast<LPARAM>(control));
}

std::vector<unsigned> ClientPixels(HWND window)
{
    RECT rc;
    GetClientRect(window, &rc);
    // A client rectangle always starts at 0,0, so right and bottom are the width and height.
    const int w = rc.right;
    const int h = rc.bottom;
    std::vector<unsigned> pixels;
    if (w <= 0 || h <= 0)
        return pixels;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    // A negative height makes the DIB top-down, so row 0 of the bits is the top row, as the result
    // promises.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    // The bits are read directly from memory, so any batched GDI drawing must finish first.
    GdiFlush();
    const unsigned* begin = static_cast<const unsigned*>(bits);
    // The product is taken in size_t; a 320 by 400 client area gives 128000 values.
    pixels.assign(begin, begin + static_cast<size_t>(w) * h);
    for (unsigned& pixel : pixels)
        pixel &= 0xFFFFFFu;
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, dc);
    return pixels;
}

int ScrollPos(HWND bar)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    GetScrollInfo(bar, SB_CTL, &si);
    return si.nPos;
}

void ScrollRange(HWND bar, int& minimum, int& maximum)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE;
    GetScrollInfo(bar, SB_CTL, &si);
    minimum = si.nMin;
    maximum = si.nMax;
}

OGroupHost::OGroupHost()
{
    SetInstance(GetModuleHandleA(nullptr));
    SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    CreateParams params;
    params.className = "GroupHostTestClass";
    params.title = "Group host";
    params.cursor = LoadCursorA(nullptr, IDC_ARROW);
    params.background = GetSysColorBrush(COLOR_BTNFACE);
    params.style = WS_OVERLAPPEDWINDOW;
    params.x = 10;
    params.y = 10;
    params.width = 320;
    params.height = 400;
    Create(params);
}

OGroupHost::~OGroupHost()
{
    // The window is destroyed while the groups still exist, so WindowProc can still reach them for
    // messages sent during destruction.
    if (m_hwnd)
        DestroyWindow(m_hwnd);
    groups.clear();
}

LRESULT OGroupHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only notifications that carry a control handle are routed; menu commands and the window's
    // own bars have lParam 0 and leave handledBy unchanged.
    if ((message == WM_COMMAND || message == WM_HSCROLL) && lParam != 0)
    {
        // The first group whose Handle returns true wins; later groups are not asked.
        handledBy = -1;
        for (size_t i = 0; i < groups.size(); ++i)
            if (groups[i]->Handle(reinterpret_cast<HWND>(lParam), LOWORD(wParam), HIWORD(wParam)))
            {
                handledBy = static_cast<int>(i);
                break;
            }
    }
    // The message always reaches DefWindowProc as well, whether a group handled it or not.
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
}

OMessageBoxCatcher::OMessageBoxCatcher()
{
    g_catcher = this;
    // A thread hook on this thread's own code needs no module handle.
    m_hook = SetWindowsHookExA(WH_CBT, &OMessageBoxCatcher::Hook, nullptr, GetCurrentThreadId());
}

OMessageBoxCatcher::~OMessageBoxCatcher()
{
    UnhookWindowsHookEx(m_hook);
    g_catcher = nullptr;
}

LRESULT CALLBACK OMessageBoxCatcher::Hook(int code, WPARAM wParam, LPARAM lParam)
{
    // With no catcher alive the hook only passes the call on.
    std::vector<HWND>* caught = g_catcher ? &g_catcher->m_caught : nullptr;
    if (code == HCBT_DESTROYWND && caught)
        caught->erase(std::remove(caught->begin(), caught->end(), reinterpret_cast<HWND>(wParam)), caught->end());
    // HCBT_ACTIVATE comes on every activation, so the list check keeps a re-activated box from
    // being recorded twice.
    if (code == HCBT_ACTIVATE && caught &&
        std::find(caught->begin(), caught->end(), reinterpret_cast<HWND>(wParam)) == caught->end())
    {
        HWND box = reinterpret_cast<HWND>(wParam);
        char name[32] = "";
        GetClassNameA(box, name, sizeof(name));
        // "#32770" is the system dialog class that MessageBox uses; any dialog activated on this
        // thread is treated as a box.
        if (lstrcmpA(name, "#32770") == 0)
        {
            caught->push_back(box);
            Box found;
            found.caption = TextOf(box);
            GetWindowRect(box, &found.rect);
            found.textWhole = true;
            // When several static children have text, the last in z order wins; textWhole stays
            // true when none has text.
            for (HWND child : Children(box, "STATIC"))
            {
                const std::string text = TextOf(child);
                if (!text.empty())
                {
                    found.text = text;
                    found.textWhole = DrawsWholeText(child);
                }
            }
            g_catcher->boxes.push_back(found);
            // Posting lets the box's modal loop take IDOK after the activation finishes, closing
            // it as if OK were pressed.
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

GuiObjectCounts CountGuiObjects()
{
    GuiObjectCounts counts;
    counts.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    counts.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    // Either count being 0 means the query failed, so both are counted again by hand.
    if (counts.gdi != 0 && counts.user != 0)
        return counts;
    // GDI handles index a table of 65536 entries; USER handles are 0x20 + 2 * index up to 0xFFEF.
    counts.gdi = 0;
    for (UINT_PTR index = 1; index < 0x10000; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0)
            ++counts.gdi;
    // Windows of other processes (the desktop's) answer IsWindow too.
    counts.user = 0;
    const DWORD process = GetCurrentProcessId();
    // From 0x20 in steps of 2, index 0 is 0x20 and index 1 is 0x22.
    for (UINT_PTR value = 0x20; value <= 0xFFEF; value += 2)
    {
        const HANDLE handle = reinterpret_cast<HANDLE>(value);
        DWORD owner = 0;
        if (IsWindow(static_cast<HWND>(handle)))
            GetWindowThreadProcessId(static_cast<HWND>(handle), &owner);
        // owner stays 0 for non-windows, so only this process's windows count; menus count without
        // an owner check.
        if (owner == process || IsMenu(static_cast<HMENU>(handle)))
            ++counts.user;
    }
    return counts;
}
