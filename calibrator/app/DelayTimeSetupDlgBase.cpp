/*
 * Lays out the settings dialog: a panel with the frames count, the delay field and its spin
 * arrows, the phase sign, the camera button, the cycle count and the two saving options, followed
 * by the load-from-file box, OK and Cancel. Only layout and event wiring live here. Each connected
 * event goes to a virtual handler that DelayTimeSetupDlg overrides, and that class also enables or
 * disables the panel as a whole.
 */
#include "calibrator/app/DelayTimeSetupDlgBase.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "calibrator/dialogs/TextFit.h"

// The derived dialog supplies the title and size; the style is the standard dialog frame.
DelayTimeSetupDlgBase::DelayTimeSetupDlgBase(wxWindow* parent, const wxString& title, const wxSize& size)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE, wxT("dialog"))
{
    // Default hints on both sides: no minimum or maximum size is imposed.
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    wxBoxSizer* mainSizer = new wxBoxSizer(wxVERTICAL);

    // Every setting sits on this one panel, so that a single Enable call switches them together.
    m_settingsPanel = new wxPanel(this, ID_SETTINGS_PANEL, wxDefaultPosition, wxDefaultSize, 0, wxT("panel"));
    wxBoxSizer* panelSizer = new wxBoxSizer(wxVERTICAL);

    wxBoxSizer* framesRow = new wxBoxSizer(wxHORIZONTAL);
    framesRow->Add(new FittedLabel(m_settingsPanel, wxID_ANY, _("Process delay")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
                   5);
    // Allows 7 to 1000 frames with 20 shown; the derived constructor then replaces the value with
    // the stored one.
    m_additionalFramesSpin = new wxSpinCtrl(m_settingsPanel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                            wxSP_ARROW_KEYS, 7, 1000, 20, wxT("wxSpinCtrl"));
    m_additionalFramesSpin->SetMaxSize(wxSize(70, -1));
    framesRow->Add(m_additionalFramesSpin, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxLEFT, 5);
    framesRow->Add(new FittedLabel(m_settingsPanel, wxID_ANY, _("frames")), 0,
                   wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    // Proportion 1 with wxEXPAND lets this row take a share of any spare height, unlike the delay
    // and sign rows.
    panelSizer->Add(framesRow, 1, wxEXPAND, 5);

    wxBoxSizer* delayRow = new wxBoxSizer(wxHORIZONTAL);
    delayRow->Add(new FittedLabel(m_settingsPanel, wxID_ANY, _("Delay time")), 0, wxALIGN_CENTER_VERTICAL, 5);
    // Starts at the shortest delay the tooltip names; wxTE_PROCESS_ENTER keeps Enter in the field
    // as a text-enter event instead of activating the default button.
    m_delayTimeText = new wxTextCtrl(m_settingsPanel, ID_DELAY_TIME, wxT("138.78414"), wxDefaultPosition,
                                     wxDefaultSize, wxTE_PROCESS_ENTER, wxDefaultValidator, wxT("text"));
    m_delayTimeText->SetToolTip(_("Delay time should be\nin range starting from \n138.78414 ms till 10000 ms."));
    delayRow->Add(m_delayTimeText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    // A bare pair of arrows next to the field: its line-up and line-down events, connected below,
    // step the delay in the text rather than any position of the button.
    m_delaySpinButton = new wxSpinButton(m_settingsPanel, ID_DELAY_SPIN, wxDefaultPosition, wxSize(15, 20),
                                         wxSP_VERTICAL | wxSP_ARROW_KEYS, wxT("wxSpinButton"));
    delayRow->Add(m_delaySpinButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    delayRow->Add(new FittedLabel(m_settingsPanel, wxID_ANY, _("ms")), 0, wxALIGN_CENTER_VERTICAL, 5);
    panelSizer->Add(delayRow, 0, wxALL, 5);

    wxBoxSizer* signRow = new wxBoxSizer(wxHORIZONTAL);
    signRow->Add(new FittedLabel(m_settingsPanel, wxID_ANY, _("Sign of phase change")), 0, wxALIGN_CENTER_VERTICAL,
                 5);
    wxArrayString signs;
    signs.Add(_("+"));
    signs.Add(_("-"));
    m_phaseSignChoice = new wxChoice(m_settingsPanel, ID_PHASE_SIGN, wxDefaultPosition, wxDefaultSize, signs, 0,
                                     wxDefaultValidator, wxT("choice"));
    // Index 0, the "+" entry, is the default sign.
    m_phaseSignChoice->SetSelection(0);
    m_phaseSignChoice->SetToolTip(_("Sign of phase change for posistive voltage change"));
    signRow->Add(m_phaseSignChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_showCameraButton = new wxButton(m_settingsPanel, ID_SHOW_CAMERA, _("Show camera..."), wxDefaultPosition,
                                      wxDefaultSize, 0, wxDefaultValidator, wxT("button"));
    signRow->Add(m_showCameraButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    panelSizer->Add(signRow, 0, wxALL, 5);

    wxBoxSizer* cyclesRow = new wxBoxSizer(wxHORIZONTAL);
    cyclesRow->Add(new FittedLabel(m_settingsPanel, wxID_ANY, _("Number of calibration cycles")), 0,
                   wxALIGN_CENTER_VERTICAL, 5);
    // Allows 1 to 1000 cycles, default 1; wxSP_WRAP makes the arrows jump from 1000 to 1 and back.
    m_cyclesSpin = new wxSpinCtrl(m_settingsPanel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(70, -1),
                                  wxSP_ARROW_KEYS | wxSP_WRAP, 1, 1000, 1);
    cyclesRow->Add(m_cyclesSpin, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    panelSizer->Add(cyclesRow, 1, wxEXPAND | wxLEFT, 5);

    m_saveImagesCheck = new wxCheckBox(m_settingsPanel, ID_SAVE_IMAGES, _("Save calibration data"), wxDefaultPosition,
                                       wxDefaultSize, 0, wxDefaultValidator, wxT("check"));
    panelSizer->Add(m_saveImagesCheck, 0, wxALL, 5);

    wxBoxSizer* logRow = new wxBoxSizer(wxHORIZONTAL);
    m_saveLogCheck = new wxCheckBox(m_settingsPanel, wxID_ANY, _("Save log file to"));
    logRow->Add(m_saveLogCheck, 0, wxALIGN_CENTER_VERTICAL, 5);
    m_logFileText = new wxTextCtrl(m_settingsPanel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    // The path field and its button start disabled to match the unchecked box; OnSaveLogChecked
    // switches both afterwards.
    m_logFileText->Enable(false);
    logRow->Add(m_logFileText, 1, wxALIGN_CENTER_VERTICAL, 5);
    m_chooseLogFileButton = new wxButton(m_settingsPanel, wxID_ANY, _("..."), wxDefaultPosition, wxDefaultSize,
                                         wxBU_EXACTFIT);
    m_chooseLogFileButton->Enable(false);
    logRow->Add(m_chooseLogFileButton, 0, wxALIGN_CENTER_VERTICAL, 5);
    panelSizer->Add(logRow, 1, wxEXPAND | wxALL, 5);

    // The panel is laid out and sized to its rows before the dialog sizer places it with
    // proportion 0 and no border flags.
    m_settingsPanel->SetSizer(panelSizer);
    m_settingsPanel->Layout();
    panelSizer->Fit(m_settingsPanel);
    mainSizer->Add(m_settingsPanel, 0, 0, 5);

    // A child of the dialog, not of the panel: disabling the settings leaves it usable.
    m_loadFromFileCheck = new wxCheckBox(this, wxID_ANY, _("Load calibration data from file"), wxDefaultPosition,
                                         wxDefaultSize, wxCHK_2STATE);
    mainSizer->Add(m_loadFromFileCheck, 0, wxALL, 5);

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(new wxButton(this, wxID_OK, _("Ok")), 0, wxALL, 5);
    m_cancelButton = new wxButton(this, wxID_CANCEL, _("Cancel"));
    buttonRow->Add(m_cancelButton, 0, wxALL, 5);
    mainSizer->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL, 5);

    SetSizer(mainSizer);
    Layout();

    // Each handler is named through the base class but is virtual, so the override in
    // DelayTimeSetupDlg receives the event; this dialog is the sink for all of them.
    m_delaySpinButton->Connect(wxEVT_SCROLL_LINEDOWN, wxSpinEventHandler(DelayTimeSetupDlgBase::OnDelayStepDown),
                               nullptr, this);
    m_delaySpinButton->Connect(wxEVT_SCROLL_LINEUP, wxSpinEventHandler(DelayTimeSetupDlgBase::OnDelayStepUp), nullptr,
                               this);
    m_showCameraButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                                wxCommandEventHandler(DelayTimeSetupDlgBase::OnShowCamera), nullptr, this);
    m_saveLogCheck->Connect(wxEVT_COMMAND_CHECKBOX_CLICKED,
                            wxCommandEventHandler(DelayTimeSetupDlgBase::OnSaveLogChecked), nullptr, this);
    m_chooseLogFileButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED,
                                   wxCommandEventHandler(DelayTimeSetupDlgBase::OnChooseLogFile), nullptr, this);
    // The left press and the double click are taken here rather than left to the native control,
    // so the derived handlers decide how the box toggles.
    m_loadFromFileCheck->Connect(wxEVT_LEFT_DCLICK,
                                 wxMouseEventHandler(DelayTimeSetupDlgBase::OnLoadFromFileDoubleClick), nullptr, this);
    m_loadFromFileCheck->Connect(wxEVT_LEFT_DOWN, wxMouseEventHandler(DelayTimeSetupDlgBase::OnLoadFromFileClick),
                                 nullptr, this);
    // The keyboard (Space) toggles the box natively, without a mouse press.
    m_loadFromFileCheck->Connect(wxEVT_COMMAND_CHECKBOX_CLICKED,
                                 wxCommandEventHandler(DelayTimeSetupDlgBase::OnLoadFromFileChecked), nullptr, this);
}

// Nothing to free: every control is a child window that wxWidgets destroys with the dialog.
DelayTimeSetupDlgBase::~DelayTimeSetupDlgBase() {}
