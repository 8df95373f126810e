/*
 * Declares the control IDs, the two widgets a derived class reaches, and one overridable handler
 * per connected event. Every default handler only skips its event, so standard processing goes on
 * until a derived class overrides it.
 */
#pragma once
// Layout of the carrier-frequency selector: a scrollable picture panel and the zoom/Ok/Cancel buttons.
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>

class FrequencySelectorDlgBase : public wxDialog
{
public:
    enum
    {
        // Fixed IDs for the panel and zoom buttons; Ok and Cancel use wxID_OK and wxID_CANCEL
        // instead.
        ID_PANEL = 1000,
        ID_ZOOM_IN = 1001,
        ID_ZOOM_OUT = 1002,
        ID_ZOOM_ALL = 1003,
        ID_ZOOM_ONE_TO_ONE = 1004
    };

    FrequencySelectorDlgBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                             long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX |
                                          wxRESIZE_BORDER | wxCLIP_CHILDREN);
    ~FrequencySelectorDlgBase() override;

    // Both are children of the dialog, which destroys them; set by the constructor.
    wxPanel* panel = nullptr;
    wxButton* okButton = nullptr;

protected:
    virtual void OnPanelLeftDown(wxMouseEvent& event) { event.Skip(); }
    virtual void OnPanelLeftUp(wxMouseEvent& event) { event.Skip(); }
    virtual void OnPanelMotion(wxMouseEvent& event) { event.Skip(); }
    virtual void OnPanelPaint(wxPaintEvent& event) { event.Skip(); }
    virtual void OnPanelSize(wxSizeEvent& event) { event.Skip(); }
    virtual void OnZoomIn(wxCommandEvent& event) { event.Skip(); }
    virtual void OnZoomOut(wxCommandEvent& event) { event.Skip(); }
    virtual void OnZoomAll(wxCommandEvent& event) { event.Skip(); }
    virtual void OnZoomOneToOne(wxCommandEvent& event) { event.Skip(); }
    // Skipping lets wxDialog's default wxID_OK handling end the dialog; an override that does not
    // skip keeps it open.
    virtual void OnOk(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }
};
