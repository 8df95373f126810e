#pragma once
// The dialog tests' own helpers, beside the shared ones that drive wxWidgets windows.
#include "calibrator/core/CalibrationDataStorage.h"
#include "tests/support/WxTestSupport.h"

// A fresh folder under the temporary directory for files that a test writes.
inline wxString TestTempDir(const wxString& name)
{
    return FreshTempDir(wxT("vesk-dialog-tests"), name);
}

// Puts a record of 59 rows into the store, as a real run stores it.
inline void FillStoreWithARun()
{
    OCalibrationDataStorage* store = OCalibrationDataStorage::GetInstance();
    store->Reset();
    store->CameraModelName = L"C8484";
    store->ControllerName = L"Default";
    for (int i = 0; i < 59; ++i)
        store->CalibrationTable.push_back({i * 64, float(i) * 0.0213f});
    store->PhaseSign = true;
    store->LastVoltageIndex = 47;
    store->CapturingTime = 5123;
}
