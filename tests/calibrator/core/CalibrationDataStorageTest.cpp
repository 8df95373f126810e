#include "calibrator/core/CalibrationDataStorage.h"

#include "CalibrationStoreFixture.h"

namespace
{
const wxString Root = wxS("/VeskPhaseCalibrator/CalibrationData");
using Names = std::vector<std::wstring>;

OCalibrationDataStorage Record(const std::wstring& model, const std::wstring& controller, size_t rows, int firstDac = 100)
{
    OCalibrationDataStorage store;
    store.CameraModelName = model;
    store.ControllerName = controller;
    for (size_t i = 0; i < rows; ++i)
        store.CalibrationTable.push_back({firstDac + int(i), 0.015625f * float(i)});
    store.AdditionalFramesNumber = 12;
    store.DelayTime = 1100;
    store.PhaseSign = true;
    store.LastVoltageIndex = int(rows) - 1;
    store.CapturingTime = 5123;
    return store;
}
} // namespace

using StoreSave = CalibrationStoreTest;
using StoreLoad = CalibrationStoreTest;
using ControllersList = CalibrationStoreTest;

TEST_P(StoreSave, IncompleteRecordWritesNothing)
{
    OCalibrationDataStorage noModel = Record(L"", L"Default", 3);
    OCalibrationDataStorage noController = Record(L"M", L"", 3);
    OCalibrationDataStorage noRows = Record(L"M", L"Default", 0);
    for (OCalibrationDataStorage* store : {&noModel, &noController, &noRows})
        store->Save();
    EXPECT_EQ(Names(), Dump());
}

TEST_P(StoreSave, GroupsAreNamedByCountAndHoldTheRecord)
{
    OCalibrationDataStorage store;
    store.Migrate();   // root: "DataStorageVersion" and "ControllersList"
    Record(L"M", L"Default", 2).Save();
    EXPECT_EQ(Names({L"1", L"ControllersList"}), Groups(Root));
    EXPECT_EQ(Names({L"AdditionalFramesNumber", L"CameraModelName", L"StorageVersion"}), Entries(Root + "/1"));
    EXPECT_EQ(L"M", String(Root + "/1/CameraModelName"));
    EXPECT_EQ(5, Long(Root + "/1/StorageVersion"));
    EXPECT_EQ(12, Long(Root + "/1/AdditionalFramesNumber"));
    EXPECT_EQ(Names({L"0"}), Groups(Root + "/1"));
    EXPECT_EQ(Names({L"ControllerName", L"DACValue0", L"DACValue1", L"DataSize", L"PhaseValue0", L"PhaseValue1"}),
              Entries(Root + "/1/0"));
    EXPECT_EQ(L"Default", String(Root + "/1/0/ControllerName"));
    EXPECT_EQ(2, Long(Root + "/1/0/DataSize"));
    EXPECT_EQ(101, Long(Root + "/1/0/DACValue1"));
    EXPECT_EQ(L"0.015625", String(Root + "/1/0/PhaseValue1"));
    EXPECT_EQ(Names({L"CapturingTime", L"DelayTime", L"LastVoltageIndex", L"PhaseSign"}), Entries(Root + "/1/0/Params"));
    EXPECT_EQ(1100, Long(Root + "/1/0/Params/DelayTime"));
    EXPECT_EQ(1, Long(Root + "/1/0/Params/PhaseSign"));
    EXPECT_EQ(1, Long(Root + "/1/0/Params/LastVoltageIndex"));
    EXPECT_EQ(5123, Long(Root + "/1/0/Params/CapturingTime"));

    Record(L"N", L"Default", 1).Save();
    Record(L"M", L"Other", 1).Save();
    EXPECT_EQ(Names({L"1", L"2", L"ControllersList"}), Groups(Root));
    EXPECT_EQ(L"N", String(Root + "/2/CameraModelName"));
    EXPECT_EQ(Names({L"0", L"1"}), Groups(Root + "/1"));
    EXPECT_EQ(L"Other", String(Root + "/1/1/ControllerName"));
}

TEST_P(StoreSave, ShorterTableReplacesTheWholeControllerGroup)
{
    Record(L"M", L"C", 59).Save();
    Record(L"M", L"C", 10, 500).Save();
    EXPECT_EQ(10, Long(Root + "/0/0/DataSize"));
    EXPECT_EQ(2u + 20u, Entries(Root + "/0/0").size());
    EXPECT_FALSE(Config()->HasEntry(Root + "/0/0/DACValue10"));
    EXPECT_FALSE(Config()->HasEntry(Root + "/0/0/PhaseValue58"));
    EXPECT_EQ(509, Long(Root + "/0/0/DACValue9"));
}

