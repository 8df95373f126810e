#pragma once
// Plain Win32 window objects of the camera window family: one object owns one window and
// receives its messages through a virtual window procedure.
#include <windows.h>
#include <list>
#include <string>

struct CreateParams
{
    std::string className;
    std::string title;
    DWORD exStyle = 0;
    UINT classStyle = 0;
    int classExtra = 0;
    int windowExtra = 0;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName; // empty: no class menu
    HICON smallIcon = nullptr;
    DWORD style = 0;
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int width = CW_USEDEFAULT;
    int height = CW_USEDEFAULT;
    HWND parent = nullptr;
    HMENU menu = nullptr; // menu bar of a top-level window, or the child-window id
    bool show = false;
};

class IAPIWindow
{
public:
    virtual void Close() = 0;
    virtual void Show(bool show) = 0;
    // windows.h turns this name into IsDialogMessageA in every file that includes it.
    virtual bool IsDialogMessage(MSG* msg) = 0;
    virtual void SetInstance(HINSTANCE instance) = 0;
    virtual HINSTANCE GetInstance() = 0;
    virtual bool Create(const CreateParams& params) = 0;
    virtual HWND GetHWND() = 0;
    virtual int NewControlId() = 0;
    virtual int GetStaticId() = 0;
    virtual HFONT GetFont() = 0;
    virtual void SetFont(HFONT font) = 0;
    virtual ~IAPIWindow() {}
};

class OAPIWindowBase : public IAPIWindow
{
public:
    OAPIWindowBase();
    ~OAPIWindowBase() override;

    void Close() override;
    void Show(bool show) override;
    bool IsDialogMessage(MSG* msg) override;
    void SetInstance(HINSTANCE instance) override;
    HINSTANCE GetInstance() override;
    bool Create(const CreateParams& params) override;
    HWND GetHWND() override;
    int NewControlId() override;
    int GetStaticId() override;
    HFONT GetFont() override;
    void SetFont(HFONT font) override;

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    HWND m_hwnd;
    std::string m_className;
    HFONT m_font;
    int m_controlId;

    static HINSTANCE s_hInstance;

private:
    OAPIWindowBase(const OAPIWindowBase&) = delete;
    OAPIWindowBase& operator=(const OAPIWindowBase&) = delete;
};

// Every live window object in order of construction; not owning. Reached through a function so
// that it exists before any static initializer of another file uses it.
std::list<OAPIWindowBase*>& ApiWindowList();
extern std::list<OAPIWindowBase*>& g_apiWindows;
