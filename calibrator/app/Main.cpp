// Entry point of VeskPhaseCalibrator.exe.
#include "calibrator/app/VeskPhaseCalibratorApp.h"

wxIMPLEMENT_APP(VeskPhaseCalibratorApp);
