// The calibration run's rules, each case one run against the fake camera and operator: what the
// operator is asked and shown in which order, how many captures, which archives, what is stored.
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include <wx/filename.h>

#include "calibrator/core/CalibrationDataStorage.h"
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/core/NarrowToWide.h"
#include "calibrator/core/WholeFile.h"
#include "calibrator/run/CalibrationRun.h"
#include "calibrator/run/ImageMemory.h"
#include "tests/calibrator/run/FakeCalibration.h"
#include "tests/calibrator/run/RunTestSupport.h"
#include "tests/support/SeamGuard.h"

namespace
{
const FakeCapture kGood;

FakeCapture WithDacValues(std::vector<unsigned> values, int frames = 3, int result = 0)
{
    FakeCapture capture;
    capture.dacValues = values;
    capture.frames = frames;
    capture.result = result;
    return capture;
}

FakeCapture Failing(int result, int frames)
{
    FakeCapture capture;
    capture.result = result;
    capture.frames = frames;
    return capture;
}

// A run's script and what it must give. The setters return the case, so that a case reads as one line.
struct RunRule
{
    std::string name;
    // Script.
    int cycles = 1;
    bool save = false;
    std::vector<std::wstring> answers;   // file names in the case's folder; "" cancels
    std::vector<FakeCapture> captures;
    bool initialises = true, ready = true, captureRequested = true, accept = true;
    std::string model = "usb-VX1612";
    std::wstring controller = L"Default";
    CarrierAnswer carrier = CarrierAnswer::Chosen;
    std::string closeWhenAsked;
    int closeAfterCapture = 0;
    CameraFrameSize frameSize{kFakeFrameSize, kFakeFrameSize, 8};
    uint64_t freeMemory = 0;   // 0: as measured
    // Expected.
    std::string events;
    int captureCount = 0;
    std::vector<std::wstring> archives;
    size_t storedRows = 0;

