// Archives written while the run goes on: the same bytes as an archive written on the spot from the
// same cycle, the next capture overlapping the write only when a second image set fits, and a run that
// never ends (closed or not) while an archive is still being written.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include "calibrator/core/CapturePace.h"
#include "calibrator/core/ImagesArchive.h"
#include "calibrator/run/ArchiveInFlight.h"
#include "calibrator/run/CalibrationRun.h"
#include "calibrator/run/ImageMemory.h"
#include "tests/calibrator/run/FakeCalibration.h"
#include "tests/calibrator/run/RunTestSupport.h"

namespace
{
// The program's archive writer, holding every archive until released, and the archives written counted.
class HeldWriter
{
public:
    ArchiveInFlight::Writer Held()
    {
        return [this](const ArchiveJob& job) {
            // Bounded, so that a run which never lets it go fails its test instead of hanging.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!released && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const bool written = WriteArchiveJob(job);
            ++finished;
            return written;
        };
    }

    std::atomic<bool> released{false};
    std::atomic<int> finished{0};
};

// The run's services with free memory for a second set of the fake's frames, or not, and writer.
RunServices ImageSetRoomFixed(bool fits, ArchiveInFlight::Writer writer)
{
    RunServices services;
    services.freeMemory = [fits] { return fits ? uint64_t(1) << 40 : uint64_t(1000); };
    services.writeArchive = std::move(writer);
    return services;
}

CalibrationSettings SavingSettings(int cycles)
{
    CalibrationSettings settings;
    settings.captureRequested = true;
    settings.cycles = cycles;
    settings.saveImages = true;
    settings.additionalFrames = 25;
    settings.delaySteps = 1101;
    settings.controller = L"Bench";
    return settings;
}

// The archive written at once on the calling thread from what the run's archive at path says it holds.
void ExpectSameAsWrittenAtOnce(const wxString& path)
{
    OCameraImages images;
    std::wstring model, controller;
    std::vector<unsigned> dacValues;
    int additionalFrames = 0, delaySteps = 0, capturingTimeMs = 0;
    bool sign = false;
    ASSERT_TRUE(ReadImagesArchive(path.ToStdWstring(), images, model, controller, dacValues, additionalFrames,
                                  delaySteps, sign, capturingTimeMs))
        << "not a whole archive";
    OCameraImages frames;
    FillFakeFrames(frames, 3);
    const wxString oldWay = path + wxT(".old");
    ASSERT_TRUE(WriteImagesArchive(oldWay.ToStdWstring(), frames, L"usb-VX1612", L"Bench", {17, 87, 157}, 25, 1101,
                                   true, capturingTimeMs));
    const std::string bytes = ReadWholeFile(path);
    EXPECT_GT(bytes.size(), 64u);
    EXPECT_TRUE(bytes == ReadWholeFile(oldWay)) << "differs from the archive written at once";
    wxRemoveFile(oldWay);
}

class ArchiveOverlap : public testing::TestWithParam<bool>
{
};
}  // namespace

// With room for a second set the first archive is still being written during the next capture;
// without it, it is finished before. Either way the files are those written at once, byte for byte.
TEST_P(ArchiveOverlap, FirstArchiveOverlapsTheNextCaptureOnlyWhenASecondSetFits)
{
    const bool fits = GetParam();
    const wxString folder = FreshRunFolder(fits ? wxT("overlap") : wxT("no-overlap"));
    HeldWriter writer;
    FakeCamera camera;
    FakeOperator op;
    op.archivePaths = {(folder + wxT("\\run.dat")).ToStdWstring()};
    op.onWait = [&writer] { writer.released = true; };
    int writtenAtSecondCapture = -1;
    camera.afterCapture = [&](int n) {
        if (n == 2)
        {
            writtenAtSecondCapture = writer.finished;
            writer.released = true;
        }
    };
    int writtenAtGiveBack = -1;
    op.onGiveBack = [&] { writtenAtGiveBack = writer.finished; };
    CalibrationSettings settings = SavingSettings(3);
    FakeStore store;
    CalibrationRun(op, store, settings, ImageSetRoomFixed(fits, writer.Held())).RunFromCamera(camera);

    EXPECT_EQ(fits ? 0 : 1, writtenAtSecondCapture);
    EXPECT_EQ(2, writtenAtGiveBack) << "the dialog was given back with an archive still being written";
    EXPECT_EQ("busy carrier path idle confirm back", op.Events());
    EXPECT_EQ((std::vector<std::wstring>{L"run.dat", L"run_last.dat"}), FilesIn(folder));
    ExpectSameAsWrittenAtOnce(folder + wxT("\\run.dat"));
    ExpectSameAsWrittenAtOnce(folder + wxT("\\run_last.dat"));
}

