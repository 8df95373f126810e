/*
 * Helpers shared by the control groups, plus the counted reference that owns them. Groups build
 * their child controls through the Create helpers, which give each control the parent's font, and
 * move their scroll bars with Scroll while handling events. A group starts with a count of zero;
 * each OControlGroupRef raises it, and the release that brings it back to zero deletes the group.
 */
#include "camera/window/ControlGroupBase.h"

#include "camera/window/APIWindow.h"
#include "camera/window/CaptionFit.h"

OControlGroupBase::OControlGroupBase() : m_kind(0), m_refCount(0)
{
}

OControlGroupBase::~OControlGroupBase()
{
}

HWND OControlGroupBase::CreateControl(IAPIWindow* parent, DWORD exStyle, const char* className, const char* text,
                                      DWORD style, int x, int y, int width, int height, int id)
{
    // For a child window the menu argument carries the control id, hence the cast through INT_PTR.
    HWND control = CreateWindowExA(exStyle, className, text, style, x, y, width, height, parent->GetHWND(),
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), parent->GetInstance(), nullptr);
    // A control that is not shown yet is drawn whole when it is; asking it to redraw now only costs.
    if (control)
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(parent->GetFont()), IsWindowVisible(control));
    return control;
}

HWND OControlGroupBase::CreateGroupBox(IAPIWindow* parent, const char* text, int x, int y, int height)
{
    // The box leaves a gap in its frame as wide as the caption's extent.
    const std::string caption = FittedGroupCaption(parent->GetFont(), text ? text : "");
    // Every group box is 238 pixels wide, whatever its caption.
    return CreateControl(parent, 0, "BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_GROUP | BS_GROUPBOX | BS_LEFT,
                         x, y, 238, height, parent->GetStaticId());
}

HWND OControlGroupBase::CreateRowLabel(IAPIWindow* parent, const char* text, int x, int y)
{
    return CreateControl(parent, 0, "STATIC", text, WS_CHILD | WS_VISIBLE | SS_NOTIFY, x + 6, y + 1, 10, 16,
                         parent->GetStaticId());
}

HWND OControlGroupBase::CreateValueBox(IAPIWindow* parent, int x, int y, int id)
{
    // The value box sits 192 pixels right of the group's x, at the end of its row.
    return CreateControl(parent, WS_EX_CLIENTEDGE, "STATIC", " ", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_CENTERIMAGE,
                         x + 192, y, 40, 16, id);
}

HWND OControlGroupBase::CreateScrollBar(IAPIWindow* parent, int x, int y, int width, int id)
{
    return CreateControl(parent, 0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ, x, y, width, 16,
                         id);
}

void OControlGroupBase::SetScrollRange(HWND bar, int minimum, int maximum, int position)
{
    SCROLLINFO si;
    ZeroMemory(&si, sizeof(si));
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = minimum;
    si.nMax = maximum;
    // With a page of 1 the highest reachable position is nMax itself: a range of 0 to 255 lets the
    // thumb reach 255.
    si.nPage = 1;
    si.nPos = position;
    // Only a visible bar is redrawn now; a hidden one draws its new state when shown.
    SetScrollInfo(bar, SB_CTL, &si, IsWindowVisible(bar));
}

void OControlGroupBase::SetScrollPosition(HWND bar, int position)
{
    SCROLLINFO si;
    ZeroMemory(&si, sizeof(si));
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    si.nPos = position;
    SetScrollInfo(bar, SB_CTL, &si, IsWindowVisible(bar));
}

void OControlGroupBase::SetText(HWND control, const char* text)
{
    if (control)
        SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void OControlGroupBase::EnableControl(HWND control, bool enable)
{
    if (control)
        EnableWindow(control, enable ? TRUE : FALSE);
}

bool OControlGroupBase::Scroll(HWND bar, WORD code, int& position, bool& ended)
{
    SCROLLINFO si;
    ZeroMemory(&si, sizeof(si));
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS | SIF_TRACKPOS;
    if (!GetScrollInfo(bar, SB_CTL, &si))
        return false;
    // On a failed first read, position and ended are left as the caller passed them.
    ended = false;
    bool move = true;
    int target = si.nPos;
    switch (code)
    {
    case SB_LINELEFT:
    case SB_LEFT: // Home moves one step, like a line step
        target = si.nPos - 1;
        break;
    case SB_LINERIGHT:
    case SB_RIGHT:
        target = si.nPos + 1;
        break;
    case SB_PAGELEFT:
        // A page is 10 steps; from position 3 on a 0-based range, a page left asks for -7.
        target = si.nPos - 10;
        break;
    case SB_PAGERIGHT:
        target = si.nPos + 10;
        break;
    case SB_THUMBTRACK:
        target = si.nTrackPos;
        break;
    case SB_ENDSCROLL:
        // The operator let go: the one moment the change is reported.
        ended = true;
        move = false;
        break;
    default:
        move = false;
        break;
    }
    if (move)
        SendMessageA(bar, SBM_SETPOS, static_cast<WPARAM>(target), TRUE);

    si.fMask = SIF_POS;
    if (!GetScrollInfo(bar, SB_CTL, &si))
        return false;
    position = si.nPos;
    return true;
}

OControlGroupRef::OControlGroupRef(OControlGroupBase* group) : m_group(group)
{
    if (m_group)
        ++m_group->m_refCount;
}

OControlGroupRef::OControlGroupRef(const OControlGroupRef& other) : m_group(other.m_group)
{
    if (m_group)
        ++m_group->m_refCount;
}

OControlGroupRef& OControlGroupRef::operator=(const OControlGroupRef& other)
{
    // The new group is counted before the old one is released, so assigning a reference to itself
    // never drops the count to zero and deletes the group.
    if (other.m_group)
        ++other.m_group->m_refCount;
    Release();
    m_group = other.m_group;
    return *this;
}

void OControlGroupRef::Release()
{
    if (!m_group)
        return;
    // A group must reach a reference before its first release; deleting through the base relies on
    // its virtual destructor.
    if (--m_group->m_refCount == 0)
        delete m_group;
    // Cleared so a later Release or the destructor does nothing.
    m_group = nullptr;
}