    RunRule(std::string n, int c) : name(n), cycles(c) {}
    RunRule& Save(std::vector<std::wstring> a) { save = true; answers = a; return *this; }
    RunRule& Captures(std::vector<FakeCapture> c) { captures = c; return *this; }
    RunRule& Carrier(CarrierAnswer a) { carrier = a; return *this; }
    RunRule& CloseWhenAsked(std::string what) { closeWhenAsked = what; return *this; }
    RunRule& CloseAfterCapture(int n) { closeAfterCapture = n; return *this; }
    RunRule& Memory(CameraFrameSize size, uint64_t free)
    {
        frameSize = size;
        freeMemory = free;
        return *this;
    }
    RunRule& Expect(std::string e, int n, std::vector<std::wstring> a, size_t rows)
    {
        events = e;
        captureCount = n;
        archives = a;
        storedRows = rows;
        return *this;
    }
};

std::vector<RunRule> AllRunRules()
{
    const std::string issue = "msg:Issue happens during images capturing. Image shifts can be wrong.";
    const std::string noImages = "msg:No images available.";
    std::vector<RunRule> rules;
    rules.push_back(RunRule("ThreeCyclesAskOnceArchiveFirstAndLast", 3)
                        .Save({L"a.dat"})
                        .Expect("busy carrier path idle confirm back", 3, {L"a.dat", L"a_last.dat"}, 3));
    rules.push_back(RunRule("OneCycleArchivesOnlyLast", 1)
                        .Save({L"a.dat"})
                        .Expect("busy carrier path idle confirm back", 1, {L"a_last.dat"}, 3));
    rules.push_back(RunRule("CancelledFileSelectorAsksAgainNextCycle", 3)
                        .Save({L"", L"b.dat"})
                        .Expect("busy carrier path path idle confirm back", 3, {L"b_last.dat"}, 3));
    rules.push_back(RunRule("AllFileSelectorsCancelledArchiveNothing", 2)
                        .Save({})
                        .Expect("busy carrier path path idle confirm back", 2, {}, 3));
    // An archive whose file cannot be begun (here a missing folder) fails as it is handed over, and the run
    // goes on. Each failure is told at the run's next word to the operator, at the latest before the
    // processing dialog, in the order the failures happened: a capture's failure comes before that of the
    // archive of its own cycle.
    const std::string unwritableFirst = "msg:The file \"{folder}\\missing\\a.dat\" can't be written.";
    const std::string unwritableLast = "msg:The file \"{folder}\\missing\\a_last.dat\" can't be written.";
    rules.push_back(RunRule("UnwritableArchivesAreToldBeforeTheProcessingDialog", 3)
                        .Save({L"missing\\a.dat"})
                        .Expect("busy carrier path idle " + unwritableFirst + " " + unwritableLast + " confirm back",
                                3, {}, 3));
    rules.push_back(RunRule("UnwritableFirstArchiveIsToldBeforeALaterCapturesWarning", 3)
                        .Save({L"missing\\a.dat"})
                        .Captures({kGood, Failing(2, 3)})
                        .Expect("busy carrier path " + unwritableFirst + " " + issue + " idle confirm back", 2, {}, 3));
    rules.push_back(RunRule("LastCapturesWarningComesBeforeItsOwnArchivesFailure", 2)
                        .Save({L"missing\\a.dat"})
                        .Captures({kGood, Failing(2, 3)})
                        .Expect("busy carrier path " + unwritableFirst + " " + issue + " idle " + unwritableLast +
                                    " confirm back",
                                2, {}, 3));
    rules.push_back(RunRule("DifferingDacValueEndsTheRunSilently", 3)
                        .Save({L"a.dat"})
                        .Captures({kGood, WithDacValues({17, 87, 158})})
                        .Expect("busy carrier path idle back", 2, {L"a.dat"}, 0));
    rules.push_back(RunRule("ShorterDacListEndsTheRunSilently", 3)
                        .Captures({kGood, WithDacValues({17, 87}, 2)})
                        .Expect("busy carrier idle back", 2, {}, 0));
    rules.push_back(RunRule("LaterCaptureFailureWarnsAndProcessesTheCyclesSoFar", 3)
                        .Captures({kGood, Failing(2, 3)})
                        .Expect("busy carrier " + issue + " idle confirm back", 2, {}, 3));
    // A set without frames is not archived, so no file is asked for.
    rules.push_back(RunRule("FirstCaptureWithoutFramesReportsBothAndStoresNothing", 2)
                        .Save({L"a.dat"})
                        .Captures({Failing(1, 0)})
                        .Expect("busy " + noImages + " " + issue + " idle back", 1, {}, 0));
    // A capture that ran out of memory says so, and the operator is told what did not fit, in place of the
    // messages of a failed capture.
    rules.push_back(RunRule("CameraTooLargeForMemoryIsNamedAndStoresNothing", 2)
                        .Save({L"a.dat"})
                        .Captures({Failing(CAPTURE_OUT_OF_MEMORY, 0)})
                        .Memory({3072, 3072, 16}, 100u << 20)
                        .Expect("busy msg:Not enough memory for the camera's frames of 3072 x 3072 pixels, 16 bits. "
                                "Calibration is terminated. idle back",
                                1, {}, 0));
    // 59 frames of 4352 x 4352 at 16 bits take 2132 MB, more than one capture can hold however much memory
    // is free.
    rules.push_back(RunRule("SeriesBeyondWhatACaptureHoldsIsNamedWhateverTheMemory", 2)
                        .Save({L"a.dat"})
                        .Captures({WithDacValues(std::vector<unsigned>(59, 17), 0, CAPTURE_OUT_OF_MEMORY)})
                        .Memory({4352, 4352, 16}, uint64_t(1) << 40)
                        .Expect("busy msg:The camera's 59 frames of 4352 x 4352 pixels, 16 bits, need 2132 MB, more "
                                "than the 2048 MB that one capture can hold. Calibration is terminated. idle back",
                                1, {}, 0));
    // A capture that failed otherwise is not blamed on memory, however large the camera and however little
    // is free (59 frames of 4200 x 4200 at 16 bits take 1985 MB).
    rules.push_back(RunRule("FailedCaptureThatFitsIsNotBlamedOnMemory", 2)
                        .Captures({Failing(1, 0)})
                        .Memory({3072, 3072, 16}, 120u << 20)
                        .Expect("busy " + noImages + " " + issue + " idle back", 1, {}, 0));
    rules.push_back(RunRule("FailedLockOfALargeCameraIsNotBlamedOnMemory", 2)
                        .Save({L"a.dat"})
                        .Captures({WithDacValues(std::vector<unsigned>(59, 17), 0, 1)})
                        .Memory({4200, 4200, 16}, 100u << 20)
                        .Expect("busy " + noImages + " " + issue + " idle back", 1, {}, 0));
    RunRule notSetUp("CameraLibraryNotSetUpFailsTheCapture", 2);
    notSetUp.initialises = false;
    rules.push_back(notSetUp.Expect("busy " + noImages + " " + issue + " idle back", 0, {}, 0));
    rules.push_back(RunRule("CancelledCarrierStillArchivesTheFirstCycle", 3)
                        .Save({L"a.dat"})
                        .Carrier(CarrierAnswer::Cancelled)
                        .Expect("busy carrier path idle back", 1, {L"a.dat"}, 0));
    rules.push_back(
        RunRule("SpectrumThatCannotBeComputedEndsTheRun", 2)
            .Carrier(CarrierAnswer::NoSpectrum)
            .Expect("busy carrier msg:The amplitude spectrum can't be computed. Calibration is terminated. idle back",
                    1, {}, 0));
    rules.push_back(RunRule("CloseDuringTheFirstCaptureStopsAfterIt", 3)
                        .Save({L"a.dat"})
                        .CloseAfterCapture(1)
                        .Expect("busy idle back", 1, {}, 0));
    rules.push_back(RunRule("CloseDuringTheCarrierChoiceStopsBeforeTheArchive", 3)
                        .Save({L"a.dat"})
                        .CloseWhenAsked("carrier")
                        .Expect("busy carrier idle back", 1, {}, 0));
    rules.push_back(RunRule("CloseDuringTheFileSelectorStopsAfterTheArchive", 3)
                        .Save({L"a.dat"})
                        .CloseWhenAsked("path")
                        .Expect("busy carrier path idle back", 1, {L"a.dat"}, 0));
    // A failed capture would be reported after the series step: the close ends the run before it. The
    // partly filled set is archived.
    rules.push_back(RunRule("CloseDuringTheFileSelectorStopsBeforeTheSeries", 3)
                        .Save({L"a.dat"})
                        .Captures({Failing(1, 2)})
                        .CloseWhenAsked("path")
                        .Expect("busy carrier path idle back", 1, {L"a.dat"}, 0));
    // The series step speaks to the operator only through its messages: without a camera model it says that
    // it cannot name the camera, which after this close it must not.
    RunRule closedBeforeSeries("CloseDuringTheFileSelectorLeavesTheSeriesStepOut", 3);
    closedBeforeSeries.model.clear();
    rules.push_back(closedBeforeSeries.Save({L"a.dat"})
                        .CloseWhenAsked("path")
                        .Expect("busy carrier path idle back", 1, {L"a.dat"}, 0));
    rules.push_back(RunRule("CloseDuringTheSeriesStepEndsBeforeTheCaptureWarning", 2)
                        .Captures({Failing(1, 0)})
                        .CloseWhenAsked("msg")
                        .Expect("busy " + noImages + " idle back", 1, {}, 0));
    rules.push_back(RunRule("CloseDuringALaterCaptureProcessesNothing", 3)
                        .CloseAfterCapture(2)
                        .Expect("busy carrier idle back", 2, {}, 0));
    RunRule cancelled("CancelledProcessingStoresNothing", 2);
    cancelled.accept = false;
    rules.push_back(cancelled.Expect("busy carrier idle confirm back", 2, {}, 0));
    RunRule notReady("CameraNotReadyRunsNoCycle", 2);
    notReady.ready = false;
    rules.push_back(notReady.Expect("busy idle back", 0, {}, 0));
    RunRule noCapture("WindowClosedWithoutCaptureRunsNoCycle", 2);
    noCapture.captureRequested = false;
    rules.push_back(noCapture.Save({L"a.dat"}).Expect("busy idle back", 0, {}, 0));
    RunRule noController("EmptyControllerEndsTheRun", 2);
    noController.controller.clear();
    rules.push_back(noController.Expect(
        "busy carrier msg:Can't define Controller name. Calibration is terminated. idle back", 1, {}, 0));
    RunRule noModel("EmptyCameraModelEndsTheRun", 2);
    noModel.model.clear();
    rules.push_back(
        noModel.Expect("busy carrier msg:Can't define Camera name. Calibration is terminated. idle back", 1, {}, 0));
    rules.push_back(RunRule("SeriesNotOnePerDacValueAreBroken", 2)
                        .Captures({WithDacValues({17, 87, 157, 227}), WithDacValues({17, 87, 157, 227})})
                        .Expect("busy carrier idle msg:Part of images are broken. back", 2, {}, 0));
    return rules;
}

class RunRules : public testing::TestWithParam<RunRule>
{
};

void PrintTo(const RunRule& rule, std::ostream* out)
{
    *out << rule.name;
}
}  // namespace

