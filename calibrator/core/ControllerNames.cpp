#include "calibrator/core/ControllerNames.h"

#include <algorithm>

#include <wx/string.h>

bool IsOfferedControllerName(const std::wstring& name)
{
    return !name.empty();
}

int FindControllerName(const std::vector<std::wstring>& names, const std::wstring& name)
{
    if (name.empty())
        return -1;
    const auto exact = std::find(names.begin(), names.end(), name);
    if (exact != names.end())
        return int(exact - names.begin());
    const wxString wanted(name);
    for (size_t i = 0; i < names.size(); ++i)
        if (wanted.IsSameAs(wxString(names[i]), false))
            return int(i);
    return -1;
}

bool AddControllerName(std::vector<std::wstring>& names, const std::wstring& name)
{
    if (!IsOfferedControllerName(name) || std::find(names.begin(), names.end(), name) != names.end())
        return false;
    names.push_back(name);
    return true;
}
