/*
 * Tests how OCalibrationDataStorage saves, finds and loads records and the controllers list, on
 * the registry and on a settings file. A record sits in a camera group under the root, keyed by a
 * number and holding CameraModelName, StorageVersion 5 and AdditionalFramesNumber. Under it sit
 * controller groups with ControllerName, DataSize, DACValueN and PhaseValueN pairs, and a Params
 * subgroup. Records are built by StoreRecords::Make through Record, saved, and checked both by
 * reading the raw entries through the fixture helpers and by Load. The cases cover incomplete
 * records, how new group keys are chosen, replacing groups on a resave, case-sensitive names,
 * damaged sizes, odd registry value types and names with variable signs.
 */
#include "calibrator/core/CalibrationDataStorage.h"

#include "CalibrationStoreFixture.h"
#include "StoreRecords.h"

#include <cstdlib>

namespace
{
// Every expected path in this file is built from this root.
const wxString Root = wxS("/VeskPhaseCalibrator/CalibrationData");
using Names = std::vector<std::wstring>;

// The checks below expect DAC values counting up by one from firstDac: row 1 of a default record
// is 101, and row 9 of a record from 500 is 509.
OCalibrationDataStorage Record(const std::wstring& model, const std::wstring& controller, size_t rows, int firstDac = 100)
{
    return StoreRecords::Make(model, controller, rows, firstDac);
}
} // namespace

using StoreSave = CalibrationStoreTest;
using StoreLoad = CalibrationStoreTest;
using ControllersList = CalibrationStoreTest;
using StoreRegistryTypes = CalibrationStoreTest;

// A record without a model, a controller or any rows makes Save write nothing at all, not even the
// root group, so Dump stays empty.
TEST_P(StoreSave, IncompleteRecordWritesNothing)
{
    OCalibrationDataStorage noModel = Record(L"", L"Default", 3);
    OCalibrationDataStorage noController = Record(L"M", L"", 3);
    OCalibrationDataStorage noRows = Record(L"M", L"Default", 0);
    for (OCalibrationDataStorage* store : {&noModel, &noController, &noRows})
        store->Save();
    EXPECT_EQ(Names(), Dump());
}

// After Migrate the root already holds the ControllersList group, so the first model group gets
// the key "1" and the next model "2". A second controller of model M gets key "1" beside "0".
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
    // Phases are stored as text; row 1 of this record is written as "0.015625".
    EXPECT_EQ(L"0.015625", String(Root + "/1/0/PhaseValue1"));
    // Params always holds these four entries after a save. DelayTime, CapturingTime and
    // AdditionalFramesNumber are the values Make puts in.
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

// A resave of controller C writes a new group and takes ControllerName away from the old one, so
// no reader finds the 59 rows again. The new group holds ControllerName, DataSize and 10 DAC/phase
// pairs, 22 entries in all.
TEST_P(StoreSave, ShorterTableReplacesTheWholeControllerGroup)
{
    Record(L"M", L"C", 59).Save();
    Record(L"M", L"C", 10, 500).Save();
    // The group that readers find by the name.
    Config()->SetPath(Root + "/0");
    // FindGroup searches the subgroups of the current path for one whose ControllerName equals the
    // given name. With false it returns the matching key, or an empty string when none matches.
    const wxString group = Root + "/0/" + OCalibrationDataStorage::FindGroup(Config(), wxS("ControllerName"), L"C", false);
    EXPECT_EQ(10, Long(group + "/DataSize"));
    EXPECT_EQ(2u + 20u, Entries(group).size());
    EXPECT_FALSE(Config()->HasEntry(group + "/DACValue10"));
    EXPECT_FALSE(Config()->HasEntry(group + "/PhaseValue58"));
    EXPECT_EQ(509, Long(group + "/DACValue9"));
    // The replaced group has lost its name; the next save takes it away.
    EXPECT_EQ(2u, Groups(Root + "/0").size());
    // This save deletes the unnamed group left by the first one, so there are still two groups:
    // each save leaves at most the one group it just replaced.
    Record(L"M", L"C", 3, 900).Save();
    Config()->SetPath(Root + "/0");
    const wxString last = OCalibrationDataStorage::FindGroup(Config(), wxS("ControllerName"), L"C", false);
    EXPECT_EQ(2u, Groups(Root + "/0").size());
    EXPECT_FALSE(Config()->HasGroup(Root + "/0/0"));   // the first record's group is gone
    EXPECT_EQ(3, Long(Root + "/0/" + last + "/DataSize"));
}

