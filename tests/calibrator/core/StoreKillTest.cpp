// Another process rewrites the store in a loop (this program, started as a saving copy): this one reads
// beside it and then ends it with TerminateProcess at whatever write it has reached, and reads again.
#include "calibrator/core/CalibrationDataStorage.h"

#include "CalibrationStoreFixture.h"
#include "StoreRecords.h"
#include "StoreSavingLoop.h"

#include <windows.h>

#include <functional>
#include <iostream>
#include <set>
#include <string>

namespace
{
const wxString Root = wxS("/VeskPhaseCalibrator/CalibrationData");
using Names = std::vector<std::wstring>;
using StoreKill = CalibrationStoreTest;

// The saving copy: started with a mode, waited for by the rewrites it signals, ended by TerminateProcess.
class SavingCopy
{
public:
    explicit SavingCopy(const char* mode)
    {
        static int started = 0;
        const std::string event =
            "Local\\VeskStoreLoopTest-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++started);
        m_signal = CreateEventA(nullptr, FALSE, FALSE, event.c_str());
        char program[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, program, MAX_PATH);
        std::string commandLine =
            std::string("\"") + program + "\" --store-loop=" + mode + " --store-signal=" + event;
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        if (!CreateProcessA(program, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &m_process))
            m_process = PROCESS_INFORMATION{};
    }
    ~SavingCopy()
    {
        End();
        if (m_signal)
            CloseHandle(m_signal);
    }

    bool Started() const { return m_process.hProcess != nullptr && m_signal != nullptr; }
    // Waits until the copy has finished one more rewrite; false when it ended instead, or when a minute
    // passed without one (a stalled copy fails the test rather than holding the program).
    bool WaitForRewrite()
    {
        const HANDLE handles[] = {m_signal, m_process.hProcess};
        return WaitForMultipleObjects(2, handles, FALSE, 60000) == WAIT_OBJECT_0;
    }
    // Ends the copy wherever it is and waits until it is gone.
    void End()
    {
        if (!m_process.hProcess)
            return;
        TerminateProcess(m_process.hProcess, 9);
        WaitForSingleObject(m_process.hProcess, INFINITE);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
        m_process = PROCESS_INFORMATION{};
    }

private:
    HANDLE m_signal = nullptr;
    PROCESS_INFORMATION m_process = {};
};

// rounds times: a saving copy in mode is started, check(false) runs beside it a few times, the copy is
// ended, and check(true) runs. The copy is ended in the middle of a rewrite: as soon as this process sees
// the registry hold a part of one (unfinished, polled), or after a bound of polls. Returns the number of
// rounds whose end left a rewrite unfinished.
int KillRounds(const char* mode, int rounds, const std::function<void(bool ended)>& check,
               const std::function<bool()>& unfinished)
{
    int cutOff = 0;
    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE(testing::Message() << mode << " round " << round);
        SavingCopy copy(mode);
        if (!copy.Started())
        {
            ADD_FAILURE() << "the saving copy did not start";
            return cutOff;
        }
        for (int rewrite = 0; rewrite < 4; ++rewrite)
        {
            if (!copy.WaitForRewrite())
            {
                ADD_FAILURE() << "the saving copy ended by itself or finished no rewrite within a minute";
                return cutOff;
            }
            check(false);
        }
        // Let it run unhindered into its next rewrite, and end it there.
        if (!copy.WaitForRewrite())
        {
            ADD_FAILURE() << "the saving copy ended by itself or finished no rewrite within a minute";
            return cutOff;
        }
        for (int poll = 0; poll < 100000 && !unfinished(); ++poll)
        {
        }
        copy.End();
        cutOff += unfinished();
        check(true);
    }
    return cutOff;
}

