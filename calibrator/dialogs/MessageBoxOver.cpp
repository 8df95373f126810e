#include "calibrator/dialogs/MessageBoxOver.h"

#include <algorithm>

#include <wx/msgdlg.h>
#include <windows.h>

namespace
{
// The owner of the box being shown and the hook that centres it; a box shown while another is open (from
// a handler run in its loop) has them until it closes.
struct Centring
{
    HWND owner;
    HHOOK hook;
};
Centring g_centring{nullptr, nullptr};

void CentreOn(HWND box, HWND owner)
{
    RECT boxRect, ownerRect;
    GetWindowRect(box, &boxRect);
    GetWindowRect(owner, &ownerRect);
    const int width = boxRect.right - boxRect.left, height = boxRect.bottom - boxRect.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& screen = monitor.rcWork;
    const int x = std::max<int>(screen.left, std::min<int>((ownerRect.left + ownerRect.right - width) / 2,
                                                           screen.right - width));
    const int y = std::max<int>(screen.top, std::min<int>((ownerRect.top + ownerRect.bottom - height) / 2,
                                                          screen.bottom - height));
    SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The box is shown once laid out at its final size, still unseen: centred then, it is never seen elsewhere.
LRESULT CALLBACK CentreWhenShown(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION)
    {
        const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (message->message == WM_SHOWWINDOW && message->wParam &&
            GetWindow(message->hwnd, GW_OWNER) == g_centring.owner &&
            !(GetWindowLongW(message->hwnd, GWL_STYLE) & WS_CHILD))
            CentreOn(message->hwnd, g_centring.owner);
    }
    return CallNextHookEx(g_centring.hook, code, wParam, lParam);
}
}  // namespace

int MessageBoxOver(wxWindow& owner, const wxString& text, const wxString& caption, long style)
{
    const Centring outer = g_centring;
    g_centring.owner = static_cast<HWND>(owner.GetHWND());
    g_centring.hook = SetWindowsHookExW(WH_CALLWNDPROC, &CentreWhenShown, nullptr, GetCurrentThreadId());
    const int answer = wxMessageBox(text, caption, style | wxCENTRE, &owner);
    if (g_centring.hook)
        UnhookWindowsHookEx(g_centring.hook);
    g_centring = outer;
    return answer;
}
