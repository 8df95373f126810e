/*
 * Declares the base of the controllers editor: one custom id for the list, a constructor whose
 * default style has a caption and close box but no resize border, and four click handlers. By
 * default each handler only skips the event, so the base dialog works on its own. The control
 * pointers start null and are set by the constructor.
 */
#pragma once
// Layout of the controllers list editor: the list of names with "+", "-", "..." beside it, "Ok" and "Cancel" below.
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>

class EditControllersListBase : public wxDialog
{
public:
    enum
    {
        // Only the list needs its own id; the buttons use stock ids.
        ID_CONTROLLERS_LIST = 1000
    };

    EditControllersListBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxEmptyString,
                            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                            long style = wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU);
    ~EditControllersListBase() override;

protected:
    virtual void OnAdd(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRemove(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRename(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOk(wxCommandEvent& event) { event.Skip(); }

    wxListBox* m_controllersList = nullptr;
    wxButton* m_addButton = nullptr;
    wxButton* m_removeButton = nullptr;
    wxButton* m_renameButton = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
};
