/*
 * Builds the current camera's control groups when the window is created. It routes each control
 * notification to the group that owns the control and applies that group's changes to the camera
 * through the feature bridge.
 */
#include "camera/window/CamFeatureWnd.h"

#include "camera/window/CamGUIRedirector.h"
#include "camera/window/CameraFeatureBridge.h"

#include <algorithm>

OCamFeatureWnd::OCamFeatureWnd() : m_x(0), m_y(0)
{
}

OCamFeatureWnd::~OCamFeatureWnd()
{
    m_groups.clear();
}

LRESULT OCamFeatureWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        OFeatureBridge bridge(*OCamGUIRedirector::GetInstance()->GetCameraManager());
        bridge.BuildFeatureControls(m_groups);
        int width = 0;
        int height = 0;
        for (OControlGroupRef& group : m_groups)
        {
            // Groups stack from the top at x 4 with a 2-pixel gap. Two groups 30 and 40 high stand
            // at y 0 and y 32, and the window ends up 74 high and as wide as the widest group.
            const std::pair<int, int> size = group->Create(this, 4, height);
            width = std::max(width, size.first);
            height += size.second + 2;
        }
        // Refresh 4 also selects the camera's current preset and video mode in the lists.
        bridge.UpdateFeatureControls(m_groups, 4);
        MoveWindow(m_hwnd, m_x, m_y, width, height, TRUE);
        break;
    }
    case WM_NCDESTROY:
        m_groups.clear();
        break;
    case WM_COMMAND:
    case WM_HSCROLL:
        if (lParam != 0)
        {
            const HWND control = reinterpret_cast<HWND>(lParam);
            const WORD code = LOWORD(wParam);
            const WORD notification = HIWORD(wParam);
            // The list may not change while a group is applied, but a copy keeps the group alive anyway.
            for (size_t i = 0; i < m_groups.size(); ++i)
            {
                OControlGroupRef group = m_groups[i];
                // The first group that claims the control handles it, and the remaining groups are
                // not asked.
                if (!group->Handle(control, code, notification))
                    continue;
                if (group->IsChanged())
                    OFeatureBridge(*OCamGUIRedirector::GetInstance()->GetCameraManager()).ApplyControlGroup(group);
                break;
            }
        }
        break;
    default:
        break;
    }
    // Every message, handled or not, also reaches DefWindowProcA.
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
}
