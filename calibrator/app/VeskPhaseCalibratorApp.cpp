/*
 * Installs the registry configuration before anything reads it, and flushes and deletes it on
 * exit. OnInit sets the language, runs the main dialog modally and then returns false, so no main
 * loop follows.
 */
#include "calibrator/app/VeskPhaseCalibratorApp.h"

#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msw/regconf.h>

#include "calibrator/app/InterfaceLanguage.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"

VeskPhaseCalibratorApp::VeskPhaseCalibratorApp()
{
    // Every wxConfigBase::Get of the program returns the registry configuration below.
    wxConfigBase::DontCreateOnDemand();
    wxConfigBase::Set(new wxRegConfig(wxT("VeskPackage"), wxT("Pelmont"), wxEmptyString, wxEmptyString,
                                      wxCONFIG_USE_GLOBAL_FILE));
}

VeskPhaseCalibratorApp::~VeskPhaseCalibratorApp()
{
    wxConfigBase* config = wxConfigBase::Get(false);
    if (config)
        config->Flush(false);
    // Set returns the previous object, so this deletes the registry configuration and leaves none
    // installed.
    delete wxConfigBase::Set(nullptr);
}

bool VeskPhaseCalibratorApp::OnInit()
{
    // The command line is never parsed: wxApp::OnInit is not called.
    wxInitAllImageHandlers();
    InitInterfaceLanguage(m_locale, wxConfigBase::Get());
    // With any argument given, the working directory becomes the program's folder.
    if (argc > 1)
        wxSetWorkingDirectory(wxPathOnly(argv[0]));

    VeskPhaseCalibratorMainDlg* dialog = new VeskPhaseCalibratorMainDlg();
    dialog->ShowModal();
    delete dialog;
    return false;
}
