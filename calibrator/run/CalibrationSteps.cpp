/*
 * Holds the steps a run and a file load share, with every question and message going through the
 * virtual Operator(), so a derived class can act before each of them. The carrier is chosen once
 * on a set's first image, ComputeShifts fills one phase series per image set, and Conclude hands
 * the collected series to ProcessResults. ProcessResults unwraps and checks them, has the operator
 * confirm the averaged phases and replaces the store's record; only then does Conclude save the
 * store.
 */
#include "calibrator/run/CalibrationSteps.h"

#include <wx/intl.h>

#include "calibrator/core/PhaseUnwrapping.h"

CalibrationSteps::CalibrationSteps(ICalibrationOperator& op, ICalibrationStore& store,
                                   const CalibrationSettings& settings)
    : m_operator(op), m_store(store), m_settings(settings)
{
}

bool CalibrationSteps::SelectCarrier(const OCameraImages& images, CarrierFrequency& carrier)
{
    // Only Chosen gives true; NoSpectrum is reported before false, and Cancelled ends quietly with
    // false.
    switch (Operator().ChooseCarrier(images, carrier))
    {
    case CarrierAnswer::Chosen:
        return true;
    case CarrierAnswer::NoSpectrum:
        Operator().ShowMessage(_("The amplitude spectrum can't be computed. Calibration is terminated."), _("Error"),
                               wxOK | wxICON_ERROR);
        return false;
    case CarrierAnswer::Cancelled:
        break;
    }
    return false;
}

bool CalibrationSteps::ComputeShifts(const OCameraImages& images, const CarrierFrequency& carrier,
                                     std::vector<float>& series, const std::wstring& cameraModel,
                                     const std::wstring& controller)
{
    if (!cameraModel.empty() && !controller.empty())
    {
        if (images.GetCount() > 0)
        {
            ComputePhaseSeries(images, carrier, series);
            return true;
        }
        // Without captureRequested, a missing image set or name is no failure: true is returned
        // with the series left untouched and nothing shown.
        if (!m_settings.captureRequested)
            return true;
        Operator().ShowMessage(_("No images available."), _("Error"), wxOK | wxICON_ERROR);
        return false;
    }
    if (!m_settings.captureRequested)
        return true;
    // When both names are empty, only the camera message is shown.
    if (cameraModel.empty())
        Operator().ShowMessage(_("Can't define Camera name. Calibration is terminated."), _("Error"),
                               wxOK | wxICON_ERROR);
    else
        Operator().ShowMessage(_("Can't define Controller name. Calibration is terminated."), _("Error"),
                               wxOK | wxICON_ERROR);
    return false;
}

bool CalibrationSteps::ProcessResults(const std::vector<unsigned>& dacValues,
                                      std::vector<std::vector<float>>& series, const std::wstring& cameraModel,
                                      const std::wstring& controller)
{
    if (series.empty())
        return false;
    UnwrapSeries(series[0], m_settings.phaseSignPlus);
    bool sameLength = true;
    // The loop stops at the first length mismatch, leaving later series wrapped, since the check
    // below fails anyway.
    for (size_t k = 1; k < series.size() && sameLength; ++k)
    {
        UnwrapSeries(series[k], m_settings.phaseSignPlus);
        sameLength = series[k - 1].size() == series[k].size();
    }
    // Example: three series of 50 values with 50 DAC values pass; 50 values against 49 DAC values
    // fail.
    if (!sameLength || series[0].size() != dacValues.size() || dacValues.empty())
    {
        Operator().ShowMessage(_("Part of images are broken."), _("Error"), wxOK | wxICON_ERROR);
        return false;
    }

    // The result is sized to the DAC list, so row i pairs dacValues[i] with result[i].
    std::vector<float> result(dacValues.size(), 0.0f);
    if (!Operator().ConfirmResults(dacValues, series, result, cameraModel, controller))
        return false;

    CalibrationRecord record;
    record.cameraModel = cameraModel;
    record.controller = controller;
    record.additionalFrames = m_settings.additionalFrames;
    record.delaySteps = m_settings.delaySteps;
    record.phaseSignPlus = m_settings.phaseSignPlus;
    record.capturingTimeMs = m_settings.capturingTimeMs;
    for (size_t i = 0; i < dacValues.size(); ++i)
        record.rows.push_back(CalibrationRow{static_cast<int>(dacValues[i]), result[i]});
    // This changes only the store's record; nothing is written until Conclude calls Save.
    m_store.Replace(record);
    return true;
}

bool CalibrationSteps::Conclude(bool success, const std::vector<unsigned>& dacValues,
                                std::vector<std::vector<float>>& series, const std::wstring& cameraModel,
                                const std::wstring& controller)
{
    if (!success)
        return false;
    // Only an accepted result is written: after a cancel the stored record stays as it is now, which may
    // be one that another copy of the program stored while the dialog was open.
    const bool stored = ProcessResults(dacValues, series, cameraModel, controller);
    if (stored)
        m_store.Save();
    return stored;
}
