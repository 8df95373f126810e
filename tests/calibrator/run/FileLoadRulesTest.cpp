// Loading a saved file through the run: each case one file and the operator's answer, then what the
// operator was asked and shown and what was stored.
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/CalibrationInfoFile.h"
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/core/PhaseShiftsTable.h"
#include "calibrator/run/CalibrationFileLoad.h"
#include "tests/calibrator/run/FakeCalibration.h"
#include "tests/calibrator/run/RunTestSupport.h"

namespace
{
void WriteArchive(const wxString& path, const std::wstring& model)
{
    OCameraImages images;
    FillFakeFrames(images, 3);
    ASSERT_TRUE(WriteImagesArchive(path.ToStdWstring(), images, model, L"Bench 2", {17, 87, 157}, 30, 1200, false,
                                   777));
}

// The info dialog's export of a record of three rows.
void WriteInfoFile(const wxString& path)
{
    OCalibrationDataStorage record;
    record.CameraModelName = L"M";
    record.ControllerName = L"Bench 2";
    record.CalibrationTable = {CalibrationRow{10, 0.0f}, CalibrationRow{20, 0.1f}, CalibrationRow{30, 0.2f}};
    record.LastVoltageIndex = 2;
    ASSERT_TRUE(SaveCalibrationInfoFile(path.ToStdWstring(), record));
}

void WriteTable(const wxString& path)
{
    std::ofstream out(static_cast<const char*>(path.mb_str()));
    const std::vector<float> average{0.0f, 0.1f, 0.2f}, zero(3, 0.0f);
    WritePhaseShiftsTable(out, L"M", L"Bench 2", {10, 20, 30}, {average}, average, zero, average, average);
}

// A million rows alternating 0 and 0.6 (every step a jump): more than any DAC series has.
void WriteMillionRowTable(const wxString& path)
{
    std::ofstream out(static_cast<const char*>(path.mb_str()));
    out << "\"M\"\n\"Bench 2\"\n\"Voltage index\"\t\"Series0\"\t\"Average\"\t\"RMS\"\t\"Min\"\t\"Max\"\n";
    for (int i = 0; i < 1000000; ++i)
        out << i << (i % 2 ? "\t0.6\t0.3\t0.3\t0\t0.6\n" : "\t0\t0.3\t0.3\t0\t0.6\n");
}

struct LoadRule
{
    std::string name;
    SavedFileKind kind;
    std::function<void(const wxString&)> makeFile;   // none: the file does not exist
    CarrierAnswer carrier;
    std::string events;   // "{file}" stands for the file's path
    std::wstring storedModel;   // empty: nothing stored
    bool accept = true;         // the operator's answer in the data-processing dialog
    int archiveReads = -1;      // times the archive reader ran; -1: once for the archive filter, else none
};

std::vector<LoadRule> AllLoadRules()
{
    const auto archive = [](const wxString& path) { WriteArchive(path, L"A"); };
    const auto notAFile = [](const wxString& path) {
        std::ofstream(static_cast<const char*>(path.mb_str())) << "\"no table\"\nnor an archive\n";
    };
    return {
        {"TableIsStoredUnderItsController", SavedFileKind::PhaseShiftsTable, WriteTable, CarrierAnswer::Chosen,
         "confirm controller:Bench 2 back", L"M"},
        // Neither a table nor an archive, whichever filter was chosen.
        {"UnreadableTableIsBroken", SavedFileKind::PhaseShiftsTable, notAFile, CarrierAnswer::Chosen,
         "back0 msg:File is broken.", L"", true, 1},
        {"UnreadableArchiveIsBroken", SavedFileKind::ImagesArchive, notAFile, CarrierAnswer::Chosen,
         "back0 msg:File is broken.", L""},
        {"TableOfAMillionRowsIsBroken", SavedFileKind::PhaseShiftsTable, WriteMillionRowTable,
         CarrierAnswer::Chosen, "back0 msg:File is broken.", L"", true, 1},
        // The info dialog's export, which has the archives' extension, is said to be what it is.
        {"InfoFileWithTheArchiveFilterIsNamedAsSuch", SavedFileKind::ImagesArchive, WriteInfoFile,
         CarrierAnswer::Chosen,
         "back0 msg:The file \"{file}\" is a calibration info file, which cannot be loaded as calibration data.", L""},
        {"InfoFileWithTheTableFilterIsNamedAsSuch", SavedFileKind::PhaseShiftsTable, WriteInfoFile,
         CarrierAnswer::Chosen,
         "back0 msg:The file \"{file}\" is a calibration info file, which cannot be loaded as calibration data.", L"",
         true, 1},
        // A file of the other kind than the filter says is read as what it plainly is.
        {"TableWithTheArchiveFilterIsReadAsATable", SavedFileKind::ImagesArchive, WriteTable, CarrierAnswer::Chosen,
         "confirm controller:Bench 2 back", L"M"},
        {"ArchiveWithTheTableFilterIsReadAsAnArchive", SavedFileKind::PhaseShiftsTable, archive,
         CarrierAnswer::Chosen, "carrier confirm controller:Bench 2 back", L"A", true, 1},
        {"ArchiveIsProcessedLikeOneCycle", SavedFileKind::ImagesArchive, archive, CarrierAnswer::Chosen,
         "carrier confirm controller:Bench 2 back", L"A"},
        {"ArchiveWithoutCameraNameWarnsAndUsesDefaultCamera", SavedFileKind::ImagesArchive,
         [](const wxString& path) { WriteArchive(path, L""); }, CarrierAnswer::Chosen,
         "msg:Camera name is empty. It's changed to \"DefaultCamera\". carrier confirm controller:Bench 2 back",
         L"DefaultCamera"},
        {"MissingArchiveGivesTheDialogBackBeforeItsMessage", SavedFileKind::ImagesArchive, nullptr,
         CarrierAnswer::Chosen, "back0 msg:File is broken.", L""},
        {"CancelledResultsLeaveTheControllersAlone", SavedFileKind::PhaseShiftsTable, WriteTable,
         CarrierAnswer::Chosen, "confirm back", L"", false},
        {"CancelledCarrierOnAnArchiveStoresNothing", SavedFileKind::ImagesArchive, archive, CarrierAnswer::Cancelled,
         "carrier back", L""},
        {"ArchiveWhoseSpectrumCannotBeComputedIsReported", SavedFileKind::ImagesArchive, archive,
         CarrierAnswer::NoSpectrum,
         "carrier msg:The amplitude spectrum can't be computed. Calibration is terminated. back", L""},
    };
}

class LoadRules : public testing::TestWithParam<LoadRule>
{
};

void PrintTo(const LoadRule& rule, std::ostream* out)
{
    *out << rule.name;
}
}  // namespace

