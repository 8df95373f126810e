#include "camera/window/PictureWnd.h"

#include "camera/window/CamGUIRedirector.h"
#include "camera/device/FrameLock.h"
#include "camera/window/ScrollStep.h"
#include "camera/device/CameraSettingsKey.h"

#include <algorithm>

CRITICAL_SECTION g_pictureLock;

namespace {

// Posted by a drawing on another thread when the window's style must change: SetWindowPos
// waits for the window's thread, which may itself be waiting for the picture lock.
const UINT WM_APPLY_MODE_STYLE = WM_APP + 20;

struct Frame
{
    const BITMAPINFO* info;
    const void* pixels;
    int width;
    int height;
    bool flipH;
    bool flipV;
};

OCameraManager* ExistingManager()
{
    OCamGUIRedirector* redirector = OCamGUIRedirector::GetExistingInstance();
    return redirector ? redirector->GetCameraManager() : nullptr;
}

// The frame copied last, with its own width and height; the flips are read as it is drawn.
bool ShownFrame(const ODisplayFrame& shown, Frame& frame)
{
    OCameraManager* manager = ExistingManager();
    if (!manager)
        return false;
    frame.info = shown.Info();
    frame.pixels = shown.Pixels();
    frame.width = shown.Width();
    frame.height = shown.Height();
    frame.flipH = manager->m_flipHorizontal;
    frame.flipV = manager->m_flipVertical;
    return frame.info != nullptr;
}

void DrawCross(HDC dc, int width, int height)
{
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    int oldRop = SetROP2(dc, R2_MASKPENNOT);
    MoveToEx(dc, width / 2, 0, nullptr);
    LineTo(dc, width / 2, height);
    MoveToEx(dc, 0, height / 2, nullptr);
    LineTo(dc, width, height / 2);
    SetROP2(dc, oldRop);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void MapImage(HDC dc, const Frame& frame, int cw, int ch, int extX, int extY, int orgX, int orgY)
{
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, extX, extY, nullptr);
    SetViewportExtEx(dc, frame.flipH ? -cw : cw, frame.flipV ? -ch : ch, nullptr);
    SetViewportOrgEx(dc, orgX, orgY, nullptr);
}

// Paints the client area around the image: where an earlier frame stood in another place, its
// edge would otherwise stay until the window is repainted. The image's own one-pixel rim is
// painted as well, since the frame drawn next covers it.
void PaintMargins(HWND hwnd, HDC dc, const RECT& image, int cw, int ch)
{
    HBRUSH brush = reinterpret_cast<HBRUSH>(GetClassLongPtrA(hwnd, GCLP_HBRBACKGROUND));
    if (!brush)
        brush = GetSysColorBrush(COLOR_BTNFACE);
    RECT inner = image;
    InflateRect(&inner, -1, -1);
    const RECT margins[] = {{0, 0, inner.left, ch},
                            {inner.right, 0, cw, ch},
                            {inner.left, 0, inner.right, inner.top},
                            {inner.left, inner.bottom, inner.right, ch}};
    for (const RECT& margin : margins)
        if (margin.left < margin.right && margin.top < margin.bottom)
            FillRect(dc, &margin, brush);
}

// Draws the frame into the client area (cw x ch) mapped from a window of extX x extY, the
// viewport's origin at (orgX, orgY); the flip flags mirror the viewport. The margins are painted
// whenever the image's place differs from drawn, the place it was last drawn in.
void DrawFrame(HWND hwnd, const Frame& frame, int cw, int ch, int extX, int extY, int orgX, int orgY, bool cross,
               OPictureWnd::Placement& drawn)
{
    const int w = frame.width;
    const int h = frame.height;
    HDC dc = GetDC(hwnd);
    const int saved = SaveDC(dc);
    MapImage(dc, frame, cw, ch, extX, extY, orgX, orgY);
    POINT corners[2] = {{0, 0}, {w, h}};
    LPtoDP(dc, corners, 2);
    RestoreDC(dc, saved);
    RECT image;
    image.left = std::min(corners[0].x, corners[1].x);
    image.right = std::max(corners[0].x, corners[1].x);
    image.top = std::min(corners[0].y, corners[1].y);
    image.bottom = std::max(corners[0].y, corners[1].y);
    if (!EqualRect(&image, &drawn.image) || frame.flipH != drawn.flipH || frame.flipV != drawn.flipV)
    {
        PaintMargins(hwnd, dc, image, cw, ch);
        drawn.image = image;
        drawn.flipH = frame.flipH;
        drawn.flipV = frame.flipV;
    }

    MapImage(dc, frame, cw, ch, extX, extY, orgX, orgY);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 0, 0, w, h, 0, 0, w, h, frame.pixels, frame.info, DIB_RGB_COLORS, SRCCOPY);
    if (cross)
        DrawCross(dc, w, h);
    ReleaseDC(hwnd, dc);
}

} // namespace