TEST_P(RunRules, Hold)
{
    const RunRule& rule = GetParam();
    const wxString folder = FreshRunFolder(wxString(rule.name));

    FakeCamera camera;
    camera.initialises = rule.initialises;
    camera.ready = rule.ready;
    camera.model = rule.model;
    camera.captures = rule.captures;
    camera.frameSize = rule.frameSize;
    const uint64_t freeMemory = rule.freeMemory;
    RunServices services;
    // No figure: the measured free memory.
    if (freeMemory)
        services.freeMemory = [freeMemory] { return freeMemory; };
    FakeOperator op;
    op.carrierAnswer = rule.carrier;
    op.accept = rule.accept;
    op.closeWhenAsked = rule.closeWhenAsked;
    for (const std::wstring& answer : rule.answers)
        op.archivePaths.push_back(answer.empty() ? answer : (folder + wxT("\\") + answer).ToStdWstring());
    if (rule.closeAfterCapture > 0)
        camera.afterCapture = [&op, &rule](int n) {
            if (n == rule.closeAfterCapture)
                op.closeRequested = true;
        };

    CalibrationSettings settings;
    settings.captureRequested = rule.captureRequested;
    settings.cameraIndex = 1;
    settings.cycles = rule.cycles;
    settings.saveImages = rule.save;
    settings.controller = rule.controller;
    FakeStore store;
    CalibrationRun(op, store, settings, services).RunFromCamera(camera);

    std::string events = rule.events;
    for (size_t at = events.find("{folder}"); at != std::string::npos; at = events.find("{folder}"))
        events.replace(at, 8, folder.ToStdString());
    EXPECT_EQ(events, op.Events());
    EXPECT_EQ(1, camera.selected);
    EXPECT_EQ(rule.captureCount, camera.captureCount);
    EXPECT_EQ(rule.archives, FilesIn(folder));
    EXPECT_EQ(rule.storedRows, store.Rows(NarrowToWide(rule.model), rule.controller).size());
}

