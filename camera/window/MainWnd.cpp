/*
 * Builds and runs the camera main window. A saved size and position is read from the settings key,
 * checked and moved onto the screen, and the window is then made with a Control, Settings and Help
 * menu. On WM_CREATE it adds a toolbar mirroring the menu commands, the controls strip on the left
 * and the picture window on the right, and it starts the stream when a camera is ready.
 * SetCommandChecked and UpdateMenuState keep menu marks and toolbar buttons in step with the
 * camera manager and the picture settings. On close the placement is written back to the key, and
 * on the first show a saved maximised state is restored.
 */
#include "camera/window/MainWnd.h"

#include "camera/window/CamGUIRedirector.h"
#include "camera/window/MessageBoxOverOwner.h"
#include "camera/window/Translator.h"
#include "camera/window/WindowPlacement.h"
#include "camera/device/CameraSettingsKey.h"

#include <climits>
#include <commctrl.h>

namespace {

// Width of the left controls strip. The picture window starts two pixels to the right of it.
const int kStripWidth = 270;
// Smallest width and height in pixels. It is enforced while the window is sized or moved and when
// a stored placement is checked.
const int kMinimumSize = 400;
const int kButtonSize = 32;
// Number of images in the toolbar strip, one per command button; the entries use indices 0 to 6.
const int kToolbarImages = 7;
// Background colour of the toolbar strip (resources/make_camera_images.py).
const COLORREF kToolbarKey = RGB(255, 0, 255);

const DWORD kDefaultWidth = 850;
const DWORD kDefaultHeight = 515;

// A stored placement below the minimum size, or whose caption bar no monitor shows well enough to
// take the window by it (WindowPlacement.h), is of no use: the window would open as a sliver or
// out of reach.
bool IsUsablePlacement(DWORD x, DWORD y, DWORD width, DWORD height)
{
    // Values arrive as DWORD, and these casts bring negative coordinates back, such as those of a
    // window left of or above the primary monitor.
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    if (w < kMinimumSize || h < kMinimumSize)
        return false;
    // A default coordinate leaves placement to the system, so only the size needs checking.
    if (static_cast<int>(x) == CW_USEDEFAULT || static_cast<int>(y) == CW_USEDEFAULT)
        return true;
    // The sums are done in 64 bits so a large stored x cannot wrap. For example, an x of
    // 2147483000 plus a width of 850 exceeds INT_MAX and is rejected.
    const long long right = static_cast<long long>(static_cast<int>(x)) + w;
    const long long bottom = static_cast<long long>(static_cast<int>(y)) + h;
    if (right > INT_MAX || bottom > INT_MAX)
        return false;
    RECT rc;
    rc.left = static_cast<int>(x);
    rc.top = static_cast<int>(y);
    rc.right = static_cast<LONG>(right);
    rc.bottom = static_cast<LONG>(bottom);
    return IsCaptionReachable(rc, MonitorWorkAreas(), OverlappedCaptionMetrics());
}

OCameraManager& Manager()
{
    return *OCamGUIRedirector::GetInstance()->GetCameraManager();
}

const char* Tr(const char* text)
{
    return OTranslator::GetInstance().Translate(text);
}

} // namespace

OGUIMainWnd::OGUIMainWnd() : m_firstShow(true), m_toolbar(nullptr), m_toolbarImages(nullptr)
{
}

OGUIMainWnd::~OGUIMainWnd()
{
    // The image list is detached from the toolbar before it is destroyed, but only while the
    // toolbar window still exists. After WM_NCDESTROY both members are already cleared.
    if (m_toolbar && IsWindow(m_toolbar))
        SendMessageA(m_toolbar, TB_SETIMAGELIST, 0, 0);
    if (m_toolbarImages)
        ImageList_Destroy(m_toolbarImages);
}

