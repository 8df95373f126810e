/*
 * Tests the conversion of the stored calibration data and the renaming of controllers, on the
 * registry and on a settings file through the fixture's ConfigKind parameter. Migrate turns each
 * old camera group (CameraName, loose parameters, a CalibrationData subgroup) into a group keyed
 * by camera model with StorageVersion 5 and one controller group "0" named "Default" holding the
 * table and a Params subgroup. It writes DataStorageVersion 1 at the root, and that value stops
 * any later run. Each test writes entries through Config(), runs the code and compares what Dump,
 * Entries, Groups, Long and String read back afterwards.
 */
#include "calibrator/core/CalibrationDataStorage.h"

#include "CalibrationStoreFixture.h"

namespace
{
// Every path written or expected in this file is built from this root, so a mismatch here would
// make the checks look in the wrong place.
const wxString Root = wxS("/VeskPhaseCalibrator/CalibrationData");
using Names = std::vector<std::wstring>;

// The store is built with default fields for each call, so the conversion can only act on what the
// configuration holds; the tests judge it only by what it leaves there.
void Migrate()
{
    OCalibrationDataStorage store;
    store.Migrate();
}
} // namespace

using Migration = CalibrationStoreTest;
using Renames = CalibrationStoreTest;
using MigrationRegistryTypes = CalibrationStoreTest;

// A root version of 1 stops the conversion completely: even a group that still has an old
// CameraName is left as it was, so Dump before and after must match line for line.
TEST_P(Migration, VersionOneRootIsLeftAlone)
{
    Config()->Write(Root + "/DataStorageVersion", 1L);
    Config()->Write(Root + "/0/CameraName", wxS("C1234-01"));
    Config()->Write(Root + "/0/PhaseSign", 0L);
    const Names before = Dump();
    Migrate();
    EXPECT_EQ(before, Dump());
}

// On an empty configuration the conversion writes only the root version and a list of one name,
// "Default". Dump gives groups with a trailing slash and entries as path=value.
TEST_P(Migration, EmptyConfigurationGetsVersionAndDefaultList)
{
    Migrate();
    EXPECT_EQ(Names({L"/VeskPhaseCalibrator/", L"/VeskPhaseCalibrator/CalibrationData/",
                     L"/VeskPhaseCalibrator/CalibrationData/ControllersList/",
                     L"/VeskPhaseCalibrator/CalibrationData/ControllersList/0=Default",
                     L"/VeskPhaseCalibrator/CalibrationData/ControllersList/DataSize=1",
                     L"/VeskPhaseCalibrator/CalibrationData/DataStorageVersion=1"}),
              Dump());
}