INSTANTIATE_TEST_SUITE_P(Run, RunRules, testing::ValuesIn(AllRunRules()),
                         [](const testing::TestParamInfo<RunRule>& info) { return info.param.name; });

// The accepted averages become the record, with the run's settings and the DAC values of the first cycle.
TEST(RunResult, StoresTheAcceptedAveragesWithTheRunSettings)
{
    const FakeRunClock clock;
    FakeCamera camera;
    camera.captures = {WithDacValues({10, 20, 30}), WithDacValues({10, 20, 30})};
    camera.captureMs = 700;
    FakeOperator op;
    op.carrierMs = 300;
    op.results = {0.0f, 0.4f, 0.9f};
    CalibrationSettings settings;
    settings.captureRequested = true;
    settings.cycles = 2;
    settings.additionalFrames = 25;
    settings.delaySteps = 1101;
    settings.phaseSignPlus = false;
    settings.controller = L"Bench";
    FakeStore store;
    settings = CalibrationRun(op, store, settings, clock.Services()).RunFromCamera(camera);

    ASSERT_EQ(2u, op.confirmedSeries.size()) << "one series per cycle";
    for (const std::vector<float>& series : op.confirmedSeries)
    {
        ASSERT_EQ(3u, series.size());
        // Frame k is k/10 wavelength on: unwrapped and turned to the "-" sign.
        EXPECT_NEAR(0.0, series[0], 1e-6);
        EXPECT_NEAR(-0.1, series[1], 5e-3);
        EXPECT_NEAR(-0.2, series[2], 5e-3);
    }
    const std::vector<CalibrationRow> rows = store.Rows(L"usb-VX1612", L"Bench");
    ASSERT_EQ(3u, rows.size());
    const int dac[] = {10, 20, 30};
    // Unwrapped with the run's sign as they are stored: the first step goes "-".
    const float phase[] = {0.0f, -0.4f, -0.9f};
    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ(dac[i], rows[i].DACValue);
        EXPECT_FLOAT_EQ(phase[i], rows[i].PhaseValue);
    }
    const CalibrationRecord& saved = store.saved.at({L"usb-VX1612", L"Bench"});
    EXPECT_EQ(25, saved.additionalFrames);
    EXPECT_EQ(1101, saved.delaySteps);
    EXPECT_FALSE(saved.phaseSignPlus);
    // The last cycle's capturing time: its capture only, no carrier is chosen on it.
    EXPECT_EQ(700, settings.capturingTimeMs);
    EXPECT_EQ(700, saved.capturingTimeMs);
}