bool OGUIMainWnd::Create(HWND owner, const std::string& title)
{
    DWORD width = kDefaultWidth;
    DWORD height = kDefaultHeight;
    DWORD x = static_cast<DWORD>(CW_USEDEFAULT);
    DWORD y = static_cast<DWORD>(CW_USEDEFAULT);
    {
        // The key object lives only for this block and is destroyed before the window is made.
        OCameraSettingsKey key;
        key.Read("WindowSizeX", width);
        key.Read("WindowSizeY", height);
        key.Read("WindowPosX", x);
        key.Read("WindowPosY", y);
    }
    // Any unusable value resets all four, so a good position is never kept together with a bad
    // size.
    if (!IsUsablePlacement(x, y, width, height))
    {
        width = kDefaultWidth;
        height = kDefaultHeight;
        x = static_cast<DWORD>(CW_USEDEFAULT);
        y = static_cast<DWORD>(CW_USEDEFAULT);
    }
    else if (static_cast<int>(x) != CW_USEDEFAULT && static_cast<int>(y) != CW_USEDEFAULT)
    {
        // Reachable by its caption, yet its close box or the controls strip may stick out of the screen.
        RECT stored;
        stored.left = static_cast<int>(x);
        stored.top = static_cast<int>(y);
        stored.right = static_cast<LONG>(stored.left + static_cast<int>(width));
        stored.bottom = static_cast<LONG>(stored.top + static_cast<int>(height));
        const RECT inside = MoveInsideWorkArea(stored, MonitorWorkAreas());
        x = static_cast<DWORD>(inside.left);
        y = static_cast<DWORD>(inside.top);
        width = static_cast<DWORD>(inside.right - inside.left);
        height = static_cast<DWORD>(inside.bottom - inside.top);
    }

    // Popups appended to the bar belong to it, and the bar belongs to the window once the window
    // is created with it.
    HMENU bar = CreateMenu();
    HMENU control = CreatePopupMenu();
    AppendMenuA(control, MF_STRING, CMD_STREAM, Tr("Start video stream"));
    AppendMenuA(control, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(control, MF_STRING, CMD_CAPTURE, Tr("Capture"));
    AppendMenuA(control, MF_STRING, CMD_CAPTURE_LAST_FRAME, Tr("Capture last video frame"));
    HMENU settings = CreatePopupMenu();
    AppendMenuA(settings, MF_STRING, CMD_FLIP_HORIZONTAL, Tr("Flip Horizontal"));
    AppendMenuA(settings, MF_STRING, CMD_FLIP_VERTICAL, Tr("Flip Vertical"));
    AppendMenuA(settings, MF_SEPARATOR, 0, nullptr);
    // Fit and Cross start checked and English starts marked. UpdateMenuState later sets the real
    // states.
    AppendMenuA(settings, MF_STRING | MF_CHECKED, CMD_FIT_TO_WINDOW, Tr("Fit Image To Window"));
    AppendMenuA(settings, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(settings, MF_STRING | MF_CHECKED, CMD_SHOW_CROSS, Tr("Show Central Cross"));
    AppendMenuA(settings, MF_SEPARATOR, 0, nullptr);
    HMENU language = CreatePopupMenu();
    AppendMenuA(language, MF_STRING | MF_CHECKED, CMD_LANGUAGE_ENGLISH, Tr("English"));
    AppendMenuA(language, MF_STRING, CMD_LANGUAGE_RUSSIAN, Tr("Russian"));
    AppendMenuA(settings, MF_POPUP, reinterpret_cast<UINT_PTR>(language), Tr("Language"));
    HMENU help = CreatePopupMenu();
    AppendMenuA(help, MF_STRING, CMD_ABOUT, Tr("About..."));
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(control), Tr("Control"));
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(settings), Tr("Settings"));
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), Tr("Help"));

    CreateParams params;
    params.className = "MainWindowClass";
    params.title = title.empty() ? "Camera Controls" : title;
    params.classStyle = 0;
    params.icon = LoadIconA(GetInstance(), MAKEINTRESOURCEA(107));
    params.cursor = LoadCursorA(nullptr, IDC_ARROW);
    params.background = GetSysColorBrush(COLOR_BTNFACE);
    params.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    params.x = static_cast<int>(x);
    params.y = static_cast<int>(y);
    params.width = static_cast<int>(width);
    params.height = static_cast<int>(height);
    params.parent = owner;
    params.menu = bar;
    params.show = true;
    if (!OAPIWindowBase::Create(params))
    {
        // A window that was not made does not own the menu.
        if (!m_hwnd)
            DestroyMenu(bar);
        return false;
    }
    return true;
}

