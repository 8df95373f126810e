// The run's rules against fakes: wxWidgets is initialised for its strings and files only (no window is
// ever created). The run works on the store each test hands it; the program's own store would keep its
// records in the in-memory configuration set here, which must stay empty.
#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/sstream.h>

namespace
{
class ProgramStoreUntouched : public testing::Environment
{
public:
    void TearDown() override
    {
        wxConfigBase* config = wxConfigBase::Get();
        config->SetPath(wxT("/"));
        EXPECT_EQ(0u, config->GetNumberOfGroups(true) + config->GetNumberOfEntries(true))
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
