#include "tests/calibrator/app/RealDialogs.h"

#include <set>
#include <string>

#include <wx/toplevel.h>

namespace
{
std::wstring g_path;
std::set<HWND> g_answered;
int g_count = 0;
void (*g_before)(HWND, void*) = nullptr;
void* g_beforeContext = nullptr;

bool IsWxWindow(HWND window)
{
    for (wxWindowList::const_iterator it = wxTopLevelWindows.begin(); it != wxTopLevelWindows.end(); ++it)
        if ((*it)->GetHWND() == window)
            return true;
    return false;
}

BOOL CALLBACK FindDialog(HWND window, LPARAM found)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof(name));
    // wx dialogs are of the same class: only the system's own are answered here.
    if (std::string(name) != "#32770" || !IsWindowVisible(window) || g_answered.count(window) ||
        IsWxWindow(window))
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

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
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
    g_answered.insert(dialog);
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