TEST_P(LoadRules, Hold)
{
    const LoadRule& rule = GetParam();
    const wxString path = FreshRunFolder(wxString(rule.name)) + wxT("\\saved");
    if (rule.makeFile)
        rule.makeFile(path);

    FakeOperator op;
    op.carrierAnswer = rule.carrier;
    op.accept = rule.accept;
    CalibrationSettings settings;
    settings.additionalFrames = 25;
    settings.delaySteps = 1101;
    settings.phaseSignPlus = true;
    settings.capturingTimeMs = 5;
    FakeStore store;
    settings = CalibrationFileLoad(op, store, settings).Load(path.ToStdWstring(), rule.kind);

    std::string events = rule.events;
    const size_t file = events.find("{file}");
    if (file != std::string::npos)
        events.replace(file, 6, path.ToStdString());
    EXPECT_EQ(events, op.Events());
    // An archive is read while the operator's windows are kept painted.
    EXPECT_EQ(rule.archiveReads >= 0 ? rule.archiveReads : rule.kind == SavedFileKind::ImagesArchive ? 1 : 0,
              op.waits);
    for (const wchar_t* model : {L"M", L"A", L"DefaultCamera"})
        EXPECT_EQ(rule.storedModel == model ? 3u : 0u, store.Rows(model, L"Bench 2").size()) << model;
    // An archive brings its run's settings (an archive that is read asks for the carrier); a table keeps
    // those in force.
    const bool fromArchive = rule.events.find("carrier") != std::string::npos;
    EXPECT_EQ(fromArchive ? 30 : 25, settings.additionalFrames);
    EXPECT_EQ(fromArchive ? 1200 : 1101, settings.delaySteps);
    EXPECT_EQ(!fromArchive, settings.phaseSignPlus);
    EXPECT_EQ(fromArchive ? 777 : 5, settings.capturingTimeMs);
}

INSTANTIATE_TEST_SUITE_P(Load, LoadRules, testing::ValuesIn(AllLoadRules()),
                         [](const testing::TestParamInfo<LoadRule>& info) { return info.param.name; });