// A version other than 1 converts again. The old group keeps its key "0", takes the model from
// CameraName ("C1234-01" gives "C1234") and moves its loose parameters into 0/Params. It moves its
// table entries into controller group 0 beside ControllerName "Default". An entry it does not know
// ("Unrelated") stays where it was.
TEST_P(Migration, OldGroupBecomesCameraGroupWithDefaultController)
{
    Config()->Write(Root + "/DataStorageVersion", 2L);   // anything but 1 converts again
    const wxString old = Root + "/0/";
    Config()->Write(old + "CameraName", wxS("C1234-01"));
    Config()->Write(old + "PhaseSign", 0L);
    Config()->Write(old + "LastVoltageIndex", 40L);
    Config()->Write(old + "CapturingTime", 5123L);
    Config()->Write(old + "DelayTime", 1100L);
    Config()->Write(old + "Unrelated", wxS("stays"));
    Config()->Write(old + "CalibrationData/DataSize", 2L);
    Config()->Write(old + "CalibrationData/DACValue0", 10L);
    Config()->Write(old + "CalibrationData/PhaseValue0", wxS("0"));
    Config()->Write(old + "CalibrationData/DACValue1", 20L);
    Config()->Write(old + "CalibrationData/PhaseValue1", wxS("0.25"));
    Migrate();

    EXPECT_EQ(1, Long(Root + "/DataStorageVersion"));
    // CameraName and the four parameters are gone from the camera group; only the new model
    // entries and the unknown one are left there.
    EXPECT_EQ(Names({L"CameraModelName", L"StorageVersion", L"Unrelated"}), Entries(Root + "/0"));
    EXPECT_EQ(L"C1234", String(Root + "/0/CameraModelName"));
    EXPECT_EQ(5, Long(Root + "/0/StorageVersion"));
    EXPECT_EQ(Names({L"0"}), Groups(Root + "/0"));
    EXPECT_EQ(Names({L"ControllerName", L"DACValue0", L"DACValue1", L"DataSize", L"PhaseValue0", L"PhaseValue1"}),
              Entries(Root + "/0/0"));
    EXPECT_EQ(L"Default", String(Root + "/0/0/ControllerName"));
    EXPECT_EQ(0, Long(Root + "/0/0/Params/PhaseSign"));
    EXPECT_EQ(40, Long(Root + "/0/0/Params/LastVoltageIndex"));
    EXPECT_EQ(5123, Long(Root + "/0/0/Params/CapturingTime"));
    EXPECT_EQ(1100, Long(Root + "/0/0/Params/DelayTime"));

    // The converted table loads like any other.
    OCalibrationDataStorage store;
    // The converted record is found by model and controller like a saved one.
    // AdditionalFramesNumber comes back as 20 because the old layout held none; the load tests
    // show 20 whenever no such entry is read.
    store.Load(L"C1234", L"Default");
    ASSERT_EQ(2u, store.CalibrationTable.size());
    EXPECT_EQ(20, store.CalibrationTable[1].DACValue);
    EXPECT_EQ(0.25f, store.CalibrationTable[1].PhaseValue);
    EXPECT_FALSE(store.PhaseSign);
    EXPECT_EQ(40, store.LastVoltageIndex);
    EXPECT_EQ(20, store.AdditionalFramesNumber);
}

// The model is the part before the last dash: "C1234-01-02" gives "C1234-01", a name without a
// dash is kept whole, and "-01" gives an empty model.
TEST_P(Migration, ModelIsTheNameBeforeItsLastDash)
{
    struct Case
    {
        const wchar_t* cameraName;
        const wchar_t* model;
    };
    const Case cases[] = {{L"C1234-01", L"C1234"}, {L"C1234-01-02", L"C1234-01"}, {L"C1234", L"C1234"}, {L"-01", L""}};
    for (size_t i = 0; i < 4; ++i)
        Config()->Write(Root + wxString::Format("/%u/CameraName", unsigned(i)), wxString(cases[i].cameraName));
    Migrate();
    for (size_t i = 0; i < 4; ++i)
    {
        const wxString group = Root + wxString::Format("/%u", unsigned(i));
        EXPECT_EQ(cases[i].model, String(group + "/CameraModelName")) << cases[i].cameraName;
        EXPECT_FALSE(Config()->HasEntry(group + "/CameraName"));
        // No "PhaseSign" in the old group: "+".
        EXPECT_EQ(1, Long(group + "/0/Params/PhaseSign"));
        // A missing old DelayTime is written as 0 in Params rather than left out.
        EXPECT_EQ(0, Long(group + "/0/Params/DelayTime"));
        EXPECT_EQ(L"Default", String(group + "/0/ControllerName"));
        // These old groups had no CalibrationData subgroup, so the controller group gets no
        // DataSize and loads with an empty table.
        EXPECT_FALSE(Config()->HasEntry(group + "/0/DataSize"));
    }
}