// Group keys come from the count of groups, but here that count (2) is the key of C's group, so D
// has to get "3" instead.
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
    // With true, FindGroup returns the existing key for a match and otherwise a free key ("4"
    // after 0, 2, 3). Matching is case-sensitive, so "c" does not find C. The current path is left
    // where it was.
    EXPECT_EQ(wxS("2"), OCalibrationDataStorage::FindGroup(Config(), wxS("ControllerName"), L"C", true));
    EXPECT_EQ(wxS("4"), OCalibrationDataStorage::FindGroup(Config(), wxS("ControllerName"), L"c", true));
    EXPECT_EQ(wxS(""), OCalibrationDataStorage::FindGroup(Config(), wxS("ControllerName"), L"E", false));
    EXPECT_EQ(Root + "/0", Config()->GetPath());
}

// A phase is written with six significant digits: 0.1234567 is stored as "0.123457", and the float
// parsed back equals the float literal 0.123457f.
TEST_P(StoreLoad, RoundTripKeepsSixSignificantDigits)
{
    OCalibrationDataStorage saved = Record(L"M", L"C", 3);
    saved.CalibrationTable[1] = {-5, 0.1234567f};
    saved.PhaseSign = false;
    saved.Save();
    EXPECT_EQ(L"0.123457", String(Root + "/0/0/PhaseValue1"));

    OCalibrationDataStorage loaded;
    // Set opposite to the stored value, so the check below shows that Load read the sign from
    // Params.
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

// Four lookups that find no usable record: the model in another case, the controller in another
// case, a group with StorageVersion 4, and an unknown model. Each gives an empty table with the
// asked names. DelayTime and CapturingTime go back to 0, while PhaseSign and LastVoltageIndex keep
// the values they had before Load.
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
        // AdditionalFramesNumber belongs to the camera group, so it is read (12) whenever model
        // C1234 is found, even if the controller is not. Otherwise it is 20.
        EXPECT_EQ(std::wstring(c.model) == L"C1234" ? 12 : 20, store.AdditionalFramesNumber);
    }
}

// Models that differ only in case are stored in separate groups "0" and "1", and each loads its
// own table.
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

namespace
{
// Camera group "0" of model M, controller group "0" of controller C, with the entries given.
void StoreGroup(wxConfigBase* config, const std::vector<std::pair<wxString, long>>& longs,
                const std::vector<std::pair<wxString, wxString>>& texts)
{
    // The camera and controller groups are written by hand, so each case controls exactly which
    // table entries exist.
    config->Write(Root + "/0/CameraModelName", wxS("M"));
    config->Write(Root + "/0/StorageVersion", 5L);
    config->Write(Root + "/0/0/ControllerName", wxS("C"));
    for (const auto& entry : longs)
        config->Write(Root + "/0/0/" + entry.first, entry.second);
    for (const auto& entry : texts)
        config->Write(Root + "/0/0/" + entry.first, entry.second);
}
} // namespace

