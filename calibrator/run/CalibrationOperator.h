#pragma once
// The operator as a calibration run or a file load meets them: the questions it asks, the messages it
// shows and the main dialog it gives back. The program answers through its dialogs; tests through fakes.
#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "calibrator/core/PhaseExtraction.h"

enum class CarrierAnswer
{
    Chosen,
    Cancelled,
    // The spectrum could not be computed: nothing was shown.
    NoSpectrum
};

class ICalibrationOperator
{
public:
    virtual ~ICalibrationOperator() = default;
    // The carrier on the spectrum of the set's first image; carrier changes only when Chosen.
    virtual CarrierAnswer ChooseCarrier(const OCameraImages& images, CarrierFrequency& carrier) = 0;
    // The file for the run's archives; empty when the operator cancels.
    virtual std::wstring ChooseArchivePath() = 0;
    // A message box: text and caption translated, style as wxMessageBox takes it.
    virtual void ShowMessage(const wxString& text, const wxString& caption, long style) = 0;
    // The data-processing dialog over the unwrapped series; it writes the averaged phase of every
    // voltage index into result. True when the operator accepted it.
    virtual bool ConfirmResults(const std::vector<unsigned>& dacValues, const std::vector<std::vector<float>>& series,
                                std::vector<float>& result, const std::wstring& cameraModel,
                                const std::wstring& controller) = 0;
    // Delivers a close of the program that still waits to be handled (its handler runs now), then says
    // whether the program is to close: the run stops after the step under way.
    virtual bool PollCloseRequest() = 0;
    // The busy cursor while the run captures and computes.
    virtual void ShowBusy(bool busy) = 0;
    // Waits until done() is true (work on another thread, e.g. an archive being written), with the
    // busy cursor shown and the windows kept painted meanwhile.
    virtual void WaitFor(const std::function<bool()>& done) = 0;
    // The main dialog is the operator's again: enabled, in front, with the focus; refreshStatus after
    // a run or a load that went through to its end (status texts renewed and painted at once).
    virtual void GiveBack(bool refreshStatus) = 0;
    // A record from a loaded file was stored under this controller name: the operator must be able to
    // choose it, so it is listed (added when missing); with makeActive it also becomes the active one.
    virtual void UseController(const std::wstring& controller, bool makeActive) = 0;
};
