#pragma once
// Choosing from the controllers list. The store and the list editor tell names apart by case, so a
// choice must find the very name it had before it settles for one that differs only in case.
#include <string>
#include <vector>

// The controller of an empty list, and of a list that holds no name to choose.
extern const wchar_t DefaultControllerName[];

// An entry of the list that the operator may choose: an empty one (a name missing from a damaged list,
// or one that is not text) holds no controller, nor does one of nothing but white space, which would
// show as an empty entry.
bool IsOfferedControllerName(const std::wstring& name);

// The names of list that the operator may choose, in order; the default controller alone when there is
// none, as an empty list loads.
std::vector<std::wstring> OfferedControllerNames(const std::vector<std::wstring>& list);

// The position of name in names: the equal entry first, else the first entry equal but for case;
// -1 when there is neither, or name is not one that could be offered.
int FindControllerName(const std::vector<std::wstring>& names, const std::wstring& name);

// Appends name to the list when it could be offered and is not listed already (case counts); true when
// it did.
bool AddControllerName(std::vector<std::wstring>& names, const std::wstring& name);
