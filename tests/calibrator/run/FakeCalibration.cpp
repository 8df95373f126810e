/*
 * Implements the calibration-run fakes: a clock, a scripted camera, an operator that logs each
 * question as a word, and an in-memory store. The clock's time lives in file-scope globals rather
 * than in the object. A second FakeRunClock alive at once resets the shared time, and destroying
 * either stops it for both. The camera and operator move the clock through the static Pass.
 */
#include "tests/calibrator/run/FakeCalibration.h"

#include <chrono>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "calibrator/core/CameraImages.h"
#include "calibrator/core/PhaseUnwrapping.h"

namespace
{
// The time of the FakeRunClock in use.
bool g_fakeClockInUse = false;
// Read live by the lambda from Services, so services taken earlier still see later Pass calls.
int64_t g_fakeNowMs = 0;
}

FakeRunClock::FakeRunClock()
{
    g_fakeNowMs = 0;
    g_fakeClockInUse = true;
}

FakeRunClock::~FakeRunClock()
{
    g_fakeClockInUse = false;
}

RunServices FakeRunClock::Services() const
{
    RunServices services;
    services.clockMs = [] { return g_fakeNowMs; };
    return services;
}

void FakeRunClock::Pass(int ms)
{
    // Captures and carrier choices call Pass even with no clock alive; ignoring them keeps a later
    // clock starting from 0.
    if (g_fakeClockInUse)
        g_fakeNowMs += ms;
}

void FillFakeFrames(OCameraImages& images, int frames)
{
    // With no frames, or a failed Init, no pixels are written.
    if (frames <= 0 || !images.Init(false, 1, 8, kFakeFrameSize, kFakeFrameSize, frames))
        return;
    const double pi = 3.14159265358979;
    for (int k = 0; k < frames; ++k)
    {
        unsigned char* frame = images.GetImage(k);
        for (int y = 0; y < kFakeFrameSize; ++y)
            for (int x = 0; x < kFakeFrameSize; ++x)
                frame[y * kFakeFrameSize + x] =
                    static_cast<unsigned char>(128 + 100 * std::cos(2 * pi * (kFakeCarrier.fx * x + 0.1 * k)));
    }
}

int FakeCamera::Capture(OCameraImages& images, std::vector<unsigned>& dacValues, int delaySteps,
                        int additionalFrames, ILogWriter& log)
{
    // Past the script's end the default FakeCapture applies: result 0, 3 frames, DAC values 17,
    // 87, 157.
    const FakeCapture script = captureCount < static_cast<int>(captures.size()) ? captures[captureCount]
                                                                                 : FakeCapture();
    // Counted before afterCapture, so the callback gets 1-based numbers, and the frames are
    // already filled when it runs.
    ++captureCount;
    FakeRunClock::Pass(captureMs);
    log.WriteString("capture ").WriteInt(delaySteps).WriteString(" ").WriteInt(additionalFrames).WriteString("\n");
    FillFakeFrames(images, script.frames);
    dacValues = script.dacValues;
    if (afterCapture)
        afterCapture(captureCount);
    return script.result;
}

FakeStore::FakeStore()
{
    current.cameraModel = L"usb-VX1612";
    current.controller = L"Removed";
    // This record is saved nowhere, and m_currentIsTheRuns stays false, so a Save before any Load
    // or Replace fails the test.
    current.rows = {CalibrationRow{17, 0.0f}, CalibrationRow{87, 0.5f}};
}

void FakeStore::Replace(const CalibrationRecord& record)
{
    current = record;
    std::vector<float> phases;
    for (const CalibrationRow& row : current.rows)
        phases.push_back(row.PhaseValue);
    // When UnwrapSeries returns false the rows keep the phases as given.
    if (UnwrapSeries(phases, current.phaseSignPlus))
        for (size_t i = 0; i < phases.size(); ++i)
            current.rows[i].PhaseValue = phases[i];
    m_currentIsTheRuns = true;
}

void FakeStore::Load(const std::wstring& model, const std::wstring& controller)
{
    // A Load counts even when nothing is stored, so the empty record it makes may then be saved.
    m_currentIsTheRuns = true;
    const auto found = saved.find({model, controller});
    // The sign stays when nothing is stored under the names, as the program's store keeps it.
    const bool phaseSignPlus = current.phaseSignPlus;
    current = found == saved.end() ? CalibrationRecord() : found->second;
    if (found == saved.end())
        current.phaseSignPlus = phaseSignPlus;
    current.cameraModel = model;
    current.controller = controller;
}

void FakeStore::Save()
{
    if (!m_currentIsTheRuns)
        ADD_FAILURE() << "saved the record of " << wxString(current.cameraModel) << " / "
                      << wxString(current.controller) << ", which the run did not load";
    // Such a record is not stored, though the failure above is still reported.
    if (current.cameraModel.empty() || current.controller.empty() || current.rows.empty())
        return;
    saved[{current.cameraModel, current.controller}] = current;
}

std::vector<CalibrationRow> FakeStore::Rows(const std::wstring& model, const std::wstring& controller) const
{
    const auto found = saved.find({model, controller});
    return found == saved.end() ? std::vector<CalibrationRow>() : found->second.rows;
}

void FakeOperator::Asked(const std::string& what)
{
    events.push_back(what);
    // The question is logged before closeRequested is set, so it appears in events ahead of the
    // close.
    if (closeWhenAsked == what)
        closeRequested = true;
}

CarrierAnswer FakeOperator::ChooseCarrier(const OCameraImages&, CarrierFrequency& carrier)
{
    Asked("carrier");
    FakeRunClock::Pass(carrierMs);
    if (carrierAnswer == CarrierAnswer::Chosen)
        carrier = kFakeCarrier;
    return carrierAnswer;
}

std::wstring FakeOperator::ChooseArchivePath()
{
    Asked("path");
    // No answers left reads as a cancel, the same as an empty one.
    if (archivePaths.empty())
        return std::wstring();
    const std::wstring path = archivePaths.front();
    archivePaths.erase(archivePaths.begin());
    return path;
}

void FakeOperator::ShowMessage(const wxString& text, const wxString&, long)
{
    events.push_back("msg:" + std::string(text.utf8_str()));
    if (closeWhenAsked == "msg")
        closeRequested = true;
}

bool FakeOperator::ConfirmResults(const std::vector<unsigned>& dacValues,
                                  const std::vector<std::vector<float>>& series, std::vector<float>& result,
                                  const std::wstring&, const std::wstring&)
{
    Asked("confirm");
    // onConfirm runs before the series is copied and the results are written.
    if (onConfirm)
        onConfirm();
    confirmedSeries = series;
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = i < results.size() ? results[i] : 0.1f * static_cast<float>(i);
    return accept;
}

void FakeOperator::UseController(const std::wstring& controller, bool makeActive)
{
    events.push_back((makeActive ? "controller:" : "listed:") + std::string(wxString(controller).utf8_str()));
}

std::string FakeOperator::Events() const
{
    std::string text;
    for (const std::string& event : events)
        text += (text.empty() ? "" : " ") + event;
    return text;
}

void FakeOperator::WaitFor(const std::function<bool()>& done)
{
    ++waits;
    // onWait runs before polling, so it can release what done waits on; the poll itself has no
    // time bound.
    if (onWait)
        onWait();
    while (!done())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
