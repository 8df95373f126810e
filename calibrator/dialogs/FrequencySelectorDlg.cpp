/*
 * Shows an amplitude spectrum in a zoomable, scrollable panel and lets the operator drag a
 * rectangle on it, kept in spectrum coordinates. UpdateView rebuilds the view state on every zoom,
 * resize and scroll: zoom, the visible window viewX/viewY/viewWidth/viewHeight, and the panel
 * offsets of a picture smaller than the panel. The two mapping functions use that state to turn
 * mouse positions into spectrum points and back. The dialog keeps a pointer to the spectrum image,
 * so the image must outlive it. On "Ok" an optional selectionCheck callback can refuse the
 * rectangle, which clears it and keeps the dialog open.
 */
#include "calibrator/dialogs/FrequencySelectorDlg.h"

#include <cmath>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/cursor.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/pen.h>

#include "calibrator/dialogs/AmplitudeView.h"

FrequencySelectorDlg::FrequencySelectorDlg(const wxImage& spectrumImage, wxWindow* parent)
    : FrequencySelectorDlgBase(parent, wxID_ANY, _("Step 2. Define frequency"), wxDefaultPosition, wxSize(435, 364))
{
    // Only the address is kept: the caller's image must stay alive as long as the dialog.
    spectrum = &spectrumImage;
    panel->SetCursor(wxCursor(wxCURSOR_CROSS));

    static const wxEventType scrollEvents[] = {
        wxEVT_SCROLLWIN_TOP,      wxEVT_SCROLLWIN_BOTTOM,   wxEVT_SCROLLWIN_LINEUP,     wxEVT_SCROLLWIN_LINEDOWN,
        wxEVT_SCROLLWIN_PAGEUP,   wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE};
    // Every kind of scroll goes to one handler, which moves the thumb itself and then rebuilds the
    // view.
    for (wxEventType type : scrollEvents)
        panel->Connect(type, wxScrollWinEventHandler(FrequencySelectorDlg::OnPanelScroll), nullptr, this);

    viewImage = spectrumImage;  // shares the data until the first update

    // zoom must be set before UpdateView divides by it. The view starts as the whole spectrum, so
    // the first centre is the spectrum's centre.
    zoom = FitZoom();
    viewWidth = spectrum->GetWidth();
    viewHeight = spectrum->GetHeight();
    UpdateView(UPDATE_ZOOM);
}

FrequencySelectorDlg::~FrequencySelectorDlg() = default;

void FrequencySelectorDlg::GetPanelDrawableSize(int& width, int& height) const
{
    wxClientDC dc(panel);
    dc.SetMapMode(wxMM_TEXT);
    // The panel's drawable size in pixels, with the text mapping mode so that one unit is one
    // pixel.
    dc.GetSize(&width, &height);
}

float FrequencySelectorDlg::FitZoom() const
{
    int width = 0, height = 0;
    GetPanelDrawableSize(width, height);
    const float zx = float(width) / float(spectrum->GetWidth());
    const float zy = float(height) / float(spectrum->GetHeight());
    // The smaller ratio fits the whole spectrum on both axes. For example, a 400×300 panel and a
    // 512×512 spectrum give zx 0.781 and zy 0.586, so the result is 0.586.
    return zx < zy ? zx : zy;
}

void FrequencySelectorDlg::SetZoom(float newZoom)
{
    // Unlimited in principle, but a zoom of 0 or infinity leaves no pixel mapping to compute with.
    if (std::isnormal(newZoom) && newZoom > 0)
        zoom = newZoom;
    // This runs even when the zoom was refused, so the view is rebuilt at the old zoom.
    UpdateView(UPDATE_ZOOM);
}

void FrequencySelectorDlg::PanelToSpectrum(int px, int py, float& x, float& y) const
{
    x = PanelToSpectrumAxis(px, offsetX, zoom, viewX);
    y = PanelToSpectrumAxis(py, offsetY, zoom, viewY);
}

void FrequencySelectorDlg::SpectrumToPanel(float x, float y, int& px, int& py) const
{
    // Subtract the view origin, scale by zoom, then add the centring offset. For example, x 130
    // with viewX 100, zoom 2 and offsetX 10 gives px 70.
    px = int((x - float(viewX)) * zoom + float(offsetX));
    py = int((y - float(viewY)) * zoom + float(offsetY));
}

