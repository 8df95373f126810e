/*
 * Feeds real keyboard and mouse input into the system queue of this thread, then drains that queue
 * the way a wx event loop would. SendKeys and SendClick check where the input will land before
 * SendInput queues it. SendClickAt turns screen pixels into absolute mouse units. IsInputQueued
 * reads the queue's state without removing anything, and DeliverQueuedMessages dispatches through
 * the active loop or a temporary one.
 */
#include "tests/calibrator/app/RealInput.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/window.h>

// Last: its renaming macros must not reach the wx headers.
#include <windows.h>

void SendKeys(std::initializer_list<unsigned short> virtualKeys)
{
    const HWND foreground = GetForegroundWindow();
    // Keys go to the foreground window's thread, so a shown window of the program is brought
    // forward first. The last shown one in wxTopLevelWindows wins.
    if (!foreground || GetWindowThreadProcessId(foreground, nullptr) != GetCurrentThreadId())
    {
        wxWindow* top = wxTheApp->GetTopWindow();
        for (wxWindowList::const_iterator it = wxTopLevelWindows.begin(); it != wxTopLevelWindows.end(); ++it)
            if ((*it)->IsShown())
                top = *it;
        ASSERT_TRUE(top != nullptr) << "no window of the program to type into";
        SetForegroundWindow(static_cast<HWND>(top->GetHWND()));
    }
    std::vector<INPUT> inputs;
    for (unsigned short key : virtualKeys)
        for (DWORD flags : {DWORD(0), DWORD(KEYEVENTF_KEYUP)})
        {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        }
    // SendInput returns how many events it inserted, two per key. A smaller count means the input
    // was blocked.
    ASSERT_EQ(inputs.size(), SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT)));
}

void SendClick(wxWindow* window)
{
    ASSERT_TRUE(window != nullptr);
    const wxRect rect = window->GetScreenRect();
    POINT at = {rect.x + rect.width / 2, rect.y + rect.height / 2};
    const HWND root = GetAncestor(static_cast<HWND>(window->GetHWND()), GA_ROOT);
    // The click counts only if the window under the point has the same root as the target.
    ASSERT_EQ(root, GetAncestor(WindowFromPoint(at), GA_ROOT)) << "another window lies over the click's target";
    SendClickAt(at.x, at.y);
}

void SendClickAt(int x, int y)
{
    const POINT at = {x, y};
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs)
    {
        input.type = INPUT_MOUSE;
        // Absolute coordinates span 0..65535 across the primary screen: x 959 on a 1920-wide
        // screen gives MulDiv(959, 65535, 1919) = 32750.
        input.mi.dx = MulDiv(at.x, 65535, width - 1);
        input.mi.dy = MulDiv(at.y, 65535, height - 1);
    }
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    ASSERT_EQ(3u, SendInput(3, inputs, sizeof(INPUT)));
}

void MoveToCorner(wxWindow* window)
{
    const wxSize size = window->GetSize();
    // This leaves an 8-pixel margin from the right and bottom edges. Update repaints at once.
    window->Move(GetSystemMetrics(SM_CXSCREEN) - size.x - 8, GetSystemMetrics(SM_CYSCREEN) - size.y - 8);
    window->Update();
}

bool IsInputQueued()
{
    return HIWORD(GetQueueStatus(QS_KEY | QS_MOUSEBUTTON | QS_MOUSEMOVE)) != 0;
}

void DeliverQueuedMessages()
{
    // Through an event loop, whose dialog keys (Return, Escape) are the operator's too: the running one
    // inside a dialog (whose end must reach it), else one of its own.
    wxGUIEventLoop own;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxEventLoopActivator> activate;
    if (!loop)
    {
        loop = &own;
        // The activator keeps the temporary loop active until the function returns.
        activate.reset(new wxEventLoopActivator(&own));
    }
    // Twice: what the first round dispatches may post more.
    for (int round = 0; round < 2; ++round)
    {
        while (loop->Pending())
            loop->Dispatch();
        // This handles wx events posted for later, which Dispatch alone does not reach.
        wxTheApp->ProcessPendingEvents();
    }
}
