#pragma once
// What the run's rule tests share: a fresh folder and its files, and a registry for the program's store.
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

// An empty folder of its own for one test's files.
wxString FreshRunFolder(const wxString& name);
// The files of folder, names only, sorted.
std::vector<std::wstring> FilesIn(const wxString& folder);
std::string ReadWholeFile(const wxString& path);

class wxConfigBase;

// While it lives, the global configuration is an empty registry key of the run tests' own (every
// OCalibrationDataStorage works on it, as copies of the program on one machine do); emptied at the end.
class RegistryStore
{
public:
    RegistryStore();
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

private:
    std::unique_ptr<wxConfigBase> m_config;
    wxConfigBase* m_previous;
};
