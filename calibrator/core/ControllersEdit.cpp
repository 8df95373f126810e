/*
 * Edits the stored controllers list and the ControllerName entries of camera groups through a
 * journal kept under ControllersList/Edit. Apply writes every rename and the new list there, marks
 * the journal Complete and carries it out. Finish carries out a complete journal that was left
 * behind and discards one that is not complete. Carrying out skips each rename whose group no
 * longer holds the old name, so it can run again after being cut off, and it removes the journal
 * last.
 */
#include "calibrator/core/ControllersEdit.h"

#include "calibrator/core/ConfigGroups.h"

#include <wx/config.h>

#include <set>

namespace
{
// Functions, not constants: ConfigGroups::Root is another file's object, made at a time of its own.
wxString ListPath()
{
    return ConfigGroups::Root + wxS("/ControllersList");
}

wxString JournalPath()
{
    return ListPath() + wxS("/Edit");
}

wxString Indexed(const wxChar* name, size_t i)
{
    // An empty name gives the bare index, the form of list entries: ("", 3) gives "3", and
    // ("From", 3) gives "From3".
    return wxString::Format(wxS("%s%u"), name, unsigned(i));
}

// The names of the list group at the current path, as the list is stored ("DataSize", then "0", "1", ...).
std::vector<std::wstring> ReadNames(wxConfigBase* config)
{
    std::vector<std::wstring> names;
    // A damaged count (none, negative or above MaxStoredCount) gives an empty list; each missing
    // entry stays an empty string in its slot.
    const long count = config->ReadLong(wxS("DataSize"), 0);
    if (count <= 0 || count > ConfigGroups::MaxStoredCount)
        return names;
    names.assign(size_t(count), std::wstring());
    // The empty prefix matches each entry whose whole name is an index below count, so DataSize
    // and other names are passed over.
    for (const ConfigGroups::IndexedEntry& entry : ConfigGroups::IndexedEntries(config, {wxString()}, count))
        names[size_t(entry.index)] = config->Read(entry.name, wxString()).ToStdWstring();
    return names;
}

// The list where readers of every version look for it: its names, its size, then no other entry.
void StoreList(wxConfigBase* config, const std::vector<std::wstring>& list)
{
    config->SetPath(ListPath());
    // The names to keep; DataSize is among them before it is written.
    std::set<wxString> kept{wxS("DataSize")};
    for (size_t i = 0; i < list.size(); ++i)
    {
        const wxString name = Indexed(wxS(""), i);
        config->Write(name, wxString(list[i]));
        kept.insert(name);
    }
    config->Write(wxS("DataSize"), long(list.size()));
    std::vector<wxString> stale;
    wxString name;
    long cookie = 0;
    // Stale names are collected first and deleted only after the walk ends.
    for (bool more = config->GetFirstEntry(name, cookie); more; more = config->GetNextEntry(name, cookie))
        if (kept.count(name) == 0)
            stale.push_back(name);
    for (const wxString& entry : stale)
        config->DeleteEntry(entry, false);
}

// Carries out the complete journal at JournalPath, then removes it; with sweep (the store's lock held),
// the groups of removed controllers, nameless now, go with everything under them.
void CarryOut(wxConfigBase* config, bool sweep)
{
    config->SetPath(JournalPath());
    // A negative count runs no rename, and the bound on i caps a count that is too large.
    const long renames = config->ReadLong(wxS("RenameCount"), 0);
    for (long i = 0; i < renames && i <= ConfigGroups::MaxStoredCount; ++i)
    {
        // Set again in each round, because the previous round moved into a camera group.
        config->SetPath(JournalPath());
        const wxString group = config->Read(Indexed(wxS("Group"), size_t(i)), wxString());
        const wxString from = config->Read(Indexed(wxS("From"), size_t(i)), wxString());
        const wxString to = config->Read(Indexed(wxS("To"), size_t(i)), wxString());
        const wxString path = ConfigGroups::Root + wxS("/") + group;
        if (group.empty() || !config->HasGroup(path))
            continue;
        config->SetPath(path);
        wxString name;
        // Only a group still named from is changed, so a second run changes nothing that was done
        // already.
        if (!config->Read(wxS("ControllerName"), &name) || name != from)
            continue;   // carried out already, or changed since
        // An empty to removes the name and leaves a nameless group, which the sweep deletes.
        if (to.empty())
            config->DeleteEntry(wxS("ControllerName"), false);
        else
            config->Write(wxS("ControllerName"), to);
    }
    // The sweep needs the store's lock, because it deletes groups that another copy could be
    // writing.
    if (sweep && renames > 0)
    {
        config->SetPath(ConfigGroups::Root + wxS("/"));
        for (const wxString& camera : ConfigGroups::Subgroups(config))
        {
            if (camera == wxS("ControllersList"))
                continue;
            config->SetPath(ConfigGroups::Root + wxS("/") + camera);
            ConfigGroups::RemoveUnnamedGroups(config);
        }
    }
    config->SetPath(JournalPath());
    // A journal without DataSize leaves the stored list as it is; Apply writes none when list is
    // null.
    if (config->HasEntry(wxS("DataSize")))
    {
        const std::vector<std::wstring> list = ReadNames(config);
        StoreList(config, list);
    }
    config->SetPath(ListPath());
    // The journal goes last: until then, Finish would carry it out again.
    config->DeleteGroup(wxS("Edit"));
}
} // namespace

void ControllersEdit::Apply(wxConfigBase* config, const std::vector<Rename>& renames,
                            const std::vector<std::wstring>* list, bool locked)
{
    config->SetPath(ListPath());
    // A journal left by an earlier edit is dropped first, so none of its entries mix with this
    // one.
    config->DeleteGroup(wxS("Edit"));
    config->SetPath(JournalPath());
    for (size_t i = 0; i < renames.size(); ++i)
    {
        config->Write(Indexed(wxS("Group"), i), renames[i].group);
        config->Write(Indexed(wxS("From"), i), wxString(renames[i].from));
        config->Write(Indexed(wxS("To"), i), wxString(renames[i].to));
    }
    config->Write(wxS("RenameCount"), long(renames.size()));
    if (list)
    {
        for (size_t i = 0; i < list->size(); ++i)
            config->Write(Indexed(wxS(""), i), wxString((*list)[i]));
        config->Write(wxS("DataSize"), long(list->size()));
    }
    // Written after everything else, so a journal cut off before this point is discarded by Finish
    // instead of being carried out half-written.
    config->Write(wxS("Complete"), 1L);
    CarryOut(config, locked);
}

void ControllersEdit::Finish(wxConfigBase* config)
{
    if (!config->HasGroup(JournalPath()))
        return;
    config->SetPath(JournalPath());
    if (config->ReadLong(wxS("Complete"), 0) == 1)
        CarryOut(config, true);
    else
    {
        config->SetPath(ListPath());
        config->DeleteGroup(wxS("Edit"));
    }
}
