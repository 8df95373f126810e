#pragma once
// The end that a run from the camera and a run from a saved file share.
#include <string>
#include <vector>

class VeskPhaseCalibratorMainDlg;

// On success shows the results for confirmation and saves the store; then gives the main dialog back to
// the operator with its status renewed.
void EndCalibrationRun(VeskPhaseCalibratorMainDlg& dialog, bool success, const std::vector<unsigned>& dacValues,
                       std::vector<std::vector<float>>& series, const std::wstring& cameraModel,
                       const std::wstring& controller);
