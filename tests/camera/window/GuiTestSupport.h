#pragma once
// Helpers of the camera window tests: a host window for control groups, message pumping and a
// catcher that answers modal message boxes of the test thread.
#include "camera/window/APIWindow.h"
#include "camera/window/ControlGroupBase.h"

#include <string>
#include <vector>

// Runs every message that is waiting for this thread.
void PumpMessages();

// Window text of a control.
std::string TextOf(HWND window);
// Window rectangle relative to the parent's client area.
RECT ChildRect(HWND child);
// Child windows of a parent, in z order, optionally of one class only.
std::vector<HWND> Children(HWND parent, const char* className = nullptr);
// Horizontal scroll message of a group's scroll bar, as the bar sends it to its parent.
void SendScroll(HWND parent, HWND bar, WORD code, WORD thumb = 0);
// Click notification of a button or selection change of a combo box.
void SendCommand(HWND parent, HWND control, WORD notification);
// The client area's pixels as shown, rows top first, 0x00RRGGBB each.
std::vector<unsigned> ClientPixels(HWND window);
int ScrollPos(HWND bar);
// GDI objects and USER objects of this process. Windows answers them through GetGuiResources; Wine
// answers 0 there (error 120), so they are counted by asking for every handle index, which Wine
// accepts without the handle's generation bits: GDI objects with GetObjectType, and of the USER
// objects this process's windows and its menus (IsWindow, IsMenu), the only kinds the camera
// windows make.
struct GuiObjectCounts
{
    DWORD gdi;
    DWORD user;
};
GuiObjectCounts CountGuiObjects();
void ScrollRange(HWND bar, int& minimum, int& maximum);

// A top-level window that hands WM_COMMAND and WM_HSCROLL to its groups like the feature window.
class OGroupHost : public OAPIWindowBase
{
public:
    OGroupHost();
    ~OGroupHost() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::vector<OControlGroupRef> groups;
    int handledBy = -1; // index of the group that answered the last event, -1: none
};

// Answers every message box that the test thread opens while it lives: remembers caption and text
// and presses OK.
class OMessageBoxCatcher
{
public:
    OMessageBoxCatcher();
    ~OMessageBoxCatcher();

    struct Box
    {
        std::string caption;
        std::string text;
        RECT rect;        // where the box showed
        bool textWhole;   // its text control drew the text whole
    };
    std::vector<Box> boxes;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    HHOOK m_hook;
    // Boxes caught and not yet destroyed: a box activated again (another program's window took the
    // activation meanwhile) is still one box.
    std::vector<HWND> m_caught;
};
