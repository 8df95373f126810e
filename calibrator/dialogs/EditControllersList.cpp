#include "calibrator/dialogs/EditControllersList.h"

#include <map>
#include <string>
#include <vector>

#include <wx/clntdata.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/ControllerNames.h"
#include "calibrator/dialogs/MessageBoxOver.h"

OEditControllersList::OEditControllersList(wxWindow* parent)
    : EditControllersListBase(parent, wxID_ANY, _("Controllers List"), wxDefaultPosition, wxSize(315, 208))
{
    // A damaged list has blank entries (missing, not text, or nothing but white space): no controller to
    // show, and "Ok" saves the list without them.
    for (const std::wstring& name : OCalibrationDataStorage::GetInstance()->ControllersList)
        if (IsOfferedControllerName(name))
            m_controllersList->Append(name, new wxStringClientData(name));
    // With nothing left the list starts over from the default controller, as an empty stored list loads.
    if (m_controllersList->IsEmpty())
        m_controllersList->Append(DefaultControllerName);
    UpdateRemoveButton();
}

bool OEditControllersList::IsNameUsed(const wxString& name) const
{
    for (unsigned i = 0; i < m_controllersList->GetCount(); ++i)
        if (m_controllersList->GetString(i) == name)
            return true;
    return false;
}

// The last entry cannot be removed: the store's list is never empty.
void OEditControllersList::UpdateRemoveButton()
{
    m_removeButton->Enable(m_controllersList->GetCount() > 1);
}

wxString OEditControllersList::PromptName(wxString& name)
{
    for (;;)
    {
        name = wxGetTextFromUser(_("Controller Name:"), _("New Name"), name, this, wxDefaultCoord, wxDefaultCoord,
                                 true);
        // A name of nothing but white space would be a blank entry, which the main dialog does not offer.
        if (!IsOfferedControllerName(name.ToStdWstring()))
            return wxString();
        if (!IsNameUsed(name))
            return name;
        const int answer = MessageBoxOver(*this, _("Selected name is already used. Please specify another name."),
                                          _("Error"), wxOK | wxCANCEL | wxICON_ERROR);
        if (answer != wxOK)
            return wxString();
    }
}

void OEditControllersList::OnAdd(wxCommandEvent& event)
{
    const int count = int(m_controllersList->GetCount());
    wxString proposal = wxString::Format(_("New Controller %d"), count);
    while (IsNameUsed(proposal))
        proposal += wxString::Format(wxT(" %d"), count);

    const wxString name = PromptName(proposal);
    if (name.empty())
        return;
    m_controllersList->Append(name);
    m_controllersList->SetSelection(int(m_controllersList->GetCount()) - 1);
    UpdateRemoveButton();
}

void OEditControllersList::OnRemove(wxCommandEvent& event)
{
    const int selection = m_controllersList->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    m_controllersList->Delete(selection);
    const int count = int(m_controllersList->GetCount());
    if (count > 0)
        m_controllersList->SetSelection(selection < count ? selection : count - 1);
    UpdateRemoveButton();
}

void OEditControllersList::OnRename(wxCommandEvent& event)
{
    const int selection = m_controllersList->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    wxString name = m_controllersList->GetString(selection);
    const wxString newName = PromptName(name);
    if (!newName.empty())
        m_controllersList->SetString(selection, newName);  // the client object (opening name) stays
}

void OEditControllersList::OnOk(wxCommandEvent& event)
{
    std::vector<std::wstring> newList;
    std::map<std::wstring, std::wstring> renames;
    const bool hasOpeningNames = m_controllersList->HasClientObjectData();
    for (unsigned i = 0; i < m_controllersList->GetCount(); ++i)
    {
        const std::wstring current = m_controllersList->GetString(i).ToStdWstring();
        newList.push_back(current);
        const wxStringClientData* opening =
            hasOpeningNames ? static_cast<const wxStringClientData*>(m_controllersList->GetClientObject(i)) : nullptr;
        if (opening && !opening->GetData().empty())
            renames[opening->GetData().ToStdWstring()] = current;
    }

    // Needs the list from before the edit: old names missing from the map are removed. The renames and the
    // new list are stored as one.
    OCalibrationDataStorage::GetInstance()->EditControllers(renames, &newList);
    event.Skip();  // the dialog's own OK handling ends the modal loop
}
