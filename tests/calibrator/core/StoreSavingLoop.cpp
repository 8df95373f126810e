/*
 * Runs this test program as an endless writer of the calibration store when it is started with the
 * loop option. It reads its options, opens the named event and installs a registry configuration
 * as the global one. Each round then rewrites a record, the controllers list or a controllers
 * edit, switching between two states by round parity, and sets the event after each rewrite. It
 * returns -1 without the loop option, 2 when the event cannot be opened, and 3 for an unknown mode
 * before anything is written.
 */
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
    // The first argument that starts with the option wins, and the text after the option is
    // returned; an option given with an empty value reads the same as a missing one.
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
    const std::string event = Option(argc, argv, kSignalOption);
    // EVENT_MODIFY_STATE is the access that SetEvent needs.
    const HANDLE signal = event.empty() ? nullptr : OpenEventA(EVENT_MODIFY_STATE, FALSE, event.c_str());
    if (!event.empty() && signal == nullptr)
        return 2;
    // The key of the store tests (CalibrationStoreFixture), which the test has set up; another one (the
    // program's, "--store-key=VeskPackage/Pelmont") and another model and controller for trying the
    // program after a kill.
    const std::string key = Option(argc, argv, "--store-key=");
    const size_t slash = key.find('/');
    // A key such as "A/B" splits at its first slash into application "A" and vendor "B".
    std::unique_ptr<wxConfigBase> config(slash == std::string::npos
                                             ? new wxRegConfig(wxS("VeskPackageTest"), wxS("PelmontTest"))
                                             : new wxRegConfig(key.substr(0, slash), key.substr(slash + 1)));
    wxConfigBase::Set(config.get());
    const wxString model = wxString::FromUTF8(Option(argc, argv, "--store-model=").c_str());
    const wxString controller = wxString::FromUTF8(Option(argc, argv, "--store-controller=").c_str());
    for (unsigned long round = 0;; ++round)
    {
        const bool even = round % 2 == 0;
        if (mode == "record")
        {
            OCalibrationDataStorage record = even ? StoreRecords::First() : StoreRecords::Second();
            if (!model.empty())
                record.CameraModelName = model.ToStdWstring();
            if (!controller.empty())
                record.ControllerName = controller.ToStdWstring();
            record.Save();
        }
        else if (mode == "list")
            SaveList(even ? std::vector<std::wstring>{L"A", L"B", L"C"} : std::vector<std::wstring>{L"D", L"E"});
        else if (mode == "edit")
        {
            // P and Q exchange their names; the list's order follows.
            OCalibrationDataStorage store;
            store.LoadControllersList();
            std::map<std::wstring, std::wstring> renames{{L"P", L"Q"}, {L"Q", L"P"}};
            // The new order is the loaded list reversed, so {P, Q, R} is passed as {R, Q, P}, and
            // two rounds bring back the first order.
            const std::vector<std::wstring> list{store.ControllersList.rbegin(), store.ControllersList.rend()};
            store.EditControllers(renames, &list);
        }
        else
            return 3;
        // The event is set only after the rewrite has returned, so a waiting test knows that at
        // least one whole rewrite took place.
        if (signal)
            SetEvent(signal);
    }
}