// A cancelled data-processing dialog writes nothing: a record that another copy of the program stored
// under the run's names while the dialog was open stays.
TEST(RunResult, CancelWritesNothing)
{
    FakeCamera camera;
    FakeOperator op;
    op.accept = false;
    FakeStore store;
    CalibrationRecord before;
    before.cameraModel = L"usb-VX1612";
    before.controller = L"Bench";
    before.rows = {CalibrationRow{10, 0.0f}, CalibrationRow{20, 0.25f}};
    before.delaySteps = 1200;
    store.saved[{before.cameraModel, before.controller}] = before;
    CalibrationRecord others = before;
    others.rows.push_back(CalibrationRow{30, 0.5f});
    op.onConfirm = [&] { store.saved[{before.cameraModel, before.controller}] = others; };
    CalibrationSettings settings;
    settings.captureRequested = true;
    settings.delaySteps = 1101;
    settings.controller = L"Bench";
    CalibrationRun(op, store, settings).RunFromCamera(camera);

    EXPECT_EQ("busy carrier idle confirm back", op.Events());
    ASSERT_EQ(1u, store.saved.size());
    const CalibrationRecord& after = store.saved.begin()->second;
    ASSERT_EQ(3u, after.rows.size());
    EXPECT_EQ(30, after.rows[2].DACValue);
}

