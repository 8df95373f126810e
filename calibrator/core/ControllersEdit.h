#pragma once
// An edit of the controllers list and of the stored calibrations' controller names, made whole through a
// journal: the edit is written completely into the subgroup "Edit" of "ControllersList" (which readers of
// the list do not look into), its entry "Complete" last, and only then carried out. A copy of the program
// ended before "Complete" leaves the old names, one ended after it the new ones, since the next rewrite
// or read (under the store's lock) carries out a complete journal again and drops an incomplete one. Carrying it
// out twice does no harm: each rename names its group and the name it had.
#include <wx/string.h>

#include <string>
#include <vector>

class wxConfigBase;

namespace ControllersEdit
{
// Controller group (path below the root, "camera/controller") that had the name from and gets to; an
// empty to takes the group's name away, after which no reader finds it.
struct Rename
{
    wxString group;
    std::wstring from;
    std::wstring to;
};

// Writes the journal, then carries it out. list: the new controllers list, or none when it stays. With
// locked (the store's lock held), the groups of removed controllers are taken away as well; otherwise
// they stay, nameless, until a later rewrite.
void Apply(wxConfigBase* config, const std::vector<Rename>& renames, const std::vector<std::wstring>* list,
           bool locked);

// Carries out a complete journal and removes an incomplete one; only with the store's lock held.
void Finish(wxConfigBase* config);
} // namespace ControllersEdit
