#pragma once
// What the run's rule tests share: a fresh folder and its files.
#include <string>
#include <vector>

#include <wx/string.h>

// An empty folder of its own for one test's files.
wxString FreshRunFolder(const wxString& name);
// The files of folder, names only, sorted.
std::vector<std::wstring> FilesIn(const wxString& folder);
std::string ReadWholeFile(const wxString& path);
