#include "StoreSavingLoop.h"

#include "StoreRecords.h"

#include <wx/config.h>
#include <wx/msw/regconf.h>

#include <windows.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace
{
const char kLoopOption[] = "--store-loop=";
const char kSignalOption[] = "--store-signal=";

std::string Option(int argc, char** argv, const char* option)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], option, std::strlen(option)) == 0)
            return argv[i] + std::strlen(option);
    return std::string();
}

void SaveList(const std::vector<std::wstring>& list)
{
    OCalibrationDataStorage store;
    store.ControllersList = list;
    store.SaveControllersList();
}
} // namespace

int RunStoreSavingLoopIfAsked(int argc, char** argv)
{
    const std::string mode = Option(argc, argv, kLoopOption);
    if (mode.empty())
        return -1;
    const HANDLE signal = OpenEventA(EVENT_MODIFY_STATE, FALSE, Option(argc, argv, kSignalOption).c_str());
    if (signal == nullptr)
        return 2;
    // The key of the store tests (CalibrationStoreFixture), which the test has set up.
    std::unique_ptr<wxConfigBase> config(new wxRegConfig(wxS("VeskPackageTest"), wxS("PelmontTest")));
    wxConfigBase::Set(config.get());
    for (unsigned long round = 0;; ++round)
    {
        const bool even = round % 2 == 0;
        if (mode == "record")
            (even ? StoreRecords::First() : StoreRecords::Second()).Save();
        else if (mode == "list")
            SaveList(even ? std::vector<std::wstring>{L"A", L"B", L"C"} : std::vector<std::wstring>{L"D", L"E"});
        else if (mode == "edit")
        {
            // P and Q exchange their names; the list's order follows.
            OCalibrationDataStorage store;
            store.LoadControllersList();
            std::map<std::wstring, std::wstring> renames{{L"P", L"Q"}, {L"Q", L"P"}};
            const std::vector<std::wstring> list{store.ControllersList.rbegin(), store.ControllersList.rend()};
            store.EditControllers(renames, &list);
        }
        else
            return 3;
        SetEvent(signal);
    }
}
