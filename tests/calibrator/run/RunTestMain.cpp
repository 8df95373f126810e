// The run's rules against fakes: wxWidgets is initialised for its strings and files only (no window is
// ever created). The run works on the store each test hands it; there is no configuration, so a run that
// reached for the program's own store would fail here.
#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxInitializer wx;
    if (!wx.IsOk())
        return 1;
    wxConfigBase::DontCreateOnDemand();
    return RUN_ALL_TESTS();
}
