#pragma once
// Fakes of the calibration run's camera, operator and store: scripted captures and answers, a record of
// what the operator was asked and shown, as short words in order, and the records saved.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calibrator/core/CalibrationStore.h"
#include "calibrator/run/CalibrationCamera.h"
#include "calibrator/run/CalibrationOperator.h"
#include "calibrator/run/RunServices.h"

// The fake camera's frames: 16x16, one byte per sample, fringes along x at this carrier.
const int kFakeFrameSize = 16;
const CarrierFrequency kFakeCarrier{0.25f, 0.0f};

// A clock for the run of a test, handed to it in its services: it stands still but for the time that the
// fake camera's captures and the fake operator's carrier choices take while it lives.
class FakeRunClock
{
public:
    FakeRunClock();
    ~FakeRunClock();
    FakeRunClock(const FakeRunClock&) = delete;
    FakeRunClock& operator=(const FakeRunClock&) = delete;
    // The run's services with this clock.
    RunServices Services() const;
    // Moves the clock on, when one is in use.
    static void Pass(int ms);
};

// One scripted capture.
struct FakeCapture
{
    int result = 0;
    // Frames of the series; frame k is shifted by k/10 wavelength.
    int frames = 3;
    std::vector<unsigned> dacValues{17, 87, 157};
};

class FakeCamera : public ICalibrationCamera
{
public:
    bool initialises = true;
    bool ready = true;
    std::string model = "usb-VX1612";
    CameraFrameSize frameSize{kFakeFrameSize, kFakeFrameSize, 8};
    // Capture n (from 0) follows captures[n]; a capture beyond the list is a good one.
    std::vector<FakeCapture> captures;
    // Called after each capture with its number (from 1).
    std::function<void(int)> afterCapture;
    // What each capture takes on a FakeRunClock.
    int captureMs = 0;

    int selected = -2;
    int captureCount = 0;

    void Select(int index) override { selected = index; }
    bool Initialise() override { return initialises; }
    bool IsReady() override { return ready; }
    std::string ModelName() override { return model; }
    CameraFrameSize FrameSize() override { return frameSize; }
    int Capture(OCameraImages& images, std::vector<unsigned>& dacValues, int delaySteps, int additionalFrames,
                ILogWriter& log) override;
};

class FakeOperator : public ICalibrationOperator
{
public:
    CarrierAnswer carrierAnswer = CarrierAnswer::Chosen;
    // What the choice of the carrier takes on a FakeRunClock.
    int carrierMs = 0;
    // Answers to the archive file selector in order; an empty one is a cancel, none left too.
    std::vector<std::wstring> archivePaths;
    bool accept = true;
    // Written into the result of an accepted data-processing dialog; by default 0.1 per voltage index.
    std::vector<float> results;
    bool closeRequested = false;
    // Sets closeRequested when the operator is asked this: "carrier", "path", "confirm" or "msg" (shown
    // any message).
    std::string closeWhenAsked;

    // "busy", "idle", "carrier", "path", "confirm", "back" (status renewed), "back0" (not renewed),
    // "controller:<name>" (listed and made active), "listed:<name>" (listed only), and "msg:<text>" for a
    // message box.
    std::vector<std::string> events;
    std::vector<std::vector<float>> confirmedSeries;
    // Called when the run starts waiting for work on another thread.
    std::function<void()> onWait;
    std::function<void()> onGiveBack;
    // Called while the data-processing dialog is open.
    std::function<void()> onConfirm;
    int waits = 0;

    CarrierAnswer ChooseCarrier(const OCameraImages& images, CarrierFrequency& carrier) override;
    std::wstring ChooseArchivePath() override;
    void ShowMessage(const wxString& text, const wxString& caption, long style) override;
    bool ConfirmResults(const std::vector<unsigned>& dacValues, const std::vector<std::vector<float>>& series,
                        std::vector<float>& result, const std::wstring& cameraModel,
                        const std::wstring& controller) override;
    bool PollCloseRequest() override { return closeRequested; }
    void ShowBusy(bool busy) override { events.push_back(busy ? "busy" : "idle"); }
    // Not an event: whether the run has to wait depends on the writer's pace.
    void WaitFor(const std::function<bool()>& done) override;
    void GiveBack(bool refreshStatus) override
    {
        events.push_back(refreshStatus ? "back" : "back0");
        if (onGiveBack)
            onGiveBack();
    }
    void UseController(const std::wstring& controller, bool makeActive) override;

    // The events joined by blanks.
    std::string Events() const;

private:
    void Asked(const std::string& what);
};

// The store in memory: records saved by camera model and controller, and the current record, whose phases
// Replace unwraps with its sign as the program's store does. Nothing reaches the configuration. It starts
// out holding a record saved nowhere (another camera's, deleted since), as the program's store may hold
// whatever its last user loaded: a Save of a record that the run neither loaded nor replaced fails the
// test.
class FakeStore : public ICalibrationStore
{
public:
    FakeStore();

    std::vector<std::wstring> controllers{L"Default"};
    std::map<std::pair<std::wstring, std::wstring>, CalibrationRecord> saved;
    CalibrationRecord current;

    std::vector<std::wstring> Controllers() const override { return controllers; }
    void Load(const std::wstring& model, const std::wstring& controller) override;
    void Replace(const CalibrationRecord& record) override;
    void Save() override;

    // The rows saved for model and controller; none when nothing is saved under them.
    std::vector<CalibrationRow> Rows(const std::wstring& model, const std::wstring& controller) const;

private:
    bool m_currentIsTheRuns = false;
};

// Frames of one fake series into images (empty when frames is 0).
void FillFakeFrames(OCameraImages& images, int frames);