// Load builds DataSize rows and fills each from DACValueN and PhaseValueN, giving 0 where an entry
// is missing. Entries beyond the size, or with a leading zero or a minus sign, are ignored. The
// all-lower-case dacvalue1 is still read as row 1, on both configurations. No size or a negative
// size gives an empty table.
TEST_P(StoreLoad, EveryRowTheSizeClaimsLoadsAndMissingOnesReadAsZero)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<wxString, long>> longs;
        std::vector<std::pair<wxString, wxString>> texts;
        std::vector<CalibrationRow> rows;
    };
    const Case cases[] = {
        {"only row 0 of 5", {{"DataSize", 5}, {"DACValue0", 7}}, {{"PhaseValue0", "0.5"}},
         {{7, 0.5f}, {0, 0.0f}, {0, 0.0f}, {0, 0.0f}, {0, 0.0f}}},
        {"only row 0 of 5, more entries beside", {{"DataSize", 5}, {"DACValue0", 7}, {"Other", 1}, {"More", 2}},
         {{"PhaseValue0", "0.5"}}, {{7, 0.5f}, {0, 0.0f}, {0, 0.0f}, {0, 0.0f}, {0, 0.0f}}},
        {"middle row missing", {{"DataSize", 3}, {"DACValue0", 7}, {"DACValue2", 9}},
         {{"PhaseValue0", "0.5"}, {"PhaseValue2", "0.75"}}, {{7, 0.5f}, {0, 0.0f}, {9, 0.75f}}},
        {"only the last phase", {{"DataSize", 4}}, {{"PhaseValue3", "-0.25"}},
         {{0, 0.0f}, {0, 0.0f}, {0, 0.0f}, {0, -0.25f}}},
        {"entries beyond the size and other spellings",
         {{"DataSize", 2}, {"DACValue5", 5}, {"DACValue01", 1}, {"DACValue-1", 1}, {"dacvalue1", 4}},
         {{"PhaseValue", "0.5"}}, {{0, 0.0f}, {4, 0.0f}}},
        {"no size", {{"DACValue0", 7}}, {}, {}},
        {"negative size", {{"DataSize", -3}, {"DACValue0", 7}}, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The whole root is deleted between cases, so no entry from an earlier case can fill a
        // row.
        Config()->DeleteGroup(Root);
        StoreGroup(Config(), c.longs, c.texts);
        Config()->Write(Root + "/0/0/Params/PhaseSign", 0L);
        OCalibrationDataStorage store;
        store.PhaseSign = true;
        store.Load(L"M", L"C");
        ASSERT_EQ(c.rows.size(), store.CalibrationTable.size());
        for (size_t i = 0; i < c.rows.size(); ++i)
        {
            EXPECT_EQ(c.rows[i].DACValue, store.CalibrationTable[i].DACValue) << "row " << i;
            EXPECT_EQ(c.rows[i].PhaseValue, store.CalibrationTable[i].PhaseValue) << "row " << i;
        }
        EXPECT_FALSE(store.PhaseSign);   // the controller group was found
    }

    // Without "Params" the sign reads as "+".
    Config()->DeleteGroup(Root + "/0/0/Params");
    OCalibrationDataStorage store;
    store.Load(L"M", L"C");
    EXPECT_TRUE(store.PhaseSign);
}

