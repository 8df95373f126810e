/*
 * Builds the calibration info dialog's controls from top to bottom in one vertical sizer and wires
 * two events to virtual handlers. The list is the only item with proportion 1, so it alone takes
 * extra height when the dialog grows. The three read-only text fields stay empty here and wait for
 * a derived class to fill them. "Ok" uses the stock wxID_OK id, so the default dialog handling
 * closes the dialog. Key presses in the list and "Save as..." go to OnListChar and OnSaveAs, which
 * only skip the event unless overridden.
 */
#include "calibrator/dialogs/CalibrationInfoDlgBase.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "calibrator/dialogs/TextFit.h"

CalibrationInfoDlgBase::CalibrationInfoDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                               const wxPoint& pos, const wxSize& size, long style,
                                               const wxString& name)
    : wxDialog(parent, id, title, pos, size, style, name)
{
    // wxDefaultSize for both limits sets neither a minimum nor a maximum size.
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    wxBoxSizer* mainSizer = new wxBoxSizer(wxVERTICAL);

    // wxEXPAND rows need no centring (wx 3.2 asserts on both); a button in a row centres vertically.
    wxBoxSizer* signRow = new wxBoxSizer(wxHORIZONTAL);
    FittedLabel* signLabel = new FittedLabel(this, wxID_ANY, _("Phase sign for positive voltage increase"));
    // Wrap(-1) turns wrapping off, so the label stays on one line.
    signLabel->Wrap(-1);
    signRow->Add(signLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_phaseSignText =
        new wxTextCtrl(this, ID_PHASE_SIGN, wxEmptyString, wxDefaultPosition, wxSize(50, -1), wxTE_READONLY);
    signRow->Add(m_phaseSignText, 0, wxALL, 5);
    // The row itself has no border: the 5-pixel gaps come from its items. wxEXPAND stretches the
    // row to the dialog's width.
    mainSizer->Add(signRow, 0, wxEXPAND, 0);

    m_relativePhaseShiftLabel = new FittedLabel(this, wxID_ANY, _("Relative phase shift [wavelength]"));
    m_relativePhaseShiftLabel->Wrap(-1);
    mainSizer->Add(m_relativePhaseShiftLabel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    // wxLC_REPORT gives a list with column headers; the columns themselves are inserted by the
    // derived dialog.
    m_phaseShiftList = new wxListCtrl(this, ID_PHASE_SHIFT_LIST, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    mainSizer->Add(m_phaseShiftList, 1, wxEXPAND | wxALL, 5);

    wxBoxSizer* lastIndexRow = new wxBoxSizer(wxHORIZONTAL);
    FittedLabel* lastIndexLabel = new FittedLabel(this, wxID_ANY, _("Last available voltage index"));
    lastIndexLabel->Wrap(-1);
    lastIndexRow->Add(lastIndexLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_lastVoltageIndexText =
        new wxTextCtrl(this, ID_LAST_VOLTAGE_INDEX, wxEmptyString, wxDefaultPosition, wxSize(50, -1), wxTE_READONLY);
    lastIndexRow->Add(m_lastVoltageIndexText, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // Unlike the sign row, these rows keep their natural width and are centred rather than
    // stretched.
    mainSizer->Add(lastIndexRow, 0, wxALIGN_CENTER_HORIZONTAL, 0);

    wxBoxSizer* timeRow = new wxBoxSizer(wxHORIZONTAL);
    FittedLabel* timeLabel = new FittedLabel(this, wxID_ANY, _("Capturing time [ms]"));
    timeLabel->Wrap(-1);
    timeRow->Add(timeLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_capturingTimeText =
        new wxTextCtrl(this, ID_CAPTURING_TIME, wxEmptyString, wxDefaultPosition, wxSize(70, -1), wxTE_READONLY);
    timeRow->Add(m_capturingTimeText, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    mainSizer->Add(timeRow, 0, wxALIGN_CENTER_HORIZONTAL, 0);

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    wxButton* okButton = new wxButton(this, wxID_OK, _("Ok"));
    buttonRow->Add(okButton, 0, wxALL, 5);
    wxButton* saveAsButton = new wxButton(this, ID_SAVE_AS, _("Save as..."));
    buttonRow->Add(saveAsButton, 0, wxALL, 5);
    mainSizer->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL, 0);

    // The dialog now owns the sizer tree, and with it every sizer created above.
    SetSizer(mainSizer);
    Layout();

    // A char event is not a command event and does not travel up to the dialog, so it is connected
    // on the list itself. Passing this as the sink makes the handler run on the dialog object.
    m_phaseShiftList->Connect(wxEVT_CHAR, wxKeyEventHandler(CalibrationInfoDlgBase::OnListChar), nullptr, this);
    // "Ok" needs no connection because its stock id closes the dialog; only "Save as..." is wired.
    saveAsButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(CalibrationInfoDlgBase::OnSaveAs),
                          nullptr, this);
}

CalibrationInfoDlgBase::~CalibrationInfoDlgBase() = default;
