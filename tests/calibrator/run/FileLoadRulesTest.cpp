// Loading a saved file through the run: each case one file and the operator's answer, then what the
// operator was asked and shown and what was stored.
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "calibrator/core/ImagesArchive.h"
#include "calibrator/core/PhaseShiftsTable.h"
#include "calibrator/run/CalibrationRun.h"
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

void WriteTable(const wxString& path)
{
    std::ofstream out(static_cast<const char*>(path.mb_str()));
    const std::vector<float> average{0.0f, 0.1f, 0.2f}, zero(3, 0.0f);
    WritePhaseShiftsTable(out, L"M", L"Bench 2", {10, 20, 30}, {average}, average, zero, average, average);
}

struct LoadRule
{
    std::string name;
    SavedFileKind kind;
    std::function<void(const wxString&)> makeFile;   // none: the file does not exist
    CarrierAnswer carrier;
    std::string events;
    std::wstring storedModel;   // empty: nothing stored
    bool accept = true;         // the operator's answer in the data-processing dialog
};

std::vector<LoadRule> AllLoadRules()
{
    const auto archive = [](const wxString& path) { WriteArchive(path, L"A"); };
    return {
        {"TableIsStoredUnderItsController", SavedFileKind::PhaseShiftsTable, WriteTable, CarrierAnswer::Chosen,
         "confirm controller:Bench 2 back", L"M"},
        {"UnreadableTableShowsNothing", SavedFileKind::PhaseShiftsTable,
         [](const wxString& path) { std::ofstream(static_cast<const char*>(path.mb_str())) << "no table\n"; },
         CarrierAnswer::Chosen, "back", L""},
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
    CalibrationRun(op, store, settings).LoadFromFile(path.ToStdWstring(), rule.kind);

    EXPECT_EQ(rule.events, op.Events());
    // An archive is read while the operator's windows are kept painted.
    EXPECT_EQ(rule.kind == SavedFileKind::ImagesArchive ? 1 : 0, op.waits);
    for (const wchar_t* model : {L"M", L"A", L"DefaultCamera"})
        EXPECT_EQ(rule.storedModel == model ? 3u : 0u, store.Rows(model, L"Bench 2").size()) << model;
    // An archive brings its run's settings; a table keeps those in force.
    const bool fromArchive = rule.kind == SavedFileKind::ImagesArchive && rule.makeFile;
    EXPECT_EQ(fromArchive ? 30 : 25, settings.additionalFrames);
    EXPECT_EQ(fromArchive ? 1200 : 1101, settings.delaySteps);
    EXPECT_EQ(!fromArchive, settings.phaseSignPlus);
    EXPECT_EQ(fromArchive ? 777 : 5, settings.capturingTimeMs);
}

INSTANTIATE_TEST_SUITE_P(Load, LoadRules, testing::ValuesIn(AllLoadRules()),
                         [](const testing::TestParamInfo<LoadRule>& info) { return info.param.name; });

// A table without a controller line goes under the first controller the operator can choose: an empty
// entry of a damaged list is none, and a record stored under it could never be reached.
TEST(FileLoad, TableWithoutControllerGoesUnderTheFirstChoosableController)
{
    FakeStore store;
    store.controllers = {L"", L"Bench 9", L"Bench 3"};
    const wxString path = FreshRunFolder(wxT("TableWithoutController")) + wxT("\\saved");
    {
        std::ofstream out(static_cast<const char*>(path.mb_str()));
        const std::vector<float> average{0.0f, 0.1f, 0.2f}, zero(3, 0.0f);
        std::ostringstream table;
        WritePhaseShiftsTable(table, L"M", L"dropped", {10, 20, 30}, {average}, average, zero, average, average);
        const std::string text = table.str();
        // The model line, then the header at once.
        const size_t modelEnd = text.find('\n') + 1;
        out << text.substr(0, modelEnd) << text.substr(text.find('\n', modelEnd) + 1);
    }

    FakeOperator op;
    CalibrationSettings settings;
    CalibrationRun(op, store, settings).LoadFromFile(path.ToStdWstring(), SavedFileKind::PhaseShiftsTable);

    EXPECT_EQ("confirm controller:Bench 9 back", op.Events());
    EXPECT_EQ(3u, store.Rows(L"M", L"Bench 9").size());
    EXPECT_TRUE(store.Rows(L"M", L"").empty());
}