// A file that names no controller, or one of nothing but white space, goes under the first controller
// the operator can choose: a blank entry of a damaged list is none, and a record stored under a blank name
// could never be reached.
TEST(FileLoad, FileWithoutAControllerGoesUnderTheFirstChoosableController)
{
    const std::vector<float> average{0.0f, 0.1f, 0.2f}, zero(3, 0.0f);
    const auto table = [&](const std::wstring& controller, bool controllerLine) {
        std::ostringstream text;
        WritePhaseShiftsTable(text, L"M", controller, {10, 20, 30}, {average}, average, zero, average, average);
        const std::string written = text.str();
        if (controllerLine)
            return written;
        // The model line, then the header at once.
        const size_t modelEnd = written.find('\n') + 1;
        return written.substr(0, modelEnd) + written.substr(written.find('\n', modelEnd) + 1);
    };
    const struct
    {
        const char* name;
        SavedFileKind kind;
        std::string table;            // the file, when a table
        std::wstring archiveController;  // the controller of an archive of model "A"
        std::wstring model;
        const char* events;
    } cases[] = {
        {"table without a controller line", SavedFileKind::PhaseShiftsTable, table(L"dropped", false), L"", L"M",
         "confirm controller:Bench 9 back"},
        {"table of a blank controller", SavedFileKind::PhaseShiftsTable, table(L"   ", true), L"", L"M",
         "confirm controller:Bench 9 back"},
        {"archive of a blank controller", SavedFileKind::ImagesArchive, "", L"\t \u00A0", L"A",
         "carrier confirm controller:Bench 9 back"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeStore store;
        store.controllers = {L"", L"  ", L"Bench 9", L"Bench 3"};
        const wxString path = FreshRunFolder(wxT("FileWithoutController")) + wxT("\\saved");
        if (c.kind == SavedFileKind::PhaseShiftsTable)
            std::ofstream(static_cast<const char*>(path.mb_str()), std::ios::binary) << c.table;
        else
        {
            OCameraImages images;
            FillFakeFrames(images, 3);
            ASSERT_TRUE(WriteImagesArchive(path.ToStdWstring(), images, L"A", c.archiveController, {17, 87, 157},
                                           30, 1200, false, 777));
        }

        FakeOperator op;
        CalibrationSettings settings;
        CalibrationFileLoad(op, store, settings).Load(path.ToStdWstring(), c.kind);

        EXPECT_EQ(c.events, op.Events());
        EXPECT_EQ(3u, store.Rows(c.model, L"Bench 9").size());
        for (const wchar_t* blank : {L"", L"  ", L"   ", L"\t \u00A0"})
            EXPECT_TRUE(store.Rows(c.model, blank).empty());
    }
}

// Records are kept per camera model. One loaded for another model than the connected camera's is stored
// and its controller listed, but the active controller stays (the main dialog shows the connected camera's
// record), and the operator is told where the calibration went. Without a connected camera the loaded
// record is the one shown, and its controller becomes the active one.
TEST(FileLoad, RecordOfAnotherCameraModelIsListedNotMadeActiveAndSaidSo)
{
    const struct
    {
        const char* name;
        SavedFileKind kind;
        std::wstring connected;
        const char* events;
    } cases[] = {
        {"table, no camera online", SavedFileKind::PhaseShiftsTable, L"", "confirm controller:Bench 2 back"},
        {"table, its own model online", SavedFileKind::PhaseShiftsTable, L"M", "confirm controller:Bench 2 back"},
        {"table, another model online", SavedFileKind::PhaseShiftsTable, L"usb-VX1612",
         "confirm listed:Bench 2 back msg:The calibration is stored for the camera model \"M\" and the controller "
         "\"Bench 2\". The connected camera is another model (\"usb-VX1612\")."},
        {"table, the model in other case online", SavedFileKind::PhaseShiftsTable, L"m",
         "confirm listed:Bench 2 back msg:The calibration is stored for the camera model \"M\" and the controller "
         "\"Bench 2\". The connected camera is another model (\"m\")."},
        {"archive, another model online", SavedFileKind::ImagesArchive, L"usb-VX1612",
         "carrier confirm listed:Bench 2 back msg:The calibration is stored for the camera model \"A\" and the "
         "controller \"Bench 2\". The connected camera is another model (\"usb-VX1612\")."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeStore store;
        const wxString path = FreshRunFolder(wxT("OtherModel")) + wxT("\\saved");
        if (c.kind == SavedFileKind::PhaseShiftsTable)
            WriteTable(path);
        else
            WriteArchive(path, L"A");

        FakeOperator op;
        CalibrationSettings settings;
        settings.connectedCameraModel = c.connected;
        CalibrationFileLoad(op, store, settings).Load(path.ToStdWstring(), c.kind);

        EXPECT_EQ(c.events, op.Events());
        EXPECT_EQ(3u, store.Rows(c.kind == SavedFileKind::PhaseShiftsTable ? L"M" : L"A", L"Bench 2").size());
    }
}