// Group 0 already has a model name and StorageVersion 5, so it is skipped whole: its stray
// PhaseSign is not moved and no controller group is made. Group 1, later in the same run, is still
// converted. An incomplete list already present is not replaced by the default one.
TEST_P(Migration, CurrentGroupsAreSkippedAndLaterOnesConverted)
{
    Config()->Write(Root + "/0/CameraModelName", wxS("New"));
    Config()->Write(Root + "/0/StorageVersion", 5L);
    Config()->Write(Root + "/0/PhaseSign", 0L);   // not a parameter of a current group: stays
    Config()->Write(Root + "/1/CameraName", wxS("Old-1"));
    Config()->Write(Root + "/ControllersList/DataSize", 3L);
    Config()->Write(Root + "/ControllersList/2", wxS("Kept"));
    Migrate();
    EXPECT_EQ(Names({L"CameraModelName", L"PhaseSign", L"StorageVersion"}), Entries(Root + "/0"));
    EXPECT_EQ(Names(), Groups(Root + "/0"));
    EXPECT_EQ(L"Old", String(Root + "/1/CameraModelName"));
    EXPECT_EQ(5, Long(Root + "/1/StorageVersion"));
    // An existing list was the operator's: it stays as it is.
    EXPECT_EQ(Names({L"2", L"DataSize"}), Entries(Root + "/ControllersList"));
    EXPECT_EQ(3, Long(Root + "/ControllersList/DataSize"));
}

// Old group 0 already has a subgroup "0", so its table cannot move there. Nothing under that
// camera group may change, while group 1 still converts and the root version is still written.
TEST_P(Migration, GroupWhoseTableCannotBecomeGroupZeroStaysAsItIs)
{
    const wxString blocked = Root + "/0/";
    Config()->Write(blocked + "CameraName", wxS("C1-01"));
    Config()->Write(blocked + "PhaseSign", 0L);
    Config()->Write(blocked + "CalibrationData/DataSize", 1L);
    Config()->Write(blocked + "CalibrationData/DACValue0", 5L);
    Config()->Write(blocked + "0/Something", wxS("else"));
    Config()->Write(Root + "/1/CameraName", wxS("C2-01"));
    Config()->Write(Root + "/1/CalibrationData/DataSize", 1L);
    // The filter matches every Dump line under camera group 0, because the root itself ends in
    // "/CalibrationData".
    std::vector<std::wstring> before;
    for (const std::wstring& line : Dump())
        if (line.find(L"/CalibrationData/0/") != std::wstring::npos)
            before.push_back(line);
    Migrate();

    std::vector<std::wstring> after;
    for (const std::wstring& line : Dump())
        if (line.find(L"/CalibrationData/0/") != std::wstring::npos)
            after.push_back(line);
    EXPECT_EQ(before, after);
    EXPECT_EQ(L"C2", String(Root + "/1/CameraModelName"));
    // Group 1 had only a DataSize in its table, and that entry now sits in controller group 1/0.
    EXPECT_EQ(1, Long(Root + "/1/0/DataSize"));
    EXPECT_EQ(1, Long(Root + "/DataStorageVersion"));
}
namespace
{
// Writes a camera group already in the current layout: model "M" plus the camera key,
// StorageVersion 5, and for each (key, name) pair a controller group with that ControllerName and
// a Params/PhaseSign of 1.
void Controllers(wxConfigBase* config, const wxString& camera, const std::vector<std::pair<wxString, wxString>>& groups)
{
    config->Write(Root + "/" + camera + "/CameraModelName", wxS("M") + camera);
    config->Write(Root + "/" + camera + "/StorageVersion", 5L);
    for (const auto& group : groups)
    {
        config->Write(Root + "/" + camera + "/" + group.first + "/ControllerName", group.second);
        config->Write(Root + "/" + camera + "/" + group.first + "/Params/PhaseSign", 1L);
    }
}
} // namespace

