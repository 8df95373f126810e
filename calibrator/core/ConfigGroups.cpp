#include "calibrator/core/ConfigGroups.h"

#include <wx/config.h>

const wxString ConfigGroups::Root = wxS("/VeskPhaseCalibrator/CalibrationData");

std::vector<wxString> ConfigGroups::Subgroups(wxConfigBase* config)
{
    std::vector<wxString> names;
    wxString name;
    long cookie = 0;
    for (bool more = config->GetFirstGroup(name, cookie); more; more = config->GetNextGroup(name, cookie))
        names.push_back(name);
    return names;
}

long ConfigGroups::RowsToRead(wxConfigBase* config, long count, const std::vector<wxString>& prefixes)
{
    if (count <= 0 || size_t(count) <= config->GetNumberOfEntries(false))
        return count;
    long rows = 0;
    wxString name;
    long cookie = 0;
    for (bool more = config->GetFirstEntry(name, cookie); more; more = config->GetNextEntry(name, cookie))
    {
        for (const wxString& prefix : prefixes)
        {
            wxString digits;
            unsigned long index = 0;
            if (name.StartsWith(prefix, &digits) && !digits.empty() && digits.find_first_not_of(wxS("0123456789")) == wxString::npos &&
                digits.ToULong(&index) && index < static_cast<unsigned long>(count) && long(index) + 1 > rows)
                rows = long(index) + 1;
        }
    }
    return rows;
}
