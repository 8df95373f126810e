// The run's rules against fakes: wxWidgets is initialised for its strings and files only (no window is
// ever created), and the store keeps its records in an in-memory configuration.
#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/sstream.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxInitializer wx;
    if (!wx.IsOk())
        return 1;
    wxConfigBase::DontCreateOnDemand();
    wxStringInputStream empty(wxEmptyString);
    delete wxConfigBase::Set(new wxFileConfig(empty));
    const int result = RUN_ALL_TESTS();
    delete wxConfigBase::Set(nullptr);
    return result;
}