// Renames with list {Default, A, B} and map {Default→Default, A→C}. Afterwards an entry that maps
// a name to itself is dropped from the map, and a listed name missing from the map is added with
// an empty target, which means removed. Every camera group loses the group of B and keeps A's
// group key under the new name C.
TEST_P(Renames, RenamedGroupsTakeTheNewNameAndRemovedOnesGo)
{
    Controllers(Config(), wxS("0"), {{wxS("0"), wxS("Default")}, {wxS("1"), wxS("A")}, {wxS("2"), wxS("B")}});
    Controllers(Config(), wxS("1"), {{wxS("0"), wxS("B")}, {wxS("1"), wxS("Default")}});
    OCalibrationDataStorage store;
    store.ControllersList = {L"Default", L"A", L"B"};
    std::map<std::wstring, std::wstring> renames{{L"Default", L"Default"}, {L"A", L"C"}};
    store.RenameControllers(renames);

    // The map is changed in place, and the caller sees the pairs that were actually applied.
    EXPECT_EQ((std::map<std::wstring, std::wstring>{{L"A", L"C"}, {L"B", L""}}), renames);
    EXPECT_EQ(Names({L"0", L"1"}), Groups(Root + "/0"));
    EXPECT_EQ(L"Default", String(Root + "/0/0/ControllerName"));
    EXPECT_EQ(L"C", String(Root + "/0/1/ControllerName"));
    EXPECT_EQ(Names({L"1"}), Groups(Root + "/1"));
    EXPECT_EQ(L"Default", String(Root + "/1/1/ControllerName"));
}

// The renames count as one step: A and B exchange names without one overwriting the other. X is in
// the list but not in the map, so its group 2 is deleted, and Y's group 3 can then take the name
// X.
TEST_P(Renames, ExchangedNamesAndNameOfARemovedController)
{
    Controllers(Config(), wxS("0"), {{wxS("0"), wxS("A")}, {wxS("1"), wxS("B")}, {wxS("2"), wxS("X")}, {wxS("3"), wxS("Y")}});
    OCalibrationDataStorage store;
    store.ControllersList = {L"A", L"B", L"X", L"Y"};
    // A and B swap; Y takes X's name while X is removed.
    std::map<std::wstring, std::wstring> renames{{L"A", L"B"}, {L"B", L"A"}, {L"Y", L"X"}};
    store.RenameControllers(renames);
    EXPECT_EQ(Names({L"0", L"1", L"3"}), Groups(Root + "/0"));
    EXPECT_EQ(L"B", String(Root + "/0/0/ControllerName"));
    EXPECT_EQ(L"A", String(Root + "/0/1/ControllerName"));
    EXPECT_EQ(L"X", String(Root + "/0/3/ControllerName"));
}

// Every name maps to itself, so the map ends up empty and nothing is written. B has no group, and
// A's group keeps its name.
TEST_P(Renames, NothingChangedLeavesTheConfigurationAlone)
{
    Controllers(Config(), wxS("0"), {{wxS("0"), wxS("A")}});
    const Names before = Dump();
    OCalibrationDataStorage store;
    store.ControllersList = {L"A", L"B"};
    std::map<std::wstring, std::wstring> renames{{L"A", L"A"}, {L"B", L"B"}};
    store.RenameControllers(renames);
    EXPECT_TRUE(renames.empty());
    EXPECT_EQ(before, Dump());
}

