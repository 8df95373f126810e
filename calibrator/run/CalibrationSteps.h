#pragma once
// What a run from the camera and the load of a saved file share: the carrier chosen, a phase series
// computed, the series processed with the operator and the new record stored.
#include <string>
#include <vector>

#include "calibrator/core/CalibrationStore.h"
#include "calibrator/core/CameraImages.h"
#include "calibrator/core/PhaseExtraction.h"
#include "calibrator/run/CalibrationOperator.h"
#include "calibrator/run/CalibrationSettings.h"

class CalibrationSteps
{
protected:
    // store must outlive the steps; they work with their own copy of settings.
    CalibrationSteps(ICalibrationOperator& op, ICalibrationStore& store, const CalibrationSettings& settings);
    virtual ~CalibrationSteps() = default;
    CalibrationSteps(const CalibrationSteps&) = delete;
    CalibrationSteps& operator=(const CalibrationSteps&) = delete;

    // The carrier on image 0; false when cancelled or when the spectrum cannot be computed (reported).
    bool SelectCarrier(const OCameraImages& images, CarrierFrequency& carrier);
    // Phase series of one image set relative to its first image; false stops the run.
    bool ComputeShifts(const OCameraImages& images, const CarrierFrequency& carrier, std::vector<float>& series,
                       const std::wstring& cameraModel, const std::wstring& controller);
    // Unwraps the series, checks them, asks the operator to confirm and on OK replaces the store's record
    // (Conclude saves it); true when a new record went into the store.
    bool ProcessResults(const std::vector<unsigned>& dacValues, std::vector<std::vector<float>>& series,
                        const std::wstring& cameraModel, const std::wstring& controller);
    // What a run and a load share at their end: on success the results processed and, when accepted, the
    // new record saved (a cancel writes nothing); true when a new record was stored.
    bool Conclude(bool success, const std::vector<unsigned>& dacValues, std::vector<std::vector<float>>& series,
                  const std::wstring& cameraModel, const std::wstring& controller);
    // The operator, for anything these steps ask or show.
    virtual ICalibrationOperator& Operator() { return m_operator; }

    ICalibrationOperator& m_operator;
    ICalibrationStore& m_store;
    CalibrationSettings m_settings;
};