INSTANTIATE_TEST_SUITE_P(Run, ArchiveOverlap, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "SecondSetFits" : "NoRoomForASecondSet");
                         });

// The last cycle's archive does not wait for the first: it is queued behind it, and the run goes on to its
// series and the operator's dialog while both are written, one after the other. Only the run's end waits.
TEST(ArchiveQueue, LastArchiveIsQueuedBehindTheFirstWithoutAWaitMidRun)
{
    for (const int cycles : {2, 3})
    {
        SCOPED_TRACE(testing::Message() << cycles << " cycles");
        const wxString folder = FreshRunFolder(wxT("queued-last"));
        HeldWriter writer;
        std::mutex orderLock;
        std::vector<std::string> order;
        const auto note = [&](const std::string& what) {
            std::lock_guard<std::mutex> lock(orderLock);
            order.push_back(what);
        };
        // Between the held writer and the run: each archive's start and end, by its file's last letters.
        const ArchiveInFlight::Writer noted = [&, held = writer.Held()](const ArchiveJob& job) {
            const std::string name = job.path.find(L"_last") != std::wstring::npos ? "last" : "first";
            note("start " + name);
            const bool written = held(job);
            note("end " + name);
            return written;
        };
        FakeCamera camera;
        FakeOperator op;
        op.archivePaths = {(folder + wxT("\\run.dat")).ToStdWstring()};
        std::string eventsAtFirstWait;
        op.onWait = [&] {
            if (eventsAtFirstWait.empty())
                eventsAtFirstWait = op.Events();
            writer.released = true;
        };
        CalibrationSettings settings = SavingSettings(cycles);
        FakeStore store;
        CalibrationRun(op, store, settings, ImageSetRoomFixed(true, noted)).RunFromCamera(camera);

        EXPECT_EQ("busy carrier path idle confirm", eventsAtFirstWait) << "the run waited for an archive mid-run";
        EXPECT_EQ((std::vector<std::string>{"start first", "end first", "start last", "end last"}), order);
        EXPECT_EQ((std::vector<std::wstring>{L"run.dat", L"run_last.dat"}), FilesIn(folder));
        ExpectSameAsWrittenAtOnce(folder + wxT("\\run.dat"));
        ExpectSameAsWrittenAtOnce(folder + wxT("\\run_last.dat"));
    }
}

// Every archive of a run steps back for the captures of the run's camera: its job carries the capture
// activity that the run was handed.
TEST(ArchiveQueue, EveryArchiveStepsBackForTheRunsCaptures)
{
    const wxString folder = FreshRunFolder(wxT("beside-captures"));
    OCaptureActivity captures;
    std::mutex seenLock;
    std::vector<const OCaptureActivity*> seen;
    RunServices services = ImageSetRoomFixed(true, [&](const ArchiveJob& job) {
        {
            std::lock_guard<std::mutex> lock(seenLock);
            seen.push_back(job.beside);
        }
        return WriteArchiveJob(job);
    });
    services.captureActivity = &captures;
    FakeCamera camera;
    FakeOperator op;
    op.archivePaths = {(folder + wxT("\\run.dat")).ToStdWstring()};
    CalibrationSettings settings = SavingSettings(3);
    FakeStore store;
    CalibrationRun(op, store, settings, services).RunFromCamera(camera);

    EXPECT_EQ((std::vector<const OCaptureActivity*>{&captures, &captures}), seen);
}

// An archive that fails on its writer's thread (a disk that fills up midway) is told at the run's first word to
// the operator after the failure is known: one known during the captures before the processing dialog, one
// known only while that dialog was open after it, before the dialog is given back.
TEST(ArchiveFailure, FailureOnTheWritersThreadIsToldAtTheRunsNextWord)
{
    const wxString folder = FreshRunFolder(wxT("failed-in-flight"));
    std::atomic<bool> firstFailed{false}, lastReleased{false};
    // Bounded, so that a run which never lets a writer go fails its test instead of hanging.
    const auto waitFor = [](const std::atomic<bool>& flag) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!flag && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const ArchiveInFlight::Writer failing = [&](const ArchiveJob& job) {
        if (job.path.find(L"_last") == std::wstring::npos)
            firstFailed = true;
        else
            waitFor(lastReleased);
        return false;
    };
    FakeCamera camera;
    camera.afterCapture = [&](int n) {
        if (n == 3)
            waitFor(firstFailed);
    };
    FakeOperator op;
    op.archivePaths = {(folder + wxT("\\run.dat")).ToStdWstring()};
    op.onWait = [&] { lastReleased = true; };
    CalibrationSettings settings = SavingSettings(3);
    FakeStore store;
    CalibrationRun(op, store, settings, ImageSetRoomFixed(true, failing)).RunFromCamera(camera);

    const std::string first = (folder + wxT("\\run.dat")).ToStdString();
    const std::string last = (folder + wxT("\\run_last.dat")).ToStdString();
    EXPECT_EQ("busy carrier path idle msg:The file \"" + first + "\" can't be written. confirm msg:The file \"" + last +
                  "\" can't be written. back",
              op.Events());
    EXPECT_TRUE(FilesIn(folder).empty());
}