bool OGUIMainWnd::CreateToolbar()
{
    INITCOMMONCONTROLSEX icc = {sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    // The image list is built once and kept across calls. If the load or the add fails,
    // m_toolbarImages stays null and the toolbar is made without images.
    if (!m_toolbarImages)
    {
        // The strip's background is the key colour; the mask lets the toolbar's face show through.
        HBITMAP strip = LoadBitmapA(GetInstance(), MAKEINTRESOURCEA(114));
        if (strip)
        {
            m_toolbarImages = ImageList_Create(kButtonSize, kButtonSize, ILC_COLOR32 | ILC_MASK, kToolbarImages, 0);
            if (m_toolbarImages && ImageList_AddMasked(m_toolbarImages, strip, kToolbarKey) < 0)
            {
                ImageList_Destroy(m_toolbarImages);
                m_toolbarImages = nullptr;
            }
            // ImageList_AddMasked copies the bitmap into the list, so the strip can be deleted at
            // once.
            DeleteObject(strip);
        }
    }

    OCameraManager& manager = Manager();
    const BYTE enabled = TBSTATE_ENABLED;
    // Check buttons start pressed when their setting is on: TBSTATE_ENABLED plus TBSTATE_CHECKED.
    auto checkState = [enabled](bool on) { return static_cast<BYTE>(enabled | (on ? TBSTATE_CHECKED : 0)); };
    TBBUTTON buttons[11];
    ZeroMemory(buttons, sizeof(buttons));
    struct Entry
    {
        int image;
        int id;
        BYTE state;
        BYTE style;
    } entries[11] = {
        {0, CMD_STREAM, enabled, TBSTYLE_CHECK},
        {0, -1, 0, TBSTYLE_SEP},
        {1, CMD_CAPTURE, enabled, TBSTYLE_BUTTON},
        {2, CMD_CAPTURE_LAST_FRAME, enabled, TBSTYLE_BUTTON},
        {0, -1, 0, TBSTYLE_SEP},
        {3, CMD_FLIP_HORIZONTAL, checkState(manager.m_flipHorizontal), TBSTYLE_CHECK},
        {4, CMD_FLIP_VERTICAL, checkState(manager.m_flipVertical), TBSTYLE_CHECK},
        {0, -1, 0, TBSTYLE_SEP},
        {5, CMD_FIT_TO_WINDOW, checkState(m_picture.IsFitToWindow()), TBSTYLE_CHECK},
        {0, -1, 0, TBSTYLE_SEP},
        {6, CMD_SHOW_CROSS, checkState(m_picture.IsShowCross()), TBSTYLE_CHECK},
    };
    // There are eleven buttons: seven commands using images 0 to 6 and four separators, whose
    // image index is forced to 0.
    for (int i = 0; i < 11; ++i)
    {
        buttons[i].iBitmap = entries[i].style == TBSTYLE_SEP ? 0 : entries[i].image;
        buttons[i].idCommand = entries[i].id;
        buttons[i].fsState = entries[i].state;
        buttons[i].fsStyle = entries[i].style;
    }
    // No bitmap is passed and the bitmap count is 0; the buttons get their images from
    // TB_SETIMAGELIST below. The size 32 applies to both the buttons and their bitmaps.
    m_toolbar = CreateToolbarEx(m_hwnd, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | CCS_ADJUSTABLE,
                                static_cast<UINT>(NewControlId()), 0, nullptr, 0, buttons, 11, kButtonSize,
                                kButtonSize, kButtonSize, kButtonSize, sizeof(TBBUTTON));
    if (!m_toolbar)
        return false;
    if (m_toolbarImages)
        SendMessageA(m_toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_toolbarImages));
    // Fits the toolbar to the parent's width and its buttons' height.
    SendMessageA(m_toolbar, TB_AUTOSIZE, 0, 0);
    // Enables or greys the camera commands now that the toolbar exists.
    UpdateMenuState();
    return true;
}

