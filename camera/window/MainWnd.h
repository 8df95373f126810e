#pragma once
// The camera control window: menu bar, toolbar, the controls strip on the left and the picture
// on the right. It starts the stream when it is created and keeps its placement in the registry.
#include "camera/window/APIWindow.h"
#include "camera/window/ControlsWnd.h"
#include "camera/window/PictureWnd.h"

#include <commctrl.h>
#include <string>

// Commands of the menu and the toolbar.
enum CameraWindowCommand
{
    CMD_STREAM = 40001,
    CMD_CAPTURE = 40003,
    CMD_CAPTURE_LAST_FRAME = 40004,
    CMD_ABOUT = 40006,
    CMD_FLIP_HORIZONTAL = 40012,
    CMD_FLIP_VERTICAL = 40013,
    CMD_FIT_TO_WINDOW = 40016,
    CMD_LANGUAGE_ENGLISH = 40020,
    CMD_LANGUAGE_RUSSIAN = 40021,
    CMD_SHOW_CROSS = 40023
};

class OGUIMainWnd : public OAPIWindowBase
{
public:
    OGUIMainWnd();
    ~OGUIMainWnd() override;

    bool Create(HWND owner, const std::string& title);
    bool CreateToolbar();
    void UpdateMenuState();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    OControlsWnd& GetControlsWnd() { return m_controls; }
    OPictureWnd& GetPictureWnd() { return m_picture; }
    HWND GetToolbar() const { return m_toolbar; }
    void ResetToolbar() { m_toolbar = nullptr; }

    using OAPIWindowBase::Create;

private:
    void OnCreate();
    void OnSize();
    // Where the controls strip and the picture stand in the client area, below the toolbar.
    void ChildRects(RECT& strip, RECT& picture);
    void OnClose();
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(LPARAM lParam);
    // Menu check mark and toolbar button of one command.
    void SetCommandChecked(int id, bool checked);

    bool m_firstShow;
    OControlsWnd m_controls;
    OPictureWnd m_picture;
    HWND m_toolbar;
    // The toolbar's images, masked so that their background is the toolbar's own face; the
    // toolbar does not own a list that it is given.
    HIMAGELIST m_toolbarImages;
};
