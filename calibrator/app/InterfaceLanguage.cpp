/*
 * Keeps the interface language in the configuration as text and applies it at start-up. An old
 * numeric entry is converted first, then the entry is read as Russian or not, and the locale and
 * the program's catalog are set from that. Each call moves the config's path to the language group
 * and leaves it there.
 */
#include "calibrator/app/InterfaceLanguage.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

namespace
{
const wxChar* const kLanguageGroup = wxT("/VeskPhaseCalibrator/Language");
const wxChar* const kInterface = wxT("interface");
}

void ConvertNumericLanguageEntry(wxConfigBase* config)
{
    config->SetPath(kLanguageGroup);
    if (config->GetEntryType(kInterface) == wxConfigBase::Type_String)
        return;
    // Stays 56 when the entry cannot be read; only 156 writes "rus", so any other value just
    // removes the entry and leaves English.
    long language = 56;
    config->Read(kInterface, &language);
    config->DeleteEntry(kInterface, false);
    if (language == 156)
        config->Write(kInterface, wxString(wxT("rus")));
}

bool IsRussianInterface(wxConfigBase* config)
{
    config->SetPath(kLanguageGroup);
    // A missing entry reads as "eng", so only an exact "rus" selects Russian.
    return config->Read(kInterface, wxT("eng")) == wxT("rus");
}

void InitInterfaceLanguage(wxLocale& locale, wxConfigBase* config)
{
    ConvertNumericLanguageEntry(config);
    const bool russian = IsRussianInterface(config);
    // The catalogs lie beside the program, in ru/ (the language's short name).
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath());
    {
        // A system without the Russian locale still gets the translated texts; nothing is reported.
        wxLogNull noLog;
        locale.Init(russian ? wxLANGUAGE_RUSSIAN : wxLANGUAGE_ENGLISH, wxLOCALE_LOAD_DEFAULT);
        locale.AddCatalog(wxT("VeskPhaseCalibrator"));
    }
}