void OGUIMainWnd::SetCommandChecked(int id, bool checked)
{
    // Updates the menu first, then the toolbar button with the same command id when the toolbar
    // exists.
    CheckMenuItem(GetMenu(m_hwnd), static_cast<UINT>(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    if (m_toolbar)
        SendMessageA(m_toolbar, TB_CHECKBUTTON, static_cast<WPARAM>(id), MAKELONG(checked ? TRUE : FALSE, 0));
}

void OGUIMainWnd::UpdateMenuState()
{
    if (!m_hwnd)
        return;
    OCameraManager& manager = Manager();
    HMENU menu = GetMenu(m_hwnd);
    // Streaming, capturing and capturing the last frame all need an initialised current camera.
    // Without one, the stream is shown unchecked even if m_streaming is set.
    const bool camera = manager.IsCurrentCameraInitialized();
    SetCommandChecked(CMD_STREAM, camera && manager.m_streaming);
    static const int kCameraCommands[] = {CMD_STREAM, CMD_CAPTURE, CMD_CAPTURE_LAST_FRAME};
    for (int id : kCameraCommands)
    {
        EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (camera ? MF_ENABLED : MF_GRAYED));
        if (m_toolbar)
            SendMessageA(m_toolbar, TB_ENABLEBUTTON, static_cast<WPARAM>(id), MAKELONG(camera ? TRUE : FALSE, 0));
    }
    // The operator's choice, not the language in use: it is what the next start will show.
    const int language = OTranslator::GetInstance().GetSavedLanguage();
    const struct
    {
        int id;
        bool on;
    } marks[] = {
        {CMD_FLIP_VERTICAL, manager.m_flipVertical},     {CMD_FLIP_HORIZONTAL, manager.m_flipHorizontal},
        {CMD_FIT_TO_WINDOW, m_picture.IsFitToWindow()},  {CMD_SHOW_CROSS, m_picture.IsShowCross()},
        {CMD_LANGUAGE_ENGLISH, language == 0},           {CMD_LANGUAGE_RUSSIAN, language == 1},
    };
    // These marks go to the menu only; language 0 is English and 1 is Russian.
    for (const auto& mark : marks)
        CheckMenuItem(menu, static_cast<UINT>(mark.id), MF_BYCOMMAND | (mark.on ? MF_CHECKED : MF_UNCHECKED));
}

void OGUIMainWnd::OnCreate()
{
    // The result is not checked. SetCommandChecked, UpdateMenuState and OnSize test m_toolbar
    // before using it.
    CreateToolbar();

    // The children are made where WM_SIZE would put them: moving the strip with its feature controls
    // after the fact costs as much again as making them, and the window shows the same.
    RECT stripRect;
    RECT pictureRect;
    ChildRects(stripRect, pictureRect);
    CreateParams strip;
    strip.className = "ControlWindowClass";
    strip.title = "Control Window";
    strip.exStyle = WS_EX_DLGMODALFRAME;
    strip.classStyle = CS_HREDRAW | CS_VREDRAW;
    strip.cursor = LoadCursorA(nullptr, IDC_ARROW);
    strip.background = GetSysColorBrush(COLOR_BTNFACE);
    strip.style = WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL;
    strip.parent = m_hwnd;
    strip.menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(NewControlId()));
    strip.show = true;
    strip.x = stripRect.left;
    strip.y = stripRect.top;
    strip.width = stripRect.right - stripRect.left;
    strip.height = stripRect.bottom - stripRect.top;
    m_controls.Create(strip);

    // The picture window copies the strip's parameters, then replaces the class, title, edge
    // style, window style, id and rectangle.
    CreateParams picture = strip;
    picture.className = "PictureWindowClass";
    picture.title = "Picture Window";
    picture.exStyle = WS_EX_CLIENTEDGE;
    picture.style = m_picture.ModeStyle();
    picture.menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(NewControlId()));
    picture.x = pictureRect.left;
    picture.y = pictureRect.top;
    picture.width = pictureRect.right - pictureRect.left;
    picture.height = pictureRect.bottom - pictureRect.top;
    m_picture.Create(picture);

    OCameraManager& manager = Manager();
    if (manager.IsCurrentCameraInitialized())
    {
        // The stream starts at once when a camera is already initialised at creation.
        manager.StartStream();
        // Checked only when the stream really runs.
        SetCommandChecked(CMD_STREAM, manager.m_streaming);
    }
}

void OGUIMainWnd::ChildRects(RECT& strip, RECT& picture)
{
    RECT window;
    RECT client;
    GetWindowRect(m_hwnd, &window);
    GetClientRect(m_hwnd, &client);
    const int cw = client.right - client.left;
    const int ch = client.bottom - client.top;
    // Caption and menu bar heights plus 5 pixels: room for the toolbar.
    const int top = ((window.bottom - window.top) - ch) - ((window.right - window.left) - cw) + 5;
    // Both children run from top down to the client bottom. The strip takes x 0 to 270 and the
    // picture x 272 to the client's right edge, leaving a two-pixel gap.
    SetRect(&strip, 0, top, kStripWidth, ch);
    SetRect(&picture, kStripWidth + 2, top, cw, ch);
}

