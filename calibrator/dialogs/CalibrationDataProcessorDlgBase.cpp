/*
 * Builds the data-processing dialog's controls and sends their events to virtual handlers that a
 * derived class overrides. The left column holds a Draw grid of five check boxes, each beside a
 * colour swatch, then a Computation box with three cleaning boxes, Save as, and OK and Cancel at
 * the bottom. A white graph panel takes all the remaining width. Initially Average and RMS are
 * drawn, and the two dependent cleaning boxes stay disabled until Clean data is checked.
 */
#include "calibrator/dialogs/CalibrationDataProcessorDlgBase.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace
{
// One row of the "Draw" grid: the check box and its colour swatch, both children of the static box.
void AddDrawRow(wxStaticBox* box, wxFlexGridSizer* grid, wxWindowID id, const wxString& label, bool checked,
                const wxColour& colour, wxCheckBox*& check, wxPanel*& swatch)
{
    // Controls inside a wxStaticBoxSizer are made children of its static box, not of the dialog.
    check = new wxCheckBox(box, id, label);
    check->SetValue(checked);
    grid->Add(check, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // The width is fixed at 30 pixels; the height of -1 is left to the grid cell.
    swatch = new wxPanel(box, wxID_ANY, wxDefaultPosition, wxSize(30, -1), wxTAB_TRAVERSAL);
    swatch->SetMinSize(wxSize(30, -1));
    swatch->SetBackgroundColour(colour);
    // Expanded to the cell: wx 3.2 gives a vertical alignment precedence over wxEXPAND in a grid cell,
    // which would leave the swatch at its own height, a line.
    grid->Add(swatch, 1, wxTOP | wxBOTTOM | wxEXPAND, 5);
}
}  // namespace

CalibrationDataProcessorDlgBase::CalibrationDataProcessorDlgBase(wxWindow* parent, wxWindowID id,
                                                                 const wxString& title, const wxPoint& pos,
                                                                 const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, title, pos, size, style, name)
{
    // Sets no size limits here; the derived dialog sets its minimum size after layout.
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    wxBoxSizer* mainSizer = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* leftColumn = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* drawSizer = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Draw")), wxVERTICAL);
    wxStaticBox* drawBox = drawSizer->GetStaticBox();
    // Five rows of two columns, check box then swatch, with no gaps between cells.
    wxFlexGridSizer* drawGrid = new wxFlexGridSizer(5, 2, 0, 0);
    drawGrid->SetFlexibleDirection(wxBOTH);
    drawGrid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    AddDrawRow(drawBox, drawGrid, ID_INITIAL_DATA, _("Initial data"), false, wxColour(255, 0, 0), m_initialDataCheck,
               m_initialDataSwatch);
    AddDrawRow(drawBox, drawGrid, ID_AVERAGE_GRAPH, _("Average graph"), true, wxColour(0, 0, 255), m_averageCheck,
               m_averageSwatch);
    AddDrawRow(drawBox, drawGrid, ID_MIN_GRAPH, _("Min graph"), false, wxColour(0, 255, 0), m_minCheck, m_minSwatch);
    AddDrawRow(drawBox, drawGrid, ID_MAX_GRAPH, _("Max graph"), false, wxColour(255, 0, 255), m_maxCheck,
               m_maxSwatch);
    AddDrawRow(drawBox, drawGrid, ID_RMS, _("RMS"), true, wxColour(210, 210, 0), m_rmsCheck, m_rmsSwatch);
    drawSizer->Add(drawGrid, 1, wxEXPAND, 5);
    leftColumn->Add(drawSizer, 0, wxEXPAND | wxALL, 5);

    wxStaticBoxSizer* computationSizer =
        new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Computation")), wxVERTICAL);
    wxStaticBox* computationBox = computationSizer->GetStaticBox();
    m_cleanDataCheck = new wxCheckBox(computationBox, ID_CLEAN_DATA, _("Clean data"));
    computationSizer->Add(m_cleanDataCheck, 0, wxALL, 5);
    m_cleanWholeSeriesCheck = new wxCheckBox(computationBox, ID_CLEAN_WHOLE_SERIES, _("Clean whole wrong series"));
    // Enabled only once Clean data is checked, by the derived dialog's handler.
    m_cleanWholeSeriesCheck->Enable(false);
    computationSizer->Add(m_cleanWholeSeriesCheck, 0, wxALL, 5);
    m_hideUnusedCheck = new wxCheckBox(computationBox, ID_HIDE_UNUSED, _("Hide unused initial data"));
    // Enabled only when both Clean data and Clean whole wrong series are checked.
    m_hideUnusedCheck->Enable(false);
    computationSizer->Add(m_hideUnusedCheck, 0, wxALL, 5);
    leftColumn->Add(computationSizer, 0, wxEXPAND | wxALL, 5);

    m_saveAsButton = new wxButton(this, ID_SAVE_AS, _("Save as..."));
    leftColumn->Add(m_saveAsButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    // A stretching spacer that pushes OK and Cancel to the bottom of the column.
    leftColumn->Add(0, 0, 1, 0, 0);

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    wxButton* okButton = new wxButton(this, wxID_OK, _("Ok"));
    // Enter presses OK.
    okButton->SetDefault();
    buttonRow->Add(okButton, 0, wxALL, 5);
    wxButton* cancelButton = new wxButton(this, wxID_CANCEL, _("Cancel"));
    buttonRow->Add(cancelButton, 0, wxALL, 5);
    leftColumn->Add(buttonRow, 0, wxEXPAND, 5);

    mainSizer->Add(leftColumn, 0, wxEXPAND, 5);

    // Repainted whole on every resize, because the graph's scale depends on the panel's size.
    m_graphPanel = new wxPanel(this, ID_GRAPH_PANEL, wxDefaultPosition, wxDefaultSize,
                               wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE);
    m_graphPanel->SetBackgroundColour(wxColour(255, 255, 255));
    m_graphPanel->SetMinSize(wxSize(400, 200));
    // Proportion 1 gives the graph panel all the width the left column does not need.
    mainSizer->Add(m_graphPanel, 1, wxEXPAND, 5);

    SetSizer(mainSizer);
    Layout();
    Centre(wxBOTH);

    struct Binding
    {
        wxCheckBox* check;
        wxObjectEventFunction handler;
    };
    // One table entry per check box, so each box and its handler are paired in one place.
    const Binding bindings[] = {
        {m_initialDataCheck, wxCommandEventHandler(CalibrationDataProcessorDlgBase::OnInitialDataChecked)},
        {m_averageCheck, wxCommandEventHandler(CalibrationDataProcessorDlgBase::OnAverageGraphChecked)},
        {m_minCheck, wxCommandEventHandler(CalibrationDataProcessorDlgBase::OnMinGraphChecked)},
        {m_maxCheck, wxCommandEventHandler(CalibrationDataProcessorDlgBase::OnMaxGraphChecked)},
        {m_rmsCheck, wxCommandEventHandler(CalibrationDataProcessorDlgBase::OnRMSChecked)},
        {m_cleanDataCheck, wxCommandEventHandler(CalibrationDataProcessorDlgBase::OnCleanDataChecked)},
        {m_cleanWholeSeriesCheck,
         wxCommandEventHandler(CalibrationDataProcessorDlgBase::OnCleanWholeWrongSeriesChecked)},
        {m_hideUnusedCheck, wxCommandEventHandler(CalibrationDataProcessorDlgBase::OnHideUnusedChecked)},
    };
    // The sink is the dialog, so the virtual handler runs on the dialog and reaches the derived
    // override.
    for (const Binding& b : bindings)
        b.check->Connect(wxEVT_COMMAND_CHECKBOX_CLICKED, b.handler, nullptr, this);
    m_saveAsButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                            wxCommandEventHandler(CalibrationDataProcessorDlgBase::OnSaveAs), nullptr, this);
    // The panel's paint events go to the dialog, which creates its paint DC on m_graphPanel
    // itself.
    m_graphPanel->Connect(wxEVT_PAINT, wxPaintEventHandler(CalibrationDataProcessorDlgBase::OnGraphPaint), nullptr,
                          this);
}

CalibrationDataProcessorDlgBase::~CalibrationDataProcessorDlgBase() = default;
