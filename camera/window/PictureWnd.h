#pragma once
// Right-hand child of the camera main window: the current video frame, fitted to the window or at
// actual size with scroll bars, mirrored by the flip flags, with an optional central cross.
#include "camera/device/CameraManagerHost.h"
#include "camera/device/FrameBuffers.h"
#include "camera/window/APIWindow.h"

// Guards each drawing of the picture window; drawing only tries it and drops the frame when busy.
extern CRITICAL_SECTION g_pictureLock;

class OPictureWnd : public OAPIWindowBase, public ITakenPicture
{
public:
    enum
    {
        SettingsRedraw = 0x20
    };

    OPictureWnd();
    ~OPictureWnd() override;

    // Draws the current frame when the picture lock is free; any thread that does not wait for it
    // while it holds the frame lock.
    void Draw();
    // For the capture thread, with the frame lock held: takes the picture lock when it is free and
    // the current frame into the window's copy; DrawTaken then draws it and frees the lock.
    ITakenPicture* Take();
    void DrawTaken() override;
    void OnSettingsChanged(const int& flags);
    void UpdateScrollBars();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool IsFitToWindow() const { return m_fitToWindow; }
    void SetFitToWindow(bool fit) { m_fitToWindow = fit; }
    bool IsShowCross() const { return m_showCross; }
    void SetShowCross(bool show) { m_showCross = show; }
    int GetScrollX() const { return m_scrollX; }
    int GetScrollY() const { return m_scrollY; }
    // Window style of the current mode: scroll bars only at actual size.
    DWORD ModeStyle() const;

    // Where the image was drawn last.
    struct Placement
    {
        RECT image; // client rectangle
        bool flipH; // a mirrored image covers its rectangle shifted by a pixel
        bool flipV;
    };

private:
    // Copies the current frame into m_shown, under the picture lock and the frame lock.
    bool CopyCurrentFrame();
    void DrawShown();
    void DrawFitted();
    void DrawActualSize();
    void OnScroll(int bar, WPARAM wParam);
    // True when the window's style matches the mode, changing it on the window's own thread.
    bool ApplyModeStyle();

    int m_scrollX;
    int m_scrollY;
    volatile bool m_destroyed;
    volatile bool m_fitToWindow;
    volatile bool m_showCross;
    // Used under the picture lock only.
    Placement m_drawn;
    ODisplayFrame m_shown;   // the frame being drawn
};
