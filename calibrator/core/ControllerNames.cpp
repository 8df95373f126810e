/*
 * Filters, finds and adds controller names. A name counts only when it holds a character other
 * than white space. Finding prefers an exact match to one that is equal but for case, and adding
 * compares with case.
 */
#include "calibrator/core/ControllerNames.h"

#include <algorithm>
#include <cwctype>

#include <wx/string.h>

const wchar_t DefaultControllerName[] = L"Default";

bool IsOfferedControllerName(const std::wstring& name)
{
    // No-break spaces are as invisible as blanks.
    return std::any_of(name.begin(), name.end(), [](wchar_t ch) {
        return !std::iswspace(std::wint_t(ch)) && ch != L'\u00A0' && ch != L'\u3000';
    });
}

std::vector<std::wstring> OfferedControllerNames(const std::vector<std::wstring>& list)
{
    std::vector<std::wstring> offered;
    for (const std::wstring& name : list)
        if (IsOfferedControllerName(name))
            offered.push_back(name);
    // A list that is empty or all blank still offers one entry, so there is always a choice.
    if (offered.empty())
        offered.push_back(DefaultControllerName);
    return offered;
}

int FindControllerName(const std::vector<std::wstring>& names, const std::wstring& name)
{
    // A blank name is never found, even where names holds a blank entry.
    if (!IsOfferedControllerName(name))
        return -1;
    const auto exact = std::find(names.begin(), names.end(), name);
    if (exact != names.end())
        return int(exact - names.begin());
    // Reached only without an exact match: with "Cam" and "cam" both listed, "cam" finds its own
    // entry, not the first.
    const wxString wanted(name);
    for (size_t i = 0; i < names.size(); ++i)
        if (wanted.IsSameAs(wxString(names[i]), false))
            return int(i);
    return -1;
}

bool AddControllerName(std::vector<std::wstring>& names, const std::wstring& name)
{
    // Case counts, so "cam" is added beside "Cam"; a blank name or one already listed leaves names
    // unchanged.
    if (!IsOfferedControllerName(name) || std::find(names.begin(), names.end(), name) != names.end())
        return false;
    names.push_back(name);
    return true;
}