// A size above 65536 or below 0 loads as an empty table without throwing, while a size of exactly
// 65536 loads in full. A damaged group does not stop the sound record beside it from loading.
TEST_P(StoreLoad, DamagedSizeLoadsAsEmptyAndOtherRecordsStillLoad)
{
    // 65536 rows is the most a record may claim; one beyond makes it damaged.
    struct Case
    {
        const wchar_t* controller;
        long size;
        long lastIndex;
        size_t rows;
    };
    const Case cases[] = {{L"Huge", 2000000000L, 1999999999L, 0},
                          {L"Large", 3000000L, 2999999L, 0},
                          {L"JustBeyond", 65537L, 65536L, 0},
                          {L"Largest", 65536L, 65535L, 65536},
                          {L"Negative", -1L, 0L, 0}};
    Config()->Write(Root + "/0/CameraModelName", wxS("M"));
    Config()->Write(Root + "/0/StorageVersion", 5L);
    for (const Case& c : cases)
    {
        const wxString group = Root + "/0/" + wxString(c.controller) + "/";
        Config()->Write(group + "ControllerName", wxString(c.controller));
        Config()->Write(group + "DataSize", c.size);
        // Only the last index the size claims is written, so the 77 in the last row shows that the
        // load reached the end of the table.
        Config()->Write(group + wxString::Format("DACValue%ld", c.lastIndex), 77L);
    }
    Record(L"M", L"Sound", 3).Save();

    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << wxString(c.controller));
        OCalibrationDataStorage store;
        EXPECT_NO_THROW(store.Load(L"M", c.controller));
        ASSERT_EQ(c.rows, store.CalibrationTable.size());
        if (c.rows > 0)
        {
            EXPECT_EQ(77, store.CalibrationTable.back().DACValue);
        }
        EXPECT_EQ(L"M", store.CameraModelName);
        EXPECT_EQ(c.controller, store.ControllerName);
    }
    OCalibrationDataStorage sound;
    sound.Load(L"M", L"Sound");
    EXPECT_EQ(3u, sound.CalibrationTable.size());
    EXPECT_EQ(12, sound.AdditionalFramesNumber);
}

