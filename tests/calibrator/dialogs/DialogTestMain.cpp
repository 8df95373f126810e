// Starts wxWidgets with a configuration on a test-only registry key, turns wx assertions into test
// failures (an assertion would otherwise open a message box and stall the run), and runs the tests.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/image.h>
#include <wx/msw/regconf.h>

#include "tests/calibrator/dialogs/DialogTestSupport.h"

const wchar_t* const kTestConfigApp = L"VeskDialogTests";
const wchar_t* const kTestConfigVendor = L"PelmontTests";

namespace
{
class DialogTestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.ToStdString().c_str(), line)
        << "wx assertion " << cond.ToStdString() << " in " << func.ToStdString() << ": " << msg.ToStdString();
}
}  // namespace

wxIMPLEMENT_APP_NO_MAIN(DialogTestApp);

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    int wxArgc = 1;
    wchar_t programName[] = L"calibrator_dialog_tests";
    wchar_t* wxArgv[] = {programName, nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
        return 1;
    if (!wxTheApp->CallOnInit())
        return 1;
    wxSetAssertHandler(FailOnAssert);
    wxInitAllImageHandlers();

    wxConfigBase::DontCreateOnDemand();
    wxConfigBase* config = new wxRegConfig(kTestConfigApp, kTestConfigVendor);
    config->DeleteAll();
    wxConfigBase::Set(config);

    const int result = RUN_ALL_TESTS();

    wxConfigBase::Get()->DeleteAll();
    delete wxConfigBase::Set(nullptr);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
