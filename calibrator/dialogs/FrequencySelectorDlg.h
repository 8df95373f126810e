#pragma once
// Carrier-frequency selector: shows the amplitude spectrum zoomable and scrollable and lets the operator
// drag a rectangle around the carrier's dark spot. The caller reads the selection corners after ShowModal.
#include <functional>

#include <wx/image.h>

#include "calibrator/dialogs/FrequencySelectorDlgBase.h"

class FrequencySelectorDlg : public FrequencySelectorDlgBase
{
public:
    // Why UpdateView runs: the zoom changed, a scroll bar moved, or the panel was resized.
    enum UpdateReason
    {
        UPDATE_ZOOM = 0,
        UPDATE_SCROLL = 1,
        UPDATE_SIZE = 2
    };

    FrequencySelectorDlg(const wxImage& spectrum, wxWindow* parent);
    ~FrequencySelectorDlg() override;

    // Panel pixels <-> spectrum pixels, in single precision.
    void PanelToSpectrum(int px, int py, float& x, float& y) const;
    void SpectrumToPanel(float x, float y, int& px, int& py) const;

    const wxImage* spectrum = nullptr;  // not owned; outlives the dialog
    wxImage viewImage;
    float zoom = 0;
    int viewWidth = 0, viewHeight = 0;
    int viewX = 0, viewY = 0;
    int bitmapWidth = 0, bitmapHeight = 0;
    int offsetX = 0, offsetY = 0;
    float selectionX0 = -1, selectionY0 = -1;
    float selectionX1 = -1, selectionY1 = -1;
    bool dragging = false;
    // Asked at "Ok"; false refuses the rectangle (the check has told the operator why). The selector then
    // stays open as it is, zoom and scroll kept, for another rectangle.
    std::function<bool(FrequencySelectorDlg&)> selectionCheck;

    // No rectangle: none drawn, "Ok" disabled until the next drag.
    void ClearSelection();

protected:
    void OnPanelLeftDown(wxMouseEvent& event) override;
    void OnPanelLeftUp(wxMouseEvent& event) override;
    void OnPanelMotion(wxMouseEvent& event) override;
    void OnPanelPaint(wxPaintEvent& event) override;
    void OnPanelSize(wxSizeEvent& event) override;
    void OnZoomIn(wxCommandEvent& event) override;
    void OnZoomOut(wxCommandEvent& event) override;
    void OnZoomAll(wxCommandEvent& event) override;
    void OnZoomOneToOne(wxCommandEvent& event) override;
    void OnOk(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;
    void OnPanelScroll(wxScrollWinEvent& event);

private:
    void GetPanelDrawableSize(int& width, int& height) const;
    float FitZoom() const;
    void SetZoom(float newZoom);
    void UpdateView(int reason);
    // Selection rectangle in panel pixels; width/height are negative for a drag to the left or upwards.
    void SelectionRect(int& x, int& y, int& width, int& height) const;
    void DrawRubberBand(wxDC& dc) const;
};