OPictureWnd::OPictureWnd() : m_scrollX(0), m_scrollY(0), m_destroyed(true), m_fitToWindow(false), m_showCross(false)
{
    SetRectEmpty(&m_drawn.image);
    m_drawn.flipH = false;
    m_drawn.flipV = false;
}

OPictureWnd::~OPictureWnd()
{
    OCameraSettingsKey key;
    if (key.IsOpen())
    {
        key.Write("FitImageToWindow", m_fitToWindow ? 1 : 0);
        key.Write("ShowCentralCross", m_showCross ? 1 : 0);
    }
    // A frame that the capture thread took before its drawing was stopped may still be drawn.
    EnterAnsweringSentMessages(g_pictureLock);
    LeaveCriticalSection(&g_pictureLock);
    DeleteCriticalSection(&g_pictureLock);
}

DWORD OPictureWnd::ModeStyle() const
{
    return m_fitToWindow ? (WS_CHILD | WS_BORDER) : (WS_CHILD | WS_BORDER | WS_HSCROLL | WS_VSCROLL);
}

bool OPictureWnd::ApplyModeStyle()
{
    const LONG style = GetWindowLongA(m_hwnd, GWL_STYLE);
    const bool scrolls = (style & (WS_HSCROLL | WS_VSCROLL)) != 0;
    if (m_fitToWindow ? !scrolls : scrolls)
        return true;
    if (GetWindowThreadProcessId(m_hwnd, nullptr) != GetCurrentThreadId())
    {
        PostMessageA(m_hwnd, WM_APPLY_MODE_STYLE, 0, 0);
        return false;
    }
    // Keep WS_VISIBLE and the other state bits; only the mode's bits change.
    const LONG modeBits = WS_CHILD | WS_BORDER | WS_HSCROLL | WS_VSCROLL;
    SetWindowLongA(m_hwnd, GWL_STYLE, (style & ~modeBits) | static_cast<LONG>(ModeStyle()));
    SetWindowPos(m_hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    if (!m_fitToWindow)
        UpdateScrollBars();
    return true;
}

bool OPictureWnd::CopyCurrentFrame()
{
    OCameraManager* manager = ExistingManager();
    return manager && manager->CopyDisplayFrame(m_shown);
}

void OPictureWnd::Draw()
{
    if (!TryEnterCriticalSection(&g_pictureLock))
        return;
    if (!m_destroyed && ApplyModeStyle())
    {
        bool copied = false;
        {
            // The capture thread only tries the picture lock, so this wait for the frame lock
            // cannot close a circle.
            OFrameLockGuard guard(OCameraManager::GetFrameLock());
            copied = CopyCurrentFrame();
        }
        if (copied)
            DrawShown();
    }
    LeaveCriticalSection(&g_pictureLock);
}

ITakenPicture* OPictureWnd::Take()
{
    if (!TryEnterCriticalSection(&g_pictureLock))
        return nullptr;
    if (!m_destroyed && ApplyModeStyle() && CopyCurrentFrame())
        return this;
    LeaveCriticalSection(&g_pictureLock);
    return nullptr;
}

void OPictureWnd::DrawTaken()
{
    DrawShown();
    LeaveCriticalSection(&g_pictureLock);
}

void OPictureWnd::DrawShown()
{
    if (m_fitToWindow)
        DrawFitted();
    else
        DrawActualSize();
}

void OPictureWnd::OnSettingsChanged(const int& flags)
{
    if (!(flags & SettingsRedraw))
        return;
    // The command's own drawing may be dropped while the capture thread draws; the window's
    // style must follow the mode at once all the same.
    if (m_hwnd && !m_destroyed)
        ApplyModeStyle();
    Draw();
}

void OPictureWnd::DrawFitted()
{
    Frame frame;
    if (!ShownFrame(m_shown, frame))
        return;
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    const int cw = rc.right - rc.left;
    const int ch = rc.bottom - rc.top;
    const int w = frame.width;
    const int h = frame.height;
    // Nothing to scale: an empty window or an empty mode draws nothing.
    if (cw <= 0 || ch <= 0 || w <= 0 || h <= 0)
        return;

    const double sx = static_cast<double>(cw) / w;
    const double sy = static_cast<double>(ch) / h;
    int extX = w;
    int extY = h;
    int offX = 0;
    int offY = 0;
    if (sx > sy)
    {
        extX = static_cast<int>(cw / sy);
        offX = static_cast<int>((extX - w) * sy * 0.5);
    }
    else if (sy > sx)
    {
        extY = static_cast<int>(ch / sx);
        offY = static_cast<int>((extY - h) * sx * 0.5);
    }
    DrawFrame(m_hwnd, frame, cw, ch, extX, extY, frame.flipH ? cw - offX : offX, frame.flipV ? ch - offY : offY,
              m_showCross, m_drawn);
}

void OPictureWnd::DrawActualSize()
{
    Frame frame;
    if (!ShownFrame(m_shown, frame))
        return;
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    const int cw = rc.right - rc.left;
    const int ch = rc.bottom - rc.top;
    const int dx = cw - frame.width;
    const int offX = dx > 0 ? dx / 2 : dx;
    const int dy = ch - frame.height;
    const int offY = dy > 0 ? dy / 2 : dy;
    DrawFrame(m_hwnd, frame, cw, ch, cw, ch, frame.flipH ? cw - offX - m_scrollX : std::max(offX, 0) - m_scrollX,
              frame.flipV ? ch - offY - m_scrollY : std::max(offY, 0) - m_scrollY, m_showCross, m_drawn);
}

void OPictureWnd::UpdateScrollBars()
{
    if (m_fitToWindow || !m_hwnd)
        return;
    OCamGUIRedirector* redirector = OCamGUIRedirector::GetExistingInstance();
    if (!redirector)
        return;
    const int w = static_cast<int>(redirector->GetCameraManager()->GetImageWidth());
    const int h = static_cast<int>(redirector->GetCameraManager()->GetImageHeight());
    RECT rc;
    GetClientRect(m_hwnd, &rc);
    const int cw = rc.right - rc.left;
    const int ch = rc.bottom - rc.top;

    struct Bar
    {
        int bar;
        int client;
        int image;
        int* scroll;
    } bars[2] = {{SB_VERT, ch, h, &m_scrollY}, {SB_HORZ, cw, w, &m_scrollX}};
    for (Bar& b : bars)
    {
        if (b.client == 0)
            continue;
        SCROLLINFO si;
        ZeroMemory(&si, sizeof(si));
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        if (!GetScrollInfo(m_hwnd, b.bar, &si))
            si.nPos = 0;
        si.nMin = 0;
        si.nMax = b.image;
        if (b.client < b.image)
        {
            si.nPage = static_cast<UINT>(b.client);
            si.nPos = std::min(si.nPos, b.image - b.client);
        }
        else
        {
            // A page larger than the range disables the bar.
            si.nPage = static_cast<UINT>(b.image + 1);
            si.nPos = 0;
        }
        *b.scroll = si.nPos;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        SetScrollInfo(m_hwnd, b.bar, &si, TRUE);
    }
}

void OPictureWnd::OnScroll(int bar, WPARAM wParam)
{
    SCROLLINFO si;
    ZeroMemory(&si, sizeof(si));
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(m_hwnd, bar, &si);
    int& scroll = bar == SB_HORZ ? m_scrollX : m_scrollY;
    scroll = si.nPos;
    // The bar's own end: the last page starts at nMax - nPage + 1.
    int position = si.nPos;
    const bool change = ScrollStep(si, LOWORD(wParam), si.nMax - static_cast<int>(si.nPage) + 1, &position);
    if (!change)
        return;
    scroll = position;
    SetScrollPos(m_hwnd, bar, position, TRUE);
    if (!m_fitToWindow)
        Draw();
}

LRESULT OPictureWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        m_destroyed = false;
        break;
    case WM_DESTROY:
        // Waits for a drawing on another thread, so none runs on a window that is going; that
        // drawing may send this thread a message while it holds the lock.
        EnterAnsweringSentMessages(g_pictureLock);
        m_destroyed = true;
        LeaveCriticalSection(&g_pictureLock);
        break;
    case WM_SIZE:
        UpdateScrollBars();
        break;
    case WM_PAINT:
    {
        // Validate (and erase) first, so the background does not wipe the frame just drawn.
        LRESULT result = DefWindowProcA(m_hwnd, message, wParam, lParam);
        Draw();
        return result;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lParam == 0)
            OnScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, wParam);
        break;
    case WM_APPLY_MODE_STYLE:
        Draw();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
}
