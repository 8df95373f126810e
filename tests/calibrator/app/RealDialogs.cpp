#include "tests/calibrator/app/RealDialogs.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/WxTestSupport.h"

namespace
{
std::wstring g_path;
// When each dialog was answered: one still open a minute later was answered to no effect, and waiting for
// it would hold the program.
std::map<HWND, DWORD> g_answered;
const DWORD kAllowedMs = 60000;
int g_count = 0;
void (*g_before)(HWND, void*) = nullptr;
void* g_beforeContext = nullptr;

BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof(name));
    // wx dialogs are of the same class: only the system's own are answered here.
    if (std::string(name) != "#32770" || !IsWindowVisible(window) || g_answered.count(window) ||
        IsWxTopLevelWindow(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The file name field: the first visible, enabled edit control (inside a combo box on some systems).
BOOL CALLBACK FindEdit(HWND window, LPARAM found)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof(name));
    if (std::string(name) != "Edit" || !IsWindowVisible(window) || !IsWindowEnabled(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Fails the test for a dialog that the answer left open and closes it: Cancel for a file dialog or a
// box, OK for a task dialog without Cancel.
void CloseDialogsLeftOpen()
{
    for (auto& answered : g_answered)
        if (answered.second != 0 && GetTickCount() - answered.second > kAllowedMs && IsWindow(answered.first) &&
            IsWindowVisible(answered.first))
        {
            ADD_FAILURE() << "a system dialog stayed open " << kAllowedMs / 1000 << " s after its answer; it is closed";
            answered.second = 0;
            PostMessageW(answered.first, WM_COMMAND, IDCANCEL, 0);
            PostMessageW(answered.first, WM_COMMAND, IDOK, 0);
        }
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    CloseDialogsLeftOpen();
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&dialog));
    // Input that waits is the dialog's first: an answer would pass before it.
    if (!dialog || HIWORD(GetQueueStatus(QS_KEY | QS_MOUSEBUTTON | QS_MOUSEMOVE)) != 0)
        return;
    if (g_before)
    {
        // Answered on a later tick: a timer comes only once the input that the action gave is handled.
        void (*before)(HWND, void*) = g_before;
        g_before = nullptr;
        before(dialog, g_beforeContext);
        return;
    }
    g_answered[dialog] = GetTickCount() | 1;   // never 0, which marks a dialog closed here
    ++g_count;
    HWND edit = nullptr;
    EnumChildWindows(dialog, &FindEdit, reinterpret_cast<LPARAM>(&edit));
    if (edit)
        SetWindowTextW(edit, g_path.c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}
}  // namespace

AnswerSystemDialogs::AnswerSystemDialogs(const std::wstring& path) : m_timer(0)
{
    g_path = path;
    g_answered.clear();
    g_count = 0;
    g_before = nullptr;
    m_timer = SetTimer(nullptr, 0, 20, &Tick);
}

AnswerSystemDialogs::~AnswerSystemDialogs()
{
    KillTimer(nullptr, m_timer);
}

int AnswerSystemDialogs::Answered() const
{
    return g_count;
}

void AnswerSystemDialogs::BeforeNextAnswer(void (*action)(HWND, void*), void* context)
{
    g_before = action;
    g_beforeContext = context;
}