void FrequencySelectorDlg::UpdateView(int reason)
{
    // The centre is taken before anything changes, so a zoom keeps the same spectrum point in the
    // middle.
    const int cx = viewX + viewWidth / 2;
    const int cy = viewY + viewHeight / 2;
    const int spectrumWidth = spectrum->GetWidth();
    const int spectrumHeight = spectrum->GetHeight();
    int panelWidth = 0, panelHeight = 0;
    GetPanelDrawableSize(panelWidth, panelHeight);

    if (reason == UPDATE_SCROLL)
    {
        // A scroll only moves the visible part: the picture keeps the size and offsets of the last
        // zoom or size update, so an axis shown whole and centred stays as it was.
        viewX = wxMin(wxMax(panel->GetScrollPos(wxHORIZONTAL), 0), spectrumWidth - viewWidth);
        viewY = wxMin(wxMax(panel->GetScrollPos(wxVERTICAL), 0), spectrumHeight - viewHeight);
    }
    else
    {
        // Start from the whole panel; an axis where the scaled spectrum is smaller than the panel
        // shrinks below.
        bitmapWidth = panelWidth;
        bitmapHeight = panelHeight;
        offsetX = offsetY = 0;
        // For example, a panel 400 wide at zoom 2 shows 200 spectrum columns. At least one column
        // is shown even when the zoom is huge.
        viewWidth = int(float(bitmapWidth) / zoom);
        if (viewWidth == 0)
            viewWidth = 1;
        viewHeight = int(float(bitmapHeight) / zoom);
        if (viewHeight == 0)
            viewHeight = 1;
        viewX = cx - viewWidth / 2;
        viewY = cy - viewHeight / 2;

        if (viewWidth > spectrumWidth)
        {
            viewWidth = spectrumWidth;
            viewX = 0;
            // The whole axis fits, so it is centred. For example, a spectrum 512 wide at zoom 0.5
            // in a 400 panel gives an offset of (400−256)/2 = 72 and a bitmap 256 wide.
            offsetX = int((float(bitmapWidth) - float(spectrumWidth) * zoom) * 0.5f);
            bitmapWidth = int(float(spectrumWidth) * zoom);
        }
        else if (viewX < 0)
            viewX = 0;
        else if (viewX > spectrumWidth - viewWidth)
            viewX = spectrumWidth - viewWidth;

        if (viewHeight > spectrumHeight)
        {
            viewHeight = spectrumHeight;
            viewY = 0;
            offsetY = int((float(bitmapHeight) - float(spectrumHeight) * zoom) * 0.5f);
            bitmapHeight = int(float(spectrumHeight) * zoom);
        }
        else if (viewY < 0)
            viewY = 0;
        else if (viewY > spectrumHeight - viewHeight)
            viewY = spectrumHeight - viewHeight;

        if (bitmapWidth <= 0)
            bitmapWidth = 1;
        if (bitmapHeight <= 0)
            bitmapHeight = 1;
    }

    // The thumb is viewWidth wide in a range of spectrumWidth, so positions run from 0 to range
    // minus thumb, the same bounds the scroll clamp uses.
    panel->SetScrollbar(wxHORIZONTAL, viewX, viewWidth, spectrumWidth, true);
    panel->SetScrollbar(wxVERTICAL, viewY, viewHeight, spectrumHeight, true);

    // The picture is drawn with the mouse's own mapping, pixel by pixel, over the whole panel from its offset
    // on: scaling the visible part to fit would stretch it by bitmap/view size instead of the zoom, and a drag
    // could then select a pixel beside the one drawn under it. The picture ends where the spectrum ends.
    viewImage = ScaleAmplitudeView(*spectrum, viewX, viewY, zoom, panelWidth - offsetX, panelHeight - offsetY);
    if (viewImage.IsOk())
    {
        // When a picture was built, the bitmap size comes from that picture rather than from the
        // estimate above.
        bitmapWidth = viewImage.GetWidth();
        bitmapHeight = viewImage.GetHeight();
    }
    panel->Refresh(true);
}

void FrequencySelectorDlg::SelectionRect(int& x, int& y, int& width, int& height) const
{
    SpectrumToPanel(selectionX0, selectionY0, x, y);
    // The width and height come out negative when the drag went up or left.
    width = int((selectionX1 - selectionX0) * zoom);
    height = int((selectionY1 - selectionY0) * zoom);
}

void FrequencySelectorDlg::DrawRubberBand(wxDC& dc) const
{
    int x, y, width, height;
    SelectionRect(x, y, width, height);
    // A zero size on either axis draws nothing. This includes a cleared selection, whose four
    // coordinates are all −1.
    if (width == 0 || height == 0)
        return;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxWHITE_PEN);
    // With XOR, drawing the same rectangle twice restores the pixels underneath, which the motion
    // handler relies on.
    dc.SetLogicalFunction(wxXOR);
    dc.DrawRectangle(x, y, width, height);
}