void OGUIMainWnd::OnSize()
{
    if (m_toolbar)
        SendMessageA(m_toolbar, TB_AUTOSIZE, 0, 0);
    RECT strip;
    RECT picture;
    ChildRects(strip, picture);
    if (m_controls.GetHWND())
        MoveWindow(m_controls.GetHWND(), strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top,
                   TRUE);
    if (m_picture.GetHWND())
        MoveWindow(m_picture.GetHWND(), picture.left, picture.top, picture.right - picture.left,
                   picture.bottom - picture.top, TRUE);
}

void OGUIMainWnd::OnClose()
{
    // The rectangle the window is restored to: closed while minimised, the window's own
    // rectangle is only its icon's.
    WINDOWPLACEMENT placement;
    ZeroMemory(&placement, sizeof(placement));
    placement.length = sizeof(placement);
    // Nothing is saved if the placement cannot be read or the key is not open. The redirector is
    // notified in either case.
    if (GetWindowPlacement(m_hwnd, &placement))
    {
        OCameraSettingsKey key;
        if (key.IsOpen())
        {
            // A minimised window counts as maximised when it would restore to maximised.
            const bool maximized =
                IsZoomed(m_hwnd) || (IsIconic(m_hwnd) && (placement.flags & WPF_RESTORETOMAXIMIZED) != 0);
            key.Write("IsWindowMaximized", maximized ? 1 : 0);
            // A maximised window keeps the placement it will be restored to.
            if (!maximized)
            {
                RECT rc = placement.rcNormalPosition;
                // Workspace coordinates: shifted by what the taskbar takes off the monitor's top left.
                MONITORINFO monitor;
                ZeroMemory(&monitor, sizeof(monitor));
                monitor.cbSize = sizeof(monitor);
                // Example: a 40-pixel taskbar on the left gives a work-area left of 40 and a
                // monitor left of 0. The rectangle moves 40 to the right, into the screen
                // coordinates that Create hands to the new window.
                if (GetMonitorInfoA(MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), &monitor))
                    OffsetRect(&rc, monitor.rcWork.left - monitor.rcMonitor.left,
                               monitor.rcWork.top - monitor.rcMonitor.top);
                key.Write("WindowSizeX", static_cast<DWORD>(rc.right - rc.left));
                key.Write("WindowSizeY", static_cast<DWORD>(rc.bottom - rc.top));
                key.Write("WindowPosX", static_cast<DWORD>(rc.left));
                key.Write("WindowPosY", static_cast<DWORD>(rc.top));
            }
        }
    }
    // WM_CLOSE still goes on to DefWindowProcA in WindowProc afterwards, which destroys the
    // window.
    OCamGUIRedirector::GetInstance()->OnCameraWindowClosed();
}

LRESULT OGUIMainWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    OCameraManager& manager = Manager();
    const int id = LOWORD(wParam);
    switch (id)
    {
    case CMD_STREAM:
        // The check mark follows m_streaming after the call, so a start that fails stays
        // unchecked.
        if (manager.m_streaming)
            manager.StopStream();
        else
            manager.StartStream();
        SetCommandChecked(CMD_STREAM, manager.m_streaming);
        return 0;
    case CMD_CAPTURE:
        // The capture commands and the toggles below fall through to DefWindowProcA, while Stream
        // and About return 0.
        OCamGUIRedirector::GetInstance()->OnCaptureImage();
        break;
    case CMD_CAPTURE_LAST_FRAME:
        OCamGUIRedirector::GetInstance()->OnCaptureLastVideoFrame();
        break;
    case CMD_ABOUT:
        OCamGUIRedirector::GetInstance()->OnAbout(m_hwnd, 0);
        return 0;
    case CMD_FLIP_HORIZONTAL:
    case CMD_FLIP_VERTICAL:
    {
        // Toggles the manager's flag through a reference, then marks the command and redraws the
        // picture.
        bool& flip = id == CMD_FLIP_HORIZONTAL ? manager.m_flipHorizontal : manager.m_flipVertical;
        flip = !flip;
        SetCommandChecked(id, flip);
        m_picture.OnSettingsChanged(OPictureWnd::SettingsRedraw);
        break;
    }
    case CMD_FIT_TO_WINDOW:
        m_picture.SetFitToWindow(!m_picture.IsFitToWindow());
        SetCommandChecked(id, m_picture.IsFitToWindow());
        m_picture.OnSettingsChanged(OPictureWnd::SettingsRedraw);
        break;
    case CMD_SHOW_CROSS:
        m_picture.SetShowCross(!m_picture.IsShowCross());
        SetCommandChecked(id, m_picture.IsShowCross());
        m_picture.OnSettingsChanged(OPictureWnd::SettingsRedraw);
        break;
    case CMD_LANGUAGE_ENGLISH:
    case CMD_LANGUAGE_RUSSIAN:
    {
        // Compared with the saved choice, which outlives this window; the menu is rebuilt with it.
        const int language = id == CMD_LANGUAGE_ENGLISH ? 0 : 1;
        // Choosing the language that is already saved does nothing, not even show a message.
        if (OTranslator::GetInstance().GetSavedLanguage() == language)
            break;
        HMENU menu = GetMenu(m_hwnd);
        const int other = id == CMD_LANGUAGE_ENGLISH ? CMD_LANGUAGE_RUSSIAN : CMD_LANGUAGE_ENGLISH;
        CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | MF_CHECKED);
        CheckMenuItem(menu, static_cast<UINT>(other), MF_BYCOMMAND | MF_UNCHECKED);
        // Shown texts change at the next start only.
        OTranslator::GetInstance().SetSavedLanguage(language);
        MessageBoxOverOwner(m_hwnd, Tr("Selected language will be applied after restart"), Tr("Language"),
                            MB_ICONINFORMATION);
        break;
    }
    default:
        break;
    }
    return DefWindowProcA(m_hwnd, WM_COMMAND, wParam, lParam);
}

