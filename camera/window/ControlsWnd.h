#pragma once
// Left-hand strip of the camera main window: the camera list and, below it, the feature window;
// scrolls vertically when the feature window is taller than the strip.
#include "camera/window/APIWindow.h"
#include "camera/window/CamFeatureWnd.h"

class OControlsWnd : public OAPIWindowBase
{
public:
    OControlsWnd();
    ~OControlsWnd() override;

    void FillCameraCombo();
    void RecreateFeatureWindow();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    OCamFeatureWnd& GetFeatureWnd() { return m_featureWnd; }
    HWND GetCameraCombo() const { return m_cameraCombo; }

private:
    void ScrollChildren(int dy);
    LRESULT OnSize();
    LRESULT OnVScroll(WPARAM wParam);

    int m_cameraComboId;
    HWND m_cameraCombo;
    OCamFeatureWnd m_featureWnd;
};
