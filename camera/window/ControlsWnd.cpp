/*
 * Hosts the camera selector and the feature window in a vertically scrolling strip. Scrolling
 * moves every child window with ScrollWindowEx, while the scroll bar keeps the offset. OnSize and
 * OnVScroll change the position and move the children by the difference. RecreateFeatureWindow
 * rebuilds the feature window at unscrolled coordinates, sets the scroll range from its height and
 * then reapplies the offset. A camera picked in the combo box is passed to the camera manager by
 * its index.
 */
#include "camera/window/ControlsWnd.h"

#include "camera/window/CamGUIRedirector.h"
#include "camera/window/ScrollStep.h"
#include "camera/window/Translator.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Top of the feature window inside the strip, below the camera row. The same offset is added to
// the scroll range.
const int kFeatureTop = 35;
}

OControlsWnd::OControlsWnd() : m_cameraComboId(0), m_cameraCombo(nullptr)
{
}

OControlsWnd::~OControlsWnd()
{
}

void OControlsWnd::ScrollChildren(int dy)
{
    // A positive dy moves every child down and a negative one moves them up. The scroll bar
    // position is not touched here.
    ScrollWindowEx(m_hwnd, 0, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void OControlsWnd::FillCameraCombo()
{
    if (!m_cameraCombo)
        return;
    std::vector<std::string> names;
    // If the manager leaves current at -1, CB_SETCURSEL with -1 leaves no item selected.
    int current = -1;
    OCamGUIRedirector::GetInstance()->GetCameraManager()->GetCameraNames(&names, &current);
    SendMessageA(m_cameraCombo, CB_RESETCONTENT, 0, 0);
    for (const std::string& name : names)
        SendMessageA(m_cameraCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageA(m_cameraCombo, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
    // With one camera or none there is nothing to choose, so the list is disabled.
    EnableWindow(m_cameraCombo, names.size() > 1 ? TRUE : FALSE);
}

void OControlsWnd::RecreateFeatureWindow()
{
    if (!m_hwnd)
        return;
    m_featureWnd.Close();

    // Back to the unscrolled place before the new window is laid out.
    const int p = GetScrollPos(m_hwnd, SB_VERT);
    // Children are moved down by the current offset, so the new window's position of 0, 35 is in
    // unscrolled coordinates.
    ScrollChildren(p);

    m_featureWnd.SetFont(GetFont());
    m_featureWnd.SetPosition(0, kFeatureTop);
    CreateParams params;
    params.className = "FeatureWindowClass";
    params.title = "Feature Window";
    params.classStyle = CS_HREDRAW | CS_VREDRAW;
    params.cursor = LoadCursorA(nullptr, IDC_ARROW);
    params.background = GetSysColorBrush(COLOR_BTNFACE);
    params.style = WS_CHILD;
    params.x = 0;
    params.y = kFeatureTop;
    // The window is created at 1 by 1. Its client height is read back after Create and sets the
    // scroll range.
    params.width = 1;
    params.height = 1;
    params.parent = m_hwnd;
    params.menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(NewControlId()));
    params.show = true;
    m_featureWnd.Create(params);

    RECT rc = {0, 0, 0, 0};
    if (m_featureWnd.GetHWND())
        GetClientRect(m_featureWnd.GetHWND(), &rc);
    SCROLLINFO si;
    ZeroMemory(&si, sizeof(si));
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_POS;
    si.nMin = 0;
    // The range covers the feature window's height plus the top offset; for example 600 + 35 =
    // 635.
    si.nMax = (rc.bottom - rc.top) + kFeatureTop;
    si.nPos = std::min(si.nMax, p);
    SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
    // Restores the earlier offset as far as the new content allows.
    ScrollChildren(-GetScrollPos(m_hwnd, SB_VERT));
}

LRESULT OControlsWnd::OnSize()
{
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    const int ch = rc.bottom - rc.top;
    SCROLLINFO si;
    ZeroMemory(&si, sizeof(si));
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // When the scroll info cannot be read it returns 1, and WindowProc then returns that without
    // default handling.
    if (!GetScrollInfo(m_hwnd, SB_VERT, &si))
        return 1;
    int move = 0;
    // When the content is shorter than the client, one page covers the whole range.
    // SIF_DISABLENOSCROLL shows the bar disabled, and the children move back down by the old
    // position.
    if (si.nMax < ch)
    {
        si.nPage = static_cast<UINT>(si.nMax + 1);
        move = si.nPos;
        si.nPos = 0;
    }
    else
    {
        si.nPage = static_cast<UINT>(ch);
        // Otherwise the page is the client height, and the position is pulled back if the view
        // would run past the end. Example: with nMax 600, client 400 and position 300, the bottom
        // at 700 exceeds 600, so the position becomes 200 and the children move down 100.
        if (si.nMax < ch + si.nPos)
        {
            const int position = si.nMax - ch;
            move = si.nPos - position;
            si.nPos = position;
        }
    }
    // SIF_RANGE is left out, so the range set by RecreateFeatureWindow stays.
    si.fMask = SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    SetScrollInfo(m_hwnd, SB_VERT, &si, TRUE);
    if (move != 0)
        ScrollChildren(move);
    return 0;
}

LRESULT OControlsWnd::OnVScroll(WPARAM wParam)
{
    SCROLLINFO si;
    ZeroMemory(&si, sizeof(si));
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!GetScrollInfo(m_hwnd, SB_VERT, &si))
        return 1;
    // Stops at nMax - nPage, the same end OnSize keeps the strip to.
    int position = si.nPos;
    const bool change = ScrollStep(si, LOWORD(wParam), si.nMax - static_cast<int>(si.nPage), &position);
    if (change)
    {
        SetScrollPos(m_hwnd, SB_VERT, position, TRUE);
        // Children move by the old position minus the new one, so scrolling down moves them up.
        ScrollChildren(si.nPos - position);
    }
    return 0;
}

LRESULT OControlsWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        // The label and combo box are children of this window too, so they scroll along with the
        // feature window.
        HWND label = CreateWindowExA(0, "STATIC", OTranslator::GetInstance().Translate("Camera"), WS_CHILD | WS_VISIBLE,
                                     4, 8, 65, 14, m_hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(GetStaticId())),
                                     GetInstance(), nullptr);
        SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(GetFont()), TRUE);
        m_cameraComboId = NewControlId();
        m_cameraCombo = CreateWindowExA(
            0, "COMBOBOX", "Camera",
            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL, 55, 4,
            188, 150, m_hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_cameraComboId)), GetInstance(), nullptr);
        SendMessageA(m_cameraCombo, WM_SETFONT, reinterpret_cast<WPARAM>(GetFont()), TRUE);
        SendMessageA(m_cameraCombo, CB_SETEXTENDEDUI, TRUE, 0);
        FillCameraCombo();
        RecreateFeatureWindow();
        break;
    }
    case WM_NCDESTROY:
        // The handle is cleared so that a FillCameraCombo call after destruction returns early.
        m_cameraCombo = nullptr;
        break;
    case WM_MOVE:
    case WM_SIZE:
    {
        RECT rc;
        GetClientRect(m_hwnd, &rc);
        // A zero client height, as when the window is minimised, skips the scroll update.
        if (rc.bottom - rc.top != 0 && OnSize() == 1)
            return 1;
        break;
    }
    case WM_COMMAND:
        // Only a selection change in the camera list acts here. The message still goes on to
        // DefWindowProcA.
        if (lParam != 0 && reinterpret_cast<HWND>(lParam) == m_cameraCombo && HIWORD(wParam) == CBN_SELCHANGE)
        {
            const LRESULT sel = SendMessageA(m_cameraCombo, CB_GETCURSEL, 0, 0);
            if (sel != CB_ERR)
                OCamGUIRedirector::GetInstance()->GetCameraManager()->SelectCamera(static_cast<int>(sel));
        }
        break;
    case WM_VSCROLL:
        // An lParam of 0 means the window's own scroll bar sent the message, not a scroll bar
        // control.
        if (lParam == 0 && OnVScroll(wParam) == 1)
            return 1;
        break;
    default:
        break;
    }
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
}
