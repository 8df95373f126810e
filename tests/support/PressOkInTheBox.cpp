/*
 * Presses OK in a system message box from a thread timer, without a window of its own. A timer set
 * with no window calls Tick from whatever message loop runs on the thread, including the box's own
 * modal loop. Tick is static and reaches the one live presser through g_current. Look moves
 * through three stages: it waits for a box and presses it, notices the box has gone, and from then
 * on reports and closes any further box. After 60 s of waiting, every box of the thread is closed
 * and the test fails.
 */
#include "tests/support/PressOkInTheBox.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/WxTestSupport.h"

namespace
{
// 60000 ms, reported as 60 s in the failure message.
const DWORD kAllowedMs = 60000;

// The one that the thread's timer serves: a timer procedure has no other way to it.
PressOkInTheBox* g_current = nullptr;

struct Search
{
    HWND owner;
    std::vector<HWND> boxes;   // in the thread's order, the topmost first
};

// "#32770" is the system dialog class. Longer class names are cut to fit the 16-character buffer
// and so cannot match it. With a null owner, boxes of any owner are accepted.
BOOL CALLBACK CollectBox(HWND window, LPARAM searchAddress)
{
    Search& search = *reinterpret_cast<Search*>(searchAddress);
    char className[16] = {};
    GetClassNameA(window, className, sizeof(className));
    if (std::string(className) == "#32770" && IsWindowVisible(window) && !IsWxTopLevelWindow(window) &&
        (!search.owner || GetWindow(window, GW_OWNER) == search.owner))
        search.boxes.push_back(window);
    return TRUE;
}

std::vector<HWND> BoxesOfThisThread(HWND owner)
{
    Search search{owner, {}};
    // EnumThreadWindows visits only the top-level windows of the calling thread.
    EnumThreadWindows(GetCurrentThreadId(), &CollectBox, reinterpret_cast<LPARAM>(&search));
    return search.boxes;
}
}  // namespace

PressOkInTheBox::PressOkInTheBox(HWND owner)
    : m_owner(owner), m_start(GetTickCount()), m_timer(SetTimer(nullptr, 0, 20, &Tick))
{
    // A second presser would overwrite g_current, and the first would no longer be served.
    EXPECT_TRUE(g_current == nullptr) << "one box presser at a time";
    EXPECT_NE(0u, m_timer) << "no timer to press the box with";
    g_current = this;
}

PressOkInTheBox::~PressOkInTheBox()
{
    // The timer is killed before g_current is cleared, so Tick is not called again for this
    // object.
    KillTimer(nullptr, m_timer);
    g_current = nullptr;
}

void CALLBACK PressOkInTheBox::Tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_current)
        g_current->Look();
}

void PressOkInTheBox::Look()
{
    // A pressed box that is destroyed or hidden counts as closed.
    if (m_box && !m_over && (!IsWindow(m_box) || !IsWindowVisible(m_box)))
        m_over = true;   // pressed and closed
    if (m_over)
    {
        // Any box now is one more than the caller waits for: it is told and closed.
        for (HWND box : BoxesOfThisThread(nullptr))
            if (std::find(m_extra.begin(), m_extra.end(), box) == m_extra.end())
            {
                m_extra.push_back(box);
                char caption[256] = {};
                GetWindowTextA(box, caption, sizeof(caption));
                ADD_FAILURE() << "one more message box, \"" << caption << "\", was shown and is closed";
                // OK is posted rather than sent, so the box handles it in its own loop after Tick
                // returns.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
        return;
    }
    if (!m_box)
    {
        const std::vector<HWND> boxes = BoxesOfThisThread(m_owner);
        if (!boxes.empty())
        {
            // The front entry is the topmost box of the thread.
            m_box = boxes.front();
            // The rectangle is read before OK is posted, while the box still stands.
            GetWindowRect(m_box, &m_boxRect);
            PostMessageW(m_box, WM_COMMAND, IDOK, 0);
            return;
        }
    }
    // Unsigned subtraction keeps the elapsed time right across a wrap of GetTickCount.
    if (GetTickCount() - m_start < kAllowedMs)
        return;
    ADD_FAILURE() << (m_box ? "the message box did not close on OK" : "no message box came") << " within "
                  << kAllowedMs / 1000 << " s; every box of the thread is closed";
    // Boxes of every owner are closed and added to m_extra, so the stage after this does not
    // report them a second time.
    for (HWND box : BoxesOfThisThread(nullptr))
    {
        m_extra.push_back(box);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    m_over = true;
}