// Whether the controller groups of the camera group at path show a rewrite that was cut off: a group
// that is not a whole record (a new one unfinished, or one written in place), or two of one name.
bool SaveUnfinished(wxConfigBase* config, const wxString& path)
{
    config->SetPath(path);
    std::vector<wxString> groups;
    wxString name;
    long cookie = 0;
    for (bool more = config->GetFirstGroup(name, cookie); more; more = config->GetNextGroup(name, cookie))
        groups.push_back(name);
    std::set<wxString> names;
    bool partial = false;
    for (const wxString& group : groups)
    {
        config->SetPath(path + wxS("/") + group);
        wxString controller;
        const bool named = config->Read(wxS("ControllerName"), &controller);
        if (named && !names.insert(controller).second)
            partial = true;
        const size_t rows = size_t(config->ReadLong(wxS("DataSize"), 0));
        partial |= config->GetNumberOfEntries() != (named ? 2 : 1) + 2 * rows || !config->HasGroup(wxS("Params"));
        if (config->HasGroup(wxS("Params")))
        {
            config->SetPath(wxS("Params"));
            partial |= config->GetNumberOfEntries() != 4;
        }
    }
    config->SetPath(wxS("/"));
    return partial;
}
} // namespace

TEST_P(StoreKill, RecordReadBesideAndAfterAKilledSaverIsOneOfTheTwoWhole)
{
    const OCalibrationDataStorage first = StoreRecords::First();
    const OCalibrationDataStorage second = StoreRecords::Second();
    OCalibrationDataStorage(first).Save();
    int reads = 0;
    const int cutOff = KillRounds(
        "record", 6,
        [&](bool) {
            ++reads;
            const OCalibrationDataStorage loaded = StoreRecords::Loaded(L"M", L"C");
            // The model's setting, changed after the record, is not in question here.
            EXPECT_TRUE(StoreRecords::Same(loaded, first, false) || StoreRecords::Same(loaded, second, false))
                << StoreRecords::Describe(loaded);
        },
        [&] { return SaveUnfinished(Config(), Root + "/0"); });
    std::cout << "[          ] record: " << cutOff << " of 6 kills left a save unfinished, " << reads << " reads\n";
}

TEST_P(StoreKill, ControllersListReadBesideAndAfterAKilledSaverIsOneOfTheTwo)
{
    const int cutOff = KillRounds(
        "list", 4,
        [&](bool) {
            OCalibrationDataStorage store;
            store.LoadControllersList();
            EXPECT_TRUE(store.ControllersList == Names({L"A", L"B", L"C"}) || store.ControllersList == Names({L"D", L"E"}))
                << testing::PrintToString(store.ControllersList);
        },
        [&] { return Config()->HasGroup(Root + "/ControllersList/Edit"); });
    std::cout << "[          ] list: " << cutOff << " of 4 kills left a save unfinished\n";
}

TEST_P(StoreKill, ExchangedNamesReadBesideAndAfterAKilledEditAreTheOldOrTheNew)
{
    StoreRecords::Make(L"M", L"P", StoreLoop::kRowsOfP, 10).Save();
    StoreRecords::Make(L"M", L"Q", StoreLoop::kRowsOfQ, 50).Save();
    {
        OCalibrationDataStorage store;
        store.ControllersList = {L"P", L"Q"};
        store.SaveControllersList();
    }
    const int cutOff = KillRounds(
        "edit", 4,
        [&](bool ended) {
            OCalibrationDataStorage store;
            store.LoadControllersList();
            const size_t p = StoreRecords::Loaded(L"M", L"P").CalibrationTable.size();
            const size_t q = StoreRecords::Loaded(L"M", L"Q").CalibrationTable.size();
            EXPECT_TRUE((p == StoreLoop::kRowsOfP || p == StoreLoop::kRowsOfQ) &&
                        (q == StoreLoop::kRowsOfP || q == StoreLoop::kRowsOfQ))
                << p << " " << q;
            if (ended)   // names, records and list agree
            {
                const bool before = store.ControllersList == Names({L"P", L"Q"}) && p == StoreLoop::kRowsOfP &&
                                    q == StoreLoop::kRowsOfQ;
                const bool after = store.ControllersList == Names({L"Q", L"P"}) && p == StoreLoop::kRowsOfQ &&
                                   q == StoreLoop::kRowsOfP;
                EXPECT_TRUE(before || after) << testing::PrintToString(store.ControllersList) << " " << p << " " << q;
            }
        },
        [&] { return Config()->HasGroup(Root + "/ControllersList/Edit") || SaveUnfinished(Config(), Root + "/0"); });
    std::cout << "[          ] edit: " << cutOff << " of 4 kills left an edit unfinished\n";
}

INSTANTIATE_TEST_SUITE_P(Config, StoreKill, testing::Values(ConfigKind::Registry), ConfigKindName);
