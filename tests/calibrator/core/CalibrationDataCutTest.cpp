// Every rewrite of the stored calibration data cut off after each of its writes in turn, as a program
// ended at that moment leaves it: readers then find what was stored before or what was being stored, whole.
#include "calibrator/core/CalibrationDataStorage.h"

#include "CalibrationStoreFixture.h"
#include "CutConfig.h"
#include "StoreRecords.h"

#include <functional>

namespace
{
const wxString Root = wxS("/VeskPhaseCalibrator/CalibrationData");
using Names = std::vector<std::wstring>;
using StoreCut = CalibrationStoreTest;

// Runs rewrite through a configuration that stops writing after cut writes, for cut = 0, 1, ... until one
// rewrite went through whole; before each, prepare sets the stored data up, after each, check looks at
// it. Returns the number of writes of a whole rewrite.
long CutAfterEveryWrite(wxConfigBase* config, const std::function<void()>& prepare,
                        const std::function<void()>& rewrite, const std::function<void(long cut, bool whole)>& check)
{
    for (long cut = 0;; ++cut)
    {
        config->DeleteAll();
        prepare();
        CutConfig cutConfig(*config, cut);
        wxConfigBase::Set(&cutConfig);
        rewrite();
        wxConfigBase::Set(config);
        SCOPED_TRACE(testing::Message() << "cut after " << cut << " of " << cutConfig.Writes() << " writes");
        check(cut, !cutConfig.Cut());
        if (!cutConfig.Cut() || cut > 100000)
            return cutConfig.Writes();
    }
}

// The groups under path that hold no controller name (what no reader finds).
size_t Unnamed(wxConfigBase* config, const wxString& path)
{
    config->SetPath(path);
    size_t count = 0;
    wxString name;
    long cookie = 0;
    for (bool more = config->GetFirstGroup(name, cookie); more; more = config->GetNextGroup(name, cookie))
        if (!config->HasEntry(name + wxS("/ControllerName")))
            ++count;
    config->SetPath(wxS("/"));
    return count;
}
} // namespace

TEST_P(StoreCut, SaveLeavesTheOldRecordOrTheNewWholeAndNoLeftoversGrow)
{
    const OCalibrationDataStorage before = StoreRecords::First();
    const OCalibrationDataStorage after = StoreRecords::Second();
    const OCalibrationDataStorage other = StoreRecords::Make(L"Other", L"C", 3, 40);
    for (bool stored : {true, false})
    {
        SCOPED_TRACE(stored ? "over a stored record" : "first record of its controller");
        bool newFound = false;
        const long writes = CutAfterEveryWrite(
            Config(),
            [&] {
                OCalibrationDataStorage(other).Save();   // another model's record, and another controller's
                OCalibrationDataStorage beside = before;
                beside.ControllerName = L"Beside";
                beside.Save();
                if (stored)
                    OCalibrationDataStorage(before).Save();
            },
            [&] { OCalibrationDataStorage(after).Save(); },
            [&](long, bool whole) {
                const OCalibrationDataStorage loaded = StoreRecords::Loaded(L"M", L"C");
                const bool isBefore = stored && StoreRecords::Same(loaded, before);
                const bool isNone = !stored && loaded.CalibrationTable.empty();
                const bool isAfter = StoreRecords::Same(loaded, after);
                // The model's setting is written right after the record that it goes with.
                const bool isAfterWithOldFrames = StoreRecords::Same(loaded, after, false) &&
                                                  loaded.AdditionalFramesNumber == before.AdditionalFramesNumber;
                EXPECT_TRUE(whole ? isAfter : isBefore || isNone || isAfter || isAfterWithOldFrames)
                    << StoreRecords::Describe(loaded);
                // Once the new record is found, a later cut never shows the old one again.
                EXPECT_FALSE(newFound && (isBefore || isNone));
                newFound |= isAfter || isAfterWithOldFrames;
                // What the main dialog shows as "done" is a record with rows, never one of zeros.
                EXPECT_EQ(!isNone, !loaded.CalibrationTable.empty());
                EXPECT_TRUE(StoreRecords::Same(StoreRecords::Loaded(L"Other", L"C"), other));
                EXPECT_EQ(before.CalibrationTable.size(), StoreRecords::Loaded(L"M", L"Beside").CalibrationTable.size());

                // Later saves take away what this one left: then only the record the last one replaced stays.
                OCalibrationDataStorage(before).Save();
                OCalibrationDataStorage(before).Save();
                EXPECT_TRUE(StoreRecords::Same(StoreRecords::Loaded(L"M", L"C"), before));
                EXPECT_EQ(1u, Unnamed(Config(), Root + "/1"));
            });
        EXPECT_GT(writes, 2 * 10);
        EXPECT_TRUE(newFound);
    }
}