TEST_P(StoreSave, NewGroupNeverTakesTheNameOfAnExistingOne)
{
    // Controller groups "0" and "2" after "1" was removed: the count 2 names an existing group.
    Record(L"M", L"A", 1).Save();
    Record(L"M", L"B", 1).Save();
    Record(L"M", L"C", 1).Save();
    Config()->DeleteGroup(Root + "/0/1");
    Record(L"M", L"D", 1).Save();
    EXPECT_EQ(Names({L"0", L"2", L"3"}), Groups(Root + "/0"));
    EXPECT_EQ(L"C", String(Root + "/0/2/ControllerName"));
    EXPECT_EQ(L"D", String(Root + "/0/3/ControllerName"));

    Config()->SetPath(Root + "/0");
    EXPECT_EQ(wxS("2"), OCalibrationDataStorage::FindGroup(Config(), wxS("ControllerName"), L"C", true));
    EXPECT_EQ(wxS("4"), OCalibrationDataStorage::FindGroup(Config(), wxS("ControllerName"), L"c", true));
    EXPECT_EQ(wxS(""), OCalibrationDataStorage::FindGroup(Config(), wxS("ControllerName"), L"E", false));
    EXPECT_EQ(Root + "/0", Config()->GetPath());
}

TEST_P(StoreLoad, RoundTripKeepsSixSignificantDigits)
{
    OCalibrationDataStorage saved = Record(L"M", L"C", 3);
    saved.CalibrationTable[1] = {-5, 0.1234567f};
    saved.PhaseSign = false;
    saved.Save();
    EXPECT_EQ(L"0.123457", String(Root + "/0/0/PhaseValue1"));

    OCalibrationDataStorage loaded;
    loaded.PhaseSign = true;
    loaded.Load(L"M", L"C");
    ASSERT_EQ(3u, loaded.CalibrationTable.size());
    EXPECT_EQ(-5, loaded.CalibrationTable[1].DACValue);
    EXPECT_EQ(0.123457f, loaded.CalibrationTable[1].PhaseValue);
    EXPECT_EQ(0.03125f, loaded.CalibrationTable[2].PhaseValue);
    EXPECT_EQ(12, loaded.AdditionalFramesNumber);
    EXPECT_EQ(1100, loaded.DelayTime);
    EXPECT_FALSE(loaded.PhaseSign);
    EXPECT_EQ(2, loaded.LastVoltageIndex);
    EXPECT_EQ(5123, loaded.CapturingTime);
}

TEST_P(StoreLoad, UnknownOrOlderGroupsGiveAnEmptyRecordWithTheNames)
{
    Record(L"C1234", L"C", 3).Save();
    Config()->Write(Root + "/7/CameraModelName", wxS("Old"));
    Config()->Write(Root + "/7/StorageVersion", 4L);
    Config()->Write(Root + "/7/0/ControllerName", wxS("C"));
    Config()->Write(Root + "/7/0/DataSize", 1L);

    struct Case
    {
        const wchar_t* model;
        const wchar_t* controller;
    };
    for (const Case& c : {Case{L"c1234", L"C"}, Case{L"C1234", L"c"}, Case{L"Old", L"C"}, Case{L"None", L"C"}})
    {
        SCOPED_TRACE(testing::Message() << wxString(c.model) << " " << wxString(c.controller));
        OCalibrationDataStorage store = Record(L"X", L"Y", 2);
        store.PhaseSign = false;
        store.LastVoltageIndex = 17;
        store.Load(c.model, c.controller);
        EXPECT_EQ(c.model, store.CameraModelName);
        EXPECT_EQ(c.controller, store.ControllerName);
        EXPECT_TRUE(store.CalibrationTable.empty());
        EXPECT_EQ(0, store.DelayTime);
        EXPECT_EQ(0, store.CapturingTime);
        EXPECT_FALSE(store.PhaseSign);
        EXPECT_EQ(17, store.LastVoltageIndex);
        EXPECT_EQ(std::wstring(c.model) == L"C1234" ? 12 : 20, store.AdditionalFramesNumber);
    }
}

