// The run's rules against fakes: wxWidgets is initialised for its strings and files only (no window is
// ever created). The run works on the store each test hands it; the program's own store would keep its
// records in the in-memory configuration set here, where none may appear.
#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/sstream.h>

#include "calibrator/core/ConfigGroups.h"

namespace
{
class ProgramStoreUntouched : public testing::Environment
{
public:
    void TearDown() override
    {
        EXPECT_FALSE(wxConfigBase::Get()->HasGroup(ConfigGroups::Root))
            << "a run wrote to the program's own store instead of the one it was handed";
    }
};
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxInitializer wx;
    if (!wx.IsOk())
        return 1;
    wxConfigBase::DontCreateOnDemand();
    wxStringInputStream empty(wxEmptyString);
    delete wxConfigBase::Set(new wxFileConfig(empty));
    testing::AddGlobalTestEnvironment(new ProgramStoreUntouched);
    const int result = RUN_ALL_TESTS();
    delete wxConfigBase::Set(nullptr);
    return result;
}