TEST_P(StoreCut, ControllersListIsTheOldOrTheNew)
{
    const Names before{L"A", L"B", L"C"};
    const Names after{L"D", L"E"};
    CutAfterEveryWrite(
        Config(),
        [&] {
            OCalibrationDataStorage store;
            store.ControllersList = before;
            store.SaveControllersList();
        },
        [&] {
            OCalibrationDataStorage store;
            store.ControllersList = after;
            store.SaveControllersList();
        },
        [&](long, bool whole) {
            OCalibrationDataStorage store;
            store.LoadControllersList();
            if (whole)
                EXPECT_EQ(after, store.ControllersList);
            else
                EXPECT_TRUE(store.ControllersList == before || store.ControllersList == after);
            // Read again, once the edit is finished or dropped: the same list, stored in place.
            const Names first = store.ControllersList;
            store.LoadControllersList();
            EXPECT_EQ(first, store.ControllersList);
            EXPECT_EQ(Names({L"0", L"1", L"2", L"DataSize"}).size() - (first == after ? 1 : 0),
                      Entries(Root + "/ControllersList").size());
            EXPECT_EQ(Names(), Groups(Root + "/ControllersList"));
        });
}

namespace
{
// Model "M" with the controllers A (1 row), B (2 rows), X (3 rows) and Y (4 rows), and the list of them.
void StoreFourControllers()
{
    int rows = 1;
    for (const wchar_t* name : {L"A", L"B", L"X", L"Y"})
        StoreRecords::Make(L"M", name, size_t(rows++), 10).Save();
    OCalibrationDataStorage store;
    store.ControllersList = {L"A", L"B", L"X", L"Y"};
    store.SaveControllersList();
}

// The number of rows of every controller of the list, in list order (0: no record).
std::vector<size_t> RowsByName(const Names& list)
{
    std::vector<size_t> rows;
    for (const std::wstring& name : list)
        rows.push_back(StoreRecords::Loaded(L"M", name).CalibrationTable.size());
    return rows;
}
} // namespace

TEST_P(StoreCut, ListEditLeavesTheOldNamesAndListOrTheNew)
{
    // A and B swap, Y takes the name of X, which is removed, and the list gets another order.
    const Names newList{L"X", L"B", L"A"};
    CutAfterEveryWrite(
        Config(), [] { StoreFourControllers(); },
        [&] {
            OCalibrationDataStorage store;
            store.ControllersList = {L"A", L"B", L"X", L"Y"};
            std::map<std::wstring, std::wstring> renames{{L"A", L"B"}, {L"B", L"A"}, {L"Y", L"X"}};
            store.EditControllers(renames, &newList);
        },
        [&](long, bool whole) {
            OCalibrationDataStorage store;
            store.LoadControllersList();
            const std::vector<size_t> rows = RowsByName({L"A", L"B", L"X", L"Y"});
            const bool old = store.ControllersList == Names{L"A", L"B", L"X", L"Y"} &&
                             rows == std::vector<size_t>{1, 2, 3, 4};
            const bool edited = store.ControllersList == newList && rows == std::vector<size_t>{2, 1, 4, 0};
            EXPECT_TRUE(whole ? edited : old || edited)
                << testing::PrintToString(store.ControllersList) << " " << testing::PrintToString(rows);
            if (edited)
            {
                EXPECT_EQ(3u, Groups(Root + "/0").size());   // the removed controller's group is gone
            }
        });
}

TEST_P(StoreCut, MigrationCutOffIsDoneAgainToTheSameEnd)
{
    const auto oldLayout = [this] {
        for (int camera = 0; camera < 2; ++camera)
        {
            const wxString old = Root + wxString::Format("/%d/", camera);
            Config()->Write(old + "CameraName", wxString::Format("Cam%d-01", camera));
            Config()->Write(old + "PhaseSign", 0L);
            Config()->Write(old + "LastVoltageIndex", 40L + camera);
            Config()->Write(old + "DelayTime", 1100L);
            Config()->Write(old + "CalibrationData/DataSize", 2L);
            Config()->Write(old + "CalibrationData/DACValue0", 10L);
            Config()->Write(old + "CalibrationData/PhaseValue0", wxS("0"));
            Config()->Write(old + "CalibrationData/DACValue1", 20L + camera);
            Config()->Write(old + "CalibrationData/PhaseValue1", wxS("0.25"));
        }
    };
    Config()->DeleteAll();
    oldLayout();
    OCalibrationDataStorage().Migrate();
    const Names converted = Dump();

    CutAfterEveryWrite(
        Config(), oldLayout, [] { OCalibrationDataStorage().Migrate(); },
        [&](long, bool) {
            // Before the next start a model shows no record or its whole record.
            for (int camera = 0; camera < 2; ++camera)
            {
                const OCalibrationDataStorage loaded =
                    StoreRecords::Loaded(wxString::Format("Cam%d", camera).ToStdWstring(), L"Default");
                if (!loaded.CalibrationTable.empty())
                {
                    ASSERT_EQ(2u, loaded.CalibrationTable.size());
                    EXPECT_EQ(20 + camera, loaded.CalibrationTable[1].DACValue);
                    EXPECT_EQ(40 + camera, loaded.LastVoltageIndex);
                    EXPECT_FALSE(loaded.PhaseSign);
                }
            }
            // The next start converts again, to what a conversion that was never cut gives.
            OCalibrationDataStorage().Migrate();
            EXPECT_EQ(converted, Dump());
        });
}

// Only the registry is what a program ended midway leaves behind.
INSTANTIATE_TEST_SUITE_P(Config, StoreCut, testing::Values(ConfigKind::Registry), ConfigKindName);
