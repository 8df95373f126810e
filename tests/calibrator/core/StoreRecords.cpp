/*
 * Builds the calibration records that the store tests save and load, and compares and prints them.
 * Make fills rows with DAC values from firstDac and phases i/64, plus fixed run settings. First
 * and Second are built from it for model "M" and controller "C". Second has other rows and
 * settings. Loaded reads a record back through the store's Load, Same checks it against an
 * expected one, and Describe turns it into text for a failure message.
 */
#include "StoreRecords.h"

#include <sstream>

OCalibrationDataStorage StoreRecords::Make(const std::wstring& model, const std::wstring& controller, size_t rows,
                                           int firstDac)
{
    OCalibrationDataStorage record;
    record.CameraModelName = model;
    record.ControllerName = controller;
    for (size_t i = 0; i < rows; ++i)
        record.CalibrationTable.push_back({firstDac + int(i), 0.015625f * float(i)});
    record.AdditionalFramesNumber = 12;
    record.DelayTime = 1100;
    record.PhaseSign = true;
    record.LastVoltageIndex = int(rows) - 1;
    record.CapturingTime = 5123;
    return record;
}

OCalibrationDataStorage StoreRecords::First()
{
    return Make(L"M", L"C", 59, 100);
}

OCalibrationDataStorage StoreRecords::Second()
{
    OCalibrationDataStorage record = Make(L"M", L"C", 10, 700);
    for (CalibrationRow& row : record.CalibrationTable)
        row.PhaseValue = -row.PhaseValue;
    record.AdditionalFramesNumber = 30;
    record.DelayTime = 900;
    record.PhaseSign = false;
    record.LastVoltageIndex = 4;
    record.CapturingTime = 777;
    return record;
}

OCalibrationDataStorage StoreRecords::Loaded(const std::wstring& model, const std::wstring& controller)
{
    OCalibrationDataStorage record;
    record.Load(model, controller);
    return record;
}

bool StoreRecords::Same(const OCalibrationDataStorage& a, const OCalibrationDataStorage& b, bool framesToo)
{
    // Model and controller names are not compared, so a record saved under other names can still
    // match.
    if (a.CalibrationTable.size() != b.CalibrationTable.size())
        return false;
    for (size_t i = 0; i < a.CalibrationTable.size(); ++i)
        if (a.CalibrationTable[i].DACValue != b.CalibrationTable[i].DACValue ||
            a.CalibrationTable[i].PhaseValue != b.CalibrationTable[i].PhaseValue)
            return false;
    return a.DelayTime == b.DelayTime && a.PhaseSign == b.PhaseSign && a.LastVoltageIndex == b.LastVoltageIndex &&
           a.CapturingTime == b.CapturingTime && (!framesToo || a.AdditionalFramesNumber == b.AdditionalFramesNumber);
}

std::string StoreRecords::Describe(const OCalibrationDataStorage& record)
{
    size_t zeros = 0;
    for (const CalibrationRow& row : record.CalibrationTable)
        if (row.DACValue == 0 && row.PhaseValue == 0.0f)
            ++zeros;
    std::ostringstream out;
    out << record.CalibrationTable.size() << " rows (" << zeros << " of zeros), delay " << record.DelayTime
        << ", sign " << record.PhaseSign << ", last index " << record.LastVoltageIndex << ", time "
        << record.CapturingTime << ", frames " << record.AdditionalFramesNumber;
    return out.str();
}