// The list loads as {"Default"} when there is no group, a size of 0, or a size over 65536.
// Otherwise it has exactly DataSize names, with "" for each missing entry; entries beyond the size
// are ignored.
TEST_P(ControllersList, LoadsDefaultWhenEmptyAndEveryNameTheSizeClaims)
{
    struct Case
    {
        const char* name;
        long size;   // negative: no "DataSize"
        std::vector<std::pair<long, wxString>> entries;
        Names list;
    };
    const Case cases[] = {
        {"no group", -1, {}, {L"Default"}},
        {"size 0", 0, {{0, "A"}}, {L"Default"}},
        {"only entry 1 of 2", 2, {{1, "B"}}, {L"", L"B"}},
        {"only entry 1 of 3", 3, {{1, "B"}}, {L"", L"B", L""}},
        {"entry beyond the size", 1, {{0, "A"}, {1, "B"}}, {L"A"}},
        {"size 2000000000 with its last entry", 2000000000L, {{1999999999L, "X"}, {0, "A"}}, {L"Default"}},
        {"size 2147483647", 2147483647L, {{1, "B"}}, {L"Default"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Config()->DeleteGroup(Root);
        if (c.size >= 0)
            Config()->Write(Root + "/ControllersList/DataSize", c.size);
        for (const auto& entry : c.entries)
            Config()->Write(Root + wxString::Format("/ControllersList/%ld", entry.first), entry.second);
        OCalibrationDataStorage store;
        EXPECT_NO_THROW(store.LoadControllersList());
        EXPECT_EQ(c.list, store.ControllersList);
    }

    Config()->DeleteGroup(Root);
    // 65536 is the largest size the list accepts, and its last entry at index 65535 is read.
    Config()->Write(Root + "/ControllersList/DataSize", 65536L);
    Config()->Write(Root + "/ControllersList/65535", wxS("Last"));
    OCalibrationDataStorage store;
    store.LoadControllersList();
    ASSERT_EQ(65536u, store.ControllersList.size());
    EXPECT_EQ(L"Last", store.ControllersList.back());
}

// Saving the list replaces it: the stale entry 2 from the old size 3 is deleted, and the return
// value is the number of names written.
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
TEST_P(ControllersList, NamesWithVariableSignsReadBackAsWritten)
{
    // wxConfig would expand $WINDIR and %WINDIR% and drop the backslash before $ in what it reads.
    const Names names{L"Rig %WINDIR%", L"Rig $WINDIR", L"Rig ${WINDIR}", L"a\\$b", L"50% \u041A"};
    OCalibrationDataStorage store;
    store.ControllersList = names;
    store.SaveControllersList();
    store.LoadControllersList();
    EXPECT_EQ(names, store.ControllersList);

    // The root already holds ControllersList, so this model group gets the key "1", which the
    // rename check below reads.
    Record(L"C$WINDIR", L"Rig $WINDIR", 2).Save();
    OCalibrationDataStorage loaded;
    loaded.Load(L"C$WINDIR", L"Rig $WINDIR");
    EXPECT_EQ(2u, loaded.CalibrationTable.size());
    std::map<std::wstring, std::wstring> renames{{L"Rig $WINDIR", L"Rig %WINDIR%"}};
    loaded.ControllersList = {L"Rig $WINDIR"};
    loaded.RenameControllers(renames);
    EXPECT_EQ(L"Rig %WINDIR%", String(Root + "/1/0/ControllerName"));
    EXPECT_TRUE(Config()->IsExpandingEnvVars());   // the configuration's own setting is back
}

// Registry only. Values of an unexpected type read as absent: DAC and phase rows become 0,
// AdditionalFramesNumber 20, DelayTime 0, and the list names stored as numbers become "". Groups
// whose model or controller name is a number never match, and nothing is logged.
TEST_P(StoreRegistryTypes, WrongTypesReadAsAbsentAndLogNothing)
{
    const wxString camera = Root + "/0/";
    const wxString group = camera + "0/";
    Config()->Write(camera + "CameraModelName", wxS("M"));
    Config()->Write(camera + "StorageVersion", 5L);
    PlantText(camera + "AdditionalFramesNumber", wxS("12"));
    Config()->Write(group + "ControllerName", wxS("C"));
    Config()->Write(group + "DataSize", 4L);
    PlantText(group + "DACValue0", wxS("7"));
    Config()->Write(group + "PhaseValue0", 3L);
    Config()->Write(group + "DACValue1", 8L);
    Config()->Write(group + "PhaseValue1", wxS("0.5"));
    PlantQword(group + "DACValue2", 9);
    PlantBinary(group + "PhaseValue2", "\x01\x02\x03\x04");
    PlantText(group + "DACValue3", wxS("a long text that does not fit four bytes"));
    PlantText(group + "Params/DelayTime", wxS("1100"));
    PlantBinary(group + "Params/PhaseSign", std::string(9, '\0'));   // too long for any integer
    // LastVoltageIndex stored as a QWORD reads as absent (0), unlike PhaseSign, which the next
    // test shows is read as a number.
    PlantQword(group + "Params/LastVoltageIndex", 40);
    Config()->Write(group + "Params/CapturingTime", 5123L);
    // Groups whose names are of the wrong type match nothing.
    Config()->Write(Root + "/1/CameraModelName", 5L);
    Config()->Write(camera + "1/ControllerName", 5L);
    Config()->Write(Root + "/ControllersList/DataSize", 3L);
    Config()->Write(Root + "/ControllersList/0", 5L);
    PlantQword(Root + "/ControllersList/1", 6);
    Config()->Write(Root + "/ControllersList/2", wxS("B"));

    const LogCounter log;
    OCalibrationDataStorage store;
    store.Load(L"M", L"C");
    ASSERT_EQ(4u, store.CalibrationTable.size());
    const std::vector<std::pair<int, float>> rows{{0, 0.0f}, {8, 0.5f}, {0, 0.0f}, {0, 0.0f}};
    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ(rows[i].first, store.CalibrationTable[i].DACValue) << "row " << i;
        EXPECT_EQ(rows[i].second, store.CalibrationTable[i].PhaseValue) << "row " << i;
    }
    EXPECT_EQ(20, store.AdditionalFramesNumber);
    EXPECT_EQ(0, store.DelayTime);
    EXPECT_TRUE(store.PhaseSign);
    EXPECT_EQ(0, store.LastVoltageIndex);
    EXPECT_EQ(5123, store.CapturingTime);

    store.LoadControllersList();
    EXPECT_EQ(Names({L"", L"", L"B"}), store.ControllersList);

    // A save searches the same groups and adds the record beside them.
    store.ControllerName = L"D";
    // Controller groups "0" and "1" already exist, so the new controller D is saved into group
    // "2".
    store.Save();
    EXPECT_EQ(L"D", String(camera + "2/ControllerName"));
    EXPECT_EQ(Names(), log.Messages());
}

// The sign turns every stored phase round, so a sign held as a number of another registry type is read
// as that number (as the migration reads it), one to eight bytes of REG_BINARY as the integer they hold,
// low byte first; only what holds no number counts as absent ("+").
TEST_P(StoreRegistryTypes, PhaseSignIsReadAsTheNumberItHolds)
{
    // Each case says whether the stored sign must load as "+". Zero gives "-" and any other number
    // "+", including "-1" and values set only in bytes above the first. " 0 " with spaces reads as
    // 0. Text that holds no number, nine bytes of binary and an absent sign all give "+".
    enum Kind { Dword, Text, Qword, Binary1, Binary2, Binary4, Binary8, Binary9, Absent };
    const struct
    {
        Kind kind;
        const char* value;
        bool plus;
    } cases[] = {
        {Dword, "0", false},   {Dword, "1", true},    {Text, "0", false},    {Text, " 0 ", false},
        {Text, "1", true},     {Text, "-1", true},    {Text, "minus", true}, {Qword, "0", false},
        {Binary1, "0", false}, {Binary1, "1", true},  {Binary2, "0", false}, {Binary2, "1", true},
        {Binary4, "0", false}, {Binary4, "1", true},  {Binary4, "256", true}, {Binary8, "0", false},
        {Binary8, "1", true},  {Binary8, "4294967296", true}, {Binary9, "0", true}, {Absent, "", true},
    };
    const wxString group = Root + "/0/0/";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.value);
        Config()->DeleteGroup(Root);
        Config()->Write(Root + "/0/CameraModelName", wxS("M"));
        Config()->Write(Root + "/0/StorageVersion", 5L);
        Config()->Write(group + "ControllerName", wxS("C"));
        Config()->Write(group + "DataSize", 1L);
        Config()->Write(group + "DACValue0", 7L);
        const wxString sign = group + "Params/PhaseSign";
        if (c.kind == Dword)
            Config()->Write(sign, std::atol(c.value));
        else if (c.kind == Text)
            PlantText(sign, wxString(c.value));
        else if (c.kind == Qword)
            PlantQword(sign, std::atol(c.value));
        else if (c.kind >= Binary1 && c.kind <= Binary9)
        {
            // The decimal value is laid out low byte first in nine bytes. The kind then keeps 1,
            // 2, 4, 8 or 9 of them, in the order Binary1 to Binary9 are declared.
            const unsigned long long n = std::strtoull(c.value, nullptr, 10);
            std::string bytes;
            for (int i = 0; i < 9; ++i)
                bytes += char(i < 8 ? n >> (8 * i) & 0xFF : 0);
            const size_t lengths[] = {1, 2, 4, 8, 9};
            PlantBinary(sign, bytes.substr(0, lengths[c.kind - Binary1]));
        }
        else
            Config()->Write(group + "Params/DelayTime", 3L);

        OCalibrationDataStorage store;
        // Starting from the opposite of the expected sign makes a Load that left the field
        // untouched fail the check.
        store.PhaseSign = !c.plus;
        store.Load(L"M", L"C");
        ASSERT_EQ(1u, store.CalibrationTable.size());
        EXPECT_EQ(c.plus, store.PhaseSign);
    }
}

// The list tests run on both configurations, and the tests that plant registry value types run on
// the registry only.
INSTANTIATE_TEST_SUITE_P(Config, ControllersList, testing::Values(ConfigKind::Registry, ConfigKind::File), ConfigKindName);
INSTANTIATE_TEST_SUITE_P(Config, StoreRegistryTypes, testing::Values(ConfigKind::Registry), ConfigKindName);
