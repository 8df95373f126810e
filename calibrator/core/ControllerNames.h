#pragma once
// Choosing from the controllers list. The store and the list editor tell names apart by case, so a
// choice must find the very name it had before it settles for one that differs only in case.
#include <string>
#include <vector>

// An entry of the list that the operator may choose: an empty one (a name missing from a damaged list,
// or one that is not text) holds no controller.
bool IsOfferedControllerName(const std::wstring& name);

// The position of name in names: the equal entry first, else the first entry equal but for case;
// -1 when there is neither, or name is empty.
int FindControllerName(const std::vector<std::wstring>& names, const std::wstring& name);

// Appends name to the list when it is not empty and not listed already (case counts); true when it did.
bool AddControllerName(std::vector<std::wstring>& names, const std::wstring& name);