// Registry only: PlantText, PlantQword and PlantBinary store values of types that Config()->Write
// does not give. A root version stored as the text "1" or as a QWORD 1 is read as 1, so the run
// changes nothing and logs nothing.
TEST_P(MigrationRegistryTypes, NumbersOfOtherTypesAreReadAndTheRestStays)
{
    // A version written as text or as a QWORD still marks a converted store: nothing changes.
    Config()->Write(Root + "/ControllersList/DataSize", 2L);
    Config()->Write(Root + "/ControllersList/0", wxS("A"));
    Config()->Write(Root + "/ControllersList/1", wxS("B"));
    Config()->Write(Root + "/0/CameraName", wxS("Old-1"));
    for (int qword = 0; qword < 2; ++qword)
    {
        SCOPED_TRACE(qword ? "QWORD" : "text");
        if (qword)
            PlantQword(Root + "/DataStorageVersion", 1);
        else
            PlantText(Root + "/DataStorageVersion", wxS("1"));
        const Names before = Dump();
        const LogCounter log;
        Migrate();
        EXPECT_EQ(before, Dump());
        EXPECT_EQ(Names(), log.Messages());
    }

    // An unreadable version converts; old parameters are read whatever their type (one to eight bytes of
    // REG_BINARY as the integer they hold), the ones that hold no number (text, a binary too long for
    // any integer) stay, and a current group whose version is text is left alone.
    PlantBinary(Root + "/DataStorageVersion", std::string(9, '\x01'));
    const wxString old = Root + "/0/";
    PlantText(old + "PhaseSign", wxS("0"));
    PlantQword(old + "LastVoltageIndex", 40);
    PlantText(old + "CapturingTime", wxS("soon"));
    // Nine bytes are too long for any integer, so this DelayTime holds no number: it stays in the
    // old group, and the converted Params/DelayTime is 0.
    PlantBinary(old + "DelayTime", std::string("\x4C\x04\0\0\0\0\0\0\0", 9));
    const wxString binary = Root + "/2/";
    Config()->Write(binary + "CameraName", wxS("Binary-2"));
    PlantBinary(binary + "PhaseSign", std::string(4, '\0'));
    // Two bytes, read low byte first, go into Params/DelayTime as the number checked at the end of
    // this test. The four zero bytes of PhaseSign go in as 0.
    PlantBinary(binary + "DelayTime", std::string("\x4C\x04", 2));
    Config()->Write(old + "CalibrationData/DataSize", 1L);
    Config()->Write(Root + "/1/CameraModelName", wxS("New"));
    // A StorageVersion stored as text still marks group 1 as current, so its controller A and its
    // entries are left alone.
    PlantText(Root + "/1/StorageVersion", wxS("5"));
    Config()->Write(Root + "/1/0/ControllerName", wxS("A"));
    Config()->Write(Root + "/1/0/Params/PhaseSign", 0L);
    const LogCounter log;
    Migrate();
    EXPECT_EQ(Names(), log.Messages());

    EXPECT_EQ(1, Long(Root + "/DataStorageVersion"));
    // The list written before the run is kept entry for entry, even though this time the
    // conversion did run.
    EXPECT_EQ(Names({L"A", L"B"}), (Names{String(Root + "/ControllersList/0"), String(Root + "/ControllersList/1")}));
    EXPECT_EQ(2, Long(Root + "/ControllersList/DataSize"));
    EXPECT_EQ(Names({L"CameraModelName", L"CapturingTime", L"DelayTime", L"StorageVersion"}), Entries(old));
    EXPECT_EQ(L"soon", String(old + "CapturingTime"));
    EXPECT_EQ(0, Long(old + "0/Params/PhaseSign"));
    EXPECT_EQ(40, Long(old + "0/Params/LastVoltageIndex"));
    EXPECT_EQ(0, Long(old + "0/Params/CapturingTime"));
    EXPECT_EQ(0, Long(old + "0/Params/DelayTime"));
    EXPECT_EQ(1, Long(old + "0/DataSize"));
    EXPECT_EQ(L"A", String(Root + "/1/0/ControllerName"));
    EXPECT_EQ(Names({L"CameraModelName", L"StorageVersion"}), Entries(Root + "/1"));
    EXPECT_EQ(Names({L"CameraModelName", L"StorageVersion"}), Entries(binary));
    EXPECT_EQ(0, Long(binary + "0/Params/PhaseSign"));
    EXPECT_EQ(1100, Long(binary + "0/Params/DelayTime"));
}

// The type-planting tests are instantiated for the registry only, while the conversion and rename
// tests also run on the file configuration.
INSTANTIATE_TEST_SUITE_P(Config, Migration, testing::Values(ConfigKind::Registry, ConfigKind::File), ConfigKindName);
INSTANTIATE_TEST_SUITE_P(Config, Renames, testing::Values(ConfigKind::Registry, ConfigKind::File), ConfigKindName);
INSTANTIATE_TEST_SUITE_P(Config, MigrationRegistryTypes, testing::Values(ConfigKind::Registry), ConfigKindName);
