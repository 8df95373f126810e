/*
 * Builds the controllers editor. A single-selection list takes all spare space on the left, three
 * compact buttons sit in a column to its right, and "Ok"/"Cancel" are centred below. Four button
 * clicks are then connected to virtual handlers. "Cancel" gets none: its wxID_CANCEL id lets the
 * default dialog handling close the window.
 */
#include "calibrator/dialogs/EditControllersListBase.h"

#include <wx/intl.h>
#include <wx/sizer.h>

// The stock ids of the add/remove/edit buttons are part of the dialog's contract.
static_assert(wxID_ADD == 5118 && wxID_REMOVE == 5119 && wxID_EDIT == 5030, "stock button ids");

EditControllersListBase::EditControllersListBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                                 const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    wxBoxSizer* mainSizer = new wxBoxSizer(wxVERTICAL);

    wxBoxSizer* topRow = new wxBoxSizer(wxHORIZONTAL);
    // wxLB_SINGLE allows at most one selected entry, so GetSelection yields a single index or
    // wxNOT_FOUND.
    m_controllersList = new wxListBox(this, ID_CONTROLLERS_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                      wxLB_SINGLE);
    topRow->Add(m_controllersList, 1, wxEXPAND | wxALL, 5);

    // Centring is implied by wxEXPAND in a vertical box; wx 3.2 asserts when both are given.
    wxBoxSizer* buttonColumn = new wxBoxSizer(wxVERTICAL);
    // wxBU_EXACTFIT shrinks each button to its label; wxEXPAND in the column then gives all three
    // the width of the widest.
    m_addButton = new wxButton(this, wxID_ADD, _("+"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    buttonColumn->Add(m_addButton, 0, wxEXPAND | wxALL, 5);
    m_removeButton = new wxButton(this, wxID_REMOVE, _("-"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    buttonColumn->Add(m_removeButton, 0, wxEXPAND | wxALL, 5);
    m_renameButton = new wxButton(this, wxID_EDIT, _("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    buttonColumn->Add(m_renameButton, 0, wxEXPAND | wxALL, 5);
    // The column stretches to the row's height, but its buttons have proportion 0 and stay at the
    // top.
    topRow->Add(buttonColumn, 0, wxEXPAND, 5);
    mainSizer->Add(topRow, 1, wxEXPAND, 5);

    wxBoxSizer* bottomRow = new wxBoxSizer(wxHORIZONTAL);
    // With the stock wxID_OK id, the default handling ends the modal loop once the connected
    // handler skips the event.
    m_okButton = new wxButton(this, wxID_OK, _("Ok"));
    bottomRow->Add(m_okButton, 0, wxALL, 5);
    m_cancelButton = new wxButton(this, wxID_CANCEL, _("Cancel"));
    bottomRow->Add(m_cancelButton, 0, wxALL, 5);
    mainSizer->Add(bottomRow, 0, wxALIGN_CENTER_HORIZONTAL, 5);

    SetSizer(mainSizer);
    Layout();
    // Centring runs after Layout so it uses the laid-out size.
    Centre(wxBOTH);

    m_addButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(EditControllersListBase::OnAdd), nullptr,
                         this);
    m_removeButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(EditControllersListBase::OnRemove),
                            nullptr, this);
    m_renameButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(EditControllersListBase::OnRename),
                            nullptr, this);
    // "Ok" runs OnOk before the default OK handling, which lets a derived class store its edits
    // before the dialog closes.
    m_okButton->Connect(wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(EditControllersListBase::OnOk), nullptr,
                        this);
}

EditControllersListBase::~EditControllersListBase() = default;
