#pragma once
// Child of the controls strip holding the control groups of the current camera, stacked from the
// top; it builds them on creation and hands their events on to the camera through the feature bridge.
#include "camera/window/APIWindow.h"
#include "camera/window/ControlGroupBase.h"

#include <vector>

class OCamFeatureWnd : public OAPIWindowBase
{
public:
    OCamFeatureWnd();
    ~OCamFeatureWnd() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Position in the controls strip, set before the window is created.
    void SetPosition(int x, int y)
    {
        m_x = x;
        m_y = y;
    }
    std::vector<OControlGroupRef>& GetGroups() { return m_groups; }

private:
    std::vector<OControlGroupRef> m_groups;
    int m_x;
    int m_y;
};
