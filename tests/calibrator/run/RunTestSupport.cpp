/*
 * Gives each run test an emptied folder under the temp directory, lists or reads the files a run
 * leaves there, and, for a RegistryStore's lifetime, swaps the global wxConfig for a registry key,
 * putting the previous one back afterwards.
 */
#include "tests/calibrator/run/RunTestSupport.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/config.h>
#include <wx/msw/regconf.h>

wxString FreshRunFolder(const wxString& name)
{
    const wxString folder = wxFileName::GetTempDir() + wxT("\\vesk-run-rules\\") + name;
    // Removing what an earlier run left keeps FilesIn from seeing old files.
    if (wxDirExists(folder))
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder;
}

std::vector<std::wstring> FilesIn(const wxString& folder)
{
    std::vector<std::wstring> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
         more = dir.GetNext(&name))
        names.push_back(name.ToStdWstring());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadWholeFile(const wxString& path)
{
    std::ifstream in(path.ToStdWstring().c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

RegistryStore::RegistryStore()
    : m_config(new wxRegConfig(wxT("VeskRunRulesTest"), wxT("PelmontTest"))), m_previous(nullptr)
{
    m_config->DeleteAll();
    m_config.reset(new wxRegConfig(wxT("VeskRunRulesTest"), wxT("PelmontTest")));
    // Set returns the configuration it replaces, which the destructor restores.
    m_previous = wxConfigBase::Set(m_config.get());
}

RegistryStore::~RegistryStore()
{
    // Restored before DeleteAll, so the global no longer points at m_config when the unique_ptr
    // deletes it.
    wxConfigBase::Set(m_previous);
    m_config->DeleteAll();
}
