/*
 * Ties each window object to one Win32 window. The constructor adds the object to the shared
 * window list and the destructor takes it out. Create registers the object's class and creates the
 * window, passing the object as creation data. StaticWindowProc binds the handle at WM_CREATE,
 * finds the object by handle for later messages and hands each to the virtual WindowProc. Messages
 * that arrive before WM_CREATE find no object and go straight to DefWindowProcA. At WM_NCDESTROY
 * the handle, control counter and class name are dropped, so the same object may create a window
 * again.
 */
#include "camera/window/APIWindow.h"

#include <algorithm>

HINSTANCE OAPIWindowBase::s_hInstance = nullptr;

std::list<OAPIWindowBase*>& ApiWindowList()
{
    // Built on first use and destroyed after every exit handler registered later, so the
    // redirector that an exit handler deletes can still take its windows out of it.
    static std::list<OAPIWindowBase*> windows;
    return windows;
}

std::list<OAPIWindowBase*>& g_apiWindows = ApiWindowList();

OAPIWindowBase::OAPIWindowBase() : m_hwnd(nullptr), m_font(nullptr), m_controlId(0)
{
    // Each object is listed from construction on, before it has a window, so StaticWindowProc can
    // find it once a handle is bound.
    g_apiWindows.push_back(this);
}

OAPIWindowBase::~OAPIWindowBase()
{
    // The derived part is gone already, so WM_CLOSE reaches only DefWindowProcA, which destroys
    // the window without any derived close handling.
    if (m_hwnd)
        SendMessageA(m_hwnd, WM_CLOSE, 0, 0);
    g_apiWindows.remove(this);
    m_className.clear();
}

void OAPIWindowBase::Close()
{
    if (m_hwnd)
        SendMessageA(m_hwnd, WM_CLOSE, 0, 0);
}

void OAPIWindowBase::Show(bool show)
{
    if (!m_hwnd)
        return;
    ShowWindow(m_hwnd, show ? SW_SHOW : SW_HIDE);
    if (show && IsIconic(m_hwnd))
        ShowWindow(m_hwnd, SW_RESTORE);
}

bool OAPIWindowBase::IsDialogMessage(MSG* msg)
{
    if (!m_hwnd)
        return false;
    return ::IsDialogMessageA(m_hwnd, msg) != FALSE;
}

void OAPIWindowBase::SetInstance(HINSTANCE instance)
{
    s_hInstance = instance;
}

HINSTANCE OAPIWindowBase::GetInstance()
{
    return s_hInstance;
}

bool OAPIWindowBase::Create(const CreateParams& params)
{
    // SetInstance must have been called first. A non-empty class name means this object already
    // holds a window, because the name is cleared only at WM_NCDESTROY, so a second Create fails.
    if (!s_hInstance || !m_className.empty())
        return false;
    m_className = params.className;

    WNDCLASSEXA wc;
    ZeroMemory(&wc, sizeof(wc));
    wc.cbSize = sizeof(WNDCLASSEXA);
    wc.style = params.classStyle;
    wc.lpfnWndProc = &OAPIWindowBase::StaticWindowProc;
    wc.cbClsExtra = params.classExtra;
    wc.cbWndExtra = params.windowExtra;
    wc.hInstance = s_hInstance;
    wc.hIcon = params.icon;
    wc.hCursor = params.cursor;
    wc.hbrBackground = params.background;
    wc.lpszMenuName = params.menuName.empty() ? nullptr : params.menuName.c_str();
    wc.lpszClassName = m_className.c_str();
    wc.hIconSm = params.smallIcon;
    // A class of the same name registered earlier is accepted, and it then keeps its earlier
    // settings.
    if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;

    // The handle is bound during WM_CREATE; the return value is not needed.
    CreateWindowExA(params.exStyle, m_className.c_str(), params.title.c_str(), params.style, params.x,
                    params.y, params.width, params.height, params.parent, params.menu, s_hInstance, this);
    // StaticWindowProc sets m_hwnd during WM_CREATE. A window that fails creation is cleared again
    // at WM_NCDESTROY, so null here means failure.
    if (!m_hwnd)
        return false;
    if (params.show)
    {
        ShowWindow(m_hwnd, SW_SHOW);
        if (IsIconic(m_hwnd))
            ShowWindow(m_hwnd, SW_RESTORE);
    }
    return true;
}

HWND OAPIWindowBase::GetHWND()
{
    return m_hwnd;
}

int OAPIWindowBase::NewControlId()
{
    // Numbering starts at 1 for each window, since the counter is reset to 0 at WM_NCDESTROY.
    return ++m_controlId;
}

int OAPIWindowBase::GetStaticId()
{
    return -1;
}

HFONT OAPIWindowBase::GetFont()
{
    return m_font;
}

void OAPIWindowBase::SetFont(HFONT font)
{
    m_font = font;
}

LRESULT OAPIWindowBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
}

LRESULT CALLBACK OAPIWindowBase::StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    OAPIWindowBase* window = nullptr;
    if (message == WM_CREATE)
    {
        const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        window = cs ? static_cast<OAPIWindowBase*>(cs->lpCreateParams) : nullptr;
        if (!window)
            return DefWindowProcA(hwnd, message, wParam, lParam);
        // A handle that is already bound is kept.
        if (!window->m_hwnd)
            window->m_hwnd = hwnd;
    }
    else
    {
        // Linear search of every live object by its handle.
        auto it = std::find_if(g_apiWindows.begin(), g_apiWindows.end(),
                               [hwnd](OAPIWindowBase* w) { return w->m_hwnd == hwnd; });
        if (it == g_apiWindows.end())
            return DefWindowProcA(hwnd, message, wParam, lParam);
        window = *it;
    }

    LRESULT result = window->WindowProc(message, wParam, lParam);

    // This runs after WindowProc, so the derived handler still sees its handle during
    // WM_NCDESTROY.
    if (message == WM_NCDESTROY)
    {
        window->m_controlId = 0;
        window->m_hwnd = nullptr;
        if (!window->m_className.empty())
        {
            UnregisterClassA(window->m_className.c_str(), s_hInstance);
            window->m_className.clear();
        }
    }
    return result;
}
