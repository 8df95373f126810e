/*
 * Builds the main dialog's controls and sizers, then routes their events to pure virtual handlers
 * that the derived dialog supplies. A two-column grid holds the camera choice, the read-only
 * camera model and the controller choice with its "Edit..." button, each beside its label. Below
 * it come the camera and calibration status rows, whose texts start red, and the calibration row
 * also carries "Execute" and "Show results". All controls are children of the dialog, so wx
 * deletes them with it, and the pointers stay valid for the dialog's lifetime.
 */
#include "calibrator/app/VeskPhaseCalibratorMainDlgBase.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include "calibrator/dialogs/TextFit.h"

VeskPhaseCalibratorMainDlgBase::VeskPhaseCalibratorMainDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                                               const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    const wxColour red(255, 0, 0);
    wxBoxSizer* mainSizer = new wxBoxSizer(wxVERTICAL);

    // Two columns with 5-pixel gaps between rows and columns; making column 1 growable lets the
    // fields and choices take all the width the labels leave.
    wxFlexGridSizer* grid = new wxFlexGridSizer(4, 2, 5, 5);
    grid->AddGrowableCol(1);
    const int labelFlags = wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT;
    const int fieldFlags = wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT;

    grid->Add(new FittedLabel(this, wxID_ANY, _("Select camera from list:")), 0, labelFlags, 5);
    m_cameraChoice = new NameChoice(this, ID_CAMERA_CHOICE);
    grid->Add(m_cameraChoice, 0, fieldFlags, 5);

    grid->Add(new FittedLabel(this, wxID_ANY, _("Camera Model")), 0, labelFlags, 5);
    m_cameraModelText = new wxTextCtrl(this, ID_CAMERA_MODEL, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                       wxTE_READONLY);
    grid->Add(m_cameraModelText, 0, fieldFlags, 5);

    grid->Add(new FittedLabel(this, wxID_ANY, _("Active Controller")), 0, labelFlags, 5);
    // The controller choice and its button share one grid cell, so they go into a row sizer of
    // their own.
    wxBoxSizer* controllerRow = new wxBoxSizer(wxHORIZONTAL);
    m_controllerChoice = new NameChoice(this, ID_CONTROLLER_CHOICE);
    controllerRow->Add(m_controllerChoice, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    m_editControllersButton = new wxButton(this, ID_EDIT_CONTROLLERS, _("Edit..."));
    controllerRow->Add(m_editControllersButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    // With wxEXPAND and the choice's proportion of 1, the choice fills the field column while the
    // button keeps its natural width.
    grid->Add(controllerRow, 1, wxEXPAND, 5);

    mainSizer->Add(grid, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);

    wxBoxSizer* cameraRow = new wxBoxSizer(wxHORIZONTAL);
    cameraRow->Add(new FittedLabel(this, wxID_ANY, _("Compatible camera is")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_cameraStatusText = new FittedLabel(this, wxID_ANY, _("offline"));
    m_cameraStatusText->SetForegroundColour(red);
    cameraRow->Add(m_cameraStatusText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);
    mainSizer->Add(cameraRow, 0, 0, 5);

    wxBoxSizer* calibrationRow = new wxBoxSizer(wxHORIZONTAL);
    calibrationRow->Add(new FittedLabel(this, wxID_ANY, _("Calibration is")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_calibrationStatusText = new FittedLabel(this, wxID_ANY, _("not done"));
    m_calibrationStatusText->SetForegroundColour(red);
    calibrationRow->Add(m_calibrationStatusText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);
    m_executeButton = new wxButton(this, ID_EXECUTE, _("Execute"));
    calibrationRow->Add(m_executeButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_showResultsButton = new wxButton(this, ID_SHOW_RESULTS, _("Show results"));
    // Starts disabled: nothing here enables it, so until the derived dialog does, no results can
    // be asked for.
    m_showResultsButton->Enable(false);
    calibrationRow->Add(m_showResultsButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    mainSizer->Add(calibrationRow, 0, 0, 5);

    // Layout runs after every control is in a sizer, so the first sizes shown already fit the
    // labels.
    SetSizer(mainSizer);
    Layout();

    // The handlers are pure virtual, and Connect stores member pointers that dispatch virtually
    // when events arrive. The derived dialog's overrides therefore receive these events, although
    // they are bound here in the base constructor.
    Connect(wxEVT_CLOSE_WINDOW, wxCloseEventHandler(VeskPhaseCalibratorMainDlgBase::OnClose));
    m_cameraChoice->Connect(wxEVT_COMMAND_CHOICE_SELECTED,
                            wxCommandEventHandler(VeskPhaseCalibratorMainDlgBase::OnCameraChoice), nullptr, this);
    m_controllerChoice->Connect(wxEVT_COMMAND_CHOICE_SELECTED,
                                wxCommandEventHandler(VeskPhaseCalibratorMainDlgBase::OnControllerChoice), nullptr,
                                this);
    m_editControllersButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                                     wxCommandEventHandler(VeskPhaseCalibratorMainDlgBase::OnEditControllers), nullptr,
                                     this);
    m_executeButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                             wxCommandEventHandler(VeskPhaseCalibratorMainDlgBase::OnExecute), nullptr, this);
    m_showResultsButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                                 wxCommandEventHandler(VeskPhaseCalibratorMainDlgBase::OnShowResults), nullptr, this);
}

VeskPhaseCalibratorMainDlgBase::~VeskPhaseCalibratorMainDlgBase() {}
