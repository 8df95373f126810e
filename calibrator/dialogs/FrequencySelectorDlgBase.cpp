/*
 * Builds the selector's widgets and routes their events to the virtual handlers declared in the
 * header. The panel takes all spare height above a row holding the four zoom buttons, a stretch
 * spacer, then Ok and Cancel. Panel mouse, paint and size events are connected on the panel itself
 * with the dialog as sink, since those events do not travel up to the parent. Ok starts disabled
 * and nothing here enables it.
 */
#include "calibrator/dialogs/FrequencySelectorDlgBase.h"

#include <wx/intl.h>
#include <wx/sizer.h>

FrequencySelectorDlgBase::FrequencySelectorDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                                   const wxPoint& pos, const wxSize& size, long style)
{
    // Two-step creation: the window must exist before any control is parented to it.
    Create(parent, id, title, pos, size, style);
    // The dialog cannot be shrunk below 200 by 200 pixels.
    SetSizeHints(wxSize(200, 200), wxDefaultSize);

    wxBoxSizer* mainSizer = new wxBoxSizer(wxVERTICAL);

    // wxALWAYS_SHOW_SB keeps both scroll bars present when the content fits, and
    // wxFULL_REPAINT_ON_RESIZE invalidates the whole panel on every resize, not just the newly
    // exposed strip.
    panel = new wxPanel(this, ID_PANEL, wxDefaultPosition, wxDefaultSize,
                        wxHSCROLL | wxVSCROLL | wxALWAYS_SHOW_SB | wxCLIP_CHILDREN | wxTAB_TRAVERSAL |
                            wxFULL_REPAINT_ON_RESIZE);
    // Centring is implied by wxEXPAND here; wx 3.2 asserts when both are given.
    mainSizer->Add(panel, 1, wxEXPAND | wxALL, 5);

    wxBoxSizer* buttonSizer = new wxBoxSizer(wxHORIZONTAL);
    wxButton* zoomInButton = new wxButton(this, ID_ZOOM_IN, _("+"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    buttonSizer->Add(zoomInButton, 0, 0, 5);
    wxButton* zoomOutButton = new wxButton(this, ID_ZOOM_OUT, _("-"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    buttonSizer->Add(zoomOutButton, 0, 0, 5);
    wxButton* zoomAllButton = new wxButton(this, ID_ZOOM_ALL, _("All"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    buttonSizer->Add(zoomAllButton, 0, 0, 5);
    wxButton* oneToOneButton =
        new wxButton(this, ID_ZOOM_ONE_TO_ONE, _("1:1"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    buttonSizer->Add(oneToOneButton, 0, 0, 5);
    // The stretch spacer takes the row's free width, pushing Ok and Cancel to the right end.
    buttonSizer->Add(0, 0, 1, wxEXPAND, 5);
    // wxID_OK ties this button to wxDialog's own Ok handling, which an OnOk that skips the event
    // lets run.
    okButton = new wxButton(this, wxID_OK, _("Ok"));
    okButton->Enable(false);
    buttonSizer->Add(okButton, 0, 0, 5);
    wxButton* cancelButton = new wxButton(this, wxID_CANCEL, _("Cancel"));
    buttonSizer->Add(cancelButton, 0, 0, 5);
    mainSizer->Add(buttonSizer, 0, wxEXPAND, 5);

    SetSizer(mainSizer);
    Layout();

    // The dialog is the sink, so the handlers run with this dialog as object although the panel
    // raises the events.
    panel->Connect(wxEVT_LEFT_DOWN, wxMouseEventHandler(FrequencySelectorDlgBase::OnPanelLeftDown), nullptr, this);
    panel->Connect(wxEVT_LEFT_UP, wxMouseEventHandler(FrequencySelectorDlgBase::OnPanelLeftUp), nullptr, this);
    panel->Connect(wxEVT_MOTION, wxMouseEventHandler(FrequencySelectorDlgBase::OnPanelMotion), nullptr, this);
    panel->Connect(wxEVT_PAINT, wxPaintEventHandler(FrequencySelectorDlgBase::OnPanelPaint), nullptr, this);
    panel->Connect(wxEVT_SIZE, wxSizeEventHandler(FrequencySelectorDlgBase::OnPanelSize), nullptr, this);
    zoomInButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(FrequencySelectorDlgBase::OnZoomIn),
                          nullptr, this);
    zoomOutButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(FrequencySelectorDlgBase::OnZoomOut),
                           nullptr, this);
    zoomAllButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(FrequencySelectorDlgBase::OnZoomAll),
                           nullptr, this);
    oneToOneButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                            wxCommandEventHandler(FrequencySelectorDlgBase::OnZoomOneToOne), nullptr, this);
    // Ok and Cancel reach the dialog's standard handling only if their handler skips the event.
    okButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(FrequencySelectorDlgBase::OnOk), nullptr,
                      this);
    cancelButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(FrequencySelectorDlgBase::OnCancel),
                          nullptr, this);
}

// The handlers stay connected: the panel and the buttons go with the dialog.
FrequencySelectorDlgBase::~FrequencySelectorDlgBase() = default;