void FrequencySelectorDlg::OnPanelPaint(wxPaintEvent& event)
{
    wxPaintDC dc(panel);
    dc.SetMapMode(wxMM_TEXT);
    if (viewImage.IsOk())
        dc.DrawBitmap(wxBitmap(viewImage), offsetX, offsetY);
    // After a full repaint the band is drawn once over a fresh picture, so the XOR pairs start
    // over.
    DrawRubberBand(dc);
}

void FrequencySelectorDlg::OnPanelSize(wxSizeEvent& event)
{
    if (zoom > 0)  // size events of the layout arrive before the view is set up
        UpdateView(UPDATE_SIZE);
}

void FrequencySelectorDlg::OnPanelLeftDown(wxMouseEvent& event)
{
    dragging = true;
    wxClientDC dc(panel);
    dc.SetMapMode(wxMM_TEXT);
    const wxPoint p = event.GetLogicalPosition(dc);
    // The start and end points are equal, so the band has no size until the mouse moves. The
    // refresh erases any earlier band.
    PanelToSpectrum(p.x, p.y, selectionX0, selectionY0);
    selectionX1 = selectionX0;
    selectionY1 = selectionY0;
    panel->Refresh();
}

void FrequencySelectorDlg::OnPanelMotion(wxMouseEvent& event)
{
    if (!dragging)
        return;
    wxClientDC dc(panel);
    dc.SetMapMode(wxMM_TEXT);
    const wxPoint p = event.GetLogicalPosition(dc);
    DrawRubberBand(dc);  // XOR again removes the old band
    PanelToSpectrum(p.x, p.y, selectionX1, selectionY1);
    DrawRubberBand(dc);
}

void FrequencySelectorDlg::OnPanelLeftUp(wxMouseEvent& event)
{
    dragging = false;
    // "Ok" is enabled only after a drag that moved in some coordinate; a plain click leaves it
    // disabled.
    okButton->Enable(selectionX1 != selectionX0 || selectionY1 != selectionY0);
    panel->Refresh();
}

void FrequencySelectorDlg::OnZoomIn(wxCommandEvent& event)
{
    // The zoom grows by 1.5 per step and shrinks by 1.5 per step, so zooming in and then out
    // returns to the same zoom up to float rounding.
    SetZoom(zoom * 1.5f);
}

void FrequencySelectorDlg::OnZoomOut(wxCommandEvent& event)
{
    SetZoom(zoom / 1.5f);
}

void FrequencySelectorDlg::OnZoomAll(wxCommandEvent& event)
{
    SetZoom(FitZoom());
}

void FrequencySelectorDlg::OnZoomOneToOne(wxCommandEvent& event)
{
    SetZoom(1.0f);
}

void FrequencySelectorDlg::ClearSelection()
{
    // All −1 gives SelectionRect a width and height of zero, so no band is drawn.
    selectionX0 = selectionY0 = selectionX1 = selectionY1 = -1;
    dragging = false;
    okButton->Enable(false);
    panel->Refresh();
}

void FrequencySelectorDlg::OnOk(wxCommandEvent& event)
{
    // An empty selectionCheck accepts any rectangle.
    if (selectionCheck && !selectionCheck(*this))
    {
        ClearSelection();
        // Not the button beside the disabled "Ok", where Return would cancel: the panel, for the next drag.
        panel->SetFocus();
        return;
    }
    EndModal(wxID_OK);
}

void FrequencySelectorDlg::OnCancel(wxCommandEvent& event)
{
    EndModal(wxID_CANCEL);
}

void FrequencySelectorDlg::OnPanelScroll(wxScrollWinEvent& event)
{
    const int orient = event.GetOrientation();
    const wxEventType type = event.GetEventType();
    const int position = panel->GetScrollPos(orient);
    // last is the highest start the thumb can have.
    const int last = panel->GetScrollRange(orient) - panel->GetScrollThumb(orient);

    if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE)
        panel->SetScrollPos(orient, event.GetPosition(), false);
    else if (type == wxEVT_SCROLLWIN_TOP)
        panel->SetScrollPos(orient, 0);
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        panel->SetScrollPos(orient, last);
    else if (type == wxEVT_SCROLLWIN_LINEUP || type == wxEVT_SCROLLWIN_PAGEUP)
    {
        // Line and page steps both move by one spectrum pixel and stop at either end.
        if (position >= 1)
            panel->SetScrollPos(orient, position - 1);
    }
    else if (type == wxEVT_SCROLLWIN_LINEDOWN || type == wxEVT_SCROLLWIN_PAGEDOWN)
    {
        if (position < last)
            panel->SetScrollPos(orient, position + 1);
    }
    // UpdateView reads back the scroll positions set above.
    UpdateView(UPDATE_SCROLL);
}
