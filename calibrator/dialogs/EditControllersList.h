#pragma once
// Controllers list editor. The list box holds the whole editing state: every entry's text is the current
// name, and an entry that came from the store carries its opening name as a string client object.
// The store changes only on "Ok": renames and removals first, then the list itself.
#include "calibrator/dialogs/EditControllersListBase.h"

class OEditControllersList : public EditControllersListBase
{
public:
    explicit OEditControllersList(wxWindow* parent);

    // Asks until the operator gives a name no entry has yet (exact comparison); name follows every entry.
    // Empty when the operator gives up.
    wxString PromptName(wxString& name);

protected:
    void OnAdd(wxCommandEvent& event) override;
    void OnRemove(wxCommandEvent& event) override;
    void OnRename(wxCommandEvent& event) override;
    void OnOk(wxCommandEvent& event) override;

private:
    bool IsNameUsed(const wxString& name) const;
    void UpdateRemoveButton();
};