// The same with the program's store on one registry, used by two copies: A shows the stored record and
// cancels its run's dialog after B accepted another under the same names; B's record stays.
TEST(RunResult, CancelInOneCopyKeepsTheRecordAnotherCopyAccepted)
{
    const RegistryStore registry;
    OCalibrationDataStorage copyA;
    OCalibrationDataStorage copyB;
    const auto save = [](OCalibrationDataStorage& store, size_t rows) {
        CalibrationRecord record;
        record.cameraModel = L"usb-VX1612";
        record.controller = L"Bench";
        for (size_t i = 0; i < rows; ++i)
            record.rows.push_back(CalibrationRow{int(10 * i), 0.01f * float(i)});
        store.Replace(record);
        store.Save();
    };
    save(copyA, 3);
    copyA.Load(L"usb-VX1612", L"Bench");   // A's main dialog shows the stored record
    FakeCamera camera;
    FakeOperator op;
    op.accept = false;
    op.onConfirm = [&] { save(copyB, 8); };
    CalibrationSettings settings;
    settings.captureRequested = true;
    settings.controller = L"Bench";
    CalibrationRun(op, copyA, settings).RunFromCamera(camera);

    EXPECT_EQ("busy carrier idle confirm back", op.Events());
    OCalibrationDataStorage reader;
    reader.Load(L"usb-VX1612", L"Bench");
    EXPECT_EQ(8u, reader.CalibrationTable.size());
}

// A capture that delivered no frames writes no archive: an older file of its name stays as it was.
TEST(RunResult, CaptureWithoutFramesKeepsTheOlderArchive)
{
    const wxString folder = FreshRunFolder(wxT("no-frames"));
    const wxString last = folder + wxT("\\a_last.dat");
    {
        std::ofstream older(static_cast<const char*>(last.mb_str()), std::ios::binary);
        older << "older archive";
    }
    FakeCamera camera;
    camera.captures = {kGood, Failing(1, 0)};
    FakeOperator op;
    op.archivePaths = {(folder + wxT("\\a.dat")).ToStdWstring()};
    FakeStore store;
    CalibrationSettings settings;
    settings.captureRequested = true;
    settings.cycles = 2;
    settings.saveImages = true;
    settings.controller = L"Default";
    CalibrationRun(op, store, settings).RunFromCamera(camera);

    EXPECT_EQ("busy carrier path msg:No images available. msg:Issue happens during images capturing. Image shifts "
              "can be wrong. idle back",
              op.Events());
    EXPECT_EQ((std::vector<std::wstring>{L"a.dat", L"a_last.dat"}), FilesIn(folder));
    EXPECT_EQ("older archive", ReadWholeFile(last));
}

// The log is written whole or not at all, like every file of the run: a log that cannot be written (a
// missing folder, a disk that fills up at once, midway or at its last byte) is named in a message, nothing
// shortened is left, and an older log of that name stays. The name is Cyrillic: any letters reach the file.
TEST(RunResult, UnwritableLogIsReportedAndKeepsTheOlderLog)
{
    const wxString folder = FreshRunFolder(wxT("log-failures"));
    const wxString older = folder + wxString::FromUTF8("\\журнал.log");
    const auto run = [](const wxString& log) {
        FakeCamera camera;
        FakeOperator op;
        op.accept = false;
        CalibrationSettings settings;
        settings.captureRequested = true;
        settings.controller = L"Default";
        settings.logFilePath = log.ToStdWstring();
        FakeStore store;
        CalibrationRun(op, store, settings).RunFromCamera(camera);
        return op.Events();
    };
    const wxString whole = folder + wxT("\\whole.log");
    ASSERT_EQ("busy carrier idle confirm back", run(whole));
    const std::string text = ReadWholeFile(whole);
    const long long size = (long long)text.size() - (long long)std::count(text.begin(), text.end(), '\r');
    ASSERT_GT(size, 20);

    const struct
    {
        const char* name;
        wxString path;
        long long byteLimit;
    } cases[] = {
        {"missing folder", folder + wxString::FromUTF8("\\нет такой папки\\журнал.log"), -1},
        {"missing folder, Latin name", folder + wxT("\\missing\\run.log"), -1},
        {"fails at once", older, 0},
        {"fails midway", older, size / 2},
        {"fails at the last byte", older, size - 1},
    };
    const std::string olderLog = "older log\r\n";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            std::ofstream out(older.ToStdWstring().c_str(), std::ios::binary);
            out << olderLog;
        }
        std::string events;
        {
            const SeamGuard byteLimit(WholeFile::SetByteLimitForTests, c.byteLimit, -1);
            events = run(c.path);
        }
        EXPECT_EQ("busy carrier idle confirm back msg:" +
                      std::string(wxString::Format(wxT("The file \"%s\" can't be written."), c.path).utf8_str()),
                  events);
        EXPECT_EQ(olderLog, ReadWholeFile(older));
        EXPECT_EQ((std::vector<std::wstring>{L"whole.log", older.AfterLast(wxT('\\')).ToStdWstring()}),
                  FilesIn(folder));
    }
}

