/*
 * Starts wxWidgets inside a gtest program that has its own main, with an application class whose
 * OnInit does nothing. The configuration goes to a test-only registry key, which is emptied when
 * the program starts and again when it stops. RunWxTests ties these together: it parses gtest
 * arguments, starts wxWidgets, redirects wx assertions, runs the tests and shuts down.
 */
#include "tests/support/WxTestStart.h"

#include <string>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/image.h>
#include <wx/msw/regconf.h>

const wchar_t* const kTestConfigVendor = L"PelmontTests";

class WxTestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

namespace
{
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.ToStdString().c_str(), line)
        << "wx assertion " << cond.ToStdString() << " in " << func.ToStdString() << ": " << msg.ToStdString();
}
}  // namespace

wxIMPLEMENT_APP_NO_MAIN(WxTestApp);

bool StartWx(const wchar_t* programName, const wxString& configApp)
{
    // wxWidgets keeps the arguments for the whole run.
    static std::wstring name;
    static wchar_t* wxArgv[2] = {};
    name = programName;
    // &name[0] gives the modifiable buffer that wxEntryStart expects; wxArgv[1] stays null as the
    // terminator.
    wxArgv[0] = &name[0];
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit())
        return false;
    wxInitAllImageHandlers();

    // With on-demand creation off, wxConfigBase::Get cannot create a configuration on the
    // application's own key.
    wxConfigBase::DontCreateOnDemand();
    wxConfigBase* config = new wxRegConfig(configApp, kTestConfigVendor);
    // Emptied at start, so each run begins with no settings even after an earlier run was aborted.
    config->DeleteAll();
    wxConfigBase::Set(config);
    return true;
}

void StopWx()
{
    wxConfigBase::Get()->DeleteAll();
    // Set returns the configuration it replaces, which is deleted here.
    delete wxConfigBase::Set(nullptr);
    wxTheApp->OnExit();
    wxEntryCleanup();
}

int RunWxTests(int argc, char** argv, const wchar_t* programName, const wxString& configApp,
               const std::function<void()>& prepare)
{
    testing::InitGoogleTest(&argc, argv);
    if (!StartWx(programName, configApp))
        return 1;
    // The handler is set after startup, so assertions raised during startup still use wxWidgets'
    // default handler.
    wxSetAssertHandler(FailOnAssert);
    if (prepare)
        prepare();

    const int result = RUN_ALL_TESTS();
    StopWx();
    return result;
}
