/*
 * Shows MessageBoxA with a CBT hook on the calling thread that catches the box's first dialog
 * activation, widens its text to the longest drawn line and centres it on the owner.
 * MessageBoxOverOwner points t_pending at a record on its stack, installs the hook, and restores
 * the outer record once the box returns. A box opened while another is showing thus finds its own
 * record, and each record is acted on once.
 */
#include "camera/window/MessageBoxOverOwner.h"

#include "camera/window/CaptionFit.h"

#include <algorithm>
#include <string>

namespace
{
// The box that the calling thread is about to show; boxes shown from inside another's loop nest.
struct OPendingBox
{
    HWND owner;
    HHOOK hook;
    bool placed;
};
// Thread-local, so a hook only ever sees the box its own thread is showing.
thread_local OPendingBox* t_pending = nullptr;

std::string TextOf(HWND window)
{
    // One extra byte for the terminator; the resize then keeps only the characters actually
    // copied.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, &text[0], static_cast<int>(text.size()))));
    return text;
}

RECT WindowRect(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

// Moves a child by dx along x, in its parent's client coordinates.
void MoveChild(HWND parent, HWND child, int dx, int widen)
{
    RECT rect = WindowRect(child);
    // The rectangle is passed as its two corner points and mapped from screen to parent client
    // coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    SetWindowPos(child, nullptr, rect.left + dx, rect.top, rect.right - rect.left + widen, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Widens the text's control to its longest line as drawn, and the box with it; the buttons stay centred.
void FitText(HWND box)
{
    HWND textControl = nullptr;
    // If several STATIC children have text, the last one in the sibling order wins.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    {
        char name[16] = "";
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, "STATIC") == 0 && GetWindowTextLengthA(child) > 0)
            textControl = child;
    }
    if (!textControl)
        return;
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(textControl, WM_GETFONT, 0, 0));
    const std::string text = TextOf(textControl);
    int needed = 0;
    // Running while start <= size also measures the empty line after a trailing newline; find's
    // npos is clamped to size.
    for (size_t start = 0; start <= text.size();)
    {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        needed = std::max(needed, DrawnTextWidth(font, line));
        start = end + 1;
    }
    RECT client = {};
    GetClientRect(textControl, &client);
    // One pixel more than the ink: where the ink ends is where Wine breaks.
    const int extra = needed + 1 - client.right;
    // Example: needed 200 and a client width of 180 give extra 21. The box and the text widen by
    // 21, and each button moves right by 10, half of it.
    if (extra <= 0)
        return;
    const RECT boxRect = WindowRect(box);
    SetWindowPos(box, nullptr, 0, 0, boxRect.right - boxRect.left + extra, boxRect.bottom - boxRect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    MoveChild(box, textControl, 0, extra);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    {
        char name[16] = "";
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, "BUTTON") == 0)
            MoveChild(box, child, extra / 2, 0);
    }
}

// Centres the box on owner, inside the work area of owner's monitor.
void CentreOn(HWND box, HWND owner)
{
    const RECT boxRect = WindowRect(box);
    const RECT ownerRect = WindowRect(owner);
    const int width = boxRect.right - boxRect.left, height = boxRect.bottom - boxRect.top;
    int x = (ownerRect.left + ownerRect.right - width) / 2;
    int y = (ownerRect.top + ownerRect.bottom - height) / 2;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor))
    {
        const RECT& work = monitor.rcWork;
        // If the box is wider than the work area, max wins and the box's left edge sits on the
        // work area's left edge.
        x = std::max<int>(work.left, std::min<int>(x, work.right - width));
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
    }
    SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK PlaceBox(int code, WPARAM wParam, LPARAM lParam)
{
    OPendingBox* pending = t_pending;
    // placed limits the work to the first dialog activated; later activations pass straight
    // through.
    if (code == HCBT_ACTIVATE && pending && !pending->placed)
    {
        HWND box = reinterpret_cast<HWND>(wParam);
        char name[16] = "";
        GetClassNameA(box, name, sizeof name);
        // "#32770" is the system's dialog class, which message boxes use.
        if (lstrcmpA(name, "#32770") == 0)
        {
            pending->placed = true;
            FitText(box);
            CentreOn(box, pending->owner);
        }
    }
    // Every code, handled or not, goes on down the hook chain.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
} // namespace

int MessageBoxOverOwner(HWND owner, const char* text, const char* caption, UINT type)
{
    // With no usable owner there is nothing to centre on, so a plain box is shown.
    if (!owner || !IsWindow(owner))
        return MessageBoxA(owner, text, caption, type);
    OPendingBox pending = {owner, nullptr, false};
    OPendingBox* outer = t_pending;
    t_pending = &pending;
    pending.hook = SetWindowsHookExA(WH_CBT, &PlaceBox, nullptr, GetCurrentThreadId());
    const int result = MessageBoxA(owner, text, caption, type);
    // If the hook could not be installed, the box still shows, just where MessageBoxA puts it.
    if (pending.hook)
        UnhookWindowsHookEx(pending.hook);
    t_pending = outer;
    return result;
}