// The log: the start line, then each cycle's line followed by what its capture wrote, CR LF throughout.
TEST(RunResult, LogFileHoldsEveryCycleAndItsCapture)
{
    const wxString folder = FreshRunFolder(wxT("log"));
    FakeCamera camera;
    FakeOperator op;
    op.accept = false;
    CalibrationSettings settings;
    settings.captureRequested = true;
    settings.cycles = 2;
    settings.additionalFrames = 25;
    settings.delaySteps = 1101;
    settings.controller = L"Default";
    settings.logFilePath = (folder + wxT("\\run.log")).ToStdWstring();
    FakeStore store;
    CalibrationRun(op, store, settings).RunFromCamera(camera);
    EXPECT_EQ("Calibration started. Number of cycles is 2.\r\nCycle 0\r\ncapture 1101 25\r\nCycle 1\r\n"
              "capture 1101 25\r\n",
              ReadWholeFile(folder + wxT("\\run.log")));
}

// Each archive holds its own cycle as captured, with the run's names and settings.
TEST(RunResult, ArchivesHoldTheirCycles)
{
    const wxString folder = FreshRunFolder(wxT("archives"));
    const FakeRunClock clock;
    FakeCamera camera;
    camera.captures = {WithDacValues({17, 87, 157}), WithDacValues({17, 87, 157}, 3),
                       WithDacValues({17, 87, 157}, 3)};
    camera.captureMs = 700;
    FakeOperator op;
    op.carrierMs = 300;
    op.accept = false;
    op.archivePaths = {(folder + wxT("\\run.dat")).ToStdWstring()};
    CalibrationSettings settings;
    settings.captureRequested = true;
    settings.cycles = 3;
    settings.saveImages = true;
    settings.additionalFrames = 25;
    settings.delaySteps = 1101;
    settings.controller = L"Bench";
    FakeStore store;
    CalibrationRun(op, store, settings, clock.Services()).RunFromCamera(camera);

    OCameraImages expected;
    FillFakeFrames(expected, 3);
    // The capturing time of the first cycle takes in the choice of the carrier.
    const struct
    {
        const wxChar* name;
        int capturingTimeMs;
    } archives[] = {{wxT("run.dat"), 700 + 300}, {wxT("run_last.dat"), 700}};
    for (const auto& archive : archives)
    {
        const wxString name = archive.name;
        SCOPED_TRACE(name.ToStdString());
        OCameraImages images;
        std::wstring model = L"?", controller = L"?";
        std::vector<unsigned> dacValues;
        int additionalFrames = 0, delaySteps = 0, capturingTimeMs = -1;
        bool sign = false;
        ASSERT_TRUE(ReadImagesArchive((folder + wxT("\\") + name).ToStdWstring(), images, model, controller,
                                      dacValues, additionalFrames, delaySteps, sign, capturingTimeMs));
        EXPECT_EQ(L"usb-VX1612", model);
        EXPECT_EQ(L"Bench", controller);
        EXPECT_EQ((std::vector<unsigned>{17, 87, 157}), dacValues);
        EXPECT_EQ(25, additionalFrames);
        EXPECT_EQ(1101, delaySteps);
        EXPECT_TRUE(sign);
        EXPECT_EQ(archive.capturingTimeMs, capturingTimeMs);
        EXPECT_EQ(expected.m_images, images.m_images);
    }
}