// A close during the capture that overlaps the first archive ends the run only once that archive is whole.
TEST(ArchiveOverlapClose, CloseWithAnArchiveInFlightLeavesWholeFilesOnly)
{
    const wxString folder = FreshRunFolder(wxT("close-in-flight"));
    HeldWriter writer;
    FakeCamera camera;
    FakeOperator op;
    op.archivePaths = {(folder + wxT("\\run.dat")).ToStdWstring()};
    op.onWait = [&writer] { writer.released = true; };
    int writtenAtClose = -1;
    camera.afterCapture = [&](int n) {
        if (n == 2)
        {
            writtenAtClose = writer.finished;
            op.closeRequested = true;
        }
    };
    int writtenAtGiveBack = -1;
    op.onGiveBack = [&] { writtenAtGiveBack = writer.finished; };
    CalibrationSettings settings = SavingSettings(3);
    FakeStore store;
    CalibrationRun(op, store, settings, ImageSetRoomFixed(true, writer.Held())).RunFromCamera(camera);

    EXPECT_EQ(0, writtenAtClose) << "the archive was not in flight at the close";
    EXPECT_EQ(1, writtenAtGiveBack) << "the dialog was given back with the archive still being written";
    EXPECT_EQ(1, op.waits);
    EXPECT_EQ("busy carrier path idle back", op.Events());
    EXPECT_EQ(std::vector<std::wstring>{L"run.dat"}, FilesIn(folder));
    ExpectSameAsWrittenAtOnce(folder + wxT("\\run.dat"));
}

// An archive whose file cannot be begun (a missing or read-only folder) has failed when it is handed over:
// the run knows it at once, without waiting for a writer, and its writer is never called.
TEST(ArchiveInFlightBegin, FileThatCannotBeBegunHasFailedWhenHandedOver)
{
    HeldWriter writer;
    const wxString folder = FreshRunFolder(wxT("cannot-begin"));
    ArchiveInFlight archive(writer.Held());
    ArchiveJob job;
    job.path = (folder + wxT("\\missing\\run.dat")).ToStdWstring();
    job.images = std::make_shared<OCameraImages>();
    archive.Start(std::move(job));
    EXPECT_TRUE(archive.IsWritten()) << "the failure is not known when the archive is handed over";
    writer.released = true;
    std::wstring path;
    EXPECT_FALSE(archive.Finish(path));
    EXPECT_EQ((folder + wxT("\\missing\\run.dat")).ToStdWstring(), path);
    EXPECT_EQ(0, writer.finished) << "a writer was started for a file that cannot be begun";
}

// A written archive lets its image set go at once, before the run finishes it: otherwise a first
// archive done early in the next capture would keep a second set alive through the cycles after it.
TEST(ArchiveInFlightSet, ImageSetGoesAsSoonAsItsArchiveIsWritten)
{
    std::weak_ptr<const OCameraImages> set;
    {
        ArchiveInFlight archive([](const ArchiveJob&) { return true; });
        {
            std::shared_ptr<OCameraImages> images = std::make_shared<OCameraImages>();
            FillFakeFrames(*images, 3);
            set = images;
            ArchiveJob job;
            job.path = L"first.dat";
            job.images = images;
            archive.Start(std::move(job));
        }
        // Bounded, so that a writer that never returns fails the test instead of hanging it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!archive.IsWritten() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(archive.IsWritten());
        EXPECT_TRUE(set.expired()) << "the image set outlives its written archive";
        EXPECT_GT(archive.SetBytes(), 0u) << "the set's size is still what decides the overlap";
        std::wstring path;
        EXPECT_TRUE(archive.Finish(path));
        EXPECT_EQ(L"first.dat", path);
    }
}
