/*
 * Shared end of a run: on success the main dialog's ProcessResults runs and the store is saved;
 * the dialog is then enabled, refreshed and raised.
 */
#include "calibrator/app/CalibrationRunEnd.h"

#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "calibrator/core/CalibrationDataStorage.h"

void EndCalibrationRun(VeskPhaseCalibratorMainDlg& dialog, bool success, const std::vector<unsigned>& dacValues,
                       std::vector<std::vector<float>>& series, const std::wstring& cameraModel,
                       const std::wstring& controller)
{
    if (success)
    {
        dialog.ProcessResults(dacValues, series, cameraModel, controller);
        // Runs whether or not ProcessResults stored anything.
        OCalibrationDataStorage::GetInstance()->Save();
    }
    dialog.Enable(true);
    dialog.UpdateStatus();
    dialog.Raise();
    dialog.SetFocus();
    dialog.Update();
}