LRESULT OGUIMainWnd::OnNotify(LPARAM lParam)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    // Only tooltip text requests are answered here. Other notifications go to DefWindowProcA with
    // a wParam of 0.
    if (header->code != TTN_GETDISPINFOA)
        return DefWindowProcA(m_hwnd, WM_NOTIFY, 0, lParam);
    NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    info->hinst = GetInstance();
    const char* tip = nullptr;
    // With TBSTYLE_TOOLTIPS the toolbar asks with the button's command id as idFrom, so the cases
    // are command ids. An unknown id leaves the text untouched.
    switch (info->hdr.idFrom)
    {
    case CMD_STREAM:
        // The stream tip names what a click would do right now.
        tip = Manager().m_streaming ? "Stop stream" : "Start stream";
        break;
    case CMD_CAPTURE:
        tip = "Capture image";
        break;
    case CMD_CAPTURE_LAST_FRAME:
        tip = "Capture last video frame";
        break;
    case CMD_FLIP_HORIZONTAL:
        tip = "Flip image horizontally";
        break;
    case CMD_FLIP_VERTICAL:
        tip = "Flip image vertically";
        break;
    case CMD_FIT_TO_WINDOW:
        tip = "Fit image to window";
        break;
    case CMD_SHOW_CROSS:
        tip = "Show Central Cross";
        break;
    default:
        break;
    }
    if (tip)
        info->lpszText = const_cast<char*>(Tr(tip));
    return 0;
}

LRESULT OGUIMainWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        OnCreate();
        break;
    case WM_SIZE:
        OnSize();
        break;
    case WM_SIZING:
    case WM_MOVING:
    {
        RECT* rc = reinterpret_cast<RECT*>(lParam);
        bool changed = false;
        // A rectangle that is too small is widened or heightened from its right or bottom edge,
        // keeping the top left corner. TRUE is returned only when something changed. Example: a
        // drag to 350 wide sets right to left + 400.
        if (rc->right - rc->left < kMinimumSize)
        {
            rc->right = rc->left + kMinimumSize;
            changed = true;
        }
        if (rc->bottom - rc->top < kMinimumSize)
        {
            rc->bottom = rc->top + kMinimumSize;
            changed = true;
        }
        if (changed)
            return TRUE;
        break;
    }
    case WM_SHOWWINDOW:
        // Only the first show after creation reads the maximised flag. WM_NCDESTROY rearms it for
        // a window made again.
        if (m_firstShow)
        {
            m_firstShow = false;
            OCameraSettingsKey key;
            DWORD maximized = 0;
            if (key.Read("IsWindowMaximized", maximized) && maximized != 0)
                ShowWindow(m_hwnd, SW_MAXIMIZE);
        }
        break;
    case WM_CLOSE:
        OnClose();
        break;
    case WM_NCDESTROY:
        m_firstShow = true;
        // The toolbar went with its parent's children; its images go now.
        m_toolbar = nullptr;
        if (m_toolbarImages)
        {
            ImageList_Destroy(m_toolbarImages);
            m_toolbarImages = nullptr;
        }
        break;
    case WM_NOTIFY:
        return OnNotify(lParam);
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    default:
        break;
    }
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
}