TEST_P(StoreLoad, ModelsThatDifferInCaseAreDifferentGroups)
{
    Record(L"C1234", L"C", 1, 10).Save();
    Record(L"c1234", L"C", 2, 20).Save();
    EXPECT_EQ(Names({L"0", L"1"}), Groups(Root));
    OCalibrationDataStorage store;
    store.Load(L"C1234", L"C");
    ASSERT_EQ(1u, store.CalibrationTable.size());
    EXPECT_EQ(10, store.CalibrationTable[0].DACValue);
    store.Load(L"c1234", L"C");
    ASSERT_EQ(2u, store.CalibrationTable.size());
    EXPECT_EQ(20, store.CalibrationTable[0].DACValue);
}

TEST_P(StoreLoad, MissingRowsReadAsZeroAndDamagedCountsStayBounded)
{
    const wxString group = Root + "/0/0/";
    Config()->Write(Root + "/0/CameraModelName", wxS("M"));
    Config()->Write(Root + "/0/StorageVersion", 5L);
    Config()->Write(group + "ControllerName", wxS("C"));
    Config()->Write(group + "DataSize", 3L);
    Config()->Write(group + "DACValue0", 7L);
    Config()->Write(group + "PhaseValue0", wxS("0.5"));
    Config()->Write(group + "DACValue2", 9L);
    Config()->Write(group + "PhaseValue2", wxS("0.75"));

    OCalibrationDataStorage store;
    store.Load(L"M", L"C");
    ASSERT_EQ(3u, store.CalibrationTable.size());
    EXPECT_EQ(0, store.CalibrationTable[1].DACValue);
    EXPECT_EQ(0.0f, store.CalibrationTable[1].PhaseValue);
    EXPECT_EQ(9, store.CalibrationTable[2].DACValue);
    EXPECT_EQ(0.75f, store.CalibrationTable[2].PhaseValue);
    EXPECT_TRUE(store.PhaseSign);   // no "Params": the sign reads as "+"

    // A count far beyond the entries the group holds reads only up to the last row present.
    Config()->Write(group + "DataSize", 2000000000L);
    store.Load(L"M", L"C");
    EXPECT_EQ(3u, store.CalibrationTable.size());
}

TEST_P(ControllersList, LoadsDefaultWhenEmptyAndKeepsGaps)
{
    OCalibrationDataStorage store;
    store.LoadControllersList();
    EXPECT_EQ(Names({L"Default"}), store.ControllersList);

    Config()->Write(Root + "/ControllersList/DataSize", 0L);
    store.LoadControllersList();
    EXPECT_EQ(Names({L"Default"}), store.ControllersList);

    Config()->Write(Root + "/ControllersList/DataSize", 2L);
    Config()->Write(Root + "/ControllersList/1", wxS("B"));
    store.LoadControllersList();
    EXPECT_EQ(Names({L"", L"B"}), store.ControllersList);

    Config()->Write(Root + "/ControllersList/DataSize", 2147483647L);
    store.LoadControllersList();
    EXPECT_EQ(Names({L"", L"B"}), store.ControllersList);
}

TEST_P(ControllersList, SaveReplacesTheWholeList)
{
    Config()->Write(Root + "/ControllersList/DataSize", 3L);
    Config()->Write(Root + "/ControllersList/2", wxS("Stale"));
    OCalibrationDataStorage store;
    store.ControllersList = {L"A", L"B"};
    EXPECT_EQ(2, store.SaveControllersList());
    EXPECT_EQ(Names({L"0", L"1", L"DataSize"}), Entries(Root + "/ControllersList"));
    EXPECT_EQ(2, Long(Root + "/ControllersList/DataSize"));
    EXPECT_EQ(L"A", String(Root + "/ControllersList/0"));
    EXPECT_EQ(L"B", String(Root + "/ControllersList/1"));
    store.ControllersList.clear();
    store.LoadControllersList();
    EXPECT_EQ(Names({L"A", L"B"}), store.ControllersList);
}

INSTANTIATE_TEST_SUITE_P(Config, StoreSave, testing::Values(ConfigKind::Registry, ConfigKind::File), ConfigKindName);
INSTANTIATE_TEST_SUITE_P(Config, StoreLoad, testing::Values(ConfigKind::Registry, ConfigKind::File), ConfigKindName);
INSTANTIATE_TEST_SUITE_P(Config, ControllersList, testing::Values(ConfigKind::Registry, ConfigKind::File), ConfigKindName);
